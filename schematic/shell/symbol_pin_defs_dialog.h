// The symbol generator's pin definitions edited one by one: name, side,
// position and type of each (the generator's settings, gGenSettings). The
// New Symbol dialog's "Shape Pins Options" also sets the pin count here;
// the subcircuit symbol's pin set-up keeps the count of the block's pins.
#pragma once

#include <vector>

#include "schematic/model/symbol_generators.h"
#include "schematic/shell/setup_form.h"

enum SymbolPinDefsControl {
  kPinDefList = 101,
  kPinDefName = 102,
  kPinDefLeft = 103,  // Left, Right, Top, Bottom: sides 0 to 3
  kPinDefPosition = 107,
  kPinDefNumber = 108,
  kPinDefStandard = 109,  // Standard, Invert: types 0 and 1
  kPinDefCount = 111,
  kPinDefUpdate = 118,
};

class SymbolPinDefsModel : public SetupDialogModel {
 public:
  // withCount: the definitions are the generator's own, changed as the
  // user goes, with the count field and "Update List"; otherwise a copy of
  // at most maxPins of them is edited and stored on OK.
  SymbolPinDefsModel(const char* title, bool withCount, int maxPins);
  const FormLayout& Layout() const override { return layout_; }
  void Open(SetupControls& c) override;
  void Command(SetupControls& c, int id, FormEvent event) override;
  bool Ok(SetupControls& c) override;
  // The edited copy (without the count field).
  const std::vector<GenPinDef>& Copy() const { return copy_; }

 private:
  GenPinDef* Pins();
  int Count() const;
  void FillList(SetupControls& c);
  void Show(SetupControls& c);
  void Store(SetupControls& c);
  // The count field applied: false when it was refused.
  bool ApplyCount(SetupControls& c);

  FormLayout layout_;
  bool direct_;
  std::vector<GenPinDef> copy_;
  int shown_ = 0;
};

// "Edit Symbol Shape Pins" on the generator's settings: 0 without showing
// anything when there are no definitions, else 1 for OK and 0 for Cancel
// (what was stored before stays).
int SymbolPinDefsDialog(void* owner);
