// Placing parts and the part-like symbols (ground, rails, pins).
#pragma once

struct SheetMouse;

// Insert > Part and the part-like symbols (143-152, 297) with the turn-on flag.
void StartInsertPart(void* owner, int turnOn, int id);
// Button messages while a part is placed (states 0, 11-14); 1 when taken.
int PlacePartClick(void* window, const SheetMouse& mouse);
