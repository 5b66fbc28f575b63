// The model database browser's main window: the library tree (upper left),
// the model list (upper right) and the model text (below), with its menus,
// tool bar and status bar.
#pragma once

#include <wx/cmndata.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <string>

#include "modeldb/model_text_save.h"

class SpiceLibDoc;
class wxSplitterWindow;

namespace qv::modeldb {

class LibraryTreeView;
class ModelListView;
class ModelTextView;

class BrowserFrame : public wxFrame {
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

 private:
  void OnSave(wxCommandEvent&);
  void OnSaveAs(wxCommandEvent&);
  void OnExportUserPart(wxCommandEvent&);
  void OnUpdateModelShown(wxUpdateUIEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnPrint(wxCommandEvent&);
  void OnPrintSetup(wxCommandEvent&);
  // The caps, num and scroll lock panes follow the keyboard.
  void OnIndicatorTimer(wxTimerEvent&);
  // The text pane's edits become the document's shown text.
  void StoreEditedModelText();
  void OnFindModel(wxCommandEvent&);
  void OnFindNextModel(wxCommandEvent&);
  void OnAbout(wxCommandEvent&);
  void OnClose(wxCommandEvent&);
  void OnEdit(wxCommandEvent& event);
  void OnToggleBar(wxCommandEvent& event);
  void OnUpdateFindNext(wxUpdateUIEvent& event);
  void OnUpdateBar(wxUpdateUIEvent& event);

  SpiceLibDoc& doc_;
  wxSplitterWindow* outer_ = nullptr;
  wxSplitterWindow* inner_ = nullptr;
  LibraryTreeView* tree_ = nullptr;
  ModelListView* list_ = nullptr;
  ModelTextView* text_ = nullptr;
  wxPrintData printData_;
  wxTimer indicatorTimer_;
};

}  // namespace qv::modeldb
