/*
 * Maps menu ids to cursor, readout and measuring calls, and answers the menu's questions about
 * which items are on or usable. ReadoutSwitchOf is shared by the toggle and the check mark, so
 * both act on the same switch.
 */
#include "viewer/shell/measure_cursor_commands.h"

#include "viewer/plot/cursors.h"
#include "viewer/plot/measure_commands.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {

namespace {

int ReadoutSwitchOf(int id) {
  switch (id) {
    case kCmdDeltaX: return kReadoutDeltaX;
    case kCmdDeltaY: return kReadoutDeltaY;
    case kCmdRatioX: return kReadoutRatioX;
    case kCmdRatioY: return kReadoutRatioY;
    case kCmdSlope: return kReadoutSlope;
    case kCmdFrequency: return kReadoutInverseDx;
    default: return -1;
  }
}

}  // namespace

void MeasureMenuCommand(int id, CommandHost&) { MeasureCommand(id); }

void CursorMenuCommand(int id, CommandHost&) {
  switch (id) {
    case kCmdCursor1:
    // The two ids are consecutive, so the difference is the cursor index: 0 or 1.
    case kCmdCursor2: {
      // Choosing the active cursor's item again hides it.
      const int cursor = id - kCmdCursor1;
      SelectCursor(cursor, !CursorActive(cursor));
      break;
    }
    case kCmdNextCursor: SelectNextCursor(); break;
    case kCmdNextTrace:
    case kCmdPreviousTrace:
      // A negative index means no cursor is active, and then there is nothing to move.
      if (Plots().gCursors.active >= 0)
        MoveCursorToNextTrace(Plots().gCursors.active, id == kCmdNextTrace ? 1 : -1, 0, -1);
      break;
    case kCmdClearCursors: ClearCursors(); break;
    case kCmdCursorShape: CursorShapeCommand(); break;
    case kCmdCursorPosition: CursorPositionCommand(); break;
    // Ids without a case above land here, so a new readout item needs an entry in ReadoutSwitchOf;
    // otherwise -1 is passed on.
    default: ToggleReadoutSwitch(ReadoutSwitchOf(id)); break;
  }
}

bool CursorShownOnPlots() {
  return Plots().gGraphInfo.plotCount > 0 && Plots().gPlotScreen.plotScreenReady && AnyCursorShown();
}
bool CursorOneActive() { return CursorActive(0); }
bool CursorTwoActive() { return CursorActive(1); }
bool CursorPositionChecked() { return CursorPositionModeSet(); }

template <int kId>
bool ReadoutSwitchChecked() {
  return ReadoutSwitchOn(ReadoutSwitchOf(kId));
}
// The template body is in this source file, so each id the command table uses must be instantiated
// here to link.
template bool ReadoutSwitchChecked<kCmdDeltaX>();
template bool ReadoutSwitchChecked<kCmdDeltaY>();
template bool ReadoutSwitchChecked<kCmdRatioX>();
template bool ReadoutSwitchChecked<kCmdRatioY>();
template bool ReadoutSwitchChecked<kCmdSlope>();
template bool ReadoutSwitchChecked<kCmdFrequency>();

}  // namespace qv::viewer
