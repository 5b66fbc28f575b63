// The open-file dialogs of the symbol library commands.
//
// Logic hands a FileDialogRequest to the installed runner: the program's
// shows the toolkit's dialog (ui/library_file_dialogs.cpp), tests answer
// from a script. Without a runner every dialog is cancelled.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct FileDialogFilter {
  std::string label;     // "Symbol library files(*.sym)"
  std::string patterns;  // "*.sym" or "*.mod;*.inc"
};

struct FileDialogRequest {
  std::string title;
  std::string initialPath;  // a file (or folder) to start from; empty: the current folder
  std::vector<FileDialogFilter> filters;
  std::string defaultExtension;  // without the dot; added to a typed name without one
  bool fileMustExist = false;
  bool pathMustExist = true;
  bool showHelp = false;
  // Save dialogs: an existing file is chosen only after the user confirmed
  // replacing it. Off where the command asks its own question (appending to
  // a library replaces nothing).
  bool confirmOverwrite = true;
};

struct FileDialogResult {
  enum Outcome { kChosen, kCancelled, kFailed };
  Outcome outcome = kCancelled;
  std::string path;
  unsigned long errorCode = 0;  // kFailed: why the dialog could not be shown
};

// owner is a wxWindow* or null.
using FileDialogRunner = std::function<FileDialogResult(void* owner, const FileDialogRequest& request)>;
// Installs runner; an empty one restores the default (cancel). Returns the
// previous runner.
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);
// Shows the dialog; a chosen name without an extension gets the default
// extension unless a file of that very name exists.
FileDialogResult ShowOpenFileDialog(void* owner, const FileDialogRequest& request);

// Tools > Symbol File > Select Library: chooses and opens the current
// library. 1 when a library was chosen (even when it then failed to open
// and the previous one came back), 0 on cancel.
int SelectSymbolLibraryDialog(void* owner);
// Chooses a library file starting from path (pathSize characters). 1 with
// the chosen path; 0 with the path emptied on cancel.
int ChooseSymbolLibraryFile(void* owner, char* path, std::size_t pathSize);
