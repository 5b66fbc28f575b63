// Why a file could not be written, in the system's words.
//
// The writers report that a save failed; the user also needs to know why
// ("Permission denied" for a folder that is not the user's, "Read-only file
// system", "No space left on device", a file marked read-only), so that the
// message says what to do. The reason is the one of the write that failed:
// it travels back from there with the failure (FileReplacement::FailureText,
// the reason of WriteFileAtomically and CopyFileAtomically, or the error
// number a writer kept), never guessed afterwards.
#pragma once

#include <string>

namespace qv {

// The sentence for a write that failed with the system's error number error:
// "No space left on device." and the like; "The file is read-only." when
// fileRefused says that the file itself is there and may not be written.
// An error of 0 says "Input/output error.": something failed, unsaid what.
std::string WriteFailureReason(int error, bool fileRefused = false);

// A message that names the file and says why its write failed, once:
// "<what>:\n<path>\n\n<reason>" ("<what>:\n<path>" when reason is empty).
std::string WriteFailureMessage(const std::string& what, const std::string& path, const std::string& reason);

// The same for a message whose words already name the file ("Cannot write
// save as CSV file <path>"): "<message>\n\n<reason>" (message alone when
// reason is empty).
std::string WithWriteFailureReason(const std::string& message, const std::string& reason);

}  // namespace qv
