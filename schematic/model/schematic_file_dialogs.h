// The open and save dialogs of the schematic file commands.
//
// Logic hands a request to the installed runner: the program installs the
// toolkit's dialogs (ui/schematic_file_dialogs.h), tests answer from a
// script. Without a runner every dialog is cancelled.
#pragma once

#include <functional>
#include <string>

#include "schematic/model/library_file_dialogs.h"

struct SchematicFileChoice {
  FileDialogResult::Outcome outcome = FileDialogResult::kCancelled;
  std::string path;
  int filterIndex = 1;          // the filter chosen, from 1
  unsigned long errorCode = 0;  // kFailed: why the dialog could not be shown
};

// save: the save dialog (a new name may be typed; an existing file is only
// replaced after the user confirmed it); else the open dialog.
using SchematicFileDialogRunner =
    std::function<SchematicFileChoice(void* owner, const FileDialogRequest& request, bool save)>;
// Installs runner; an empty one restores the default (cancel). Returns the
// previous runner.
SchematicFileDialogRunner SetSchematicFileDialogRunner(SchematicFileDialogRunner runner);
SchematicFileChoice ShowSchematicFileDialog(void* owner, const FileDialogRequest& request, bool save);

// The save dialog of a text report: text files first, then all files, ".TXT"
// added to a typed name without an ending. Returns the chosen path, or empty
// when none was chosen; a dialog that could not be shown is told in an error box.
std::string ChooseTextFileToSave(void* owner, const std::string& title, const std::string& initialPath);
