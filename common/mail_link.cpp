/*
 * Builds a mailto link from its parts and hands it to the desktop; each part is encoded before the
 * separators "?", "&" and "=" are joined in, so text that holds those characters cannot split the
 * link.
 */
#include "common/mail_link.h"

#include "common/program_start.h"

namespace qv {

std::string PercentEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127: 0xE9 gives "%E9".
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // written with the \n
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == '.' || c == '~';
    if (c == '\n' || c == '\r') {
      out += "%0D%0A";
    } else if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string MailtoLink(const std::string& address, const std::string& subject, const std::string& body) {
  std::string encodedAddress;
  // The last "@" splits the address, so an earlier one is encoded as %40.
  const std::size_t at = address.rfind('@');
  if (at == std::string::npos)
    encodedAddress = PercentEncode(address);
  else
    encodedAddress = PercentEncode(address.substr(0, at)) + "@" + PercentEncode(address.substr(at + 1));
  return "mailto:" + encodedAddress + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

// The callback holds its own copy of noMailProgram, because it may run after this function has
// returned.
bool OpenMailtoLink(const std::string& link, const std::function<void()>& noMailProgram) {
  // xdg-open starts at once on every desktop; whether a mail program takes
  // the link is known only when it ends.
  if (OpenWithDesktop(link, [noMailProgram](const std::string&) {
        if (noMailProgram) noMailProgram();
      }))
    return true;
  if (noMailProgram) noMailProgram();
  return false;
}

}  // namespace qv
