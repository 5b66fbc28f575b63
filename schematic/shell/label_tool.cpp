/*
 * Places node labels through state shared in View(): gEditState says the tool is active,
 * gPlacementBox.state whether a label hangs on the cursor, and gPastingLabel whether the tool ends
 * after one drop. StartLabelNode asks for a name and ArmLabelPlacement hangs a template label on
 * the cursor. LabelClick lets AssignLabel attach that template to a wire or pin, then DropTemplate
 * puts a lasting record in its place and the tool waits for the next name.
 */
#include "schematic/shell/label_tool.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "schematic/model/input_text_dialog.h"
#include "schematic/model/label_assignment.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/undo.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"

namespace {

constexpr char kCaption[] = "Label Node";

NodeLabelRecord& Template() { return View().gLabelTemplate; }

void EndLabelTool() {
  EraseRubberBox();
  View().gPastingLabel = 0;
  SetEditIdle();
  UpdateStatusBar();
  CurrentShellWindows().SetSheetCursor(SheetCursor::Arrow);
  if (View().gNodeNumbersShown) CurrentShellWindows().InvalidateSheet();
}

// Asks until the name is acceptable: false when the user gave none. typed
// begins the name, the caret after it.
bool AskLabelName(char* name, const std::string& typed = std::string()) {
  char text[kInputTextLength + 1] = {};
  std::snprintf(text, sizeof text, "%s", typed.c_str());
  const InputTextStart start = typed.empty() ? InputTextStart::kSelected : InputTextStart::kCaretAtEnd;
  // The text buffer lives across the rounds, so a refused name is passed to the dialog again
  // instead of being lost.
  while (true) {
    if (ShowInputTextDialog(kCaption, "Enter node name:", text, sizeof text, start) <= 0) return false;
    if (NodeLabelNameAcceptable(text)) break;
  }
  // name needs room for kNodeLabelNameLength characters and the terminator; longer texts were
  // refused above, so nothing is cut here.
  std::snprintf(name, kNodeLabelNameLength + 1, "%s", text);
  return true;
}

// The label that AssignLabel pointed wires and pins at, made real.
NodeLabelRecord* DropTemplate() {
  NodeLabelRecord* label = NewNodeLabel();
  if (!label) {
    // Without a record the wires and pins must let go of the template, since the next label
    // overwrites it.
    ReplaceNodeLabelRefs(&Template(), nullptr);
    return nullptr;
  }
  std::memcpy(label->name, Template().name, sizeof label->name);
  label->x = Template().x;
  label->y = Template().y;
  label->owner = Doc().gCurrentCircuit;
  label->colour = View().gDrawColours.labels;
  label->width = NodeLabelWidth(label->name);
  // The references have to move from the template to the new record before the template is armed
  // again, or they would follow the next label.
  ReplaceNodeLabelRefs(&Template(), label);
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
  Doc().gNodesDirty = 1;
  ++Doc().gModifiedCount;
  UndoMarkInsert(kMarkLabel);
  CurrentShellWindows().InvalidateSheet();
  return label;
}

}  // namespace

bool NodeLabelNameAcceptable(const char* name) {
  if (!InputTextAcceptable(kCaption, name)) return false;
  // A name of exactly kNodeLabelNameLength characters still passes.
  if (std::strlen(name) > static_cast<std::size_t>(kNodeLabelNameLength)) {
    WarningBox("A node name holds at most %d characters", kNodeLabelNameLength);
    return false;
  }
  return true;
}

// label must not be the template itself, which is initialised before the name is copied out of
// label.
void ArmLabelPlacement(const NodeLabelRecord& label) {
  NodeLabelRecord& t = Template();
  InitNodeLabel(&t);
  std::memcpy(t.name, label.name, sizeof t.name);
  t.name[kNodeLabelNameLength] = '\0';
  t.x = View().gCursorPoint.x;
  t.y = View().gCursorPoint.y;
  // This colour serves only while the label hangs on the cursor; DropTemplate gives the record the
  // drawing colour for labels.
  t.colour = 3;
  t.width = NodeLabelWidth(t.name);
  PlacementBox& box = View().gPlacementBox;
  box.width = t.width;
  box.height = Doc().gSymbolScale * View().gFontState.referenceSize;
  box.kind = kBoxLabel;
  box.state = 1;
  TrackRubberBox(&box);
  View().gEditState = EditPlaceLabel;
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

void StartPasteLabel(const NodeLabelRecord& label) {
  if (label.name[0] == '\0') return;
  View().gPastingLabel = 1;
  ArmLabelPlacement(label);
}

bool LabelToolWaitsForName() {
  return View().gEditState == EditPlaceLabel && View().gPlacementBox.state == 0 && !View().gPastingLabel;
}

void StartLabelNode(void* owner, int mode, const std::string& typed) {
  if (mode == kToolEnd) {
    // Ending does nothing while another tool holds the edit state.
    if (View().gEditState == EditPlaceLabel) EndLabelTool();
    return;
  }
  if (mode == kToolWait) {
    // Used after a drop: the tool stays active with an empty cursor, and LabelClick asks for a
    // name at the next left click.
    View().gPlacementBox.state = 0;
    View().gEditState = EditPlaceLabel;
    return;
  }
  EndOtherTools(owner, EditPlaceLabel);
  View().gPlacementBox.state = 0;
  View().gPastingLabel = 0;
  SetStatusText(2, " Label node", 0);
  View().gEditState = EditPlaceLabel;
  NodeLabelRecord label;
  InitNodeLabel(&label);
  if (!AskLabelName(label.name, typed) || label.name[0] == '\0') {
    EndLabelTool();
    return;
  }
  SetStatusText(1, " Select labeling point", 0);
  ArmLabelPlacement(label);
}

int LabelClick(void* window, const SheetMouse& mouse) {
  const bool armed = View().gPlacementBox.state != 0;
  if (mouse.message == SheetMessage::RightDown) {
    EndLabelTool();
    return 1;
  }
  if (mouse.message != SheetMessage::LeftDown) return 0;
  SetCursorPointFromDevice(mouse.x, mouse.y);
  // Saved before the name dialog runs, because ArmLabelPlacement takes its position from the
  // cursor point as it is afterwards.
  const SchPoint at = View().gCursorPoint;
  if (!armed) {
    // The click that asks for the name also says where the label goes: once
    // named, it is dropped there when a wire or pin is near, else it hangs
    // on the cursor as the first one did.
    StartLabelNode(window, kToolStart);
    // A cancelled or empty name has ended the tool, so nothing is left to drop.
    if (View().gEditState != EditPlaceLabel || View().gPlacementBox.state == 0) return 1;
  }
  Template().x = at.x;
  Template().y = at.y;
  // Away from every wire and pin the label stays on the cursor.
  if (!AssignLabel(&Template())) return 1;
  EraseRubberBox();
  NodeLabelRecord* label = DropTemplate();
  // A pasted label is dropped once; a failed record ends the tool as well.
  if (!label || View().gPastingLabel) {
    EndLabelTool();
    return 1;
  }
  StartLabelNode(window, kToolWait);
  CheckBlockArea(label->x, label->y, label->x + label->width, label->y, "label added");
  return 1;
}
