// The rubber box hung on the cursor by placements, moves and area drags.
#pragma once

struct SheetMouse;
struct PlacementBox;

// Draws the box over the page.
void DrawRubberBox(const PlacementBox& box);
// Follows the cursor with the box.
void UpdateRubberBox(void* window, const SheetMouse& mouse);
