// Support mail: a mailto link with its subject and body encoded, handed to
// the desktop's mail program.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

// Percent-encodes everything but the unreserved characters; every line end
// (CR LF, LF or a lone CR) becomes %0D%0A, as mail bodies want.
std::string PercentEncode(std::string_view text);

// mailto:ADDRESS?subject=...&body=...; the address keeps its "@", the rest of
// it is encoded like the subject and the body.
std::string MailtoLink(const std::string& address, const std::string& subject, const std::string& body);

// Opens link with the desktop's handler. When nothing takes it, at once or
// when the handler ends in failure later (no mail program installed),
// noMailProgram is called, the later case on the UI thread. False when the
// handler could not even start (noMailProgram has been called then).
bool OpenMailtoLink(const std::string& link, const std::function<void()>& noMailProgram);

}  // namespace qv
