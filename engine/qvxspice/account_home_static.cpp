// The statically linked engine asks no user database: its name service
// modules would have to come from the very C library it was linked with, at
// run time. Started by the suite it always has $HOME; without one it keeps
// no settings folder, which every caller handles.
#include "common/account_home.h"

namespace qv {

std::string AccountHomeFolder() { return std::string(); }

}  // namespace qv
