// The U logic symbol dialog: the user picks a logic function and its size
// parameters, and the symbol name is composed from them ("U" and the
// function, with the parameters that differ from their defaults). Insert
// Part's "Digital U Element" button and the logic symbol tool use it.
#pragma once

#include "schematic/model/logic_symbol_params.h"
#include "schematic/shell/setup_form.h"

struct SymbolRecord;

// Controls of the dialog.
enum LogicSymbolControl {
  kLogicName = 101,
  kLogicFunctions = 102,
  kLogicParam1 = 103,
  kLogicParam2 = 104,
  kLogicFunction = 105,
  kLogicParam2Label = 106,
  kLogicParam1Label = 107,
};

// The dialog's rules over a parameter block; the block is reset when the
// dialog opens and holds the choice after OK.
class LogicSymbolDialogModel : public SetupDialogModel {
 public:
  explicit LogicSymbolDialogModel(LogicSymbolParams* params) : params_(params) {}
  const FormLayout& Layout() const override;
  void Open(SetupControls& c) override;
  void Command(SetupControls& c, int id, FormEvent event) override;
  bool Ok(SetupControls& c) override;

 private:
  void ChooseFunction(SetupControls& c, int index);
  // Reads a parameter field: a value of 0 or less becomes the default.
  void TakeParameter(SetupControls& c, int id);
  void ComposeName(SetupControls& c);

  LogicSymbolParams* params_;
};

// "U%s", "U%s(%d)" or "U%s(%d,%d)" from the block, written into its symbol
// name.
void ComposeLogicSymbolName(LogicSymbolParams* params);

// Runs the dialog on Session().gLogicSymbolParams: non-zero when the user
// chose a name; 0 on Cancel (the block as it was) or when the dialog could
// not be shown.
int AskLogicSymbol(void* owner);
// Insert Part's button: after the dialog, the symbol of the chosen name from
// Digital.sym of the symbols folder, else a generated one entered into the
// symbols in use. Null on Cancel or when there is no such symbol.
SymbolRecord* ChooseLogicSymbol(void* owner);
// The logic symbol tool: after the dialog, the symbol of the chosen name from
// the current library, else a generated one, entered into the symbols in use
// and made the pending part with an empty value and reference. 1 when a
// symbol was loaded.
int PrepareLogicSymbol(void* owner);
