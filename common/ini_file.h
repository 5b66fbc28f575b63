// QUORVANE.INI, the configuration file the programs of the suite share.
//
// The file follows the Windows private-profile rules the programs were
// written against: sections and keys match ignoring case, blanks around keys
// and values are dropped, one pair of matching quotes (double or single)
// around a value is stripped, nothing is unescaped, integers are read by
// their leading digits. Lines starting with ';' are comments. Everything
// this layer does not change (other programs' sections and keys, comments,
// blank lines, the file's own line ends) is written back byte for byte.
//
// Several programs write the file, so every write re-reads it under a folder
// lock, applies its changes to what is there now and replaces the file
// atomically (temporary file + rename).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A parsed configuration file: read once, query many keys, change many,
// save once.
class IniDocument {
 public:
  IniDocument() = default;
  // Parses a file image; never fails, lines it does not understand are kept.
  explicit IniDocument(std::string_view text);

  // Reads path; a missing file gives an empty document and true. False when
  // the file exists but cannot be read (the document is then empty).
  // Forgets changes not yet saved.
  bool Load(const std::string& path);

  // The file image as it would be written.
  std::string Text() const;
  // The line end new lines get: the file's own (its first line end), "\n" for
  // a new file.
  const std::string& LineEnd() const { return lineEnd_; }

  // Section names in file order, each once (the first spelling).
  std::vector<std::string> SectionNames() const;
  // Key names of a section in file order.
  std::vector<std::string> KeyNames(std::string_view section) const;

  // The value of a key as the profile functions return it (blanks around it
  // removed, matching quotes stripped); nullopt when the key is missing. The
  // first occurrence counts when a section or key is written twice.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The value, or defaultValue when the key is missing or its value empty.
  // A capacity above 0 stands for the caller's buffer: at most capacity - 1
  // bytes come back, defaults included.
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                        std::size_t capacity = 0) const;
  // The leading decimal digits of the value after blanks and an optional
  // sign; defaultValue when the key is missing or empty, 0 when the value
  // does not start with a number ("12abc" gives 12). Overflow wraps at 32
  // bits as on Windows.
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

  // Sets a key (a new key goes after the section's last line, a new section
  // at the end of the file); nullopt deletes the key. Changes apply at once
  // and are kept for Save. False, and nothing changed, for names or values
  // the file cannot hold (line breaks, NUL, a key with '=' or one that would
  // read as a section or a comment, an empty key).
  bool Set(std::string_view section, std::string_view key, const std::optional<std::string>& value);
  bool SetInt(std::string_view section, std::string_view key, int value);  // written as "%d"
  // Deletes every section of that name with all its lines.
  bool DeleteSection(std::string_view section);
  bool HasChanges() const { return !changes_.empty(); }

  // Re-reads path under the folder lock, applies the changes made since
  // construction or Load in their order, and replaces the file atomically
  // when its text changed (a missing file is created only when something is
  // to be written). Afterwards the document holds the file as written and no
  // pending changes. False when the file cannot be read or written; the file
  // is then unchanged.
  // reason (when given) says why the file could not be written.
  bool Save(const std::string& path, std::string* reason = nullptr);

 private:
  enum class LineKind { Other, Section, Key };
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", "\r" or "" (a last line without one)
    LineKind kind = LineKind::Other;
    std::string name;   // section or key name, blanks trimmed
    std::string value;  // key value, blanks trimmed, quotes kept
  };
  enum class ChangeKind { SetKey, DeleteKey, DeleteSection };
  struct Change {
    ChangeKind kind;
    std::string section;
    std::string key;
    std::string value;
  };

  static Line MakeLine(std::string text, std::string end, bool first);
  void Apply(const Change& change);
  void ApplySet(const Change& change);
  void EnsureLastLineEnded();

  std::vector<Line> lines_;
  std::vector<Change> changes_;
  std::string lineEnd_ = "\n";
};

// One-call forms in the Windows spirit; each reads the file anew.
std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t capacity = 0);
int GetProfileInt(const std::string& path, std::string_view section, std::string_view key, int defaultValue);
// nullopt deletes the key.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        const std::optional<std::string>& value);
bool WriteProfileInt(const std::string& path, std::string_view section, std::string_view key, int value);
bool DeleteProfileSection(const std::string& path, std::string_view section);

inline constexpr const char* kSuiteIniName = "QUORVANE.INI";

// The per-user folder that stands for the Windows folder:
// $XDG_CONFIG_HOME/quorvane (when absolute), else ~/.config/quorvane; "" when
// no home folder can be found. The folder may not exist yet; the first write
// creates it.
std::string SuiteUserConfigFolder();
// The same for files the suite can make again: $XDG_CACHE_HOME/quorvane,
// else ~/.cache/quorvane; "" without a home folder.
std::string SuiteUserCacheFolder();

// Finds QUORVANE.INI: the file in the program folder when it is there and
// readable (its name matched ignoring case), else the one in the per-user
// folder (which may not exist yet). False when there is no per-user folder;
// path is then the program-folder path.
bool LocateSuiteIni(std::string& path);
// LocateSuiteIni's path.
std::string SuiteIniPath();

}  // namespace qv
