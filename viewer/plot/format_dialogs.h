// The Format menu's dialogs as their logic: Save/Delete Plot Formats,
// Recall Saved Plot Format and Format Options. The window side shows them
// over these models through FormatDialogUi; tests install a scripted one.
#pragma once

#include <string>
#include <vector>

#include "viewer/plot/plot_format_files.h"

namespace qv::viewer {

// What the Recall dialog keeps from one use to the next.
struct FormatRecallState {
  int selection = 0;       // list entry
  std::string chosenPath;  // "Open other format files", used once
};

// SAVE_FORMAT_DLG: every slot with its description, the slot proposed and
// the description proposed.
class SaveFormatDialog {
 public:
  SaveFormatDialog();
  const std::vector<std::string>& Items() const { return items_; }
  // A list entry was selected: its description goes to the edit box.
  void Select(int slot);
  void Delete();
  // Asks first; true when the files went.
  bool DeleteAll();
  // "Save as": the path chosen in the file dialog.
  void ChoosePath(const std::string& path) { chosenPath = path; }
  // The path "Save" writes.
  std::string TargetPath() const;

  int slot = 1;
  std::string description;
  std::string chosenPath;

 private:
  void Rebuild();
  std::vector<std::string> items_;
};

// RECALL_FORMAT_DLG: the slots that hold a format file, and the recall
// options as check boxes.
class RecallFormatDialog {
 public:
  RecallFormatDialog();
  const std::vector<std::string>& Items() const { return items_; }
  const std::vector<int>& Slots() const { return slots_; }
  // "Open other format files": kept until the next recall.
  void ChoosePath(const std::string& path);
  // OK: the selection and the check boxes are kept.
  void Accept();
  // The path a recall reads.
  std::string TargetPath() const;

  int selection = 0;
  RecallOptions options;

 private:
  std::vector<std::string> items_;
  std::vector<int> slots_;
};

// FORMATOPTIONS_DLG over the display options.
class FormatOptionsDialog {
 public:
  FormatOptionsDialog();
  // A click in one of the groups.
  void Set(int plotArea, int grid, int plotMode, int plotDirection, bool traceInfo, bool runInfo);
  // "Save": the controls also become the saved defaults.
  void SaveAsDefaults();
  // "Reset": the built-in defaults, saved and taken.
  void ResetDefaults();
  bool changed = false;
  int plotArea = 0;
  int grid = 2;
  int plotMode = 0;
  int plotDirection = 0;
  bool traceInfo = true;
  bool runInfo = true;
};

class FormatDialogUi {
 public:
  virtual ~FormatDialogUi() = default;
  // true for "Save" (the system close box cancels).
  virtual bool RunSaveFormat(SaveFormatDialog& dialog) = 0;
  // true for OK.
  virtual bool RunRecallFormat(RecallFormatDialog& dialog) = 0;
  // true when closed with OK, Save or Reset.
  virtual bool RunFormatOptions(FormatOptionsDialog& dialog) = 0;
};
// Installs ui (not owned; null: none, every dialog cancelled). Returns the
// old one.
FormatDialogUi* SetFormatDialogUi(FormatDialogUi* ui);

// The description the Save dialog proposes: the plots' Y captions, " vs ",
// the X caption.
std::string ProposedFormatDescription();

// Menus 192, 193, 190; 1 when a file was written or read, or the options
// changed.
int SaveFormatCommand();
int RecallFormatCommand();
int FormatOptionsCommand();

}  // namespace qv::viewer
