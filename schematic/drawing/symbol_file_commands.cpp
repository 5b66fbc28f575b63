/*
 * Lists the open symbol library in a text file, shows that list in the browse command, and starts
 * the editor on a library file. ShowSymbolIndexFile gets its file from WriteSymbolIndex, which
 * hands back the path it chose. All of them work on the library held in Session(), and failures to
 * write or start are reported in an error box.
 */
#include "schematic/drawing/symbol_file_commands.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/atomic_file.h"
#include "common/program_start.h"
#include "common/write_failure.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_library.h"

namespace {

// The text index goes beside its library; the suite's libraries sit in a
// folder the user cannot write, so theirs goes to the user's symbols folder.
std::string TextIndexPath() {
  // The ending is added to the full name, so "parts.lib" gives "parts.lib.TXT".
  std::string path = std::string(Session().gSymbolLibrary.fullPath) + ".TXT";
  if (::access(qv::FolderOf(path).c_str(), W_OK) == 0) return path;
  char name[kMaxPath];
  // Only the file name is kept, so libraries of the same name from different folders share one
  // index file here.
  FileNameAndExtension(path.c_str(), name, sizeof name);
  qv::MakeFolders(UserSymbolsFolder());
  return UserSymbolsFolder() + "/" + name;
}

// Call this straight after the failed start, since it reads the error of the last one.
void ReportStartFailure(const char* command, const std::string& file) {
  std::string shown = qv::CommandDisplayText(command, {file});
  ErrorBox(0, "Command: %s failed.\nError code %d", shown.c_str(), qv::LastStartError());
}

}  // namespace

// A null or empty path lets the user select the library first; a given path lists the library
// already open. Returns 1 once the file is written, 0 on cancel or failure, and fills writtenPath
// only on success.
int WriteSymbolIndex(void* owner, const char* path, int report, char* writtenPath, std::size_t writtenSize) {
  std::string target = path ? path : "";
  if (target.empty()) {
    if (!SelectSymbolLibraryDialog(owner)) return 0;
    target = TextIndexPath();
  }
  qv::FileReplacement out(target);
  if (!out.open()) {
    ErrorBox(0, "%s", qv::WriteFailureMessage("Cannot open index write file", target, out.FailureText()).c_str());
    return 0;
  }
  std::FILE* file = out.stream();
  std::fprintf(file, "INDEX FOR SYMBOL LIBRARY FILE: %s\n\n", Session().gSymbolLibrary.name);
  // Without a loaded index the list stays empty, but the heading and the count are still written.
  for (int i = 0; Session().gSymbolIndex && i < Session().gSymbolLibrary.count; ++i) {
    const SymbolIndexEntry& e = Session().gSymbolIndex[i];
    if (e.description[0] != '\0')
      std::fprintf(file, "%4d %-40s   ;%s\n", i, e.name, e.description);
    else
      std::fprintf(file, "%4d %s\n", i, e.name);
  }
  std::fprintf(file, "\nNUMBER OF SYMBOLS IN LIBRARY=%d\n\n", Session().gSymbolLibrary.count);
  // Success is decided here: if Commit fails, the function returns before the path is handed back
  // or reported.
  if (!out.Commit()) {
    ErrorBox(0, "%s", qv::WriteFailureMessage("Error writing index file", target, out.FailureText()).c_str());
    return 0;
  }
  if (writtenPath && writtenSize > 0) std::snprintf(writtenPath, writtenSize, "%s", target.c_str());
  if (report) InfoBox("Symbol file index written to:\n%s", target.c_str());
  return 1;
}

void ShowSymbolIndexFile(void* owner) {
  char written[kMaxPath];
  if (!WriteSymbolIndex(owner, "", 0, written, sizeof written)) return;
  if (!qv::StartCommandText(Session().gBrowseFileCommand, {written})) ReportStartFailure(Session().gBrowseFileCommand, written);
}

int OpenSymbolFileInEditor(void* owner) {
  char path[kMaxPath];
  // The choice starts out from the open library's path.
  std::snprintf(path, sizeof path, "%s", Session().gSymbolLibrary.fullPath);
  if (!ChooseSymbolLibraryFile(owner, path, sizeof path)) return 0;
  if (!qv::StartCommandText(Session().gEditFileCommand, {path})) {
    ReportStartFailure(Session().gEditFileCommand, path);
    // Returning here leaves the open library loaded, as no editor is running that could change it.
    return 0;
  }
  // The next use opens the library again, and indexes it again when the
  // user saved it in the editor.
  if (Session().gSymbolLibrary.fullPath[0] != '\0' && strcasecmp(path, Session().gSymbolLibrary.fullPath) == 0) CloseSymbolLibrary();
  return 1;
}
