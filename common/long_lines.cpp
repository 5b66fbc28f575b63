#include "common/long_lines.h"

#include <cstdio>

namespace qv {

namespace {

// Calls line(start, length) for each line of text, without its line end.
template <typename Line>
void EachLine(std::string_view text, Line line) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    line(start, end - start);
    if (end == text.size()) break;
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
}

}  // namespace

LongLines FindLongLines(std::string_view text, std::size_t limit) {
  LongLines found;
  std::size_t number = 0;
  EachLine(text, [&](std::size_t, std::size_t length) {
    ++number;
    if (length <= limit) return;
    if (found.count++ == 0) {
      found.firstLine = number;
      found.firstLength = length;
    }
  });
  return found;
}

std::string CutLongLines(std::string_view text, std::size_t limit) {
  std::string shown;
  shown.reserve(text.size() < limit * 4 ? text.size() : limit * 4);
  std::size_t copied = 0;  // text up to here is in shown
  EachLine(text, [&](std::size_t start, std::size_t length) {
    if (length <= limit) return;
    std::size_t cut = start + limit;
    // Back to the first byte of a character cut in two. A line of nothing
    // but continuation bytes is no UTF-8 and is cut where it is: emptied, it
    // could join a lone CR before it and the LF after it into one line end.
    while (cut > start && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    if (cut == start) cut = start + limit;
    shown.append(text.substr(copied, cut - copied));
    copied = start + length;
  });
  shown.append(text.substr(copied));
  return shown;
}

std::string LongLinesWarning(const std::string& fileName, const LongLines& lines, std::size_t limit) {
  char text[1024];
  std::snprintf(text, sizeof text,
                "%s has %zu line(s) longer than %zu characters (line %zu has %zu).\n\n"
                "Only their first %zu characters are shown, and the document is read-only: "
                "saving it writes the file as it was read.",
                fileName.c_str(), lines.count, limit, lines.firstLine, lines.firstLength, limit);
  return text;
}

}  // namespace qv
