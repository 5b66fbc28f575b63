// Lines of text files written on Windows or here.
//
// Every reader of the suite accepts CRLF and LF line ends (files move
// between machines and editors), and a file whose last line ends in a lone
// CR. Lines come back without their line end. A UTF-8 byte order mark at
// the start of a file (Windows editors and some tools write one) is not
// part of its first line: the line readers here skip it, and so does every
// reader of text files through them or SkipByteOrderMark.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The UTF-8 byte order mark.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// text without a byte order mark at its start.
std::string_view WithoutByteOrderMark(std::string_view text);

// At the start of a stream (position 0) reads past a byte order mark; at
// any other position, on a stream that cannot tell its position, or without
// a mark it leaves the stream where it was. The line readers of the suite
// call it before each line, so a reader that rewinds skips the mark again.
void SkipByteOrderMark(std::FILE* file);

// Splits text into lines. "\r\n" and "\n" end a line; one "\r" left at the
// end of a line (a CR before the end of the text included) is dropped. A last
// line without a line end counts; a line end at the very end adds no empty
// line. A byte order mark at the start of text is dropped.
std::vector<std::string> SplitLines(std::string_view text);

// "\r\n" when the first line end of text is CRLF, else "\n" (also for a text
// without any line end).
std::string_view DetectLineEnd(std::string_view text);

// Reads a whole file as bytes; false when it cannot be opened or read.
bool ReadFileText(const std::string& path, std::string& text);

// Reads a file and splits it as SplitLines does; false when it cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

// Reads the next line of a stream without its "\n" and one "\r" before it.
// False at the end of the file when nothing was read (or on a read error).
bool ReadLine(std::FILE* file, std::string& line);

}  // namespace qv
