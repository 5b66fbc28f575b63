// Mouse mode 1 of the plot window: presses and drags move the active cursor
// (Ctrl lets it float), the right button brings up the other one, and the
// cursor keys walk its trace.
#pragma once

#include "viewer/shell/ui/viewer_frame.h"

namespace qv::viewer {

class CursorInput : public PlotInputHandler {
 public:
  int OnMouse(wxMouseEvent& event) override;
  int OnKey(wxKeyEvent& event) override;
};

}  // namespace qv::viewer
