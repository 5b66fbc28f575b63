// The text tool: a text object or a text box edited in its dialog, hung on
// the cursor, and dropped with a click. It also drops the paste buffer's
// single text object.
#pragma once

#include "schematic/shell/tool_ends.h"

struct SheetMouse;
struct TextRecord;

// Insert > Text (147) and Insert > Text Box (150) with a ToolMode.
void StartInsertText(void* owner, int mode);
void StartInsertTextBox(void* owner, int mode);
// Whether the running text tool was started for text boxes.
bool TextBoxToolRunning();
// Button messages of state 4; 1 when taken.
int TextClick(void* window, const SheetMouse& mouse);
// Hangs a copy of the text on the cursor (state 4).
void ArmTextPlacement(const TextRecord& text);
// Places the paste buffer's text object once (nothing when it is empty).
void StartPasteText(const TextRecord& text);
// The placement box's width and height for the text, schematic units: a
// box by its lines, plain text by its line in its font size. A text box's
// extent is stored in it as well.
void MeasureTextObject(TextRecord* text);
