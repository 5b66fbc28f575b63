// The status bar of the main window and the status message window.
//
// The bar has five parts; the program writes it through five logical
// fields (gStatusFields): 0 cursor position (part 0), 1 document, tool
// prompts and progress (part 4, the widest), 2 editing mode and tool names
// (part 3), 3 page (part 2), 4 zoom (part 1). The rest of the program
// reaches the bar through screen_listener.h (SetStatusText, UpdateStatusBar,
// ShowStatusMessage, CloseStatusMessage), which the shell's ScreenListener
// (shell_screen.h) answers with the functions below.
#pragma once

#include <string>

#include "schematic/model/screen_listener.h"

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

// Sets the text of one field (at most 255 characters) and shows it in its
// part; the number is recorded with it when 0 or more. 0 for no such field.
int StatusBarSetText(int field, const char* text, int value);
// Rewrites the document, mode and page fields from the document state.
void StatusBarUpdate();
// Puts a progress text (cut at 255 characters) into gStatusMessageText and
// shows it at once in the status message window, opening the window when it
// is not up.
void StatusBarShowMessage(const char* text);
// Closes the status message window when it is up.
void StatusBarCloseMessage();
