// The model database browser's main window: the library tree (upper left),
// the model list (upper right) and the model text (below), with its menus,
// tool bar and status bar.
#pragma once

#include <wx/cmndata.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <string>

#include "common/command_table.h"
#include "modeldb/browser_command_table.h"
#include "modeldb/model_text_save.h"

class SpiceLibDoc;
class wxSplitterWindow;

namespace qv::modeldb {

class LibraryTreeView;
class ModelListView;
class ModelTextView;

class BrowserFrame : public wxFrame, public ModelBrowserCommandHost {
 public:
  // doc must outlive the frame and have read its main index.
  BrowserFrame(SpiceLibDoc& doc, bool maximised);
  ~BrowserFrame() override;

  LibraryTreeView* Tree() const { return tree_; }
  ModelListView* List() const { return list_; }
  ModelTextView* Text() const { return text_; }
  SpiceLibDoc& Document() const { return doc_; }
  // The splitter holding the three panes.
  wxWindow* Panes() const;
  // "Quorvane Model Database - <document title>", the program's name alone
  // without a title.
  void ShowDocumentTitle();

  // The file questions of Save As and Export As User Part, dialogs by
  // default; tests answer them instead. An empty path is a cancel.
  std::function<std::string(const std::string& rememberedName, const std::string& extension)> chooseSavePath;
  std::function<ExistingFileAnswer(const std::string& path, bool append)> askExistingFile;
  std::function<std::string(const std::string& proposedName)> chooseUserPartPath;

  // The window's command table, which its menus, tool bar and keys are
  // built from.
  const CommandTable& Commands() const { return commands_; }

  // ModelBrowserCommandHost: what the commands ask and do.
  bool ModelShown() const override;
  bool CanFindNextModel() const override;
  bool BarShown(int id) const override;
  void Save() override;
  void SaveAs() override;
  void ExportUserPart() override;
  void Print() override;
  void PrintSetup() override;
  void CloseWindow() override { Close(); }
  void FindModel() override;
  void FindNextModel() override;
  void About() override;
  void EditText(int id) override;
  void ToggleBar(int id) override;

 private:
  void OnCloseWindow(wxCloseEvent& event);
  // The caps, num and scroll lock panes follow the keyboard.
  void OnIndicatorTimer(wxTimerEvent&);
  // The text pane's edits become the document's shown text.
  void StoreEditedModelText();

  SpiceLibDoc& doc_;
  CommandTable commands_;
  wxSplitterWindow* outer_ = nullptr;
  wxSplitterWindow* inner_ = nullptr;
  LibraryTreeView* tree_ = nullptr;
  ModelListView* list_ = nullptr;
  ModelTextView* text_ = nullptr;
  wxPrintData printData_;
  wxTimer indicatorTimer_;
};

}  // namespace qv::modeldb
