/*
 * Makes the symbol of the current circuit from its pins and keeps the circuit, the symbols-in-use
 * table and the placed parts in step with it. The generated path works on one shared copy of the
 * settings, Session().gGenSettings: PrepareSubcktSymbolSettings fills it, FixSubcktSymbolName
 * corrects its name, and ApplyMadeSubcktSymbol builds from it and hands its pin definitions to the
 * circuit. That order matters, since each step reads what the one before left there. Symbols can
 * also be chosen, removed or copied from the box library without those settings. A count of living
 * HierarchySymbolScope objects decides whether the top-level circuit may be worked on.
 */
#include "schematic/model/subckt_symbols.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "schematic/model/app_symbols.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/undo.h"

namespace {

// A shape whose pins keep the sides the shape gave them.
constexpr int kHorizontalShape = 9;
// The widest default box symbols and the last of the two-column ones.
constexpr int kMaxDefaultBoxPins = 36;
constexpr int kMaxDoubleBoxPins = 16;

// Set while a hierarchy schematic's symbol is made.
int gHierarchySymbolScopes = 0;

SubcktRecord* CurrentSubckt() { return SymbolCircuit(); }

// The pin part's value as a generated pin name (15 characters).
std::string PinValueName(const PartRecord* pin) { return std::string(pin->value).substr(0, 15); }

}  // namespace

bool IsOutputPin(const SymbolRecord* pinSymbol) {
  // Only the beginning of the name is compared, so "pinout2" is an output too; a pin without a
  // symbol counts as not an output.
  return pinSymbol && (strncasecmp(pinSymbol->name, "PINOUT", 6) == 0 || strncasecmp(pinSymbol->name, "PINR", 4) == 0);
}

void DerivePinDefinitions() {
  SubcktRecord* r = Doc().gCurrentCircuit;
  SymbolGenSettings& s = Session().gGenSettings;
  if (!r || !r->pins || !s.pinDefs || s.pinCount <= 0) return;
  int left = 0;
  int right = 0;
  // The definitions and the pin list may differ in length, so the shorter one ends the loop.
  for (int i = 0; i < s.pinCount && i < r->pinCount; ++i) {
    GenPinDef& d = s.pinDefs[i];
    std::snprintf(d.name, sizeof d.name, "%s", PinValueName(r->pins[i]).c_str());
    d.type = 0;
    if (s.shapeCode != kHorizontalShape) d.side = 0;
    // Each side has its own counter: for the pins IN, OUT, CLK with OUT the output, IN gets left
    // 0, OUT right 0 and CLK left 1. Shape 9 gets the same positions but keeps its sides.
    if (IsOutputPin(r->pins[i]->symbol)) {
      if (s.shapeCode != kHorizontalShape) d.side = 1;
      d.position = right++;
    } else {
      d.position = left++;
    }
  }
}

int PinDefinitionsDiffer() {
  SubcktRecord* r = CurrentSubckt();
  const SymbolGenSettings& s = Session().gGenSettings;
  if (!r || !r->pins || !s.pinDefs || s.pinCount <= 0) return 0;
  for (int i = 0; i < s.pinCount && i < r->pinCount; ++i) {
    const GenPinDef& d = s.pinDefs[i];
    // The value is cut by PinValueName just as DerivePinDefinitions does, so a long value is not
    // reported as changed because of its cut tail.
    if (strcasecmp(d.name, PinValueName(r->pins[i]).c_str()) != 0) return 1;
    if (d.type != 0) return 1;
    // Only an output on the left counts as a difference; another pin put on the right is accepted
    // and keeps its place.
    if (s.shapeCode != kHorizontalShape && d.side == 0 && IsOutputPin(r->pins[i]->symbol)) return 1;
  }
  return 0;
}

int PrepareSubcktSymbolSettings(SymbolRecord** previewOut, bool* ownsPreview) {
  SymbolGenSettings& s = Session().gGenSettings;
  *previewOut = nullptr;
  *ownsPreview = false;
  SymbolGenSettingsClear(&s);
  std::snprintf(s.name, sizeof s.name, "X");
  SubcktRecord* r = CurrentSubckt();
  // With no circuit to work on, the settings keep the bare name "X" and the caller gets 0.
  if (!r) return 0;
  std::snprintf(s.name, sizeof s.name, "X%.30s", r->name);
  int n = CollectSubcktPins();
  if (n > 0) {
    s.pinDefs = static_cast<GenPinDef*>(MemAlloc(static_cast<std::size_t>(n) * sizeof(GenPinDef)));
    if (!s.pinDefs) {
      SymbolGenSettingsClear(&s);
      return 0;
    }
    // Zeroed entries start with type 0, side 0 and an empty name, so no field is undefined if a
    // later step leaves it alone.
    std::memset(s.pinDefs, 0, static_cast<std::size_t>(n) * sizeof(GenPinDef));
    s.pinCount = n;
  }
  PlaceGeneratorPins();
  bool derive = true;
  // The fields are taken over one by one because pinDefs must remain the block allocated above; n
  // is its length and limits the copy below.
  if (const SymbolGenSettings* kept = r->symbolSettings) {
    std::memcpy(s.name, kept->name, sizeof s.name);
    s.name[sizeof s.name - 1] = '\0';
    s.shapeCode = kept->shapeCode;
    s.showPinNames = kept->showPinNames;
    s.showPinOrder = kept->showPinOrder;
    s.maxPins = kept->maxPins;
    // Definitions kept from a file are used only as far as the pins reach.
    if (kept->pinDefs && kept->pinCount >= 0 && kept->pinCount <= n) {
      if (kept->pinCount > 0)
        std::memcpy(s.pinDefs, kept->pinDefs, static_cast<std::size_t>(kept->pinCount) * sizeof(GenPinDef));
      // With 4 kept definitions and 4 matching pins the kept layout stands. With 3 kept and 5 pins
      // the three are copied, but all five are then derived again. More kept definitions than pins
      // are ignored, and derive stays true.
      derive = kept->pinCount != n || PinDefinitionsDiffer();
    }
  }
  *previewOut = r->symbol;
  if (derive) {
    DerivePinDefinitions();
    // A circuit without a symbol gets no preview. If the new one cannot be built, the preview is
    // null and not owned, yet the settings are ready and the result is still 1.
    if (*previewOut) {
      *previewOut = BuildGeneratedSymbol();
      *ownsPreview = *previewOut != nullptr;
    }
  }
  return 1;
}

void FixSubcktSymbolName() {
  SymbolGenSettings& s = Session().gGenSettings;
  for (char* c = s.name; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  if (s.name[0] != 'X') {
    // The new name is put together in a second buffer because snprintf must not read from the
    // array it writes: "amp" becomes "AMP", then "XAMP".
    char named[sizeof s.name];
    std::snprintf(named, sizeof named, "X%.30s", s.name);
    std::memcpy(s.name, named, sizeof s.name);
    InfoBox("Subcircuit symbol name must start with X\nName changed to %s", s.name);
  }
}

SymbolRecord* ApplyMadeSubcktSymbol(bool (*replaceInstances)(const SymbolRecord* oldSymbol)) {
  SubcktRecord* r = CurrentSubckt();
  SymbolGenSettings& s = Session().gGenSettings;
  if (!r) return nullptr;
  // Building comes before anything is marked or replaced, so a failure leaves the circuit and the
  // document as they were.
  SymbolRecord* made = BuildGeneratedSymbol();
  if (!made) return nullptr;
  MarkModified();
  UndoDropForUnrecordedEdit();
  const int added = SymbolTableAdd(s.name, made, kSourceCircuit);
  if (added && !HierarchySymbolMode()) InfoBox("Symbol: %s\nadded to symbols in use list.", s.name);
  // Settings the circuit already has are emptied and used again; only a circuit without any gets a
  // new block. If that allocation fails, the symbol is still made and the definitions stay in the
  // working settings.
  if (r->symbolSettings) {
    SymbolGenSettingsClear(r->symbolSettings);
  } else {
    r->symbolSettings = static_cast<SymbolGenSettings*>(MemAlloc(sizeof(SymbolGenSettings)));
    if (r->symbolSettings) SymbolGenSettingsInit(r->symbolSettings);
  }
  if (r->symbolSettings) {
    // The circuit takes over the pin definitions.
    SymbolGenSettingsCopy(r->symbolSettings, &s);
    // From here the definitions belong to the circuit alone; a later clearing of the working
    // settings must not reach them.
    s.pinDefs = nullptr;
    s.pinCount = 0;
  }
  SymbolRecord* old = r->symbol;
  // The callback is asked last, so the user gets a question only when placed parts really show the
  // old symbol. A null callback leaves those parts as they are.
  if (old && !HierarchySymbolMode() && IsSymbolUsedOnAnyPage(old) && replaceInstances && replaceInstances(old)) UpdatePartsOfSymbol(old, made);
  r->symbol = made;
  SymbolTableRefresh();
  return r->symbol;
}

void ReplaceSubcktSymbol(SymbolRecord* symbol) {
  SubcktRecord* r = CurrentSubckt();
  if (!r || !symbol) return;
  if (r->symbol && r->symbol != symbol) UpdatePartsOfSymbol(r->symbol, symbol);
  r->symbol = symbol;
  MarkModified();
  UndoDropForUnrecordedEdit();
  SymbolTableRefresh();
}

int DeleteSubcktSymbol() {
  SubcktRecord* r = CurrentSubckt();
  if (!r || !r->symbol) {
    InfoBox("Subcircuit symbol not defined");
    return 0;
  }
  if (IsSymbolUsedOnAnyPage(r->symbol)) {
    InfoBox("Subcircuit symbol %s is in use.\nDelete the parts that show it before deleting the symbol.",
            r->symbol->name);
    return 0;
  }
  // Only the link is dropped. The circuit's symbolSettings stay, so the next
  // PrepareSubcktSymbolSettings starts from the earlier name and shape.
  r->symbol = nullptr;
  SymbolTableRefresh();
  MarkModified();
  UndoDropForUnrecordedEdit();
  return 1;
}

const char* DefaultBoxSymbolName(int pins, char* buffer, int size) {
  // 16 pins give "X16pinX2", 17 give "X17pin", and 0 or 37 give an empty name, which
  // DefaultSubcktSymbol takes as "not available".
  if (pins < 1 || pins > kMaxDefaultBoxPins)
    buffer[0] = '\0';
  else
    std::snprintf(buffer, static_cast<std::size_t>(size), pins <= kMaxDoubleBoxPins ? "X%dpinX2" : "X%dpin", pins);
  return buffer;
}

int DefaultSubcktSymbol(SymbolRecord* symbol) {
  SubcktRecord* r = Doc().gCurrentCircuit;
  if (!r) return 0;
  char name[32];
  if (!DefaultBoxSymbolName(r->pinCount, name, sizeof name)[0]) {
    InfoBox("Default symbol not available for this subcircuit");
    return 0;
  }
  const int copied = CopySymbolFromLibrary(SuiteBoxSymbolLibrary(), name, symbol);
  if (copied == 0) InfoBox("Cannot find symbol %s for subcircuit %s", name, r->name);
  // Only 1 means the symbol was copied; 0 has been reported above, and other results end here
  // without a message.
  if (copied != 1) return 0;
  for (int i = 0; r->pins && i < r->pinCount && i < symbol->pinCount; ++i) {
    const PartRecord* pin = r->pins[i];
    // A pin without a value is named after its reference; "OUTPUT_A1" is cut to "OUTPUT_".
    std::snprintf(symbol->pins[i].name, sizeof symbol->pins[i].name, "%.7s",
                  pin->value[0] ? pin->value : pin->reference);
  }
  return 1;
}

HierarchySymbolScope::HierarchySymbolScope() {
  // A counter rather than a flag lets scopes nest: the mode ends with the last one. The circuit
  // made current here stays current afterwards.
  ++gHierarchySymbolScopes;
  if (!Doc().gCurrentCircuit) Doc().gCurrentCircuit = Doc().gSubcktListHead;
}
HierarchySymbolScope::~HierarchySymbolScope() { --gHierarchySymbolScopes; }

bool HierarchySymbolMode() { return gHierarchySymbolScopes > 0; }

SymbolRecord* MakeGeneratedHierarchySymbol() {
  // The scope fills in the top-level circuit only when none is current, so an open subcircuit has
  // to be replaced here first.
  Doc().gCurrentCircuit = Doc().gSubcktListHead;
  HierarchySymbolScope scope;
  SymbolRecord* preview = nullptr;
  bool ownsPreview = false;
  SymbolRecord* made = nullptr;
  if (PrepareSubcktSymbolSettings(&preview, &ownsPreview)) {
    // No dialog shows the preview, and ApplyMadeSubcktSymbol builds its own symbol; a preview that
    // is not owned is the circuit's and must stay.
    if (ownsPreview) SymbolFree(preview);
    made = ApplyMadeSubcktSymbol(nullptr);
  }
  SymbolGenSettingsClear(&Session().gGenSettings);
  return made;
}

SubcktRecord* SymbolCircuit() {
  SubcktRecord* r = Doc().gCurrentCircuit;
  // Outside a scope the top-level circuit yields null, which makes the symbol functions that ask
  // here refuse it.
  if (HierarchySymbolMode()) return r;
  return r && r != Doc().gSubcktListHead ? r : nullptr;
}
