// The New Symbol dialog: a symbol for a new part or subcircuit, made from
// one of the generator's shapes, taken from the standard symbols library,
// from any library or from the digital logic symbols, or drawn as a custom
// symbol in the symbol editor. The dialog always works on its own copy.
#pragma once

#include "schematic/model/symbol_records.h"
#include "schematic/shell/setup_form.h"

enum NewSymbolControl {
  kNewSymName = 101,
  kNewSymPrefix = 102,
  kNewSymShowNames = 103,
  kNewSymShowOrder = 104,
  kNewSymPinCount = 105,
  kNewSymEditPins = 106,
  kNewSymShapePins = 107,
  kNewSymPreview = 108,
  kNewSymDescription = 110,
  kNewSymCustom = 111,
  kNewSymValue = 112,
  kNewSymCode = 113,
  kNewSymLibrary = 115,
  kNewSymSourceShape = 116,  // Auto shape, Symbols list, Custom symbol: sources 0 to 2
  kNewSymLogic = 120,
  kNewSymDevice = 133,
  kNewSymShapes = 134,
  kNewSymList = 135,
};

class NewSymbolModel : public SetupDialogModel {
 public:
  explicit NewSymbolModel(const char* title);
  ~NewSymbolModel() override;
  const FormLayout& Layout() const override { return layout_; }
  void Open(SetupControls& c) override;
  void Command(SetupControls& c, int id, FormEvent event) override;
  bool Ok(SetupControls& c) override;

  // The working symbol (null while there is none); Release hands it over.
  const SymbolRecord* Work() const { return work_; }
  SymbolRecord* Release();

 private:
  void ShowFields(SetupControls& c);
  void ApplyFields(SetupControls& c);
  void ShowPreview(SetupControls& c);
  void ShowPinCount(SetupControls& c);
  void SetSource(SetupControls& c, int source);
  // A symbol of the dialog's own to work on (kind 2) when there is none.
  void EnsureWork();
  void ReplaceWork(SymbolRecord* symbol);
  void ChooseShape(SetupControls& c, int row);
  void ChooseListSymbol(SetupControls& c, int row);
  void EditPins(SetupControls& c);
  void CreateOrEdit(SetupControls& c);
  void GetLibrarySymbol(SetupControls& c);
  void GetLogicSymbol(SetupControls& c);
  void EditCode(SetupControls& c);

  FormLayout layout_;
  SymbolRecord* work_ = nullptr;
};

// The generator's pin definitions brought to n, the first ones kept and
// the added ones placed as the shape places them.
void FollowGeneratorPinCount(int n);

// The dialog with title, the name field starting at initialName: the new
// symbol (owned by the caller) after OK with a valid symbol, else null.
// Leaves the standard symbols library current.
SymbolRecord* NewSymbolDialog(void* owner, const char* title, const char* initialName);
// "New Symbol", named "X" to begin with.
SymbolRecord* NewPartSymbolDialog(void* owner);
// "New Subcircuit Symbol" with the proposed name.
SymbolRecord* NewSubcircuitSymbolDialog(void* owner, const char* name);
