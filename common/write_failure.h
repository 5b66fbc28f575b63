// Why a file cannot be written where the user asked, in the system's words.
//
// The writers report that a save failed; the user also needs to know why
// ("Permission denied" for a folder that is not the user's, "Read-only file
// system", "No space left on device"), so that the message says what to do.
#pragma once

#include <string>

namespace qv {

// The system's reason why a new file cannot be made in the folder of path
// (found by making and removing one); "" when one can be made, so that the
// failure lay elsewhere.
std::string WriteFailureReason(const std::string& path);

}  // namespace qv
