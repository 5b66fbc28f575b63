/*
 * Turns mouse events into label edits according to the mode given at construction. The label
 * module holds the drag state, so a drag begun from the idle mode and one begun in the move mode
 * run through the same calls: start, move, end. While a drag runs, the canvas's zoom rectangle
 * shows where the text will go.
 */
#include "viewer/shell/ui/label_input.h"

#include <wx/cursor.h>
#include <wx/event.h>

#include "viewer/plot/label_editing.h"
#include "viewer/plot/plot_labels.h"
#include "viewer/shell/viewer_commands.h"

namespace qv::viewer {

namespace {

void ShowDragRect(PlotCanvas* canvas) {
  const DeviceRect r = LabelDragRect();
  canvas->SetZoomRect(wxRect(wxPoint(r.left, r.top), wxPoint(r.right, r.bottom)));
}

}  // namespace

// Starts at the press point, which has to hit the label, then catches up at once with the distance
// the mouse has covered since.
bool LabelInput::StartDragFromIdle(PlotCanvas* canvas, const wxPoint& press, const wxPoint& now) {
  if (!StartLabelDrag(press.x, press.y)) return false;
  MoveLabelDrag(now.x, now.y);
  ShowDragRect(canvas);
  return true;
}

bool LabelInput::EditFromIdle(const wxPoint& at) { return EditLabelAtPoint(at.x, at.y); }

int LabelInput::OnMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  const int x = event.GetX();
  const int y = event.GetY();
  // Motion without a drag ends here in every mode and only picks the cursor; the switch below sees
  // motion only while a label is dragged.
  if (type == wxEVT_MOTION && !LabelDragging()) {
    const bool onLabel = LabelHitTest(x, y) >= 0;
    canvas_->SetCursor(mode_ == kMouseAddLabel ? wxCursor(wxCURSOR_PENCIL)
                       : onLabel              ? wxCursor(wxCURSOR_HAND)
                                              : wxCursor(wxCURSOR_CROSS));
    return 0;
  }
  switch (mode_) {
    case kMouseAddLabel:
      if (type != wxEVT_LEFT_DOWN) return 1;
      AddLabelAtPoint(x, y);
      return 0;
    case kMouseDeleteLabel:
      if (type != wxEVT_LEFT_DOWN && type != wxEVT_LEFT_DCLICK) return 1;
      // A click beside the labels is used up with 0 and changes nothing; -1 is returned only after
      // a deletion.
      if (!DeleteLabelAtPoint(x, y)) return 0;
      canvas_->SetCursor(wxNullCursor);
      return -1;
    case kMouseEditLabel:
      if (type != wxEVT_LEFT_DOWN && type != wxEVT_LEFT_DCLICK) return 1;
      EditLabelAtPoint(x, y);
      return 0;
    case kMouseMoveLabel:
      if (type == wxEVT_LEFT_DOWN) {
        if (StartLabelDrag(x, y)) ShowDragRect(canvas_);
        return 0;
      }
      if (type == wxEVT_MOTION && LabelDragging() && event.LeftIsDown()) {
        MoveLabelDrag(x, y);
        ShowDragRect(canvas_);
        return 0;
      }
      if (type == wxEVT_LEFT_UP && LabelDragging()) {
        // The rectangle and the cursor are reset before the drag is ended at the release point.
        canvas_->SetZoomRect(std::nullopt);
        canvas_->SetCursor(wxNullCursor);
        EndLabelDrag(x, y);
        return -1;
      }
      return 1;
    default: return 1;
  }
}

}  // namespace qv::viewer
