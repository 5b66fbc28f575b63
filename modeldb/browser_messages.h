// The model database browser's message boxes and memory wrappers.
//
// Every text is formatted printf-style into 256 characters; the boxes have
// no owner window and carry the caption word "Model Database". They live in
// their own namespace: the schematic editor, which links the database
// module, has boxes of the same names with its own captions.
#pragma once

#include <cstddef>

namespace mdb {

// Code 0: "Model Database - Error" with a warning icon; any other code:
// "Model Database - Fatal Error" with an error icon, then the program is
// asked to quit with that code.
int ErrorBox(int code, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// "Model Database - Warning", information icon.
int WarningBox(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// "Model Database", information icon.
int InfoBox(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// "Model Database", question icon; kind 0 Yes/No, 2 Yes/No/Cancel, others
// OK/Cancel. 1 OK or Yes, 0 No, -1 otherwise.
int AskBox(int kind, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// An allocation that reports "Cannot allocate memory block size %lu" through
// ErrorBox with fatalCode and gives null when it fails.
void* MemAlloc(std::size_t size, int fatalCode);
void MemFree(void* block);

}  // namespace mdb
