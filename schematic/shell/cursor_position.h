// The cursor point of the drawing window: the grid point under the mouse,
// shown in the status bar in sheet zones.
#pragma once

#include <string>

// One zone of the sheet border, schematic units.
constexpr int kZoneSize = 160;

// A mouse move to a client point: the snapped schematic point becomes the
// cursor point and is shown, unless it is the point already held (and
// nothing at all before painting is enabled).
void TrackCursorPosition(int x, int y);
// The snapped schematic point of a client point becomes the cursor point;
// true when it changed.
bool SetCursorPointFromDevice(int x, int y);
// Shows the cursor point in status field 0: in zones with column letters
// ("  1.50(B):  2.25") when the sheet border has them, else in schematic
// units ("  240,360").
void ShowCursorPosition();
std::string CursorPositionText();
// Moves the cursor point (snapped) and the mouse pointer to a schematic point.
void MoveCursorTo(int x, int y);
// The mouse pointer to the middle of the view, shown.
void CentreCursorInView();
// The cursor point (not snapped, pointer left alone) to the middle of the
// view, shown.
void ResetCursorToViewCentre();
// Scrolls the view so that the cursor point lies in its middle.
void CentreViewOnCursor();
