// Mouse mode 2 of the plot window: the zoom rectangle is dragged with the
// left button and drawn over the copy of the plot picture (the plots are
// not drawn again while it moves); releasing the button zooms into it.
// And the scroll keys (Ctrl with the arrows, Home, End, Page Up and Page
// Down) of the plot window when no mode uses them.
#pragma once

#include <wx/gdicmn.h>

#include "viewer/shell/ui/viewer_frame.h"

namespace qv::viewer {

class ZoomInput : public PlotInputHandler {
 public:
  explicit ZoomInput(PlotCanvas* canvas) : canvas_(canvas) {}
  int OnMouse(wxMouseEvent& event) override;

 private:
  PlotCanvas* canvas_;
  bool dragging_ = false;
  wxPoint press_;
};

class ScrollKeyInput : public PlotInputHandler {
 public:
  int OnMouse(wxMouseEvent&) override { return 1; }
  int OnKey(wxKeyEvent& event) override;
};

}  // namespace qv::viewer
