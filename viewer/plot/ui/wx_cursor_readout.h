// The cursors' readout window ("Cursors"): a small tool window owned by the
// main window that lists the values under the cursors, and the plot window
// repainted with the marks when they move.
#pragma once

#include <memory>

#include "viewer/plot/cursors.h"

class wxFrame;
class wxWindow;

namespace qv::viewer {

class CursorReadoutFrame;

class WxCursorReadout : public CursorReadoutUi {
 public:
  // owner: the main window; plotWindow: repainted when the marks move.
  WxCursorReadout(wxWindow* owner, wxWindow* plotWindow);
  ~WxCursorReadout() override;

  void ShowReadout(const std::vector<std::string>& lines) override;
  void CloseReadout() override;
  void RepaintMarks() override;
  // The window while it is shown; null otherwise.
  wxFrame* Window() const;

 private:
  int PlotAreaBottom() const;

  wxWindow* owner_;
  wxWindow* plotWindow_;
  CursorReadoutFrame* frame_ = nullptr;
};

}  // namespace qv::viewer
