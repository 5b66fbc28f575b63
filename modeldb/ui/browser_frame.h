// The model database browser's main window: the library tree (upper left),
// the model list (upper right) and the model text (below), with its menus,
// tool bar and status bar.
#pragma once

#include <wx/frame.h>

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

 private:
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
};

}  // namespace qv::modeldb
