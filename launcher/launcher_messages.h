// The launcher's message boxes, printf-style over the suite's message layer,
// with the captions "Quorvane", "Warning Quorvane", "Error Quorvane", ...
#pragma once

namespace qv::launcher {

// Code 0: "Error Quorvane" with a warning icon. Another code shows the fatal
// box and asks the launcher to end with that code.
void ErrorBox(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
int WarningBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int InfoBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "Unable to display dialog".
int ShowDialogFailedBox();
// A box with its own caption and the error icon (the file dialogs' failures).
void CaptionedErrorBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace qv::launcher
