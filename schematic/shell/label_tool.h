// The node label tool: a name asked for, hung on the cursor, and dropped
// where it attaches to the nearest wire or pin. It also drops the paste
// buffer's single label.
#pragma once

#include <string>

#include "schematic/shell/tool_ends.h"

struct NodeLabelRecord;
struct SheetMouse;

// Insert > Label Node (146) with a ToolMode. typed (for kToolStart) begins
// the name the dialog asks for, the caret after it.
void StartLabelNode(void* owner, int mode, const std::string& typed = std::string());
// Whether the tool waits for the next label with nothing on the cursor: a
// printable key typed then begins the next name instead of being a
// shortcut.
bool LabelToolWaitsForName();
// Button messages of state 3; 1 when taken.
int LabelClick(void* window, const SheetMouse& mouse);
// Hangs a copy of the label on the cursor (state 3).
void ArmLabelPlacement(const NodeLabelRecord& label);
// Places the paste buffer's label once (nothing for a label without name).
void StartPasteLabel(const NodeLabelRecord& label);
// Whether a name can be a node label: no blank (the netlist could not carry
// it) and no longer than the record holds; refuses with a message.
bool NodeLabelNameAcceptable(const char* name);
