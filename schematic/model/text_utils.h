// Small string, number and counted-string helpers of the schematic editor.
//
// They work in place on NUL-terminated 8-bit strings in caller-owned buffers.
// None allocates through MemAlloc: the two that copy strings use the C heap
// and show no message when it is exhausted.
#pragma once

#include <cstdio>

#include "common/spice_number.h"

// The number that stands for "unset" everywhere in the editor ("*").
constexpr double UndefinedValue = qv::kUndefinedValue;

// Turns a blank-padded fixed field of width characters into a C string; returns
// its length (at a NUL met first, that position; nothing is changed then). A
// field without trailing blanks gets its NUL at position width, so the buffer
// must hold width+1 characters.
int TrimFixedField(char* buffer, int width);
// Removes the first n characters; nothing happens when n is 0 or above the length.
void DeleteLeadingChars(char* text, int n);
// Remove the space characters (' ' only; unlike the blanks of
// common/ascii_text.h, tabs stay) at the start / at the end.
void SkipLeadingSpaceChars(char* text);
void TrimTrailingSpaceChars(char* text);
// End the text at its first line feed / carriage return; the new length, or -1
// when there is none.
int CutAtLineFeed(char* text);
int CutAtCarriageReturn(char* text);
// Appends blanks up to n characters; a text of n or more characters is left alone.
void PadWithBlanks(char* text, int n);
// Copies source[start..end] (inclusive, stopping at its NUL); dest is always
// terminated.
void CopySubstring(char* dest, const char* source, int start, int end);
// The first run of decimal digits within the first 31 characters (a sign is
// not read); 1 with the number, 0 with *out = 0 when there is none.
int ExtractInteger(const char* text, int* out);
// A copy on the C heap (free with free or MemFree); null for null or when the
// heap is exhausted.
char* DuplicateString(const char* text);

// Splits text in place (delimiter runs count as one) into at most count slots
// and returns the number of tokens stored. width < 1: the slots are cleared
// and each token stored as a heap copy (free them with FreeTokens);
// width >= 1: each token is copied into the caller's buffer slots[i] of width
// characters, cut to width-1.
int SplitTokens(char* text, const char* delimiters, char** slots, int width, int count);
// The same into one block of count fixed slots of width characters
// (char slots[count][width]).
int SplitTokens(char* text, const char* delimiters, char* fixedSlots, int width, int count);
// Frees every non-null slot and clears all count slots; returns count.
int FreeTokens(char** slots, int count);
// Reads one line of at most size-1 characters, ends it at its line feed
// (dropping the carriage return of a CRLF line) and removes trailing space
// characters (not tabs); the length, or -1 at end of file or on a read error (buffer empty then).
int ReadTextLine(std::FILE* file, char* buffer, int size);

// The suite's SPICE number reader (see common/spice_number.h).
using qv::ParseSpiceNumber;
// The same parse on a copy of text (text is not changed), single precision;
// "*" is no number here; -1 also when the copy cannot be made.
int ParseSpiceNumberFloat(const char* text, float* out, bool useSuffix);
// Writes value in engineering notation with the editor's suffixes
// (f p n u m K MEG G T); precision < 0 means six significant digits.
// "*" for UndefinedValue, "0" for 0, "=0" below 1e-300. out must hold the
// result (32 characters are enough up to precision 16). Returns the length.
int FormatEngineering(double value, int precision, char* out);
// Writes value with %-.pG (%-.pE for magnitudes in (0, 0.01)) in at most width
// characters, giving up precision of the exponent forms first and cutting the
// text last. out must hold width+1 characters. Returns the length.
int FormatFixedWidthNumber(double value, char* out, int precision, int width);

// Counted strings of the schematic file: an int16 length L, then, when L > 0,
// the L characters and a NUL.
// Reads into buffer (capacity+1 characters): the length; 0 or below with the
// buffer empty; 0 with the text left unread when L > capacity; -1 when the
// read fails.
int ReadCountedString16(std::FILE* file, char* buffer, int capacity);
// Writes text (null: length 0); 1, or 0 when a write fails.
int WriteCountedString16(std::FILE* file, const char* text);
// As WriteCountedString16, but a text longer than max characters is stored as
// its first max-1 characters.
int WriteCountedString16Max(std::FILE* file, const char* text, int max);
