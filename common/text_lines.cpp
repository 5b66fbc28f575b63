/*
 * Gets lines out of text in two ways: ReadTextLines loads a whole file and splits it in memory,
 * while ReadLine takes one line at a time from an open stream. Both drop a byte order mark at the
 * start and one CR at the end of a line. ReadFileText leaves the bytes as they are, mark included.
 */
#include "common/regular_file.h"
#include "common/text_lines.h"

namespace qv {

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) text.remove_prefix(kUtf8ByteOrderMark.size());
  return text;
}

void SkipByteOrderMark(std::FILE* file) {
  if (!file || std::ftell(file) != 0) return;
  for (char mark : kUtf8ByteOrderMark) {
    // getc returns 0 to 255, while a signed char holds 0xEF as -17; without the cast the mark
    // would not match there.
    if (std::getc(file) != static_cast<unsigned char>(mark)) {
      // Not a mark: the first bytes are the text's own.
      std::fseek(file, 0, SEEK_SET);
      return;
    }
  }
}

std::vector<std::string> SplitLines(std::string_view text) {
  text = WithoutByteOrderMark(text);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::size_t len = end - start;
    // The length test keeps end - 1 inside this line; for an empty first line it would wrap below
    // zero.
    if (len > 0 && text[end - 1] == '\r') --len;
    lines.emplace_back(text.substr(start, len));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::string_view DetectLineEnd(std::string_view text) {
  std::size_t nl = text.find('\n');
  if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') return "\r\n";
  return "\n";
}

bool ReadFileText(const std::string& path, std::string& text) {
  text.clear();
  std::FILE* f = qv::OpenRegularStream(path, "rbe");
  if (!f) return false;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  std::string text;
  if (!ReadFileText(path, text)) {
    lines.clear();
    return false;
  }
  lines = SplitLines(text);
  return true;
}

bool ReadLine(std::FILE* file, std::string& line) {
  line.clear();
  // Tells an empty line from the end of the file: a lone "\n" leaves line empty but still returns
  // true.
  bool any = false;
  SkipByteOrderMark(file);
  // One lock for the whole line is what allows the unlocked reads in the loop.
  flockfile(file);
  int c;
  while ((c = getc_unlocked(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  funlockfile(file);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

}  // namespace qv
