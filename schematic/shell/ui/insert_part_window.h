// The Insert Part dialog (INSERT_PART_DLG): the typed name, the common part
// symbols and the parts in use, the buttons that bring parts from other
// sources, the chosen part's fields and its symbol's preview, over an
// InsertPartModel.
#pragma once

#include <wx/dialog.h>

#include "schematic/shell/insert_part_model.h"

class wxButton;
class wxListBox;
class wxPanel;
class wxRadioButton;
class wxTextCtrl;

class InsertPartWindow : public wxDialog {
 public:
  InsertPartWindow(wxWindow* owner, InsertPartModel& model);

  // Control ids, as the dialog resource numbers them.
  enum {
    kCommonList = 100,
    kInUseList = 101,
    kPreview = 102,
    kPartSymbol = 104,
    kLogicSymbol = 105,
    kDatabasePart = 106,
    kHierarchyBlock = 107,
    kUserPart = 108,
    kNameField = 150,
  };
  wxListBox* CommonList() const { return common_; }
  wxListBox* InUseList() const { return inUse_; }
  wxPanel* Preview() const { return preview_; }
  // The text of a field: 110 name, 111 model link, 112 info, 113 source.
  wxString Field(int id) const;

 private:
  void ShowModel();
  void OnCommon(wxCommandEvent& event);
  void OnCommonClick(wxMouseEvent& event);
  void OnInUse(wxCommandEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnName(wxCommandEvent& event);
  void OnInsert(wxCommandEvent& event);
  void OnPaintPreview(wxPaintEvent& event);

  InsertPartModel& model_;
  wxTextCtrl* name_ = nullptr;
  wxListBox* common_ = nullptr;
  wxListBox* inUse_ = nullptr;
  wxPanel* preview_ = nullptr;
  wxTextCtrl* fields_[4] = {};
  wxRadioButton* kinds_[4] = {};
  bool updating_ = false;
};

// Makes Insert > Part show this dialog, and its User Part button the
// toolkit's file dialog.
void InstallInsertPartWindow();
