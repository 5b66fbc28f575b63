// The viewer's message boxes: printf-style texts (formatted in the C locale
// into the one 1024-character message buffer) with the viewer's fixed
// captions, shown through the installed MessageUi without an owner window.
#pragma once

#include "common/message_box.h"

namespace qv::viewer {

// The viewer's box family ("Orlenta", "Orlenta - Warning", ...).
const MessageBoxes& ViewerBoxes();

int InfoBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int WarningBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A non-zero fatal code shows the fatal box, asks the program to quit with
// that code once control is back in the event loop, and returns 0.
int ErrorBox(int fatalCode, const char* format, ...) __attribute__((format(printf, 2, 3)));
// "Unable to display dialog".
int ShowDialogFailedBox();
// Kind 0 Yes/No, 2 Yes/No/Cancel, any other OK/Cancel. 1 for OK or Yes, 0 for
// No, -1 for Cancel or a closed box.
int AskQuestionBox(int kind, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace qv::viewer
