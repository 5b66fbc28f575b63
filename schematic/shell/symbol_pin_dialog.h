// The pin editor: a symbol's pins one by one, through the pin table the
// symbol editor and the New Symbol dialog load (symbol_pin_table.h). Every
// change is made in the table at once; the dialog has one Close button.
#pragma once

#include "schematic/shell/setup_form.h"

enum SymbolPinDialogControl {
  kPinDlgCount = 101,
  kPinDlgList = 102,
  kPinDlgCopy = 103,
  kPinDlgTop = 104,  // Top, Left, Bottom, Right: directions 0 to 3
  kPinDlgStandard = 108,  // Standard, Invert, Hidden: types 0 to 2
  kPinDlgY = 111,
  kPinDlgEnd = 112,
  kPinDlgNumber = 113,
  kPinDlgName = 114,
  kPinDlgNew = 115,
  kPinDlgCut = 116,
  kPinDlgX = 117,
  kPinDlgPaste = 118,
  kPinDlgNext = 119,
  kPinDlgPrevious = 120,
};

class SymbolPinDialogModel : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override;
  void Open(SetupControls& c) override;
  void Command(SetupControls& c, int id, FormEvent event) override;
  bool Ok(SetupControls& c) override;
  bool Opened() const { return opened_; }

 private:
  // The fields into the selected entry; true when anything changed.
  bool ApplyFields(SetupControls& c);
  void ShowList(SetupControls& c);
  void ShowEntry(SetupControls& c);
  void ShowButtons(SetupControls& c);
  void Refresh(SetupControls& c);
  void MoveTo(SetupControls& c, int index);

  bool opened_ = false;
};

// Shows the pin editor on the table: 1 when it was shown (whatever closed
// it), 0 after its message when it could not be.
int SymbolPinDialog(void* owner);
