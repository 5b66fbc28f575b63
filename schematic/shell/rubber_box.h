// The rubber box hung on the cursor by placements, moves and area drags.
//
// The box is a mark over the page: the drawing window keeps a picture of the
// page and draws the box over a copy of it at every paint, so following the
// cursor only asks for the marks to be drawn again; nothing is drawn twice
// to take it away.
#pragma once

struct SheetMouse;
struct PlacementBox;

// Box kinds: fixed sizes hung on the cursor, and the area spanned by a drag.
constexpr int kBoxText = 2;
constexpr int kBoxLabel = 3;
constexpr int kBoxCentred = 4;
constexpr int kBoxTextBox = 5;
constexpr int kBoxArea = 10;

// Draws the box into gDrawDC: nothing for a box of no width or height, or
// one wholly outside the view.
void DrawRubberBox(const PlacementBox& box);
// Places the box for the cursor point gCursorPoint: a fixed-size kind by its
// rule, an area from its anchor to the cursor (each axis in order), kept on
// the sheet. Tracking makes a set-up box (state 1) an on-screen one (2).
void TrackRubberBox(PlacementBox* box);
// The mouse-move hook: tracks a box that is on and asks for the marks to be
// drawn again; 1 when a box was tracked, 0 when the box is off.
int UpdateRubberBox(void* window, const SheetMouse& mouse);
// Takes a box that is on off the screen and switches it off.
void EraseRubberBox();
// The pen style of the box (0 solid .. 5).
void SetRubberBoxStyle(int style);
// Starts an area box at the cursor point: both corners there, tracking.
void StartAreaBox();
