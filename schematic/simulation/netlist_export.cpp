/*
 * Turns a chosen path and file filter into one netlist compile, and stores the first node number
 * of the current page. The dialogs are runner callbacks installed from outside. Without one,
 * export does nothing, the options command reports a failed dialog, and the subcircuit save goes
 * on as if OK was chosen. Everything works on the open document, and a subcircuit export settles
 * the block's name and any duplicate before it compiles.
 */
#include "schematic/simulation/netlist_export.h"

#include <cstdio>
#include <cstring>

#include "common/c_locale.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_library.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/undo.h"
#include "schematic/simulation/netlist_compiler.h"

namespace {

NetlistExportRunner gExportRunner;
NetlistOptionsRunner gOptionsRunner;
NetlistAsSubcktRunner gAsSubcktRunner;

// The current page's circuits hang on the document itself, so page 0's table entry is read only
// while another page is current.
SubcktRecord* FirstPageTopCircuit() { return Doc().gCurrentPage == 0 ? Doc().gSubcktListHead : Doc().gPageTable[0].circuitHead; }

}  // namespace

void SetNetlistExportRunner(NetlistExportRunner runner) { gExportRunner = std::move(runner); }
void SetNetlistOptionsRunner(NetlistOptionsRunner runner) { gOptionsRunner = std::move(runner); }
void SetNetlistAsSubcktRunner(NetlistAsSubcktRunner runner) { gAsSubcktRunner = std::move(runner); }

// Cuts the file title at its first blank: "AMP 2" gives "AMP". A title that starts with a blank
// gives an empty name.
std::string ExportSubcircuitName(const std::string& path) {
  char title[kMaxPath];
  GetFileTitle(path.c_str(), title, sizeof title);
  std::string name = title;
  std::size_t blank = name.find(' ');
  if (blank != std::string::npos) name.resize(blank);
  return name;
}

int SaveNetlistAsSubcktDialog(void* owner, const NetlistCompileInputs& inputs, NetlistCompileMode mode,
                              const char* defaultName) {
  SubcktRecord* top = FirstPageTopCircuit();
  if (!top) return 0;
  Doc().gCurrentCircuit = Doc().gSubcktListHead;
  // Name and description are filled in before the dialog runs and only where empty; they stay in
  // the record after a cancel.
  if (!top->name[0] && defaultName) std::snprintf(top->name, sizeof top->name, "%.31s", defaultName);
  if (!top->description && Doc().gTitleBlock.title[0]) top->description = DuplicateString(Doc().gTitleBlock.title);
  int result = gAsSubcktRunner ? gAsSubcktRunner(owner, top) : 1;
  if (result < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  if (result == 0) return 0;
  if (!top->name[0]) {
    InfoBox("Subcircuit name invalid or not specified");
    return 0;
  }
  if (CollectSubcktPins() == 0) WarningBox("No I/O pins. Cannot save as subcircuit");
  const char* path = inputs.netlistPath.c_str();
  if (mode == kCompileSubcktAppend && FindSubcktInLibrary(path, top->name)) {
    // 1 removes the old block before the compile appends the new one, 0 keeps both, and a negative
    // answer cancels.
    int answer =
        AskQuestionBox(2, "Subcircuit %s is already in model library file.\n Do you want to replace it?", top->name);
    if (answer < 0) return 0;
    // Nothing is appended to a library that could not be rewritten.
    if (answer == 1 && RemoveSubcktFromLibrary(path, top->name) < 0) return 0;
    if (answer == 0) WarningBox("Duplicate subcircuit %s will be saved to:\n%s", top->name, path);
  }
  return CompileNetlist(Doc(), inputs, mode).code > 0 ? 1 : 0;
}

void ExportNetlistAs(void* owner) {
  if (!gExportRunner) return;
  NetlistExportChoice choice;
  int chosen = gExportRunner(owner, &choice);
  if (chosen < 0) {
    ErrorBox(0, "GetSaveFileName error 0x%lx", choice.error);
    return;
  }
  if (chosen == 0 || choice.path.empty()) return;
  // The document's own netlist keeps its name: only this compile writes
  // the chosen file.
  NetlistCompileInputs inputs = NetlistCompileInputsOf(Doc(), Session());
  inputs.netlistPath = choice.path;
  // Filter 2 writes a new .SUBCKT file and 3 appends to one; any other value compiles the whole
  // netlist with the output check.
  if (choice.filter == 2 || choice.filter == 3)
    SaveNetlistAsSubcktDialog(owner, inputs, choice.filter == 2 ? kCompileSubcktNew : kCompileSubcktAppend,
                              ExportSubcircuitName(choice.path).c_str());
  else
    CompileNetlist(Doc(), inputs, kCompileForRun);
}

int ApplyNetlistOptions(const NetlistOptionsState& state) {
  int number = 0;
  // Unchanged or non-numeric input returns before the document is touched or marked modified.
  if (!state.modified || !qv::ParseInt(state.startNode, number)) return 0;
  Doc().gPageInfo[Doc().gCurrentPage].firstNode = number;
  MarkModified();
  UndoDropForUnrecordedEdit();
  // Existing nodes were numbered from the old start, so the page's head circuit is flagged for a
  // rebuild.
  if (Doc().gSubcktListHead) Doc().gSubcktListHead->rebuildNodes = 1;
  return 1;
}

int NetlistOptionsDialog(void* owner) {
  NetlistOptionsState state;
  state.startNode = qv::FormatInt(Doc().gPageInfo[Doc().gCurrentPage].firstNode);
  int result = gOptionsRunner ? gOptionsRunner(owner, &state) : -1;
  if (result < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  if (result == 1) {
    ApplyNetlistOptions(state);
    InvalidateSheet();
  }
  return result;
}
