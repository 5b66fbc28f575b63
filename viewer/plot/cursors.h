// The two measurement cursors: each rides on a trace (or floats freely),
// is moved by mouse, keys and commands, can be placed by a rule (a fixed X
// or Y, extremes, peaks, steepest slope, RMS and mean levels), and reports
// its values in the readout window with optional difference lines.
//
// The marks are drawn from the graph-info block (CursorMark, plot_draw.h);
// the readout window lives behind CursorReadoutUi, so the logic runs
// without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/plot/cursor_positioning.h"

namespace qv::viewer {

struct CursorRecord {
  std::int32_t shown = 0;
  std::int32_t shape = 0;       // 0 small cross, 1 X, 2 vertical bar, 3 horizontal bar, 4 cross hair
  std::int32_t savedShape = 0;  // the settings' Cursor1Style / Cursor2Style
  std::int32_t mode = kCursorTrack;
  std::int32_t plot = 0;
  std::int32_t trace = -1;
  std::int32_t point = -1;
  std::int32_t first = 0;  // the visible part of the trace
  std::int32_t last = -1;
  std::int32_t step = 1;  // Tab: a tenth of the points, at least 1
  double x = 0.0;         // axis units (log10 on a logarithmic axis)
  double y = 0.0;
  double third = 0.0;
  std::string xName{};
  std::string label{};
  std::string thirdName{};  // empty without a third quantity
};

// The readout switches, in their order.
enum CursorReadoutSwitch : int {
  kReadoutDeltaX = 0,
  kReadoutDeltaY,
  kReadoutRatioX,
  kReadoutRatioY,
  kReadoutSlope,
  kReadoutInverseDx,
  kReadoutSwitches
};

struct CursorBlock {
  // Cursor 2 is an X unless the settings say otherwise.
  CursorRecord cursors[2] = {CursorRecord{}, CursorRecord{.shape = 1, .savedShape = 1}};
  std::int32_t active = -1;
  std::int32_t switches[kReadoutSwitches] = {};
  std::int32_t longestLine = 19;
  std::int32_t lineCount = 0;
};

// The readout window ("Cursors"): shown with its lines, or closed.
class CursorReadoutUi {
 public:
  virtual ~CursorReadoutUi() = default;
  virtual void ShowReadout(const std::vector<std::string>& lines) = 0;
  virtual void CloseReadout() = 0;
  // The marks moved: the plot window shows its picture with them again
  // (the plots themselves are not drawn anew).
  virtual void RepaintMarks() = 0;
};
// Installs ui (not owned; null: none). Returns the old one.
CursorReadoutUi* SetCursorReadoutUi(CursorReadoutUi* ui);

// Menus 240/241 (show: the cursor becomes active; hide: none is), 250.
void SelectCursor(int cursor, bool show);
void SelectNextCursor();
// Before a readout switch is set: both cursors shown.
void ShowBothCursors();
void ToggleReadoutSwitch(int which);
// Menu 244, and whenever the plots change.
void ClearCursors();
void ResetCursors();
// The saved shapes into use, then a reset.
void ResetCursorsWithStyles();
// Re-places the shown cursors after a new plot set-up.
void RefreshCursors();

// The next trace in the direction from start that is shown and drawn, in
// the plot (-1: any); wraps once; -1 when none.
int NextVisibleTrace(int start, int direction, int plot);
// Menus 242/243 and the keys: direction, plot step (1 next plot, -1
// previous), or a target plot (-1 none).
void MoveCursorToNextTrace(int cursor, int direction, int plotStep, int plot);
// Applies the active cursor's positioning mode (direction of the arrow key,
// 0 none); false when a fixed value was not found (reported; the mode is
// back to tracking).
bool ApplyCursorMode(int cursor, int direction);

// Mouse mode 1, in page units: press and drag move the active cursor (with
// ctrl it floats); the right button shows the other cursor.
enum CursorMouseKind : int { kCursorPress, kCursorDrag, kCursorRightPress };
void CursorMouse(int kind, int pageX, int pageY, bool ctrl);
enum CursorKey : int {
  kCursorKeyTab,
  kCursorKeyBackTab,
  kCursorKeyHome,
  kCursorKeyEnd,
  kCursorKeyLeft,
  kCursorKeyRight,
  kCursorKeyUp,
  kCursorKeyDown,
  kCursorKeyPageUp,
  kCursorKeyPageDown
};
// True when the key was taken.
bool CursorKeyPress(int key);

// The readout's lines, as CursorReadout shows them.
std::vector<std::string> CursorReadoutLines();
// Rebuilds the readout window and the marks from the block.
void CursorReadout();

// The position dialog's model (CURSOR_POS_DLG): mode radios 101..110, the
// fixed value and its range for the fix modes.
struct CursorPositionForm {
  int mode = kCursorTrack;
  double minimum = 0.0;  // real units (10^ on a log axis)
  double maximum = 0.0;
  double value = 0.0;
};
// False with "No cursor active" when there is none.
bool FillCursorPositionForm(int mode, CursorPositionForm* form);
// OK: false with "Specified value out of range" (the dialog stays); else
// the mode is stored and applied.
bool ApplyCursorPositionForm(const CursorPositionForm& form);

class CursorDialogUi {
 public:
  virtual ~CursorDialogUi() = default;
  // CURSOR_POS_DLG: the form filled for the mode the user picks; true for
  // OK once ApplyCursorPositionForm took it.
  virtual bool RunCursorPosition(CursorPositionForm& form) = 0;
  // CURSOR_SHAPE_DLG: shapes[2]; save is set by the Save button.
  virtual bool RunCursorShape(int shapes[2], bool* save) = 0;
};
CursorDialogUi* SetCursorDialogUi(CursorDialogUi* ui);
// Menus 246 and 245.
void CursorPositionCommand();
void CursorShapeCommand();
// Takes shapes into use (and as the saved shapes with save).
void SetCursorShapes(const int shapes[2], bool save);

bool AnyCursorShown();
bool CursorActive(int cursor);
bool ReadoutSwitchOn(int which);
bool CursorPositionModeSet();

}  // namespace qv::viewer
