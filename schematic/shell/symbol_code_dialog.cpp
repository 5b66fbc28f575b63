/*
 * Lets the user edit a symbol as library text by way of a file on disk. EditSymbolCodeDialog makes
 * an empty temporary file, writes the symbol into it and runs SymbolCodeModel on its path. The
 * form reads the file when it opens and rewrites it on Save only if the field was changed. After a
 * rewrite the file is parsed into a separate record before the caller's symbol is touched.
 */
#include "schematic/shell/symbol_code_dialog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/text_lines.h"
#include "common/write_failure.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/symbol_value.h"

namespace {

constexpr const char* kTempStem = "temp$ed$qvnet32";
constexpr const char* kTempSuffix = ".sym";

std::string TempFolder() {
  // Returned as it stands, so it must already end in a slash: MakeSymbolCodeTempFile appends the
  // file name directly. The program folder gets its slash here.
  if (Doc().gSchematicFolder[0]) return Doc().gSchematicFolder;
  if (Session().gProgramFolder[0]) {
    std::string folder = Session().gProgramFolder;
    if (folder.back() != '/') folder += '/';
    return folder;
  }
  return "./";
}

// Removes the file when it goes out of scope.
struct TempFile {
  std::string path;
  // Runs on each return of EditSymbolCodeDialog once the file exists; an empty path means none was
  // made.
  ~TempFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

}  // namespace

std::string MakeSymbolCodeTempFile(const std::string& folder) {
  std::string pattern = folder + kTempStem + "XXXXXX" + kTempSuffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemps needs a writable buffer with the six X right before the suffix, whose length it is
  // told (4 for ".sym"). It creates the file, which the later steps open again by name.
  const int fd = mkstemps(name.data(), static_cast<int>(std::char_traits<char>::length(kTempSuffix)));
  if (fd < 0) return std::string();
  close(fd);
  return std::string(name.data());
}

std::string ReadSymbolCodeText(const std::string& path, bool* readable) {
  std::string file;
  const bool read = qv::ReadFileText(path, file);
  if (readable) *readable = read;
  std::string text;
  if (!read) return text;
  std::istringstream in(file);
  std::string line;
  bool inEntry = false;
  // Whole lines of any length: the text grows with the symbol.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skips only what precedes the entry; blank lines inside it are kept.
    if (!inEntry && (line.empty() || line[0] != '[')) continue;
    inEntry = true;
    text += line;
    text += "\n";
    if (qv::StartsWithNoCase(line, ".END")) break;
  }
  // A readable file without an entry gives a lone newline, an unreadable one an empty string.
  return text + "\n";
}

int WriteSymbolCodeText(const std::string& path, const std::string& text, std::string* reason) {
  qv::FileReplacement file(path, qv::WriteSafety::Durable, qv::Folders::kMade);
  if (!file.open()) {
    if (reason) *reason = file.FailureText();
    return 0;
  }
  std::string out;
  std::istringstream lines(text);
  std::string line;
  // Line ends are made uniform: "A\r\nB" is written as "A\nB\n" and then the closing empty line.
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += line + "\n";
  }
  if (file.Write(out + "\n") && file.Commit()) return 1;
  if (reason) *reason = file.FailureText();
  return -1;
}

const FormLayout& SymbolCodeModel::Layout() const {
  static const FormLayout layout{"Edit Symbol Code",
                                 {FormItem{FormKind::kMultiText, kSymCodeText, "", 30}},
                                 false,
                                 "Save"};
  return layout;
}

void SymbolCodeModel::Open(SetupControls& c) {
  bool readable = false;
  const std::string text = ReadSymbolCodeText(path_, &readable);
  if (!readable) ErrorBox(0, "Cannot open edit symbol code temporary file");
  ShowTextField(c, kSymCodeText, readable ? text.c_str() : "");
  c.Focus(1);
}

bool SymbolCodeModel::Ok(SetupControls& c) {
  // An untouched field writes nothing, so Saved() stays false and the symbol is not parsed again.
  if (c.IsModified(kSymCodeText)) {
    std::string reason;
    const int written = WriteSymbolCodeText(path_, c.Text(kSymCodeText), &reason);
    if (written > 0)
      saved_ = true;
    else if (written == 0)
      ErrorBox(0, "%s",
               qv::WriteFailureMessage("Cannot open edit symbol code temporary save file", path_, reason).c_str());
    else
      ErrorBox(0, "%s", qv::WriteFailureMessage("Error writing edit symbol code temporary file", path_, reason).c_str());
  }
  return true;
}

int EditSymbolCodeDialog(void* owner, SymbolRecord* symbol) {
  if (!symbol) return 0;
  TempFile code{MakeSymbolCodeTempFile(TempFolder())};
  if (code.path.empty()) {
    const int error = errno;  // of the file that could not be made
    ErrorBox(0, "%s",
             qv::WriteFailureMessage("Cannot open symbol code save temporary file", TempFolder(), qv::WriteFailureReason(error))
                 .c_str());
    return 0;
  }
  if (!WriteSymbolCodeFile(code.path.c_str(), symbol)) return 0;
  SymbolCodeModel model(code.path);
  if (RunSetupDialog(owner, model) != 1) return 0;
  if (!model.Saved()) return 1;
  SymbolValue edited;
  if (!ReadSymbolFile(code.path.c_str(), edited.get())) {
    ErrorBox(0, "Reading edited symbol code file");
    return 0;
  }
  // Emptied only after a good parse, and refilled in the same record, so pointers to the symbol
  // stay valid.
  SymbolClear(symbol);
  SymbolCopy(edited.get(), symbol);
  return 1;
}
