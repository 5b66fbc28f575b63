// The editor's message boxes, printf-style over the suite's message layer.
// Texts are cut at 255 characters, the editor's message buffer.
#pragma once

namespace qv::texteditor {

// Code 0: "Quorvane Editor - Error" with a warning icon. Another code shows
// the fatal box and asks the program to end with that code.
void ErrorBox(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
int InfoBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Kinds: 0 Yes/No, 2 Yes/No/Cancel, 10 Yes/No with the information icon,
// any other OK/Cancel. 1 for OK or Yes, 0 for No, -1 otherwise.
int AskQuestionBox(int kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same question under the warning caption the editor shares with the
// schematic editor (no kind 10).
int AskWarningBox(int kind, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace qv::texteditor
