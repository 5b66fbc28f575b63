// The three panes of the model database browser, each a view of the
// document told of changes by hint.
#pragma once

#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <vector>

#include "modeldb/browser_document.h"

namespace qv::modeldb {

// The library tree: "MODEL LIBRARIES" with the main index's entries below
// it by level; each item's data is its main index position.
class LibraryTreeView : public wxTreeCtrl, public BrowserView {
 public:
  LibraryTreeView(wxWindow* parent, SpiceLibDoc& doc);
  ~LibraryTreeView() override;
  void FillLibraryTree();
  void OnDocumentUpdate(int hint) override;
  // The item of a main index position (the root for -1).
  wxTreeItemId ItemOf(int library) const;

 private:
  void OnSelChanged(wxTreeEvent& event);

  SpiceLibDoc& doc_;
  bool filling_ = false;
};

// The model list: the open library's listed models, or the Find All results.
class ModelListView : public wxListCtrl, public BrowserView {
 public:
  ModelListView(wxWindow* parent, SpiceLibDoc& doc);
  ~ModelListView() override;
  void OnDocumentUpdate(int hint) override;
  // The row showing the current model, -1 when none.
  long CurrentModelRow() const;

 private:
  void AddRow(long row, const ModelIndexEntry& entry, long data);
  void OnItemSelected(wxListEvent& event);

  SpiceLibDoc& doc_;
  std::vector<int> rowModels_;
  bool filling_ = false;
};

// The model text pane, in a fixed font.
class ModelTextView : public wxTextCtrl, public BrowserView {
 public:
  ModelTextView(wxWindow* parent, SpiceLibDoc& doc);
  ~ModelTextView() override;
  void OnDocumentUpdate(int hint) override;

 private:
  SpiceLibDoc& doc_;
};

}  // namespace qv::modeldb
