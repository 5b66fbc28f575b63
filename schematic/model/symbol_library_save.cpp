/*
 * Rewrites symbol libraries: adds or replaces a symbol's entry and sets or removes the .LIB
 * statement. Each change reads the whole library into memory, assembles the new text there and
 * passes it to WriteLibrary, which replaces the file and then has its index renewed. Text that is
 * not being changed is copied byte for byte, and new text takes on the line ends the library
 * already uses. After SaveSymbolToLibrary has changed the current library, it closes and reopens
 * it, since the loaded positions belong to the old text.
 */
#include "schematic/model/symbol_library_save.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"
#include "common/regular_file.h"
#include "common/text_lines.h"
#include "common/write_failure.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_index.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/text_utils.h"

namespace {

// Library lines are taken 255 characters at a time, as FindSymbolLine
// counts them, so that a line number means the same here.
constexpr std::size_t kChunk = 255;

// The pieces are views into text, so text must outlive them unchanged. A line of 600 characters
// with its line end gives pieces of 255, 255 and 90 and counts as three lines.
std::vector<std::string_view> Chunks(std::string_view text) {
  std::vector<std::string_view> chunks;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t lf = text.find('\n', pos);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    if (end - pos > kChunk) end = pos + kChunk;
    chunks.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return chunks;
}

// Whole lines with their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t lf = text.find('\n', pos);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return lines;
}

// A line as the entry reader sees it: without its line end and trailing
// blanks.
std::string_view Bare(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  return line;
}

// The length is checked first because a view has no NUL to stop the comparison at its end.
bool BeginsNoCase(std::string_view line, const char* key) {
  std::size_t n = std::strlen(key);
  return line.size() >= n && strncasecmp(line.data(), key, n) == 0;
}

// The editor writes "\n"; a library kept with Windows line ends keeps them.
std::string InLineEnds(const std::string& text, std::string_view lineEnd) {
  // With "\r\n" as line end, "a\nb\n" becomes "a\r\nb\r\n"; the text passed in must not contain
  // "\r\n" already, or the "\r" would be doubled.
  if (lineEnd == "\n") return text;
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += lineEnd;
    else out += c;
  }
  return out;
}

bool ReadLibrary(const char* path, std::string* text) { return qv::ReadFileText(path, *text); }

// 1 written; 0 when the file cannot be opened (the caller says so); -1 when
// it could not be written whole, reported here (the file stays as it was).
int WriteLibrary(const char* path, const std::string& text) {
  qv::FileReplacement file(path, qv::WriteSafety::Durable, qv::Folders::kMade);
  if (!file.open()) return 0;
  if (!file.Write(text) || !file.Commit()) {
    ErrorBox(0, "%s", qv::WriteFailureMessage("Error writing symbol file", path, file.FailureText()).c_str());
    return -1;
  }
  // Has to follow the commit, because the index is built by reading the library back from disk.
  RefreshLibraryIndexFile(path);
  return 1;
}

bool HasLibraryLine(const std::string& text) {
  for (std::string_view chunk : Chunks(text))
    if (BeginsNoCase(chunk, ".LIB")) return true;
  return false;
}

// The file name of the first line that begins with one of the keys; the
// key's number (1, 2, ...) or 0.
int FirstStatement(const char* path, const std::vector<const char*>& keys, char* out, int outSize) {
  if (out && outSize > 0) out[0] = '\0';
  std::FILE* file = path ? qv::OpenRegularStream(path, "rb") : nullptr;
  if (!file) return 0;
  char line[256];
  int found = 0;
  while (!found && ReadTextLine(file, line, sizeof line) >= 0) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (strncasecmp(line, keys[k], std::strlen(keys[k])) != 0) continue;
      // The first line with a key decides. If it names no file, -1 ends the search and the result
      // becomes 0; later statements are not tried.
      found = LibraryLineFileName(line, out, outSize) ? static_cast<int>(k) + 1 : -1;
      break;
    }
  }
  std::fclose(file);
  return found > 0 ? found : 0;
}

// Compares the paths as text, ignoring case; two different spellings of the path to one file count
// as different libraries.
bool SameCurrentLibrary(const char* path) {
  return Session().gSymbolLibrary.fullPath[0] != '\0' && strcasecmp(path, Session().gSymbolLibrary.fullPath) == 0;
}

}  // namespace

int LibraryLineFileName(const char* line, char* out, int outSize) {
  if (!out || outSize < 1) return 0;
  out[0] = '\0';
  if (!line) return 0;
  std::string text(line);
  text.resize(std::strcspn(text.c_str(), "\r\n"));
  // GetNthToken keeps the last token when asked past it: a line of one
  // token names no file.
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  // Walks over the first token, in which blanks between quotes do not end it. In .LIB "my
  // models.lib" it stops after .LIB, and the text that follows shows that there is a second token.
  bool quoted = false;
  while (*p && (quoted || *p != ' ')) {
    if (*p == '"') quoted = !quoted;
    ++p;
  }
  while (*p == ' ') ++p;
  if (*p == '\0') return 0;
  GetNthToken(text.c_str(), 2, out, outSize);
  return out[0] != '\0' ? 1 : 0;
}

int SaveSymbolToLibrary(const char* path, const SymbolRecord* symbol, const char* description) {
  if (!path || path[0] == '\0') {
    InfoBox("Invalid symbol library filename %s", path ? path : "");
    return 0;
  }
  if (!symbol) return 0;
  bool replaced = false;
  if (std::FILE* file = qv::OpenRegularStream(path, "rb")) {
    int line = FindSymbolLine(symbol->name, file);
    std::fclose(file);
    if (line > 0) {
      int answer = AskQuestionBox(2, "Symbol is already in file. Do you want to replace it?");
      // A negative answer cancels the save, 1 replaces the entry, and any other answer goes on to
      // append a second entry of the same name.
      if (answer < 0) return 0;
      if (answer == 1) {
        if (!ReplaceSymbolInLibrary(path, symbol, description, line)) return 0;
        replaced = true;
      }
    }
  }
  if (!replaced) {
    std::string text;
    struct stat st {};
    // Tells a new library, which starts from empty text, from an existing one that cannot be read.
    // Without this the latter would be overwritten with the new entry alone.
    bool exists = ::stat(path, &st) == 0;
    if (exists && !ReadLibrary(path, &text)) {
      ErrorBox(0, "Cannot open symbol save file:\n%s", path);
      return 0;
    }
    std::string_view lineEnd = qv::DetectLineEnd(text);
    // A last line without its line end must not run into the new entry.
    if (!text.empty() && text.back() != '\n') text += lineEnd;
    text += InLineEnds(FormatSymbolText(symbol, description, 0), lineEnd);
    if (const int written = WriteLibrary(path, text); written <= 0) {
      if (written == 0) ErrorBox(0, "Cannot open symbol save file:\n%s", path);
      return 0;
    }
  }
  InfoBox("Symbol %s saved to file:\n%s", symbol->name, path);
  if (!SameCurrentLibrary(path)) return 1;
  // Copied because path may point into the current record, which CloseSymbolLibrary empties.
  std::string reopen = path;
  // If symbol is one the current index has cached, it is freed here, so neither this function nor
  // its caller may use it afterwards.
  CloseSymbolLibrary();
  SetSymbolLibraryPath(nullptr, reopen.c_str());
  // 2 tells the caller that the current library was reopened, 1 that another file was written. 0
  // here means the reopening failed, although the symbol is saved.
  return OpenSymbolLibrary() ? 2 : 0;
}

int ReplaceSymbolInLibrary(const char* path, const SymbolRecord* symbol, const char* description, int lineNumber) {
  std::string text;
  if (!path || !symbol || !ReadLibrary(path, &text)) return 0;
  std::vector<std::string_view> chunks = Chunks(text);
  std::size_t header = lineNumber > 0 ? static_cast<std::size_t>(lineNumber - 1) : chunks.size();
  // The number counts from 1 in pieces as Chunks cuts them. Requiring a '[' there catches a number
  // that no longer fits the file before anything is overwritten; 0 or less is turned into an index
  // past the end and refused too.
  if (header >= chunks.size() || chunks[header].empty() || chunks[header][0] != '[') {
    WarningBox("Error replacing symbol %s in file:\n%s", symbol->name, path);
    return 0;
  }
  std::string out;
  out.reserve(text.size() + 1024);
  for (std::size_t i = 0; i < header; ++i) out += chunks[i];
  out += InLineEnds(FormatSymbolText(symbol, description, 1), qv::DetectLineEnd(text));
  // The old entry ends where the reader ends it: at its ".END" line (left
  // out), or before an empty line, the next header or a model library line
  // (all kept), so the entries after it are never touched.
  std::size_t i = header + 1;
  bool hadEnd = false;
  for (; i < chunks.size(); ++i) {
    std::string_view bare = Bare(chunks[i]);
    if (BeginsNoCase(bare, ".END")) {
      hadEnd = true;
      ++i;
      break;
    }
    if (bare.empty() || bare[0] == '[' || BeginsNoCase(bare, ".LIB")) break;
  }
  for (; i < chunks.size(); ++i) out += chunks[i];
  if (const int written = WriteLibrary(path, out); written <= 0) {
    if (written == 0) WarningBox("Error replacing symbol %s in file:\n%s", symbol->name, path);
    return 0;
  }
  // 2 when the old entry had its .END line, 1 when it ended without one.
  return hadEnd ? 2 : 1;
}

int GetLibraryStatement(const char* path, char* out, int outSize) {
  return FirstStatement(path, {".LIB"}, out, outSize);
}

int GetModelStatement(const char* path, char* out, int outSize) {
  // The result tells the statements apart: 1 for .LIB, 2 for .INC, 0 for none.
  return FirstStatement(path, {".LIB", ".INC"}, out, outSize);
}

int AppendLibraryStatement(const char* path, const char* modelLibrary) {
  if (!path || path[0] == '\0') return 0;
  std::string text;
  bool exists = ReadLibrary(path, &text);
  // The library ends up with a single statement: one that already names modelLibrary, ignoring
  // case, is kept without writing; otherwise all .LIB lines go before the new one is appended.
  if (exists && HasLibraryLine(text)) {
    char current[kMaxPath];
    if (GetLibraryStatement(path, current, sizeof current) && modelLibrary &&
        strcasecmp(current, modelLibrary) == 0)
      return 1;
    RemoveLibraryStatements(path);
    text.clear();
    exists = ReadLibrary(path, &text);
  }
  // With a null or empty name the old statements have been removed by now and nothing replaces
  // them; the result is 0 in that case as well.
  if (!modelLibrary || modelLibrary[0] == '\0') return 0;
  std::string_view lineEnd = qv::DetectLineEnd(text);
  if (!text.empty() && text.back() != '\n') text += lineEnd;
  // The leading empty line ends a last entry that has no .END line, so the statement does not
  // become part of it.
  text += InLineEnds("\n.LIB \"" + std::string(modelLibrary) + "\"\n\n", lineEnd);
  if (const int written = WriteLibrary(path, text); written <= 0) {
    if (written == 0) ErrorBox(0, "Cannot open symbol file:\n%s", path);
    return 0;
  }
  return 1;
}

int RemoveLibraryStatements(const char* path) {
  std::string text;
  if (!path || !ReadLibrary(path, &text)) return 0;
  std::string out;
  out.reserve(text.size());
  bool removed = false;
  // Whole lines are used here, not pieces, so that a .LIB line longer than 255 characters goes
  // completely and leaves no tail behind.
  for (std::string_view line : Lines(text)) {
    if (BeginsNoCase(line, ".LIB")) {
      removed = true;
      continue;
    }
    out += line;
  }
  // Nothing to remove means no writing, which leaves the file's time and its index as they are.
  if (!removed) return 0;
  if (const int written = WriteLibrary(path, out); written <= 0) {
    if (written == 0) ErrorBox(0, "Cannot open temporary symbol save file");
    return 0;
  }
  return 1;
}
