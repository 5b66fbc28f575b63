#include "schematic/model/subckt_library.h"

#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/text_lines.h"
#include "schematic/model/message_boxes.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view WithoutLeadingBlanks(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return line.substr(i);
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (qv::AsciiUpper(text[i]) != qv::AsciiUpper(prefix[i])) return false;
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsNoCase(a, b); }

// The name a ".SUBCKT " line defines; nullopt for any other line.
std::optional<std::string_view> DefinedName(std::string_view line) {
  std::string_view rest = WithoutLeadingBlanks(line);
  if (!StartsNoCase(rest, ".SUBCKT ")) return std::nullopt;
  rest = WithoutLeadingBlanks(rest.substr(8));
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end]) && rest[end] != '\r' && rest[end] != '\n') ++end;
  return rest.substr(0, end);
}

bool Defines(std::string_view line, const char* name) {
  std::optional<std::string_view> defined = DefinedName(line);
  return defined && EqualNoCase(*defined, name);
}

bool EndsDefinition(std::string_view line) { return StartsNoCase(WithoutLeadingBlanks(line), ".ENDS"); }

// The file's lines with their line ends; false when it cannot be read.
bool ReadLines(const char* path, std::vector<std::string>* lines) {
  std::string file;
  if (!qv::ReadFileText(path, file)) return false;
  const std::string_view text = qv::WithoutByteOrderMark(file);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines->emplace_back(text.substr(start, end - start));
    start = end;
  }
  return true;
}

}  // namespace

int FindSubcktInLibrary(const char* path, const char* name) {
  std::vector<std::string> lines;
  if (!name || !ReadLines(path, &lines)) return 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (Defines(lines[i], name)) return static_cast<int>(i) + 1;
  return 0;
}

int RemoveSubcktFromLibrary(const char* path, const char* name) {
  std::vector<std::string> lines;
  if (!ReadLines(path, &lines)) return 0;
  // 0 copying, 1 inside a definition being removed, 2 just after its
  // ".ENDS", 3 copying again. One line is held back so that the compiler's
  // comment in front of a definition goes with it.
  int state = 0;
  // Definitions nested in the one being removed: a ".SUBCKT" inside it
  // needs its own ".ENDS" before the outer one ends.
  int depth = 0;
  std::optional<std::string> held;
  std::string out;
  for (const std::string& line : lines) {
    if (state == 1) {
      if (DefinedName(line)) {
        ++depth;
      } else if (EndsDefinition(line) && --depth == 0) {
        state = 2;
        held.reset();
      }
      continue;
    }
    if (Defines(line, name)) {
      state = 1;
      depth = 1;
      if (held && held->rfind("*Source: Quorvane ", 0) != 0) out += *held;
      held.reset();
      continue;
    }
    if (state == 2)
      state = 3;
    else if (held)
      out += *held;
    held = line;
  }
  if (state == 0) return 0;
  if (state == 1) {
    WarningBox("Subcircuit %s in file:\n%s\nhas no .ENDS line. The file was left unchanged.", name, path);
    return -1;
  }
  if (held) out += *held;
  if (!qv::WriteFileAtomically(path, out)) {
    WarningBox("Error deleting duplicate .SUBCKT %s in file:\n%s", name, path);
    return -1;
  }
  return state;
}

bool IsPlainSubcktName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}
