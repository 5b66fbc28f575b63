// The model database browser's commands in one table, its menu bar and its
// tool bar laid out over it. The table's rules read its host's state and its
// handlers act on the host, the browser's main window.
#pragma once

#include "common/command_table.h"

namespace qv::modeldb {

// The commands the toolkit knows keep its own numbers, which its text
// controls answer to (the ui checks them against the toolkit's); the
// browser's own lie above the toolkit's range.
enum ModelBrowserCommandId : int {
  kCmdSave = 5003,
  kCmdSaveAs = 5004,
  kCmdPrint = 5010,
  kCmdPrintSetup = 5011,
  kCmdClose = 5001,
  kCmdCut = 5031,
  kCmdCopy = 5032,
  kCmdPaste = 5033,
  kCmdAbout = 5014,
  kIdFindModel = 6000,
  kIdFindNextModel = 6001,
  kIdViewToolbar = 6002,
  kIdViewStatusBar = 6003,
  kIdExportUserPart = 6004,
};

// The tool bar's pictures, by their numbers in the table.
enum ModelBrowserPicture : int { kPicSave, kPicFind, kPicFindNext, kPicCut, kPicCopy, kPicPaste, kPicCount };

// What the commands ask of the main window and do there.
class ModelBrowserCommandHost {
 public:
  virtual ~ModelBrowserCommandHost() = default;
  // A model's text is shown (it can be saved, exported and printed).
  virtual bool ModelShown() const = 0;
  // A find text is kept for Find next model.
  virtual bool CanFindNextModel() const = 0;
  // Whether the tool bar (kIdViewToolbar) or the status bar shows, and the
  // bar shown or hidden.
  virtual bool BarShown(int id) const = 0;
  virtual void ToggleBar(int id) = 0;
  virtual void Save() = 0;
  virtual void SaveAs() = 0;
  virtual void ExportUserPart() = 0;
  virtual void Print() = 0;
  virtual void PrintSetup() = 0;
  virtual void CloseWindow() = 0;
  // Cut, copy or paste (kCmdCut, kCmdCopy, kCmdPaste) in the model text.
  virtual void EditText(int id) = 0;
  virtual void FindModel() = 0;
  virtual void FindNextModel() = 0;
  virtual void About() = 0;
};

// The table over host, which must outlive it.
CommandTable ModelBrowserCommands(ModelBrowserCommandHost& host);
MenuLayout ModelBrowserMenuLayout();
ToolbarOrder ModelBrowserToolbar();

}  // namespace qv::modeldb
