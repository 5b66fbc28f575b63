// The node label tool: a name asked for, hung on the cursor, and dropped
// where it attaches to the nearest wire or pin. It also drops the paste
// buffer's single label.
#pragma once

#include "schematic/shell/tool_ends.h"

struct NodeLabelRecord;
struct SheetMouse;

// Insert > Label Node (146) with a ToolMode.
void StartLabelNode(void* owner, int mode);
// Button messages of state 3; 1 when taken.
int LabelClick(void* window, const SheetMouse& mouse);
// Hangs a copy of the label on the cursor (state 3).
void ArmLabelPlacement(const NodeLabelRecord& label);
// Places the paste buffer's label once (nothing for a label without name).
void StartPasteLabel(const NodeLabelRecord& label);
// Whether a name can be a node label: no blank (the netlist could not carry
// it) and no longer than the record holds; refuses with a message.
bool NodeLabelNameAcceptable(const char* name);
