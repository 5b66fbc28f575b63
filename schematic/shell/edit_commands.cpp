/*
 * Carries out the edit commands that act on the selected objects: deleting, turning, disabling and
 * enabling them, and removing the scratch files of a simulation run. DeleteSelection takes an undo
 * snapshot first and picks its route by the select mode; edits made without a snapshot call
 * UndoDropForUnrecordedEdit instead. A completed edit marks the circuit for a node rebuild and the
 * document as modified, then repaints. The state is shared through Doc(), View() and Session(), so
 * pointers to selected records are cleared around a delete before other code can follow them.
 */
#include "schematic/shell/edit_commands.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/find_file.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/orientation.h"
#include "schematic/model/page_objects.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "schematic/shell/auto_junctions.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/shell_windows.h"

namespace {

void Repaint() {
  CurrentShellWindows().InvalidateSheet();
  CurrentShellWindows().RefreshSheetOverlays();
}

// The selected records of one page list, taken before any is deleted.
template <typename Record>
std::vector<Record*> SelectedOf(Record* head, int count) {
  // The pointers are gathered first because deleting a record while walking would leave the loop
  // reading next from a record that is gone. The walk ends at count or at a null next, whichever
  // comes first.
  std::vector<Record*> out;
  for (int i = 0; head && i < count; ++i, head = head->next)
    if (head->selected) out.push_back(head);
  return out;
}

// Deletes one object at most: the first selected pointer that is set, tried in the order part,
// junction, wire, label, text, graphic. Each pointer is cleared before the delete call, so nothing
// that runs during the delete finds the dying record through it. Returns 0 when none was set.
int DeleteSingleSelected() {
  int deleted = 1;
  if (PartRecord* part = Doc().gSelectedPart) {
    Doc().gSelectedPart = nullptr;
    DeletePartUpdateCircuit(part);
  } else if (JunctionRecord* dot = Doc().gSelectedJunction) {
    Doc().gSelectedJunction = nullptr;
    DeleteJunctionUpdateCircuit(dot);
  } else if (WireRecord* wire = Doc().gSelectedWire) {
    Doc().gSelectedWire = nullptr;
    DeleteWireUpdateCircuit(wire);
  } else if (NodeLabelRecord* label = Doc().gSelectedLabel) {
    Doc().gSelectedLabel = nullptr;
    DeleteNodeLabelRefs(label);
  } else if (TextRecord* text = Doc().gSelectedText) {
    Doc().gSelectedText = nullptr;
    DeleteTextObjectCmd(text);
  } else if (GraphicRecord* g = Doc().gSelectedGraphic) {
    Doc().gSelectedGraphic = nullptr;
    DeleteGraphic(g);
  } else {
    deleted = 0;
  }
  View().gSelectedCount = 0;
  return deleted;
}

// Every selected object of the page; the number deleted.
int DeleteSelectedObjects() {
  int n = 0;
  for (PartRecord* p : SelectedOf(Doc().gPartListHead, Doc().gPartCount)) DeletePartUpdateCircuit(p), ++n;
  for (WireRecord* w : SelectedOf(Doc().gWireListHead, Doc().gWireCount)) DeleteWireUpdateCircuit(w), ++n;
  for (JunctionRecord* d : SelectedOf(Doc().gJunctionListHead, Doc().gJunctionCount))
    DeleteJunctionUpdateCircuit(d), ++n;
  for (NodeLabelRecord* l : SelectedOf(Doc().gLabelListHead, Doc().gLabelCount)) DeleteNodeLabelRefs(l), ++n;
  for (TextRecord* t : SelectedOf(Doc().gTextListHead, Doc().gTextCount)) DeleteTextObjectCmd(t), ++n;
  for (GraphicRecord* g : SelectedOf(Doc().gGraphicListHead, Doc().gGraphicCount)) DeleteGraphic(g), ++n;
  // These may point at records deleted just above, so all six are cleared whatever was deleted.
  Doc().gSelectedPart = nullptr;
  Doc().gSelectedWire = nullptr;
  Doc().gSelectedJunction = nullptr;
  Doc().gSelectedLabel = nullptr;
  Doc().gSelectedText = nullptr;
  Doc().gSelectedGraphic = nullptr;
  return n;
}

// Sets the disabled flag of every selected object that can carry one; the
// number of flags that changed, and in *selected how many were selected.
int SetSelectedDisabled(int flag, int* selected) {
  // Any nonzero value counts as disabled, so only a real switch between on and off is counted,
  // while the flag is written to every selected record.
  int changed = 0;
  ForEachFlaggedObject([&](auto& r) {
    if (!r.selected) return;
    ++*selected;
    if ((r.disabled != 0) != (flag != 0)) ++changed;
    r.disabled = flag;
  });
  return changed;
}

// Requests a node rebuild both for the current circuit, when there is one, and for the document as
// a whole. Needed after any edit that changes what is connected or enabled.
void MarkCircuitChanged() {
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
  Doc().gNodesDirty = 1;
}

// Shared body of Disable and Enable. The running total moves by the flags that changed, not by the
// number selected: with three objects selected and one of them already disabled, Disable adds 2.
void ChangeSelectedDisabled(int flag) {
  int selected = 0;
  const int changed = SetSelectedDisabled(flag, &selected);
  if (selected == 0) {
    InfoBox("Nothing selected");
    return;
  }
  View().gDisabledCount += flag ? changed : -changed;
  // Keeps the total from going negative should it have been lower than the number just enabled.
  if (View().gDisabledCount < 0) View().gDisabledCount = 0;
  MarkCircuitChanged();
  MarkModified();
  UndoDropForUnrecordedEdit();
  ClearSelection();
  Repaint();
}

// Counts only rotations, leaving mirrors and flips out; the second bound keeps the index inside
// orientOps whatever orientCount says.
int CountRotations(const PartRecord* part) {
  int n = 0;
  for (int i = 0; i < part->orientCount && i < kMaxOrientOps; ++i) n += part->orientOps[i] == kOrientRotate ? 1 : 0;
  return n;
}

// In these states the part is still attached to the pointer, so RotateSelectedPart turns it
// without finishing an edit.
bool PlacingOrMovingPart(int state) { return state == 0 || (state >= 11 && state <= 14) || state == EditMovePart; }

}  // namespace

void DeleteSelection(void*) {
  // The snapshot has to precede the deletes, as the records are gone afterwards. It is taken
  // before it is known whether anything is selected.
  UndoSnapshot();
  int deleted = 0;
  switch (View().gSelectMode) {
    case kSelectObject: deleted = DeleteSingleSelected(); break;
    case kSelectAll:
      FreeAllPageObjects();
      NewTopLevelCircuit();
      deleted = 1;
      break;
    default: {
      deleted = DeleteSelectedObjects();
      // A selected subcircuit goes together with its contents. The list head is the page's
      // top-level circuit and must stay, so it is excluded, and it becomes current again so that
      // gCurrentCircuit does not point at the deleted one. Setting deleted makes an empty
      // subcircuit count as a deletion too.
      if (View().gSelectMode == kSelectSubckt && Doc().gCurrentCircuit &&
          Doc().gCurrentCircuit != Doc().gSubcktListHead) {
        DeleteSubckt(Doc().gCurrentCircuit);
        Doc().gCurrentCircuit = Doc().gSubcktListHead;
        deleted = 1;
      }
      if (View().gSelectMode == kSelectArea) View().gPlacementBox.state = 0;
      break;
    }
  }
  if (deleted) {
    // Runs after the deletes, since removing wires or parts is what can leave a junction without a
    // purpose.
    if (Session().gAutoJunctionMode) RemoveSurplusJunctions();
    MarkCircuitChanged();
    MarkModified();
  } else {
    InfoBox("Nothing selected");
  }
  ClearSelection();
  Repaint();
}

void DisableSelection() { ChangeSelectedDisabled(1); }
void EnableSelection() { ChangeSelectedDisabled(0); }

void EnableAll() {
  ForEachFlaggedObject([](auto& r) { r.disabled = 0; });
  MarkCircuitChanged();
  MarkModified();
  UndoDropForUnrecordedEdit();
  // Every flag has just been cleared, so the total is known to be zero without counting.
  View().gDisabledCount = 0;
  Repaint();
}

void RotateSelectedPart(int id) {
  PartRecord* part = Doc().gSelectedPart;
  const int state = View().gEditState;
  // While a part is being placed the pending part is turned; a part being moved is an existing
  // record, so there the selected part stays the target.
  if (PlacingOrMovingPart(state) && state != EditMovePart && View().gPendingPart.symbol) part = &View().gPendingPart;
  if (!part) return;
  int code = 0;
  switch (id) {
    case 234: code = kOrientRotate; break;
    case 235: code = kOrientMirror; break;
    case 236: code = kOrientFlip; break;
    default: return;
  }
  // Only rotation is refused by the symbol; mirror and flip still go through, and so does any
  // operation on a part without a symbol.
  if (code == kOrientRotate && part->symbol && part->symbol->rotateFlag == 0) {
    InfoBox("Rotation not allowed for this part");
    return;
  }
  // With three rotations stored, a fourth resets the orientation instead of being appended, as
  // four quarter turns lead back to the start. A full list resets in the same way, which keeps the
  // write below inside orientOps.
  const bool full = part->orientCount >= kMaxOrientOps || (code == kOrientRotate && CountRotations(part) >= 3);
  if (full) {
    ResetOrientation(part);
  } else {
    part->orientOps[part->orientCount++] = code;
    TransformPartBox(part);
  }
  // The part is still being positioned, so it keeps its selection and only the overlays are
  // redrawn; the marking below is left out here.
  if (PlacingOrMovingPart(state)) {
    CurrentShellWindows().RefreshSheetOverlays();
    return;
  }
  // From here the edit is final: the part returns to its normal colour and is deselected, so
  // turning it again needs a new selection.
  part->colour = View().gDrawColours.parts;
  MarkCircuitChanged();
  MarkModified();
  UndoDropForUnrecordedEdit();
  part->selected = 0;
  Doc().gSelectedPart = nullptr;
  if (View().gSelectedCount > 0) --View().gSelectedCount;
  Repaint();
}

void DeleteSimulatorTempFiles() {
  // The scratch files a simulation run leaves: three beside the netlist, with
  // its title, and the unit file FOR010 in the schematic's folder. Only files
  // go (never a folder of such a name), matched ignoring case like every
  // derived name; one that is not there is nothing to report.
  const auto removeFile = [](const std::string& path) {
    // symlink_status does not follow links, so a link is left alone. The error_code forms keep a
    // missing or locked file from throwing, and the error is dropped.
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
      std::filesystem::remove(path, ec);
  };
  // A document without a netlist path has no name to derive the three files from.
  if (Doc().gNetlistPath[0]) {
    for (const char* extension : {".PRE", ".T$1", ".T$2"})
      removeFile(qv::FindSiblingNoCase(Doc().gNetlistPath, extension));
  }
  if (Doc().gSchematicFolder[0]) removeFile(qv::FindFileNoCase(Doc().gSchematicFolder, "FOR010"));
}
