// The schematic editor's message boxes.
//
// printf-style wrappers with the editor's fixed captions: the box kind chooses
// caption, icon, buttons and modality, so callers never build a caption. Each
// text is formatted into one 1024-character buffer (at most 1023 characters
// shown; longer texts are cut) in the C locale.
#pragma once

#include <vector>

#include "schematic/model/schematic_read_context.h"

// OK box, information icon, caption "Quorvane Schematic".
int InfoBox(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// OK box, information icon, caption "Quorvane Schematic - Warning".
int WarningBox(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// fatalCode 0: OK box, warning icon, "... - Error"; returns the box's result.
// fatalCode != 0: "... - Fatal Error" with the stop icon, then the program is
// asked to leave its event loop with that exit code; returns 0 and the caller
// carries on.
int ErrorBox(int fatalCode, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Whether a box shown was an ErrorBox (either caption), for those who read
// the boxes of an operation afterwards.
namespace qv {
struct BoxRequest;
}
bool IsErrorBox(const qv::BoxRequest& box);
// "Unable to display dialog" (caption "... - System Error"); shown by every
// dialog opener whose dialog could not be created.
int ShowDialogFailedBox();
// Diagnostics only: plain OK box captioned "QVNET32 - DEBUG".
int DebugBox(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Questions, modal to the main window. kind 0 Yes/No, 2 Yes/No/Cancel,
// 10 Yes/No with the information icon (AskQuestionBox only), any other value
// OK/Cancel. Result: 1 for OK or Yes, 0 for No, -1 for anything else.
int AskWarningBox(int kind, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int AskQuestionBox(int kind, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Shows the messages of a read not shown yet, in order, each as the box of
// its kind.
void ShowReadMessages(const std::vector<SchematicReadMessage>& messages);
