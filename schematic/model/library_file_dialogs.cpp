/*
 * Runs the file dialogs of the symbol library commands through one replaceable function and acts
 * on the answer. Both commands build a request with LibraryRequest and pass it to
 * ShowOpenFileDialog, which calls the installed runner and completes the returned name.
 * SelectSymbolLibraryDialog then swaps the session's current library, going back to the previous
 * one when the new one does not open. ChooseSymbolLibraryFile only hands the chosen path back to
 * its caller.
 */
#include "schematic/model/library_file_dialogs.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "schematic/model/app_symbols.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"

namespace {

// A function-local static is built on first use, so a runner can be installed during static
// initialisation of another source.
FileDialogRunner& Runner() {
  static FileDialogRunner runner;
  return runner;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The dot must belong to the file name and not be its first character after a slash: "/a.b/parts"
// and "/a/.sym" have no extension, "/a/parts.sym" has one. A trailing dot counts as one.
bool HasExtension(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

FileDialogRequest LibraryRequest(const char* title, const std::string& start) {
  FileDialogRequest request;
  request.title = title;
  request.initialPath = start;
  request.filters = {{"Symbol library files(*.sym)", "*.sym"}};
  request.defaultExtension = "SYM";
  return request;
}

}  // namespace

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner) {
  FileDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

FileDialogResult ShowOpenFileDialog(void* owner, const FileDialogRequest& request) {
  if (!Runner()) return {};
  FileDialogResult result = Runner()(owner, request);
  // With the default "SYM", a typed "parts" becomes "parts.SYM", but stays "parts" when a file of
  // that name exists.
  if (result.outcome == FileDialogResult::kChosen && !request.defaultExtension.empty() &&
      !HasExtension(result.path) && !Exists(result.path))
    result.path += "." + request.defaultExtension;
  return result;
}

int SelectSymbolLibraryDialog(void* owner) {
  // Copied by value before anything changes, because gSymbolLibrary itself is pointed at the
  // chosen file below.
  SymbolLibraryRecord previous = Session().gSymbolLibrary;
  FileDialogRequest request =
      LibraryRequest("Select Symbol Library", Session().gLastChosenLibrary[0] ? Session().gLastChosenLibrary : Session().gSymbolLibrary.fullPath);
  request.filters.push_back({"All files(*.*)", "*.*"});
  request.fileMustExist = true;
  request.showHelp = true;
  FileDialogResult result = ShowOpenFileDialog(owner, request);
  if (result.outcome == FileDialogResult::kFailed) ErrorBox(0, "GetOpenFileName error 0x%lx", result.errorCode);
  if (result.outcome != FileDialogResult::kChosen) return 0;
  CloseSymbolLibrary();
  SetSymbolLibraryPath(result.path.c_str(), nullptr);
  if (OpenSymbolLibrary()) {
    std::snprintf(Session().gLastChosenLibrary, sizeof Session().gLastChosenLibrary, "%s", result.path.c_str());
    return 1;
  }
  // With this text empty, the next dialog starts from the current library's own path again.
  Session().gLastChosenLibrary[0] = '\0';
  CloseSymbolLibrary();
  // The library that was current comes back as it was: the default library
  // from its kept index, any other opened again under its own name.
  if (previous.state == kLibraryDefault) {
    OpenDefaultSymbolLibrary();
  } else if (previous.fullPath[0] != '\0') {
    SetSymbolLibraryPath(previous.fullPath, previous.name);
    // Set before the open, since the flag takes effect while the index is built.
    Session().gSymbolLibrary.sortFlag = previous.sortFlag;
    OpenSymbolLibrary();
  }
  return 1;
}

int ChooseSymbolLibraryFile(void* owner, char* path, std::size_t pathSize) {
  FileDialogRequest request = LibraryRequest("Symbol Library Files", path ? path : "");
  // Chosen to be opened in the text editor: an existing library.
  request.fileMustExist = true;
  FileDialogResult result = ShowOpenFileDialog(owner, request);
  if (result.outcome == FileDialogResult::kFailed) ErrorBox(0, "GetOpenFileName error 0x%lx", result.errorCode);
  // Tested only after the dialog, so a caller without a buffer still gets the dialog but loses the
  // choice.
  if (!path || pathSize == 0) return 0;
  if (result.outcome != FileDialogResult::kChosen) {
    // A failed dialog empties the path as well, so the caller's starting text survives only in its
    // own copy.
    path[0] = '\0';
    return 0;
  }
  std::snprintf(path, pathSize, "%s", result.path.c_str());
  return 1;
}
