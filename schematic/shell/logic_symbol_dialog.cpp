#include "schematic/shell/logic_symbol_dialog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/logic_symbols.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/part_placement.h"

namespace {

const FormLayout& DialogLayout() {
  static const FormLayout layout{"U Logic Symbol ",
                                 {
                                     FormList(kLogicFunctions, "Logic function:"),
                                     FormStatic(0, "Function:"),
                                     FormStatic(kLogicFunction, "                ", true),  // room for the longest name
                                     FormStatic(kLogicParam1Label, ""),
                                     FormText(kLogicParam1, "", 7, true),
                                     FormStatic(kLogicParam2Label, ""),
                                     FormText(kLogicParam2, "", 7, true),
                                     FormText(kLogicName, "Symbol name:", 31),
                                 }};
  return layout;
}

// The symbol of the chosen name entered into the symbols in use: the
// library's when the current library has it, else generated (the divider
// copied from its library symbol) and entered with generatedKind. Null when
// neither gives one.
SymbolRecord* LogicSymbolInUse(int generatedKind) {
  const LogicSymbolParams& params = Session().gLogicSymbolParams;
  int index = -1;
  if (SymbolRecord* fromLibrary = LoadLibrarySymbol(params.symbolName, 0))
    return SymbolTableIntern(params.symbolName, fromLibrary, kSourceLibrary, &index);
  SymbolRecord* made = nullptr;
  if (std::strcmp(params.typeName, "DIVN") == 0) {
    made = SymbolNew();
    if (made && !LoadLogicSymbol(params, made)) {
      SymbolFree(made);
      made = nullptr;
    }
  } else {
    made = GenerateLogicSymbol(params);
  }
  if (!made) return nullptr;
  SymbolRecord* inUse = SymbolTableIntern(params.symbolName, made, generatedKind, &index);
  SymbolFree(made);
  return inUse;
}

}  // namespace

void ComposeLogicSymbolName(LogicSymbolParams* p) {
  char name[64];
  if (p->paramCount == 2 && (p->param1Value != p->param1Default || p->param2Value != p->param2Default))
    std::snprintf(name, sizeof name, "U%s(%d,%d)", p->typeName, p->param1Value, p->param2Value);
  else if (p->paramCount >= 1 && p->param1Value != p->param1Default)
    std::snprintf(name, sizeof name, "U%s(%d)", p->typeName, p->param1Value);
  else
    std::snprintf(name, sizeof name, "U%s", p->typeName);
  // The symbol name holds 31 characters, as the dialog's name field does;
  // the longest function name with two five-digit values fits.
  const std::size_t length = strnlen(name, sizeof p->symbolName - 1);
  std::memcpy(p->symbolName, name, length);
  p->symbolName[length] = '\0';
}

const FormLayout& LogicSymbolDialogModel::Layout() const { return DialogLayout(); }

void LogicSymbolDialogModel::Open(SetupControls& c) {
  ResetLogicSymbolParams(params_);
  c.SetItems(kLogicFunctions, std::vector<std::string>(kLogicTypeNames, kLogicTypeNames + kLogicTypeCount));
  c.SetText(kLogicFunction, "");
  c.SetLabel(kLogicParam1Label, "");
  c.SetLabel(kLogicParam2Label, "");
  c.SetText(kLogicParam1, "");
  c.SetText(kLogicParam2, "");
  c.Enable(kLogicParam1, false);
  c.Enable(kLogicParam2, false);
  c.SetText(kLogicName, "");
  c.SetModified(kLogicName, false);
  c.Focus(kLogicFunctions);
}

void LogicSymbolDialogModel::Command(SetupControls& c, int id, FormEvent event) {
  if (id == kLogicFunctions && event == FormEvent::kSelect) ChooseFunction(c, c.Selection(kLogicFunctions));
  // The form tells of every change of a parameter field: the name follows
  // the values as they are typed; the field's own text is left alone until
  // OK, so that a user typing 12 is never interrupted at the 1.
  if ((id == kLogicParam1 || id == kLogicParam2) && event == FormEvent::kTextChange) {
    TakeParameter(c, id);
    ComposeName(c);
  }
}

void LogicSymbolDialogModel::ChooseFunction(SetupControls& c, int index) {
  if (index < 0 || index >= kLogicTypeCount) return;
  params_->type = index;
  std::snprintf(params_->typeName, sizeof params_->typeName, "%s", kLogicTypeNames[index]);
  LogicSymbolParamLabels(params_);
  c.SetText(kLogicFunction, params_->typeName);
  c.SetLabel(kLogicParam1Label, params_->param1Label);
  c.SetLabel(kLogicParam2Label, params_->param2Label);
  ShowInteger(c, kLogicParam1, params_->param1Value);
  ShowInteger(c, kLogicParam2, params_->param2Value);
  c.SetModified(kLogicParam1, false);
  c.SetModified(kLogicParam2, false);
  c.Enable(kLogicParam1, params_->paramCount >= 1);
  c.Enable(kLogicParam2, params_->paramCount >= 2);
  ComposeName(c);
  c.Focus(kLogicParam1);
}

void LogicSymbolDialogModel::TakeParameter(SetupControls& c, int id) {
  if (params_->type < 0) return;
  const bool first = id == kLogicParam1;
  std::int32_t& value = first ? params_->param1Value : params_->param2Value;
  const std::int32_t fallback = first ? params_->param1Default : params_->param2Default;
  // Any non-empty text counts, whether typed or set: what is no number is 0.
  const std::string text = c.Text(id);
  if (text.empty()) return;
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  std::int32_t typed =
      end != text.c_str() && number > -100000 && number < 100000 ? static_cast<std::int32_t>(number) : 0;
  // A shift register with parallel load and a pulse need at least two.
  if (first && (params_->type == 21 || params_->type == 22) && typed < 2) typed = 2;
  value = typed > 0 ? typed : fallback;
}

void LogicSymbolDialogModel::ComposeName(SetupControls& c) {
  ComposeLogicSymbolName(params_);
  c.SetText(kLogicName, params_->symbolName);
  c.SetModified(kLogicName, false);
}

bool LogicSymbolDialogModel::Ok(SetupControls& c) {
  // The parameters as the fields hold them now, shown as taken.
  // A name the user typed after the parameters stays as typed.
  for (int id : {kLogicParam1, kLogicParam2}) {
    if (!c.IsEnabled(id)) continue;
    const std::int32_t before = id == kLogicParam1 ? params_->param1Value : params_->param2Value;
    TakeParameter(c, id);
    const std::int32_t taken = id == kLogicParam1 ? params_->param1Value : params_->param2Value;
    ShowInteger(c, id, taken);
    if (taken != before) ComposeName(c);
  }
  std::string name = c.IsModified(kLogicName) ? c.Text(kLogicName).substr(0, 31) : params_->symbolName;
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (name.empty() || name[0] != 'U') {
    name = ("U" + name).substr(0, 31);
    WarningBox("Logic symbol names must start with U.\nThe symbol name is now %s", name.c_str());
  }
  std::snprintf(params_->symbolName, sizeof params_->symbolName, "%s", name.c_str());
  return true;
}

int AskLogicSymbol(void* owner) {
  LogicSymbolParams& params = Session().gLogicSymbolParams;
  const LogicSymbolParams kept = params;
  LogicSymbolDialogModel model(&params);
  if (RunSetupDialog(owner, model) == 1) return 1;
  params = kept;
  return 0;
}

SymbolRecord* ChooseLogicSymbol(void* owner) {
  if (!AskLogicSymbol(owner)) return nullptr;
  OpenSymbolLibraryInFolder("Digital.sym");
  return LogicSymbolInUse(kSourceLibrary);
}

int PrepareLogicSymbol(void* owner) {
  if (!AskLogicSymbol(owner)) return 0;
  // A generated symbol is a digital element of this schematic: it stays in
  // the symbols in use whether or not a part shows it.
  SymbolRecord* symbol = LogicSymbolInUse(kSourceKept);
  if (!symbol) return 0;
  SetPendingPart(symbol, "", "");
  return 1;
}
