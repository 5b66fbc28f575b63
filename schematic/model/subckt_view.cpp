/*
 * Opens one subcircuit block of the page for editing and, on closing, tidies it up before the
 * top-level circuit becomes current again. OpenSubcktView clears the pins-changed flag and
 * CloseSubcktView reads it, so the flag covers one editing session. The installed updater does the
 * actual symbol work.
 */
#include "schematic/model/subckt_view.h"

#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/undo.h"

namespace {

SubcktSymbolUpdater gSymbolUpdater;

bool NoArea(const SubcktRecord* r) { return !r->areaX1 && !r->areaY1 && !r->areaX2 && !r->areaY2; }

// The symbol is made again only when there is none, or the subcircuit's pins
// no longer match the settings it was made from; a chosen symbol
// (automatic symbol off) is only replaced when there is none.
bool SymbolNeedsUpdate(SubcktRecord* r) {
  if (r->autoSymbol != 1 && r->symbol) return false;
  if (!r->symbol || Doc().gSubcktPinsChanged) return true;
  // The flag misses pins that differed before the view was opened; comparing the counts catches
  // those when their number changed.
  return r->symbolSettings && r->symbolSettings->pinCount != CollectSubcktPins();
}

}  // namespace

SubcktSymbolUpdater SetSubcktSymbolUpdater(SubcktSymbolUpdater updater) {
  SubcktSymbolUpdater previous = std::move(gSymbolUpdater);
  gSymbolUpdater = std::move(updater);
  return previous;
}

bool SubcktInPage(const SubcktRecord* record) {
  SubcktRecord* r = Doc().gSubcktListHead;
  // Only addresses are compared, so the record passed in is never read.
  for (int i = 0; r && i < Doc().gSubcktCount; ++i, r = r->next)
    if (r == record) return true;
  return false;
}

void OpenSubcktView(SubcktRecord* record) {
  if (!record || record == Doc().gSubcktListHead) return;
  Doc().gCurrentCircuit = record;
  Doc().gSubcktOpen = 1;
  Doc().gSubcktPinsChanged = 0;
  InvalidateSheet();
  UpdateStatusBar();
  if (NoArea(record)) InfoBox("This subcircuit block is empty");
}

void CloseSubcktView() {
  SubcktRecord* r = Doc().gCurrentCircuit;
  if (r && r != Doc().gSubcktListHead) {
    // The area must be measured first, because NoArea below judges emptiness by it.
    ComputeSubcktArea();
    bool deleted = false;
    if (NoArea(r) && AskWarningBox(0, "Subcircuit %s is empty - delete?", r->name) == 1) {
      DeleteSubckt(r);
      MarkModified();
      UndoDropForUnrecordedEdit();
      // The record is freed by now, so nothing after this may read r.
      deleted = true;
    }
    // This runs while the subcircuit is still current, since the updater takes no argument and
    // works on the current circuit.
    if (!deleted && SymbolNeedsUpdate(r) && gSymbolUpdater) gSymbolUpdater();
    Doc().gSubcktOpen = 0;
    Doc().gCurrentCircuit = Doc().gSubcktListHead;
    InvalidateSheet();
  }
  UpdateStatusBar();
}
