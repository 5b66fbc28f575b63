// The wire, junction, node label and text tools.
#pragma once

struct SheetMouse;

// Insert > Wire (141) with the turn-on flag.
void StartInsertWire(void* owner, int turnOn);
// Insert > Junction (142).
void StartInsertJunction(void* owner, int turnOn);
// Insert > Label Node (146).
void StartLabelNode(void* owner, int turnOn);
// Insert > Text (147).
void StartInsertText(void* owner, int turnOn);
// Insert > Text Box (150).
void StartInsertTextBox(void* owner, int turnOn);
// Button messages of the states 1-4; 1 when taken.
int WireClick(void* window, const SheetMouse& mouse);
int JunctionClick(void* window, const SheetMouse& mouse);
int LabelClick(void* window, const SheetMouse& mouse);
int TextClick(void* window, const SheetMouse& mouse);
// Follows the cursor with the wire being drawn.
void WireRubberMove(void* window, const SheetMouse& mouse);
