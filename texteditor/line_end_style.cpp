/*
 * Finds a text's line-end style from its first line end and rewrites whole texts in a given style.
 * Later line ends do not affect detection, but ApplyLineEndStyle converts each of them, so a mixed
 * text comes out uniform.
 */
#include "texteditor/line_end_style.h"

namespace qv::texteditor {

LineEndStyle DetectLineEndStyle(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return LineEndStyle::kDos;
  if (text[end] == '\n') return LineEndStyle::kUnix;
  // The bounds test makes a CR that is the last character count as a lone CR.
  return end + 1 < text.size() && text[end + 1] == '\n' ? LineEndStyle::kDos : LineEndStyle::kMac;
}

std::string_view LineEndText(LineEndStyle style) {
  switch (style) {
    case LineEndStyle::kUnix: return "\n";
    case LineEndStyle::kMac: return "\r";
    default: return "\r\n";
  }
}

const char* LineEndStyleName(LineEndStyle style) {
  switch (style) {
    case LineEndStyle::kUnix: return "UNIX";
    case LineEndStyle::kMac: return "MAC";
    default: return "DOS";
  }
}

std::string ApplyLineEndStyle(std::string_view text, LineEndStyle style) {
  const std::string_view eol = LineEndText(style);
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // Skipping the LF of a CR LF pair yields one line end for the two characters; "a\r\n\rb"
      // holds two line ends.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += eol;
    } else if (c == '\n') {
      out += eol;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace qv::texteditor
