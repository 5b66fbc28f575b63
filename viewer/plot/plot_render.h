// Rendering the plot page, and the plot set-up that precedes it.
//
// RenderPlots draws the whole picture (plots, axes, traces, legends,
// cursor marks) onto any drawing target: the window's off-screen bitmap,
// a printer page or a vector picture. The window side (bitmap, repaint,
// status bar) is reached through PlotScreen, which the viewer's window
// installs; without one, nothing is shown and set-up still works.
#pragma once

#include <string>

#include "common/draw_target.h"

namespace qv::viewer {

class PlotScreen {
 public:
  virtual ~PlotScreen() = default;
  // Renders the plots anew into the window's bitmap; false when the bitmap
  // cannot be made.
  virtual bool RecreatePlotBitmap() = 0;
  // Shows the picture again (with the marks drawn over it).
  virtual void InvalidatePlotWindow() = 0;
  virtual void SetStatusText(int part, const std::string& text) = 0;
  virtual void RefreshCursorReadout() {}
};

// Installs screen (not owned; null: none). Returns the old one.
PlotScreen* SetPlotScreen(PlotScreen* screen);
PlotScreen* CurrentPlotScreen();

// Draws everything into target (the drawing functions draw onto it for the
// length of the call); the rectangle is the device area.
void RenderPlots(DrawTarget& target, const DeviceRect& rect, int deviceKind);
void SetupRenderDevice(const DrawTarget& target, int deviceKind, const DeviceRect& rect);
void FillPlotBackground(DrawTarget& target, const DeviceRect& rect);
void DrawAllPlots(DrawTarget& target);

int PlotSetup();
void RefreshPlotScreen();
void NewPlotLayout();
void ClearAllPlots();
void ResetPlotState();
void CancelPlottingQuery();
void AddRunCopiesOfTraces(int firstRun);
void AddRunCopiesForRunInfo(const char* runInfoName);

}  // namespace qv::viewer
