/*
 * Turns mouse presses on the sheet and the selection commands into changes of the selection.
 * IdleClick is the entry for button messages: it sets the cursor point from the device position,
 * then hands the press to the handler of the current select mode, and the hit tests work from that
 * point. Handlers return 1 when they took the press and 0 to leave it to the caller. A press on
 * something already selected arms a drag or starts a move instead of selecting again. The mode,
 * drag state and placement box are shared through View(), the records and single-selection
 * pointers through Doc().
 */
#include "schematic/shell/selection_tools.h"

#include "schematic/drawing/zoom.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/area_selection.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/net_selection.h"
#include "schematic/shell/part_attribute_dialogs.h"
#include "schematic/shell/part_symbol_dialogs.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"

namespace {

void Repaint() { CurrentShellWindows().InvalidateSheet(); }

// The object under the cursor point, sought in the order a press looks:
// junction dot, wire, node label, part, text object, graphic.
struct Hit {
  JunctionRecord* dot = nullptr;
  WireRecord* wire = nullptr;
  NodeLabelRecord* label = nullptr;
  PartRecord* part = nullptr;
  TextRecord* text = nullptr;
  GraphicRecord* graphic = nullptr;
  bool Any() const { return dot || wire || label || part || text || graphic; }
};

// The first kind that matches ends the search, so at most one pointer in the result is set. A
// junction dot lying on a wire therefore wins over the wire.
Hit FindObjectAtCursor() {
  Hit hit;
  if ((hit.dot = FindJunctionAtCursor())) return hit;
  if ((hit.wire = FindWireAtCursor())) return hit;
  if ((hit.label = FindNodeLabelAtCursor())) return hit;
  if ((hit.part = FindPartAtCursor())) return hit;
  if ((hit.text = FindTextAtCursor())) return hit;
  hit.graphic = FindGraphicAtCursor();
  return hit;
}

// Calls f with the record that was hit.
template <typename F>
void WithHit(const Hit& hit, F&& f) {
  // The record types differ, so f must be generic; its second argument is the colour the object
  // has when unselected.
  if (hit.dot)
    f(hit.dot, View().gDrawColours.junctions);
  else if (hit.wire)
    f(hit.wire, View().gDrawColours.wires);
  else if (hit.label)
    f(hit.label, View().gDrawColours.labels);
  else if (hit.part)
    f(hit.part, View().gDrawColours.parts);
  else if (hit.text)
    f(hit.text, hit.text->normalColour);
  else if (hit.graphic)
    f(hit.graphic, hit.graphic->normalColour);
}

// A left press on empty paper starts an area box there.
void StartAreaAtCursor(void* window, const SheetMouse& mouse) {
  // The area selection has to be started before the press is passed on. The copied message is
  // forced to a left press, so the box gets its first corner from this very event.
  StartAreaSelect(EditAreaSelect);
  SheetMouse press = mouse;
  press.message = SheetMessage::LeftDown;
  RubberBoxMouse(window, press);
  View().gSelectMode = kSelectArea;
}

// True when the cursor is within the finished box, edges included. A box from 10 to 50 takes x =
// 10 and x = 50 but not 51.
bool InsideCompletedArea() {
  const PlacementBox& box = View().gPlacementBox;
  if (View().gSelectMode != kSelectArea || box.state != 2) return false;
  const SchPoint c = View().gCursorPoint;
  return box.x1 <= c.x && c.x <= box.x2 && box.y1 <= c.y && c.y <= box.y2;
}

// The single selection of the object hit, in Object mode.
int ObjectClick(void* window, const SheetMouse& mouse) {
  const bool left = mouse.message == SheetMessage::LeftDown;
  // Armed before the search, so that a press which selects an object can go straight on into a
  // drag.
  if (left) ArmDrag();
  Hit hit = FindObjectAtCursor();
  if (hit.dot || hit.wire) {
    if (!left) {
      // A right press takes away whichever dot or wire was selected.
      if (hit.dot)
        UnselectJunction();
      else
        UnselectWire();
      return 1;
    }
    // Pressing the dot that is already selected changes nothing but the repaint, which keeps it
    // selected for a drag. For another dot the old single selection is dropped first.
    if (hit.dot && hit.dot != Doc().gSelectedJunction) {
      DeselectSingle();
      SelectJunction(hit.dot);
    } else if (hit.wire && hit.wire != Doc().gSelectedWire) {
      DeselectSingle();
      SelectWire(hit.wire);
    }
    Repaint();
    return 1;
  }
  if (hit.Any()) {
    if (!left) return 0;  // the context menu follows
    if (hit.label && hit.label != Doc().gSelectedLabel) {
      DeselectSingle();
      SelectNodeLabel(hit.label);
    } else if (hit.part && hit.part != Doc().gSelectedPart) {
      DeselectSingle();
      SelectPart(hit.part);
    } else if (hit.text && hit.text != Doc().gSelectedText) {
      DeselectSingle();
      SelectTextObject(hit.text);
    } else if (hit.graphic && hit.graphic != Doc().gSelectedGraphic) {
      DeselectSingle();
      // A graphic is selected by hand here: flag, highlight colour and pointer have to be set
      // together.
      hit.graphic->selected = 1;
      hit.graphic->colour = View().gDrawColours.highlight;
      Doc().gSelectedGraphic = hit.graphic;
    }
    Repaint();
    return 1;
  }
  if (!left) return 0;
  // Clearing comes first because it returns to Object mode and the idle state; starting the area
  // afterwards sets Area mode, which would otherwise be lost.
  ClearSelectionAndRedraw();
  StartAreaAtCursor(window, mouse);
  return 1;
}

// A double click opens the editor of the single selection.
int OpenSelectedEditor(void* window) {
  // The editors change the object; a level below the top is view only.
  if (Doc().gHierarchyLevel > 0) return 0;
  // A selected graphic, wire or junction has no editor here and ends in the 0 below, without a
  // repaint.
  if (Doc().gSelectedLabel) {
    EditNodeLabelText();
  } else if (Doc().gSelectedPart) {
    EditAttributes(window);
  } else if (Doc().gSelectedText) {
    EditSelectedText(window);
  } else {
    return 0;
  }
  Repaint();
  return 1;
}

}  // namespace

// Stores the cursor point as it is now, so the point must be up to date before the call. IdleClick
// disarms at each press it handles, and the handlers arm again where a drag may follow.
void ArmDrag() {
  View().gDragArmed = 1;
  View().gDragPoint = View().gCursorPoint;
}

void SetSelectMode(void*, int, int id) {
  switch (id) {
    case kCmdSelectObject: View().gSelectMode = kSelectObject; break;
    case kCmdSelectGroup: View().gSelectMode = kSelectGroup; break;
    case kCmdSelectArea:
      StartAreaSelect(EditAreaSelect);
      View().gSelectMode = kSelectArea;
      return;
    case kCmdSelectSubckt:
      // The count includes the top circuit at the head of the list, so a count of 1 means that
      // there is no block to choose.
      if (Doc().gSubcktCount < 2) {
        InfoBox("No subcircuits");
        View().gSelectMode = kSelectObject;
      } else {
        View().gSelectMode = kSelectSubckt;
      }
      break;
    case kCmdSelectAll:
      SelectAll();
      View().gSelectMode = kSelectAll;
      break;
    case kCmdSelectNodeNet: View().gSelectMode = kSelectNodeNet; break;
    default: return;
  }
  UpdateStatusBar();
}

// The steps build on each other: old block marks go first, then objects are marked, their owning
// blocks are marked from the lists, and the box is computed before it is copied into the top
// circuit's area.
void SelectAll() {
  ClearSubcktMarks();
  MarkAllSelected();
  // The blocks whose members were taken in move with them.
  PartRecord* part = Doc().gPartListHead;
  // Objects without an owner belong to no block and are passed over; an owner met several times
  // just gets the same mark again.
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next)
    if (part->owner) part->owner->moveMark = 1;
  WireRecord* wire = Doc().gWireListHead;
  for (int i = 0; wire && i < Doc().gWireCount; ++i, wire = wire->next)
    if (wire->owner) wire->owner->moveMark = 1;
  JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next)
    if (dot->owner) dot->owner->moveMark = 1;
  NodeLabelRecord* label = Doc().gLabelListHead;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next)
    if (label->owner) label->owner->moveMark = 1;
  ComputeSelectionBox();
  if (SubcktRecord* top = Doc().gSubcktListHead) {
    // Move in All mode carries this area.
    const PlacementBox& box = View().gPlacementBox;
    top->areaX1 = box.x1;
    top->areaY1 = box.y1;
    top->areaX2 = box.x2;
    top->areaY2 = box.y2;
  }
  ColourSelection(View().gDrawColours.highlight);
  UpdateStatusBar();
  ZoomAll();
  Repaint();
}

void ClearSelectionAndRedraw() {
  // Read before ClearSelection, which resets single-selection pointers; afterwards there would be
  // nothing left to test.
  const bool single = Doc().gSelectedPart || Doc().gSelectedWire || Doc().gSelectedJunction || Doc().gSelectedLabel ||
                      Doc().gSelectedText || Doc().gSelectedGraphic;
  int count = ClearSelection() + (single ? 1 : 0);
  SetEditIdle();
  View().gDragMove = 0;
  UpdateStatusBar();
  // Only zero or not zero matters, so an object counted both by its flag and as the single
  // selection does no harm. The overlays below are refreshed in either case.
  if (count != 0) Repaint();
  CurrentShellWindows().RefreshSheetOverlays();
}

void EditAttributes(void* owner) {
  if (View().gSelectMode != kSelectObject) return;
  if (Doc().gSelectedPart) {
    EditPartAttributes(owner);
  } else if (Doc().gSelectedText) {
    EditSelectedText(owner);
  } else if (Doc().gSelectedLabel) {
    EditNodeLabelText();
  } else {
    return;
  }
  Repaint();
}

// A left press adds the object to the group and a right press takes it out, leaving the others as
// they are. A left press on a member already highlighted only arms a drag of the group.
int GroupClick(void*, const SheetMouse& mouse) {
  const bool left = mouse.message == SheetMessage::LeftDown;
  Hit hit = FindObjectAtCursor();
  if (!hit.Any()) {
    if (left) ClearSelectionAndRedraw();
    return 0;
  }
  bool armedOnly = false;
  WithHit(hit, [&](auto* object, int normal) {
    if (left) {
      // Flag and colour must both match: an object that is flagged but drawn in another colour is
      // highlighted by this press instead of arming a drag.
      if (object->selected && object->colour == View().gDrawColours.highlight) {
        armedOnly = true;
        // This leaves only the lambda, so armedOnly carries the outcome to the code after the
        // call.
        return;
      }
      object->selected = 1;
      object->colour = View().gDrawColours.highlight;
    } else if (object->selected) {
      object->selected = 0;
      object->colour = normal;
    }
  });
  if (armedOnly) {
    ArmDrag();
    return 1;
  }
  ColourSelection(View().gDrawColours.highlight);
  UpdateStatusBar();
  Repaint();
  return 1;
}

// The first left press in a block makes it the current circuit and selects its members; a further
// left press in the same block starts moving it.
int SubcktClick(void* window, const SheetMouse& mouse) {
  const bool left = mouse.message == SheetMessage::LeftDown;
  const SchPoint c = View().gCursorPoint;
  ClearSubcktMarks();
  SubcktRecord* block = nullptr;
  // The search starts at the second entry, since the head is the top circuit and not a block.
  // Where areas overlap, the block earlier in the list is taken.
  SubcktRecord* s = Doc().gSubcktListHead ? Doc().gSubcktListHead->next : nullptr;
  for (int i = 1; s && i < Doc().gSubcktCount; ++i, s = s->next) {
    if (s->areaX1 <= c.x && c.x <= s->areaX2 && s->areaY1 <= c.y && c.y <= s->areaY2) {
      block = s;
      break;
    }
  }
  if (!block) {
    if (left) ClearSelectionAndRedraw();
    return 0;
  }
  if (left && block != Doc().gCurrentCircuit) {
    Doc().gCurrentCircuit = block;
    SelectSubcktMembers();
    ColourSelection(View().gDrawColours.highlight);
  } else if (left) {
    // The block already chosen follows the mouse until the button is let go.
    View().gDragMove = 1;
    MoveSelection(window);
    return 1;
  }
  Repaint();
  return 1;
}

// Selects everything on the net of the wire or node label pressed; a wire is looked for before a
// label. Other objects only bring up the hint, and empty paper clears the selection on a left
// press.
int NodeNetClick(void*, const SheetMouse& mouse) {
  const bool left = mouse.message == SheetMessage::LeftDown;
  const int highlight = View().gDrawColours.highlight;
  int node = -1;
  if (WireRecord* wire = FindWireAtCursor()) {
    if (wire->selected && wire->colour == highlight) {
      ArmDrag();
      return 1;
    }
    node = SelectWireNet(wire);
  } else if (NodeLabelRecord* label = FindNodeLabelAtCursor()) {
    if (label->selected && label->colour == highlight) {
      ArmDrag();
      return 1;
    }
    node = SelectLabelNet(label);
  } else if (FindPartAtCursor() || FindTextAtCursor() || FindGraphicAtCursor()) {
    InfoBox("To select a net, click on a wire or node label");
    return 0;
  } else {
    if (left) ClearSelectionAndRedraw();
    return 0;
  }
  // A negative node means that no net was selected, so nothing is recoloured and the press counts
  // as not taken.
  if (node < 0) return 0;
  ColourSelection(highlight);
  Repaint();
  UpdateStatusBar();
  return 1;
}

int IdleClick(void* window, const SheetMouse& mouse) {
  if (View().gEditState != EditIdle) return 0;
  // Each press starts disarmed, so a drag armed by an earlier press cannot carry over.
  View().gDragArmed = 0;
  const bool left = mouse.message == SheetMessage::LeftDown;
  const bool right = mouse.message == SheetMessage::RightDown;
  // Handled before the cursor point is set: the editor opens for the single selection that already
  // stands, not for a new search.
  if (mouse.message == SheetMessage::LeftDoubleClick) return OpenSelectedEditor(window);
  if (!left && !right) return 0;
  // Esc comes as a right press without a point; left untaken, it clears the
  // selection.
  if (mouse.escape) return 0;
  // Must come before the dispatch below, as the hit tests and area checks compare against this
  // point.
  SetCursorPointFromDevice(mouse.x, mouse.y);
  if (View().gSelectMode == kSelectObject && left) {
    if (mouse.keys & kMouseShift) {
      // Shift changes the mode itself, so Group mode stays on after this press until something
      // else sets the mode.
      View().gSelectMode = kSelectGroup;
    } else if (mouse.keys & kMouseControl) {
      StartAreaAtCursor(window, mouse);
      return 1;
    }
  }
  switch (View().gSelectMode) {
    case kSelectGroup: return GroupClick(window, mouse);
    case kSelectSubckt: return SubcktClick(window, mouse);
    case kSelectNodeNet: return NodeNetClick(window, mouse);
    // Object, Area and All modes go on to the common handling below.
    default: break;
  }
  // A press inside a finished area arms a drag of its contents; falling through to ObjectClick
  // would replace the selection with the object under the cursor.
  if (InsideCompletedArea()) {
    ArmDrag();
    return 1;
  }
  return ObjectClick(window, mouse);
}
