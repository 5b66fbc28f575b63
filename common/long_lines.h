// Lines too long for a text view to lay out on every paint. The text
// controls measure a whole line each time they draw it or move the caret on
// it; a deck with one line of a hundred million characters (a generated
// PWL source, a file that lost its line ends) froze a window for minutes.
// Such lines are shown cut, and the programs keep the file's own bytes so
// that nothing of them is lost when the document is saved.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// Longest line, in bytes, a text view shows whole. Far above any line a
// circuit, a model library or a listing holds (a .MODEL line of a few
// thousand characters, a PWL table of some ten thousand).
inline constexpr std::size_t kLongestShownLine = 100000;

struct LongLines {
  std::size_t count = 0;        // lines longer than the limit
  std::size_t firstLine = 0;    // 1-based number of the first of them
  std::size_t firstLength = 0;  // its length in bytes
};

// The lines of text (ended by "\n", "\r\n" or "\r") longer than limit.
LongLines FindLongLines(std::string_view text, std::size_t limit = kLongestShownLine);

// text with every line longer than limit cut to at most limit bytes, never
// inside a UTF-8 character; line ends and every other line kept as they are.
std::string CutLongLines(std::string_view text, std::size_t limit = kLongestShownLine);

// The warning a program shows when it opened a file with such lines: what
// it shows of them, and that the document is read-only so that a save
// writes the file as it was read.
std::string LongLinesWarning(const std::string& fileName, const LongLines& lines,
                             std::size_t limit = kLongestShownLine);

}  // namespace qv
