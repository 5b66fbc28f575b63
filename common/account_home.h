// The home folder the system's user database gives the account running the
// program, for a start without $HOME.
#pragma once
#include <string>

namespace qv {

// The account's home folder as an absolute path; "" when the database has
// none for it. It sits in a source of its own so that a program linked
// without the name service (the statically linked engine) can bring its
// own answer instead.
std::string AccountHomeFolder();

}  // namespace qv
