/*
 * Parses INI text into lines that keep their exact bytes beside the section, key and value read
 * from them, so that unchanged lines can be written back as they were. Lookups walk those lines
 * and track whether the current section is the wanted one. Set and DeleteSection edit the lines at
 * once and also record the change; Save replays the records on a fresh copy of the file under a
 * folder lock. The profile functions wrap a document used for one call, and the last functions
 * choose the folder and path of the suite's shared file.
 */
#include "common/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "common/account_home.h"
#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/find_file.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "common/write_failure.h"

namespace qv {
namespace {

// The size test keeps a lone quote as it is. A value of two quotes becomes empty, which GetString
// and GetInt answer with the default.
std::string Unquote(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool HasLineBreakOrNul(std::string_view s) {
  // The length is given because the NUL in the literal would otherwise end the set after two
  // characters.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Refuses keys that MakeLine would read back as something else: a=b would split at its first '=',
// and a leading '[' or ';' would make a section or a comment.
bool ValidKey(std::string_view key) {
  std::string_view t = TrimBlanks(key);
  return !t.empty() && !HasLineBreakOrNul(key) && key.find('=') == std::string_view::npos && t.front() != '[' &&
         t.front() != ';';
}

// A ']' inside the name is allowed, because MakeLine cuts a header at its last one: [a]b] reads
// back as a]b.
bool ValidSection(std::string_view section) { return !HasLineBreakOrNul(section); }

bool IsBlankLine(const std::string& text) { return TrimBlanks(text).empty(); }

}  // namespace

// Classifies one line without altering its text; trimming and skipping the mark move only the view
// t. Thus "  Width = 80" keeps its blanks in text while name is "Width" and value is "80". A line
// that is neither a section nor a key stays Other, which Text still writes out.
IniDocument::Line IniDocument::MakeLine(std::string text, std::string end, bool first) {
  Line line;
  line.text = std::move(text);
  line.end = std::move(end);
  std::string_view t = line.text;
  if (first && t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);  // UTF-8 mark of some editors
  t = TrimBlanks(t);
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    t.remove_prefix(1);
    std::size_t close = t.rfind(']');
    // A header without ']' still opens a section, named by the rest of the line.
    if (close != std::string_view::npos) t = t.substr(0, close);
    line.kind = LineKind::Section;
    line.name = std::string(TrimBlanks(t));
    return line;
  }
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  std::string_view key = TrimBlanks(t.substr(0, eq));
  // A line such as "=5" has no key to look up, so it stays Other.
  if (key.empty()) return line;
  line.kind = LineKind::Key;
  line.name = std::string(key);
  line.value = std::string(TrimBlanks(t.substr(eq + 1)));
  return line;
}

// Splits at '\n' and stores each line's own end. For "a=1\r\nb=2" the first '\n' is at 4 with '\r'
// at 3, so the first line stops at 3 and the next starts at 5; the last line gets an empty end. A
// '\r' elsewhere in a line stays in its text, except one that ends the whole text, which becomes
// that line's end.
IniDocument::IniDocument(std::string_view text) {
  lineEnd_ = std::string(DetectLineEnd(text));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string end;
    std::size_t stop;
    if (nl == std::string_view::npos) {
      stop = text.size();
      if (stop > start && text[stop - 1] == '\r') {
        --stop;
        end = "\r";
      }
    } else if (nl > start && text[nl - 1] == '\r') {
      stop = nl - 1;
      end = "\r\n";
    } else {
      stop = nl;
      end = "\n";
    }
    lines_.push_back(MakeLine(std::string(text.substr(start, stop - start)), std::move(end), lines_.empty()));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

bool IniDocument::Load(const std::string& path) {
  *this = IniDocument();
  struct stat st;
  // Only these two errors mean that there is no file. Any other gives false, so that Save does not
  // take an unreachable file for an empty one and replace it.
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  std::string text;
  if (!ReadFileText(path, text)) return false;
  *this = IniDocument(text);
  return true;
}

std::string IniDocument::Text() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.text;
    out += line.end;
  }
  return out;
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (line.kind != LineKind::Section) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || EqualsNoCase(n, line.name);
    if (!seen) names.push_back(line.name);
  }
  return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  // Starts false, so keys above the first header belong to no section. The flag is set anew at
  // each header, so sections of the same name are read as one and a repeated key is listed again.
  bool in = false;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::Section)
      in = EqualsNoCase(line.name, section);
    else if (in && line.kind == LineKind::Key)
      names.push_back(line.name);
  }
  return names;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
  bool in = false;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::Section)
      in = EqualsNoCase(line.name, section);
    else if (in && line.kind == LineKind::Key && EqualsNoCase(line.name, key))
      return Unquote(line.value);
  }
  return std::nullopt;
}

std::string IniDocument::GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                   std::size_t capacity) const {
  std::optional<std::string> value = Find(section, key);
  std::string result = (value && !value->empty()) ? std::move(*value) : std::string(defaultValue);
  // One byte of the capacity is left for the terminator: with capacity 5, "abcdef" comes back as
  // "abcd".
  if (capacity > 0 && result.size() > capacity - 1) result.resize(capacity - 1);
  return result;
}

// Works on the unquoted value, so blanks just inside the quotes are skipped here. The sum is
// unsigned, where wrapping is well defined: "4294967297" gives 1, and "-5" gives 0 - 5 modulo
// 2^32, which converts to -5.
int IniDocument::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  std::optional<std::string> value = Find(section, key);
  if (!value || value->empty()) return defaultValue;
  std::string_view s = *value;
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  std::uint32_t n = 0;
  while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
    n = n * 10u + static_cast<std::uint32_t>(s.front() - '0');
    s.remove_prefix(1);
  }
  if (negative) n = 0u - n;
  return static_cast<int>(n);
}

// All checks come before the first change, so a refused call leaves both the lines and the record
// untouched.
bool IniDocument::Set(std::string_view section, std::string_view key, const std::optional<std::string>& value) {
  if (!ValidSection(section) || !ValidKey(key)) return false;
  if (value && HasLineBreakOrNul(*value)) return false;
  Change change{value ? ChangeKind::SetKey : ChangeKind::DeleteKey, std::string(section), std::string(key),
                value.value_or(std::string())};
  // Must come before the push_back, which moves the strings out of change.
  Apply(change);
  changes_.push_back(std::move(change));
  return true;
}

bool IniDocument::SetInt(std::string_view section, std::string_view key, int value) {
  return Set(section, key, std::to_string(value));
}

bool IniDocument::DeleteSection(std::string_view section) {
  if (!ValidSection(section)) return false;
  Change change{ChangeKind::DeleteSection, std::string(section), std::string(), std::string()};
  Apply(change);
  changes_.push_back(std::move(change));
  return true;
}

void IniDocument::EnsureLastLineEnded() {
  // Without an end here, a line added next would run on from this one. A lone '\r' is replaced
  // too, since the parser splits only at '\n'.
  if (!lines_.empty() && (lines_.back().end.empty() || lines_.back().end == "\r")) lines_.back().end = lineEnd_;
}

// Looks for the key in every section of that name before adding it to the first one. With [a],
// x=1, a blank line and [b], setting y=2 in a finds header 0 and last 1, so y=2 goes in at index
// 2, above the blank line.
void IniDocument::ApplySet(const Change& change) {
  // lines_.size() means that no such section has been found yet.
  std::size_t header = lines_.size();  // first section of that name
  bool in = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    if (line.kind == LineKind::Section) {
      in = EqualsNoCase(line.name, change.section);
      if (in && header == lines_.size()) header = i;
    } else if (in && line.kind == LineKind::Key && EqualsNoCase(line.name, change.key)) {
      // The key keeps its spelling; the line becomes key=value as Windows
      // writes it.
      line = MakeLine(line.name + "=" + change.value, line.end, i == 0);
      // Only the first match changes. Find stops at the same one, so later duplicates stay in the
      // file unread.
      return;
    }
  }
  Line added = MakeLine(std::string(change.key) + "=" + change.value, lineEnd_, false);
  if (header < lines_.size()) {
    // After the section's last non-blank line, so blank lines that separate
    // it from the next section stay where they are.
    std::size_t last = header;
    for (std::size_t j = header + 1; j < lines_.size() && lines_[j].kind != LineKind::Section; ++j)
      if (!IsBlankLine(lines_[j].text)) last = j;
    if (lines_[last].end.empty() || lines_[last].end == "\r") lines_[last].end = lineEnd_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), std::move(added));
    return;
  }
  EnsureLastLineEnded();
  // Sets the new section off with one blank line, unless the file is empty or already ends in a
  // blank line.
  if (!lines_.empty() && !IsBlankLine(lines_.back().text)) lines_.push_back(MakeLine("", lineEnd_, false));
  lines_.push_back(MakeLine("[" + change.section + "]", lineEnd_, lines_.empty()));
  lines_.push_back(std::move(added));
}

void IniDocument::Apply(const Change& change) {
  switch (change.kind) {
    case ChangeKind::SetKey:
      ApplySet(change);
      return;
    // Drops the key wherever it occurs in sections of that name; if a duplicate were left, Find
    // would return its value after the deletion.
    case ChangeKind::DeleteKey: {
      bool in = false;
      std::vector<Line> kept;
      kept.reserve(lines_.size());
      for (Line& line : lines_) {
        if (line.kind == LineKind::Section) in = EqualsNoCase(line.name, change.section);
        if (in && line.kind == LineKind::Key && EqualsNoCase(line.name, change.key)) continue;
        kept.push_back(std::move(line));
      }
      lines_ = std::move(kept);
      return;
    }
    case ChangeKind::DeleteSection: {
      bool in = false;
      std::vector<Line> kept;
      kept.reserve(lines_.size());
      for (Line& line : lines_) {
        // Updated before the test below, so the header goes together with its keys, comments and
        // blank lines, and the next header of another name is kept.
        if (line.kind == LineKind::Section) in = EqualsNoCase(line.name, change.section);
        if (!in) kept.push_back(std::move(line));
      }
      lines_ = std::move(kept);
      return;
    }
  }
}

bool IniDocument::Save(const std::string& path, std::string* reason) {
  // Taken before the file is read and held until the return, so that another program using the
  // same lock cannot write between the read and the replacement and lose its change.
  FolderLock lock(FolderOf(WriteTarget(path)));
  IniDocument fresh;
  errno = 0;
  if (!fresh.Load(path)) {
    if (reason) *reason = WriteFailureReason(errno);
    return false;
  }
  const std::string before = fresh.Text();
  // Apply records nothing, so fresh has no pending changes when it replaces this document. On a
  // failed write this document is left alone and keeps its changes for another Save.
  for (const Change& change : changes_) fresh.Apply(change);
  const std::string after = fresh.Text();
  // An equal text is not written, so a change that has no effect leaves the file and its
  // modification time alone.
  if (after != before && !WriteFileAtomically(path, after, WriteSafety::Durable, reason)) return false;
  *this = std::move(fresh);
  return true;
}

std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t capacity) {
  IniDocument doc;
  // The result is not needed: after a failed Load the document is empty and the lookup gives
  // defaultValue.
  doc.Load(path);
  return doc.GetString(section, key, defaultValue, capacity);
}

int GetProfileInt(const std::string& path, std::string_view section, std::string_view key, int defaultValue) {
  IniDocument doc;
  doc.Load(path);
  return doc.GetInt(section, key, defaultValue);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        const std::optional<std::string>& value) {
  // Starts empty without a Load, since Save reads the file itself and replays the one change on
  // it. A name or value that Set refuses never reaches the file.
  IniDocument doc;
  return doc.Set(section, key, value) && doc.Save(path);
}

bool WriteProfileInt(const std::string& path, std::string_view section, std::string_view key, int value) {
  return WriteProfileString(path, section, key, std::to_string(value));
}

bool DeleteProfileSection(const std::string& path, std::string_view section) {
  IniDocument doc;
  return doc.DeleteSection(section) && doc.Save(path);
}

namespace {

// The suite's folder under an XDG base folder: $variable when it is
// absolute, else the home folder's default.
std::string SuiteUserFolder(const char* variable, const char* homeDefault) {
  const char* xdg = std::getenv(variable);
  // A relative value is passed over, because the folder it names would depend on the current
  // directory.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/quorvane";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') home = h;
  if (home.empty()) home = AccountHomeFolder();
  // Without this return the default would be joined to nothing and name a folder directly under
  // the root.
  if (home.empty()) return std::string();
  return home + homeDefault + "/quorvane";
}

}  // namespace

std::string SuiteUserConfigFolder() { return SuiteUserFolder("XDG_CONFIG_HOME", "/.config"); }

std::string SuiteUserCacheFolder() { return SuiteUserFolder("XDG_CACHE_HOME", "/.cache"); }

bool LocateSuiteIni(std::string& path) {
  const std::string programFolder = SuiteProgramFolder();
  std::string inProgramFolder = FindFileNoCase(programFolder, kSuiteIniName);
  // A file that exists but cannot be read is passed over in favour of the per-user one.
  if (!inProgramFolder.empty() && ::access(inProgramFolder.c_str(), R_OK) == 0) {
    path = inProgramFolder;
    return true;
  }
  const std::string userFolder = SuiteUserConfigFolder();
  if (userFolder.empty()) {
    // path is filled in even when the answer is false, which SuiteIniPath relies on.
    path = programFolder + "/" + kSuiteIniName;
    return false;
  }
  std::string inUserFolder = FindFileNoCase(userFolder, kSuiteIniName);
  // A file already there keeps its own spelling; kSuiteIniName is used only for one still to be
  // created.
  path = inUserFolder.empty() ? userFolder + "/" + kSuiteIniName : inUserFolder;
  return true;
}

std::string SuiteIniPath() {
  std::string path;
  LocateSuiteIni(path);
  return path;
}

}  // namespace qv
