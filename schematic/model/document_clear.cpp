/*
 * Empties the open document and, for a new schematic, gives it default settings and an unused file
 * name. NewSchematic runs ClearSchematic first, then sets its defaults over the emptied state and
 * refreshes the display last. Both work on the shared state behind Doc() and View(), so neither
 * returns anything.
 */
#include "schematic/model/document_clear.h"

#include <cstdio>

#include "schematic/model/bias_display.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_links.h"
#include "schematic/model/page_objects.h"
#include "schematic/model/pages.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "schematic/model/top_level_context.h"
#include "schematic/model/undo.h"

namespace {

constexpr int kMaxNewNames = 99;

// Holds one listener at a time; setting another replaces it, and null means no call.
void (*gPartCopiesListener)() = nullptr;

}  // namespace

void SetPartCopiesListener(void (*listener)()) { gPartCopiesListener = listener; }

void ClearSchematic() {
  UndoClear();
  FreeLibraryLinks();
  FreeAllPageObjects();
  // Every page's objects go, the current page's graphics and circuits too.
  SavePageState(Doc().gCurrentPage);
  // The second bound stops the loop at kMaxPages even when the page count is larger.
  for (int i = 0; i < Doc().gPageCount && i < kMaxPages; ++i) FreePage(i);
  if (gPartCopiesListener) gPartCopiesListener();
  FreeLibrarySymbols();
  SymbolTableInit(0);
  ClearPageTable();
  NewTopLevelCircuit();
  FreeBiasData();
  ResetBiasDisplay();
  View().gBiasVoltagesShown = 0;
  View().gBiasCurrentsShown = 0;
  Doc().gLabelPinPartCount = 0;
}

void NewSchematic() {
  AddRecentFile();
  ClearSchematic();
  ClearSavedTopLevelContext();
  // A new schematic is a plain one, whatever was open before it (the
  // status bar would still say "HSC OPEN:" after a .hsc).
  Doc().gHierarchySchematic = 0;
  Doc().gHierarchyNamed = 0;
  // The list head may be null here, so the flag is set only when a circuit exists.
  if (Doc().gSubcktListHead) Doc().gSubcktListHead->rebuildNodes = 1;
  Doc().gGridDotsShown = 1;
  Doc().gBorderStyle = 1;
  ClearModifiedCount();
  Doc().gStampedPath.clear();
  Doc().gFileStamp = {};
  View().gEditState = -1;
  View().gNodeNumbersShown = 0;
  Doc().gSymbolScale = 1;
  Doc().gSheetSize = 0;
  SetSheetSize();
  Doc().gZoomLevel = 4;
  View().gViewOrigin = {0, 0};

  // Stays the name only if Circuit1.sch to Circuit99.sch all exist. With Circuit1.sch and
  // Circuit2.sch present, the loop stops at n = 3 and takes Circuit3.sch.
  char name[32] = "untitled.sch";
  for (int n = 1; n <= kMaxNewNames; ++n) {
    char candidate[32];
    std::snprintf(candidate, sizeof candidate, "Circuit%d.sch", n);
    if (!FileExists(candidate)) {
      std::snprintf(name, sizeof name, "%s", candidate);
      break;
    }
  }
  SetSchematicPath(name);
  Doc().gNameNeverSaved = true;
  ResetSimulationSetup();
  InitTitleBlock();
  CountDisabledObjects();
  UpdateStatusBar();
  InvalidateSheet();
}
