// Mouse modes 3 to 6 of the plot window: add, delete, move and edit user
// labels. A move shows the rectangle of the label's text over the picture
// while the mouse drags it.
#pragma once

#include "viewer/shell/ui/viewer_frame.h"

namespace qv::viewer {

class LabelInput : public PlotInputHandler {
 public:
  LabelInput(PlotCanvas* canvas, int mode) : canvas_(canvas), mode_(mode) {}
  int OnMouse(wxMouseEvent& event) override;

  // A drag from the idle mode: the press point was on a label, the drag
  // follows the mouse from now on. False when no label is there.
  static bool StartDragFromIdle(PlotCanvas* canvas, const wxPoint& press, const wxPoint& now);
  // A double click in the idle mode edits the label under it.
  static bool EditFromIdle(const wxPoint& at);

 private:
  PlotCanvas* canvas_;
  int mode_;
};

}  // namespace qv::viewer
