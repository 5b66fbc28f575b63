// The handlers and menu rules of the Measure and Cursor menus, as the
// command table lists them.
#pragma once

#include "viewer/shell/viewer_command_table.h"

namespace qv::viewer {

// Measure > Minimum ... X at Maximum (261..273).
void MeasureMenuCommand(int id, CommandHost& host);

// Cursor 1 and 2 (240, 241), Next Cursor (250), Next and Previous Trace
// (242, 243), Clear (244), Shape (245), Position (246) and the readout
// switches (247..249, 251..253).
void CursorMenuCommand(int id, CommandHost& host);
// Next Trace, Previous Trace, Clear and Position: plots and a cursor shown.
bool CursorShownOnPlots();
bool CursorOneActive();
bool CursorTwoActive();
bool CursorPositionChecked();
// The readout switch of a menu id is on.
template <int kId>
bool ReadoutSwitchChecked();

}  // namespace qv::viewer
