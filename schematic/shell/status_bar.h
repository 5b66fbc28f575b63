// The status bar of the main window and the status message window.
//
// The bar has five parts; the program writes it through five logical
// fields (gStatusFields): 0 cursor position (part 0), 1 document, tool
// prompts and progress (part 4, the widest), 2 editing mode and tool names
// (part 3), 3 page (part 2), 4 zoom (part 1). SetStatusText and
// UpdateStatusBar are declared in shell_services.h.
#pragma once

#include <string>

#include "schematic/shell/shell_services.h"

// Right edges of the five parts in pixels; -1 runs to the window's edge.
constexpr int kStatusPartEdges[5] = {100, 154, 268, 372, -1};

// The bar part a logical field is shown in.
int StatusFieldPart(int field);
// Empties the five fields (before the main window exists).
void InitStatusFields();

// The texts UpdateStatusBar writes, from the document state: the document
// field (number: 1 for a subcircuit or hierarchy file, else 0), the mode and
// the page.
std::string StatusDocumentText(int* number);
std::string StatusModeText();
std::string StatusPageText();

// Formats a progress text (cut at 255 characters) into gStatusMessageText
// and shows it at once in the status message window, opening the window
// when it is not up.
void ShowStatusMessage(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Closes the status message window when it is up.
void CloseStatusMessage();
