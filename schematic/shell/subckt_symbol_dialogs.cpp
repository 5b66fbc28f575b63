/*
 * Runs the forms through which a circuit's symbol is generated, picked from existing symbols or
 * edited by hand. The generator path works on one settings record shared through the session:
 * PrepareSubcktSymbolSettings must succeed before SymbolForm opens, the form and the pin dialog
 * change that record, ApplyMadeSubcktSymbol turns it into the symbol, and MakeSubcktSymbol clears
 * it on each way out. The picking path fills a local work record instead and hands its symbol on
 * to the symbol table and the circuit. With a current circuit, autoSymbol decides which path the
 * New command and the update on Close take.
 */
#include "schematic/shell/subckt_symbol_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_symbols.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/undo.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/setup_form.h"
#include "schematic/shell/subckt_dialogs.h"
#include "schematic/shell/symbol_edit_dialog.h"
#include "schematic/shell/symbol_pin_defs_dialog.h"

namespace {

// The pin dialog edits at most this many pins, whatever a file claimed.
constexpr int kMaxPinSetup = 64;

// The form writes straight into this record, so Cancel rolls nothing back; MakeSubcktSymbol drops
// the changes by clearing the settings afterwards.
SymbolGenSettings& Gen() { return Session().gGenSettings; }

SubcktRecord* CurrentSubckt() { return SymbolCircuit(); }

// --- Symbol ----------------------------------------------------------------

constexpr int kSymName = 101;
constexpr int kSymShapeList = 102;
constexpr int kSymPinNames = 103;
constexpr int kSymPinOrder = 104;
constexpr int kSymPinCount = 105;
constexpr int kSymPinSetup = 106;
constexpr int kSymShape = 107;
constexpr int kSymUpdate = 109;
constexpr int kSymPreview = 110;

const char* ShapeName(int shapeCode) {
  for (const GeneratorShape& s : GeneratorShapeList)
    if (s.shapeCode == shapeCode) return s.name;
  return "";
}

// A code not in the list selects row 0 here, while ShapeName gives empty text for it. The settings
// keep their code until the user picks a row.
int ShapeRow(int shapeCode) {
  for (int i = 0; i < kGeneratorShapeCount; ++i)
    if (GeneratorShapeList[i].shapeCode == shapeCode) return i;
  return 0;
}

class SymbolForm : public SetupDialogModel {
 public:
  explicit SymbolForm(const char* caption) {
    layout_.title = caption;
    layout_.items = {FormText(kSymName, "Name:", 31),
                     FormStatic(kSymShape, "Shape:"),
                     FormChoice(kSymShapeList, ""),
                     FormCheck(kSymPinNames, "Show pin names"),
                     FormCheck(kSymPinOrder, "Show pin order", true),
                     FormText(kSymPinCount, "Number:", 3),
                     FormButton(kSymPinSetup, "Edit Pin Setup"),
                     FormButton(kSymUpdate, "Update View", true),
                     FormPreview(kSymPreview, false, false)};
  }
  // The preview is held outside the form, so it has to be emptied when the form goes away.
  ~SymbolForm() override { ClearSymbolPreview(); }
  const FormLayout& Layout() const override { return layout_; }
  void Open(SetupControls& c) override {
    ShowTextField(c, kSymName, Gen().name);
    c.SetLabel(kSymShape, std::string("Shape: ") + ShapeName(Gen().shapeCode));
    std::vector<std::string> shapes;
    for (const GeneratorShape& s : GeneratorShapeList) shapes.emplace_back(s.name);
    c.SetItems(kSymShapeList, shapes);
    c.Select(kSymShapeList, ShapeRow(Gen().shapeCode));
    ShowCheck(c, kSymPinNames, Gen().showPinNames != 0);
    ShowCheck(c, kSymPinOrder, Gen().showPinOrder != 0);
    ShowInteger(c, kSymPinCount, Gen().pinCount);
    ShowPreview(c);
    c.Focus(kSymName);
  }
  void Command(SetupControls& c, int id, FormEvent event) override {
    if (id == kSymShapeList && event == FormEvent::kSelect) {
      int row = c.Selection(kSymShapeList);
      // Picking the shape already in use stops here; otherwise the pins would be placed anew and a
      // set-up made by hand would be lost.
      if (row < 0 || row >= kGeneratorShapeCount || GeneratorShapeList[row].shapeCode == Gen().shapeCode) return;
      Gen().shapeCode = GeneratorShapeList[row].shapeCode;
      c.SetLabel(kSymShape, std::string("Shape: ") + ShapeName(Gen().shapeCode));
      PlaceGeneratorPins();
      DerivePinDefinitions();
      ShowInteger(c, kSymPinCount, Gen().pinCount);
      ShowCheck(c, kSymPinNames, Gen().showPinNames != 0);
      ShowPreview(c);
      c.Focus(kSymPinCount);
      return;
    }
    if (event != FormEvent::kClick) return;
    if (id == kSymPinSetup) {
      // A typed pin count is taken first, so that the pin dialog opens on an array of that size. A
      // refused count skips the dialog, and only its OK marks the pins as custom.
      if (ApplyPinCount(c) == 1 && SubcktPinsDialog(c.Window()) == 1) customPins_ = true;
      ShowPreview(c);
    } else if (id == kSymUpdate) {
      Gen().showPinNames = c.Checked(kSymPinNames) ? 1 : 0;
      Gen().showPinOrder = c.Checked(kSymPinOrder) ? 1 : 0;
      ApplyPinCount(c);
      ShowPreview(c);
    }
  }
  bool Ok(SetupControls& c) override {
    // The name is taken only on OK; Update View leaves it in the field.
    TakeTextField(c, kSymName, Gen().name);
    Gen().showPinNames = c.Checked(kSymPinNames) ? 1 : 0;
    Gen().showPinOrder = c.Checked(kSymPinOrder) ? 1 : 0;
    ApplyPinCount(c);
    return true;
  }

 private:
  // The symbol as the settings would make it now, drawn beside the fields.
  void ShowPreview(SetupControls& c) {
    // The built symbol belongs to this function and is freed once the preview has been set. When
    // none could be built, null is handed on.
    SymbolRecord* symbol = BuildGeneratedSymbol();
    SetSymbolPreview(symbol);
    if (symbol) SymbolFree(symbol);
    c.Redraw(kSymPreview);
  }
  // A new pin count from the field: the custom set-up keeps its pins and the
  // added ones are placed after them, else every pin is placed anew.
  int ApplyPinCount(SetupControls& c) {
    std::int32_t n = Gen().pinCount;
    // No new number counts as success, so that Edit Pin Setup still opens on the pins there are.
    if (!TakeInteger(c, kSymPinCount, &n) || n == Gen().pinCount) return 1;
    if (n < 0) n = 0;
    if (n > Gen().maxPins) {
      InfoBox("Too many pins for this symbol");
      c.Focus(kSymPinCount);
      return 0;
    }
    if (customPins_ && AskQuestionBox(0, "Use default pin setup?") == 1) customPins_ = false;
    GenPinDef* old = Gen().pinDefs;
    // The old array stays alive until its pins have been copied, and is freed at the end.
    int oldCount = Gen().pinCount;
    GenPinDef* fresh = nullptr;
    if (n > 0) {
      fresh = static_cast<GenPinDef*>(MemAlloc(static_cast<std::size_t>(n) * sizeof(GenPinDef)));
      if (!fresh) {
        // The count drops to 0 together with the array, so that no later step walks pins that are
        // not there.
        Gen().pinCount = 0;
        MemFree(old);
        Gen().pinDefs = nullptr;
        ShowInteger(c, kSymPinCount, 0);
        return 0;
      }
      std::memset(fresh, 0, static_cast<std::size_t>(n) * sizeof(GenPinDef));
    }
    // The new array and count go in before the placing calls, which take their pins from the
    // settings.
    Gen().pinDefs = fresh;
    Gen().pinCount = n;
    if (customPins_) {
      // With 8 custom pins and a new count of 10, kept is 8: those eight are copied and placing
      // starts at index 8. With a new count of 5, kept is 5 and no pin is added.
      int kept = old ? std::min(oldCount, static_cast<int>(n)) : 0;
      if (kept > 0) std::memcpy(fresh, old, static_cast<std::size_t>(kept) * sizeof(GenPinDef));
      PlaceNewGeneratorPins(kept);
    } else {
      PlaceGeneratorPins();
    }
    MemFree(old);
    // Shows the count as applied: a typed -3 reads 0 afterwards.
    ShowInteger(c, kSymPinCount, n);
    return 1;
  }

  FormLayout layout_;
  // Set by OK in the pin dialog, cleared when the user accepts the default set-up; decides whether
  // a new count keeps the present pins.
  bool customPins_ = false;
};

// 1 on OK with the name fixed up, else 0.
int SubcktSymbolDialog(void* owner, const char* caption) {
  SymbolForm form(caption);
  if (RunSetupDialog(owner, form) != 1) return 0;
  FixSubcktSymbolName();
  return 1;
}

// Passed to ApplyMadeSubcktSymbol as a callback, so the question comes up only if that function
// asks it.
bool AskReplaceInstances(const SymbolRecord* old) {
  return AskQuestionBox(0, "Subcircuit symbol %s has been updated.\nReplace all instances?", old->name) == 1;
}

// Used when no circuit is current: the picked symbol goes into the symbol table alone. The table
// owns it once the add succeeds, else it is freed here; FreeSubcktOptionsWork does not free
// symbols.
int NewFreeSubcktSymbol(void* owner) {
  SubcktRecord work;
  InitSubckt(&work);
  int got = GetSubcktSymbol(owner, &work);
  if (got) {
    MarkModified();
    UndoDropForUnrecordedEdit();
    if (SymbolTableAdd(work.symbol->name, work.symbol, kSourceKept))
      InfoBox("Subcircuit symbol: %s\nadded to symbols in use list.", work.symbol->name);
    else
      SymbolFree(work.symbol);
  }
  FreeSubcktOptionsWork(&work);
  return got;
}

}  // namespace

int SubcktPinsDialog(void* owner) {
  if (!Gen().pinDefs || Gen().pinCount <= 0) return 0;
  SymbolPinDefsModel form("Subcircuit Symbol Pins Setup", false, kMaxPinSetup);
  int result = RunSetupDialog(owner, form);
  // The form edits a copy, so Cancel leaves the generator's pins alone. The copy must not be
  // longer than pinDefs, as nothing limits the write here.
  if (result == 1) std::copy(form.Copy().begin(), form.Copy().end(), Gen().pinDefs);
  return result;
}

int MakeSubcktSymbol(void* owner) {
  SymbolRecord* preview = nullptr;
  bool ownsPreview = false;
  SubcktRecord* r = CurrentSubckt();
  if (!r || !PrepareSubcktSymbolSettings(&preview, &ownsPreview)) {
    SymbolGenSettingsClear(&Gen());
    return 0;
  }
  // The preview is drawn by the window; the rules do not need it.
  if (ownsPreview) SymbolFree(preview);
  char caption[64];
  if (HierarchySymbolMode())
    std::snprintf(caption, sizeof caption, "Hierarchy Schematic Symbol");
  else
    std::snprintf(caption, sizeof caption, "SUBCIRCUIT %s SYMBOL", r->name);
  int made = 0;
  if (SubcktSymbolDialog(owner, caption)) made = ApplyMadeSubcktSymbol(AskReplaceInstances) ? 1 : 0;
  // Cleared only after ApplyMadeSubcktSymbol, which gets the user's choices through these settings
  // and not as arguments.
  SymbolGenSettingsClear(&Gen());
  return made;
}

int ChangeSubcktSymbol(void* owner) {
  SubcktRecord* r = CurrentSubckt();
  if (!r) {
    InfoBox("Subcircuit not selected");
    return 0;
  }
  SubcktRecord work;
  InitSubckt(&work);
  CopySubcktOptions(&work, r);
  // Replaces the copied count by the pins the circuit has now, because GetSubcktSymbol checks the
  // picked symbol against it.
  work.pinCount = CollectSubcktPins();
  int got = GetSubcktSymbol(owner, &work);
  if (got) {
    SymbolRecord* chosen = work.symbol;
    if (SymbolTableAdd(chosen->name, chosen, kSourceCircuit))
      InfoBox("Subcircuit symbol: %s\nadded/replaced to symbols in use list.", chosen->name);
    // The circuit takes the symbol whether or not the table did, so there is no freeing here as in
    // NewFreeSubcktSymbol.
    ReplaceSubcktSymbol(chosen);
  }
  // The description is shared with the circuit's record. Without this line the call below would
  // free text the circuit still uses; the parameters are the work record's own and do get freed.
  work.description = nullptr;
  FreeSubcktOptionsWork(&work);
  return got;
}

int EditCircuitSymbol(void* owner, const CircuitSymbolTexts& texts) {
  SubcktRecord* r = CurrentSubckt();
  if (!r || !r->symbol) {
    InfoBox("%s", texts.notDefined);
    return 0;
  }
  // Counted afresh for the comparison after the editor. A mismatch is only reported: the edit
  // stands.
  r->pinCount = CollectSubcktPins();
  // The symbol is edited in place: the parts that show it follow.
  if (EditSymbolDialog(owner, r->symbol, nullptr, texts.caption) == 0) return 0;
  if (r->pinCount != r->symbol->pinCount) InfoBox("%s", texts.pinsDiffer);
  Doc().gModifiedCount = 1;
  UndoDropForUnrecordedEdit();
  return 1;
}

int EditSubcktSymbol(void* owner) {
  return EditCircuitSymbol(owner, {"Subcircuit symbol not defined", "Edit Subcircuit Symbol",
                                   "Symbol number of pins does not match subcircuit"});
}

void UpdateSubcktSymbolOnClose(void* owner) {
  SubcktRecord* r = CurrentSubckt();
  if (!r) return;
  if (r->autoSymbol == 1)
    MakeSubcktSymbol(owner);
  else
    ChangeSubcktSymbol(owner);
}

void SubcktSymbolCommand(void* owner, bool itemChecked, int id) {
  SubcktRecord* r = CurrentSubckt();
  switch (id) {
    case kCmdSubcktSymbolNew:
      if (!r)
        NewFreeSubcktSymbol(owner);
      else
        UpdateSubcktSymbolOnClose(owner);
      break;
    case kCmdSubcktSymbolEdit:
      if (!r || !r->symbol) {
        InfoBox("Subcircuit symbol not defined");
      } else if (r->autoSymbol == 1) {
        // An automatic symbol is generated again from the pins instead of being opened in the
        // symbol editor.
        MakeSubcktSymbol(owner);
      } else if (EditSubcktSymbol(owner)) {
        // The editor refills the same record, so r->symbol is still valid and already carries the
        // new name.
        InfoBox("Subcircuit symbol %s has been updated", r->symbol->name);
      }
      break;
    case kCmdSubcktSymbolAuto:
      // Follows the item's mark, not the field's old value. Switching it changes no symbol by
      // itself.
      if (r) r->autoSymbol = itemChecked ? 0 : 1;
      break;
    case kCmdSubcktSymbolDelete: DeleteSubcktSymbol(); break;
    default: break;
  }
}
