/*
 * Carries out the Hierarchy commands: opening, closing and saving a hierarchy schematic, moving
 * between its levels, inserting blocks and keeping the symbol that stands for the schematic.
 * HierarchyCommand picks the action by id, then repaints the sheet and the status bar. The actions
 * share the state in Doc(): the hierarchy flags, the current level, the path chosen last, and
 * gCurrentCircuit, with the head of the subcircuit list used when no circuit is current. Opening
 * another schematic, or closing the top one, first goes through ConfirmSaveChanges.
 */
#include "schematic/shell/hierarchy_commands.h"

#include <cstdio>
#include <cstring>

#include "schematic/model/document_clear.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_symbols.h"
#include "schematic/model/subckt_view.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/undo.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/hierarchy_navigation.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/setup_form.h"
#include "schematic/shell/subckt_dialogs.h"
#include "schematic/shell/subckt_symbol_dialogs.h"

namespace {

// Must agree with the "%.31s" that fills the name in SaveAsHierarchicalSchematic.
constexpr int kTitleChars = 31;

// The open dialog of a hierarchy file, starting from the file opened last;
// empty when none was chosen (a dialog that failed is told).
std::string ChooseHierarchyFile(void* owner, const char* title, const char* filter) {
  FileDialogRequest request;
  request.title = title;
  request.initialPath = Doc().gHierarchyPath;
  request.filters.push_back({filter, "*.hsc"});
  request.defaultExtension = "HSC";
  request.fileMustExist = true;
  request.pathMustExist = true;
  SchematicFileChoice choice = ShowSchematicFileDialog(owner, request, false);
  if (choice.outcome == FileDialogResult::kFailed) {
    ErrorBox(0, "Open error:\nGetOpenFileName error 0x%lx", choice.errorCode);
    return std::string();
  }
  return choice.outcome == FileDialogResult::kChosen ? choice.path : std::string();
}

// The hierarchy schematic's circuit: the first page's top-level circuit,
// made current with no subcircuit open.
SubcktRecord* TopCircuitCurrent() {
  // The open subcircuit view is closed before the current circuit is set. The result is null when
  // the list is empty.
  CloseSubcktView();
  Doc().gCurrentCircuit = Doc().gSubcktListHead;
  return Doc().gCurrentCircuit;
}

constexpr int kListFiles = 1026;

// A list to look at: Open fills it from the rows, and Ok accepts at once because there is nothing
// to store.
class ListAllForm : public SetupDialogModel {
 public:
  explicit ListAllForm(std::vector<std::string> rows) : rows_(std::move(rows)) {}
  const FormLayout& Layout() const override {
    // Static, so the returned reference stays valid after the call; the layout is the same for
    // each form, and the rows are set in Open.
    static const FormLayout layout{"List All Hierarchy Files", {FormList(kListFiles, "")}, true};
    return layout;
  }
  void Open(SetupControls& c) override { c.SetItems(kListFiles, rows_); }
  bool Ok(SetupControls&) override { return true; }

 private:
  std::vector<std::string> rows_;
};

}  // namespace

void OpenHierarchySchematicDialog(void* owner) {
  std::string path = ChooseHierarchyFile(owner, "Open Hierarchy Schematic File", "Hierarchy schematic files(*.hsc)");
  // Asked before the question about saving, so cancelling the file dialog leaves the document
  // untouched.
  if (path.empty()) return;
  // The hierarchy schematic takes the document's place: the document is
  // saved or let go first, never kept unseen until it is thrown away.
  if (ConfirmSaveChanges(owner) == -1) return;
  // Remembered even if the file then fails to open, so the next dialog starts from it.
  std::snprintf(Doc().gHierarchyPath, sizeof Doc().gHierarchyPath, "%s", path.c_str());
  if (!OpenSchematicPath(path.c_str(), 1)) return;
  // Reached when the file was opened; after a failed open none of these flags is set here.
  Doc().gHierarchySchematic = 1;
  Doc().gTopHierarchySchematic = 1;
  Doc().gHierarchyFileShown = 1;
  UpdateStatusBar();
  RestartAutoSaveTimer(owner);
}

void CloseHierarchySchematic(void* owner) {
  // Below the top level, closing means going one level up, without a question about saving.
  if (Doc().gHierarchyLevel > 0) {
    GoToHierarchyLevel(Doc().gHierarchyLevel - 1);
    return;
  }
  // Goes on with a result of 1 and stops on any other. The hierarchy flag is cleared before
  // NewSchematic runs.
  if (ConfirmSaveChanges(owner) != 1) return;
  Doc().gHierarchySchematic = 0;
  NewSchematic();
}

int SaveAsHierarchicalSchematic(void* owner) {
  FileDialogRequest request;
  char initial[kMaxPath];
  // The dialog proposes the present path with its extension changed, so amp.sch is offered as
  // amp.HSC.
  std::snprintf(initial, sizeof initial, "%s", Doc().gSchematicPath);
  ChangeFileExtension(initial, "HSC", sizeof initial);
  request.title = "Save As Hierarchical Schematic";
  request.initialPath = initial;
  request.filters.push_back({"Hierarchical schematic files(*.hsc)", "*.hsc"});
  request.defaultExtension = "HSC";
  request.pathMustExist = true;
  SchematicFileChoice choice = ShowSchematicFileDialog(owner, request, true);
  if (choice.outcome == FileDialogResult::kFailed) {
    ErrorBox(0, "Open error:\nGetSaveFileName error 0x%lx", choice.errorCode);
    return 0;
  }
  // Up to here nothing in the document has changed, so leaving the dialog needs no undoing.
  if (choice.outcome != FileDialogResult::kChosen || choice.path.empty()) return 0;
  // The top-level document is the one saved.
  ReturnToTopLevel();
  ShowWaitCursor(true);
  Doc().gHierarchySchematic = 1;
  Doc().gTopHierarchySchematic = 1;
  // Set before the circuit is named, because the name is taken from gSchematicTitle.
  SetSchematicPath(choice.path.c_str());
  SubcktRecord* top = TopCircuitCurrent();
  if (top) {
    // The circuit is named after the file: its title up to the first blank.
    char name[kTitleChars + 1];
    std::snprintf(name, sizeof name, "%.31s", Doc().gSchematicTitle);
    // Without a blank strcspn gives the full length, and the write just repeats the terminator.
    // "Power Stage 2" becomes "Power".
    name[std::strcspn(name, " ")] = '\0';
    std::snprintf(top->name, sizeof top->name, "%s", name);
    // A description already there is kept. The title is duplicated, so the circuit has text of its
    // own.
    if (!top->description && Doc().gTitleBlock.title[0]) top->description = DuplicateString(Doc().gTitleBlock.title);
    top->autoSymbol = 1;
  }
  ShowWaitCursor(false);
  HierarchyOptions(owner);
  // Fetched again, since the options dialog ran in between. The user may have turned the automatic
  // symbol off there; a symbol is then still asked for if the circuit has none.
  top = TopCircuitCurrent();
  if (top && (top->autoSymbol == 1 || !top->symbol)) HierarchySymbolNewChange(owner);
  // Saved after the options and the symbol, so that the file contains both.
  int saved = SaveSchematicToPath(Doc().gSchematicPath);
  UpdateStatusBar();
  RestartAutoSaveTimer(owner);
  return saved;
}

void HierarchyOptionsCommand(void* owner) {
  TopCircuitCurrent();
  HierarchyOptions(owner);
}

int MakeHierarchySymbol(void* owner) {
  if (!Doc().gHierarchySchematic) return 0;
  // Named so that it lives until the function returns and covers the call below; a temporary would
  // end at once.
  HierarchySymbolScope scope;
  return MakeSubcktSymbol(owner);
}

int EditHierarchySymbol(void* owner) {
  HierarchySymbolScope scope;
  return EditCircuitSymbol(owner, {"Hierarchical schematic symbol not defined", "Edit Hierarchical schematic Symbol",
                                   "Symbol number of pins does not match schematic"});
}

int ChooseHierarchySymbol(void* owner) {
  SubcktRecord* r = Doc().gCurrentCircuit ? Doc().gCurrentCircuit : Doc().gSubcktListHead;
  if (!r) return 0;
  // The dialog works on a copy, so the circuit stays unchanged when no symbol is chosen.
  SubcktRecord work;
  InitSubckt(&work);
  CopySubcktOptions(&work, r);
  // Counted afresh from the schematic, not taken from the circuit's stored count.
  work.pinCount = CollectSubcktPins();
  const int got = GetSubcktSymbol(owner, &work);
  if (got) {
    SymbolRecord* chosen = work.symbol;
    // The symbol is put in the table of symbols in use before the circuit points to it; the
    // message appears when the table reports an addition or replacement.
    if (SymbolTableAdd(chosen->name, chosen, kSourceCircuit))
      InfoBox("Hierarchical schematic symbol: %s\nadded/replaced to symbols in use list.", chosen->name);
    // The blocks of this schematic live in other files: no placed part
    // changes its symbol here.
    r->symbol = chosen;
    r->pinCount = work.pinCount;
    MarkModified();
    UndoDropForUnrecordedEdit();
    SymbolTableRefresh();
  }
  // The release below then finds no description in the copy, and the circuit's own text is left
  // alone.
  work.description = nullptr;
  FreeSubcktOptionsWork(&work);
  return got;
}

void HierarchySymbolNewChange(void* owner) {
  SubcktRecord* r = Doc().gCurrentCircuit ? Doc().gCurrentCircuit : Doc().gSubcktListHead;
  // An automatic symbol is generated from the schematic; otherwise the user chooses one.
  if (r && r->autoSymbol == 1)
    MakeHierarchySymbol(owner);
  else
    ChooseHierarchySymbol(owner);
}

void UpdateAutoHierarchySymbol(void* owner) {
  SubcktRecord* top = Doc().gSubcktListHead;
  if (!Doc().gHierarchySchematic || !top || top->autoSymbol != 1) return;
  // MakeHierarchySymbol takes no circuit, so the top circuit is made current for the call and the
  // former one is put back afterwards.
  SubcktRecord* remembered = Doc().gCurrentCircuit;
  Doc().gCurrentCircuit = top;
  // Made again when missing or when the pins changed: settings for 6 pins against 8 collected now
  // call for a new symbol. A symbol without settings is left as it is.
  if (!top->symbol || (top->symbolSettings && top->symbolSettings->pinCount != CollectSubcktPins()))
    MakeHierarchySymbol(owner);
  Doc().gCurrentCircuit = remembered;
}

int InsertHierarchyPartDialog(void* owner, SymbolRecord* symbol) {
  std::string path =
      ChooseHierarchyFile(owner, "Insert Hierarchy Schematic Part", "Hierarchy schematic part files(*.hsc)");
  if (path.empty()) return 0;
  // Kept as the starting point of the next file dialog, before the file is read.
  std::snprintf(Doc().gHierarchyPath, sizeof Doc().gHierarchyPath, "%s", path.c_str());
  return TakeHierarchyPartFile(path, symbol);
}

int InsertHierarchyBlock(void* owner) {
  // A local record that receives the file's symbol. It is initialised before any use and cleared
  // at the end on each path, whether or not a part was started.
  SymbolRecord read;
  SymbolInit(&read);
  int started = 0;
  if (InsertHierarchyPartDialog(owner, &read)) {
    // Placement needs a symbol that outlives this function, so the table's record is used and not
    // the local one. Null means that nothing is started.
    SymbolRecord* symbol = SymbolTableIntern(read.value, &read, kSourceKept, nullptr);
    if (symbol) {
      SetPendingPart(symbol, nullptr, nullptr);
      // Works on the pending part, so it must follow SetPendingPart.
      SetDefaultPartValue(&View().gPendingPart);
      started = 1;
    }
  }
  SymbolClear(&read);
  return started;
}

std::vector<std::string> HierarchyFileRows() {
  std::vector<std::string> rows;
  for (const HierarchyFileEntry& e : Doc().gHierarchy.files) rows.push_back(e.path);
  return rows;
}

void ListHierarchyFilesDialog(void* owner) {
  // Has to come first: HierarchyFileRows merely reads the list that Doc() holds.
  CollectHierarchyFiles();
  ListAllForm form(HierarchyFileRows());
  RunSetupDialog(owner, form);
}

bool HierarchyViewOnlyLocks(int id) {
  // The top level locks nothing; from level 1 down the commands listed below are refused.
  if (Doc().gHierarchyLevel <= 0) return false;
  // Moving up, returning to the top and closing are not listed, so the user can leave a lower
  // level. A new command that edits the schematic has to be added here, since the default allows
  // it.
  switch (id) {
    case kCmdCut:
    case kCmdMove:
    case kCmdMoveOnly:
    case kCmdDelete:
    case kCmdPaste:
    case kCmdAttributes:
    case kCmdPasteClipboard:
    case kCmdRotate:
    case kCmdMirror:
    case kCmdFlip:
    case kCmdTitleBlock:
    case kCmdInsertWire:
    case kCmdInsertJunction:
    case kCmdInsertGround:
    case kCmdInsertPowerRail:
    case kCmdInsertIoPin:
    case kCmdLabelNode:
    case kCmdInsertText:
    case kCmdInsertTextBox:
    case kCmdInsertPart:
    case kCmdInsertBlock:
    case kCmdExportNetlist:
    case kCmdExportPartList:
    case kCmdFlatNetlist:
    case kCmdSubcktNew:
    case kCmdSubcktOpen:
    case kCmdSubcktClose:
    case kCmdSubcktOptions:
    case kCmdRenumberParts:
    case kCmdReloadSymbols:
    case kCmdRedoConnections:
    case kCmdHierarchyOpen:
    case kCmdHierarchyOptions:
    case kCmdHierarchySymbolNew:
    case kCmdHierarchySymbolEdit:
    case kCmdHierarchySymbolAuto: return true;
    default: return false;
  }
}

void HierarchyCommand(void* owner, bool itemChecked, int id) {
  switch (id) {
    case kCmdHierarchyOpen: OpenHierarchySchematicDialog(owner); break;
    case kCmdHierarchyClose: CloseHierarchySchematic(owner); break;
    case kCmdHierarchySaveAs: SaveAsHierarchicalSchematic(owner); break;
    case kCmdHierarchyOptions: HierarchyOptionsCommand(owner); break;
    case kCmdHierarchySymbolNew: HierarchySymbolNewChange(owner); break;
    case kCmdHierarchySymbolEdit: {
      SubcktRecord* r = Doc().gCurrentCircuit ? Doc().gCurrentCircuit : Doc().gSubcktListHead;
      // Without a circuit or a symbol there is nothing to edit, and later branches use both
      // pointers.
      if (!r || !r->symbol) {
        InfoBox("Hierarchical schematic symbol not defined");
      } else if (r->autoSymbol == 1) {
        // An automatic symbol is generated again and not edited, as UpdateAutoHierarchySymbol may
        // replace it whenever the pins change.
        MakeHierarchySymbol(owner);
      } else if (EditHierarchySymbol(owner)) {
        InfoBox("Hierarchy schematic symbol %s has been updated", r->symbol->name);
      }
      break;
    }
    case kCmdHierarchySymbolAuto: {
      SubcktRecord* r = Doc().gCurrentCircuit ? Doc().gCurrentCircuit : Doc().gSubcktListHead;
      // itemChecked is the state before the click, so a checked item turns the automatic symbol
      // off and an unchecked one turns it on.
      if (r) r->autoSymbol = itemChecked ? 0 : 1;
      break;
    }
    case kCmdHierarchyDown: OpenHierarchyBlock(); break;
    case kCmdHierarchyUp: GoToHierarchyLevel(Doc().gHierarchyLevel - 1); break;
    case kCmdHierarchyTop: ReturnToTopLevel(); break;
    case kCmdHierarchyPrevious: GoToPreviousLevel(); break;
    case kCmdHierarchyList: ListHierarchyFilesDialog(owner); break;
    default: break;
  }
  // Done after each command, also one that was cancelled, so the actions above need not repaint
  // the sheet themselves.
  InvalidateSheet();
  UpdateStatusBar();
}
