/*
 * Runs a form in which the user builds one symbol, and hands the result to the caller. Two pieces
 * of state work together: the session's generator settings, which hold the typed texts, options
 * and pin definitions, and the model's own working symbol. Command handlers swap or edit that
 * symbol; ApplyFields then carries the controls into the settings and on into the symbol,
 * ShowFields goes the other way, and ShowPreview draws the result. The source number decides
 * whether ApplyFields builds the symbol anew (0) or keeps it (1 and 2), so a handler must set the
 * source before applying. NewSymbolDialog clears the shared settings before and after the run.
 */
#include "schematic/shell/new_symbol_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/ascii_text.h"
#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_pin_table.h"
#include "schematic/shell/logic_symbol_dialog.h"
#include "schematic/shell/select_symbol_model.h"
#include "schematic/shell/spice_device_types.h"
#include "schematic/shell/symbol_code_dialog.h"
#include "schematic/shell/symbol_edit_dialog.h"
#include "schematic/shell/symbol_pin_defs_dialog.h"
#include "schematic/shell/symbol_pin_dialog.h"

namespace {

SymbolGenSettings& Gen() { return Session().gGenSettings; }

// Cuts the text to size - 1 bytes, so the zero fill always leaves a terminator: a 32 byte field
// takes 31 characters. The size must be at least 1, or the subtraction would wrap.
void CopyText(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

void FollowGeneratorPinCount(int n) {
  SymbolGenSettings& s = Gen();
  if (n < 0) n = 0;
  // An equal count is not enough: with pins but no definition table, the table is still built.
  if (n == s.pinCount && (s.pinDefs || n == 0)) return;
  GenPinDef* fresh = nullptr;
  if (n > 0) {
    fresh = static_cast<GenPinDef*>(MemAlloc(static_cast<std::size_t>(n) * sizeof(GenPinDef)));
    // Without memory the count falls to 0, so pinCount never promises more entries than the table
    // has.
    if (!fresh) n = 0;
  }
  // From 4 pins to 6, kept is 4 and the entries from index 4 on are placed below; from 6 to 4,
  // kept is again 4 and nothing is placed. Without an old table kept is 0 and every pin is placed.
  const int kept = s.pinDefs ? std::min(s.pinCount, n) : 0;
  if (fresh) {
    std::memset(fresh, 0, static_cast<std::size_t>(n) * sizeof(GenPinDef));
    if (kept > 0) std::memcpy(fresh, s.pinDefs, static_cast<std::size_t>(kept) * sizeof(GenPinDef));
  }
  // The old table may go only now that its first entries are copied. The new table and count are
  // set before the placing call, which is given just the first new index.
  MemFree(s.pinDefs);
  s.pinDefs = fresh;
  s.pinCount = n;
  if (kept < n) PlaceNewGeneratorPins(kept);
}

NewSymbolModel::NewSymbolModel(const char* title) {
  layout_.title = title;
  layout_.items = {
      FormGroup("", 140),
      FormText(kNewSymName, "Name:", 31),
      FormText(kNewSymDescription, "Description:", 63),
      FormText(kNewSymValue, "Value (default option):", 31),
      FormText(kNewSymPrefix, "Ref prefix:", 1),
      FormChoice(kNewSymDevice, "SPICE device type:"),
      FormEndGroup(),
      FormGroup("Source"),
      FormRadio(kNewSymSourceShape, "Auto shape", true),
      FormRadio(kNewSymSourceShape + 1, "Symbols list", false, true),
      FormRadio(kNewSymSourceShape + 2, "Custom symbol", false, true),
      FormEndGroup(),
      FormGroup("", 140),
      FormChoice(kNewSymShapes, "Auto shapes"),
      FormButton(kNewSymShapePins, "Shape Pins Options", true),
      FormChoice(kNewSymList, "Symbols list"),
      FormEndGroup(),
      FormButton(kNewSymCustom, "Create/Edit Symbol"),
      FormButton(kNewSymLibrary, "Get Library Symbol", true),
      FormButton(kNewSymLogic, "Digital Function Symbol", true),
      FormGroup("Pins:"),
      FormStatic(0, "Number:"),
      FormStatic(kNewSymPinCount, "0", true),
      FormButton(kNewSymEditPins, "Edit Pins", true),
      FormCheck(kNewSymShowNames, "Show names", true),
      FormCheck(kNewSymShowOrder, "Show pin order", true),
      FormEndGroup(),
      FormPreview(kNewSymPreview, true, false),
      FormButton(kNewSymCode, "Edit/View Symbol Code"),
  };
}

// Release nulls the pointer, so a symbol that was handed over is not freed here.
NewSymbolModel::~NewSymbolModel() { SymbolFree(work_); }

SymbolRecord* NewSymbolModel::Release() {
  SymbolRecord* symbol = work_;
  work_ = nullptr;
  return symbol;
}

// Takes ownership of the symbol; null leaves the dialog without one. Never pass the present
// working symbol, since it is freed first.
void NewSymbolModel::ReplaceWork(SymbolRecord* symbol) {
  SymbolFree(work_);
  work_ = symbol;
}

// An existing symbol is left alone. SymbolNew may give nothing, so callers test the pointer again
// afterwards.
void NewSymbolModel::EnsureWork() {
  if (work_) return;
  work_ = SymbolNew();
  if (work_) work_->kind = kSymbolPart;
}

void NewSymbolModel::Open(SetupControls& c) {
  // The source buttons only show where the symbol came from; SetSource checks them on behalf of
  // the other controls.
  for (int i = 0; i < 3; ++i) c.Enable(kNewSymSourceShape + i, false);
  FillDeviceTypeCombo(c, kNewSymDevice, "");
  std::vector<std::string> shapes;
  for (const GeneratorShape& s : GeneratorShapeList) shapes.emplace_back(s.name);
  c.SetItems(kNewSymShapes, shapes);
  c.Select(kNewSymShapes, -1);
  std::vector<std::string> entries;
  // The row in the list doubles as the index in the library, which ChooseListSymbol passes on
  // unchanged, so no entry may be skipped here.
  for (int i = 0; Session().gSymbolIndex && i < Session().gSymbolLibrary.count; ++i) {
    const SymbolIndexEntry& e = Session().gSymbolIndex[i];
    entries.emplace_back(e.description[0] ? e.description : e.name);
  }
  c.SetItems(kNewSymList, entries);
  c.Select(kNewSymList, -1);
  ShowCheck(c, kNewSymShowNames, Gen().showPinNames != 0);
  ShowCheck(c, kNewSymShowOrder, Gen().showPinOrder != 0);
  ShowFields(c);
  ResetSymbolPreview();
  c.Focus(kNewSymName);
}

void NewSymbolModel::ShowPinCount(SetupControls& c) { c.SetLabel(kNewSymPinCount, std::to_string(Gen().pinCount)); }

// A working symbol's texts go into the settings first and are shown from there, so both hold the
// same. Without a symbol the settings alone fill the fields.
void NewSymbolModel::ShowFields(SetupControls& c) {
  if (work_) {
    CopyText(Gen().name, sizeof Gen().name, work_->name);
    CopyText(Gen().description, sizeof Gen().description, work_->description);
    CopyText(Gen().value, sizeof Gen().value, work_->value);
    // The definitions follow the symbol's pins so that the generator never
    // reads past them.
    FollowGeneratorPinCount(work_->pinCount);
    ShowPinCount(c);
    c.Select(kNewSymDevice, -1);
    SelectDeviceTypeByLetter(c, kNewSymDevice, work_->deviceLetter);
    ShowTextField(c, kNewSymPrefix, work_->refPrefix);
  } else {
    ShowPinCount(c);
  }
  ShowTextField(c, kNewSymName, Gen().name);
  ShowTextField(c, kNewSymDescription, Gen().description);
  ShowTextField(c, kNewSymValue, Gen().value);
}

// The order matters: the controls go into the settings, the generator builds from those, and then
// the texts are copied into the symbol. Name, description and value are overwritten even in a
// symbol just taken from a library, so the dialog's texts win over its own.
void NewSymbolModel::ApplyFields(SetupControls& c) {
  if (c.IsModified(kNewSymName)) {
    CopyText(Gen().name, sizeof Gen().name, qv::Upper(c.Text(kNewSymName).substr(0, 31)));
    c.SetModified(kNewSymName, false);
  }
  TakeTextField(c, kNewSymDescription, Gen().description);
  if (c.IsModified(kNewSymValue)) {
    CopyText(Gen().value, sizeof Gen().value, c.Text(kNewSymValue).substr(0, 31));
    c.SetModified(kNewSymValue, false);
  }
  Gen().showPinNames = c.Checked(kNewSymShowNames) ? 1 : 0;
  Gen().showPinOrder = c.Checked(kNewSymShowOrder) ? 1 : 0;
  // An auto shape is built again on each call, which frees the previous working symbol; pointers
  // to it do not survive ApplyFields. The build may give null, hence the test that follows.
  if (Gen().source == 0) ReplaceWork(BuildGeneratedSymbol());
  if (!work_) return;
  CopyText(work_->name, sizeof work_->name, Gen().name);
  CopyText(work_->description, sizeof work_->description, Gen().description);
  CopyText(work_->value, sizeof work_->value, Gen().value);
  ReadDeviceTypeCombo(c, kNewSymDevice, work_->deviceLetter);
  if (c.IsModified(kNewSymPrefix)) {
    CopyText(work_->refPrefix, sizeof work_->refPrefix, qv::Upper(c.Text(kNewSymPrefix).substr(0, 1)));
    c.SetModified(kNewSymPrefix, false);
  }
}

void NewSymbolModel::ShowPreview(SetupControls& c) {
  SetSymbolPreview(work_);
  c.Redraw(kNewSymPreview);
}

// A custom symbol belongs to neither list, so source 2 clears both choices.
void NewSymbolModel::SetSource(SetupControls& c, int source) {
  Gen().source = source;
  ShowRadio(c, kNewSymSourceShape, 3, source);
  if (source == 2) {
    c.Select(kNewSymShapes, -1);
    c.Select(kNewSymList, -1);
  }
}

void NewSymbolModel::ChooseShape(SetupControls& c, int row) {
  if (row < 0 || row >= kGeneratorShapeCount) return;
  // Coming from a list or custom symbol, the settings still describe that symbol. The shape code
  // -1 makes the comparison below see a new shape, even if the same one was used before.
  if (Gen().source != 0) {
    // Back to an empty generator that keeps only its name.
    char name[sizeof Gen().name];
    std::memcpy(name, Gen().name, sizeof name);
    SymbolGenSettingsClear(&Gen());
    std::memcpy(Gen().name, name, sizeof name);
    Gen().shapeCode = -1;
    Gen().showPinNames = 0;
  }
  const GeneratorShape& shape = GeneratorShapeList[row];
  // Choosing the current shape again skips this block, so its pin definitions stay and the symbol
  // is merely rebuilt.
  if (shape.shapeCode != Gen().shapeCode) {
    Gen().shapeCode = shape.shapeCode;
    PlaceGeneratorPins();
    SetGeneratorPinCount(c.Window(), shape.defaultPins);
    ShowPinCount(c);
    SetSource(c, 0);
    // A shape may turn the pin names off (the buffer gate's).
    ShowCheck(c, kNewSymShowNames, Gen().showPinNames != 0);
    c.Focus(kNewSymShapePins);
  }
  ApplyFields(c);
  ShowPreview(c);
}

// Opening the library, loading the entry and copying it can each fail; the former working symbol
// is then kept.
void NewSymbolModel::ChooseListSymbol(SetupControls& c, int row) {
  // The list shows the standard library: it loads from it even after
  // another library became current (the logic symbols).
  const SymbolRecord* entry = OpenDefaultSymbolLibrary() ? LoadSymbolAtIndex(row, nullptr, -1) : nullptr;
  SymbolRecord* copy = entry ? SymbolDuplicate(entry) : nullptr;
  if (!copy) {
    ErrorBox(0, "Reading standard symbols library file");
    return;
  }
  ReplaceWork(copy);
  SetSource(c, 1);
  c.Select(kNewSymShapes, -1);
  ApplyFields(c);
  ShowFields(c);
  ShowPreview(c);
}

// The session's pin table is the go-between: loaded from the symbol, edited, then stored back. If
// the pin dialog is cancelled, nothing is stored in the symbol.
void NewSymbolModel::EditPins(SetupControls& c) {
  if (!work_ || !LoadSymbolPinTable(work_)) return;
  if (!SymbolPinDialog(c.Window()) || !StoreSymbolPinTable(work_)) return;
  FollowGeneratorPinCount(work_->pinCount);
  ShowPinCount(c);
  ShowPreview(c);
}

void NewSymbolModel::CreateOrEdit(SetupControls& c) {
  if (work_) {
    // A negative answer cancels, 0 drops the current symbol so that EnsureWork makes an empty one,
    // and any other answer edits the current one.
    const int answer = AskQuestionBox(0, "Edit current symbol?");
    if (answer < 0) return;
    if (answer == 0) ReplaceWork(nullptr);
  }
  EnsureWork();
  if (!work_) return;
  SetSource(c, 2);
  // Applying first lets the editor open on the typed texts; ShowFields afterwards brings the
  // editor's changes back into the settings and fields.
  ApplyFields(c);
  EditSymbolDialog(c.Window(), work_, Gen().description, "Custom Symbol");
  ShowFields(c);
  ShowPreview(c);
}

// The selection dialog works on the record it is given, so there must be one before it opens.
void NewSymbolModel::GetLibrarySymbol(SetupControls& c) {
  EnsureWork();
  if (!work_) return;
  SetSource(c, 2);
  if (SelectSymbolDialog(c.Window(), "Select New Symbol", work_) <= 0) return;
  work_->kind = kSymbolPart;
  ApplyFields(c);
  ShowFields(c);
  ShowPreview(c);
}

// The chosen symbol is not the dialog's to change, so a copy is made. When nothing is chosen, the
// working symbol stays as it was.
void NewSymbolModel::GetLogicSymbol(SetupControls& c) {
  SetSource(c, 2);
  const SymbolRecord* chosen = ChooseLogicSymbol(c.Window());
  SymbolRecord* copy = chosen ? SymbolDuplicate(chosen) : nullptr;
  if (!copy) return;
  copy->kind = kSymbolPart;
  ReplaceWork(copy);
  ApplyFields(c);
  ShowFields(c);
  ShowPreview(c);
}

// Source 2 is set before ApplyFields, which would otherwise replace the symbol with a freshly
// generated shape before its code could be edited.
void NewSymbolModel::EditCode(SetupControls& c) {
  EnsureWork();
  if (!work_) return;
  SetSource(c, 2);
  ApplyFields(c);
  EditSymbolCodeDialog(c.Window(), work_);
  ShowFields(c);
  ShowPreview(c);
}

void NewSymbolModel::Command(SetupControls& c, int id, FormEvent event) {
  // Row -1 means no choice: it is filtered here for the symbols list and inside ChooseShape for
  // the shapes.
  if (event == FormEvent::kSelect) {
    if (id == kNewSymShapes) ChooseShape(c, c.Selection(kNewSymShapes));
    if (id == kNewSymList && c.Selection(kNewSymList) >= 0) ChooseListSymbol(c, c.Selection(kNewSymList));
    return;
  }
  if (event != FormEvent::kClick) return;
  switch (id) {
    case kNewSymShapePins:
      if (SymbolPinDefsDialog(c.Window()) == 1) {
        ShowPinCount(c);
        ApplyFields(c);
        ShowPreview(c);
      }
      break;
    case kNewSymEditPins: EditPins(c); break;
    case kNewSymCustom: CreateOrEdit(c); break;
    case kNewSymLibrary: GetLibrarySymbol(c); break;
    case kNewSymLogic: GetLogicSymbol(c); break;
    case kNewSymCode: EditCode(c); break;
    default: break;
  }
}

// Takes over the last edits and always accepts; the symbol is validated only after the dialog has
// closed.
bool NewSymbolModel::Ok(SetupControls& c) {
  ApplyFields(c);
  return true;
}

SymbolRecord* NewSymbolDialog(void* owner, const char* title, const char* initialName) {
  SymbolGenSettingsClear(&Gen());
  PlaceGeneratorPins();
  std::snprintf(Gen().name, sizeof Gen().name, "%s", initialName ? initialName : "");
  Gen().shapeCode = -1;
  Gen().showPinNames = 0;
  // The library must be open before the dialog runs, because Open fills the symbols list from its
  // index.
  if (!OpenDefaultSymbolLibrary()) {
    SymbolGenSettingsClear(&Gen());
    return nullptr;
  }
  NewSymbolModel model(title);
  const int result = RunSetupDialog(owner, model);
  // The pin table and the preview are emptied before the symbol they were showing can be freed
  // below.
  Session().gSymbolPinTable.count = 0;
  ClearSymbolPreview();
  SymbolGenSettingsClear(&Gen());
  SymbolRecord* work = model.Release();
  // The logic symbols or Select Symbol may have left another library open.
  OpenDefaultSymbolLibrary();
  // An invalid symbol gives null just as a cancel does, and is freed here because Release has
  // taken it from the model.
  if (result == 1 && work && SymbolValidate(work) == 0) return work;
  SymbolFree(work);
  return nullptr;
}

SymbolRecord* NewPartSymbolDialog(void* owner) { return NewSymbolDialog(owner, "New Symbol", "X"); }

SymbolRecord* NewSubcircuitSymbolDialog(void* owner, const char* name) {
  return NewSymbolDialog(owner, "New Subcircuit Symbol", name);
}
