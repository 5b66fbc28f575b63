// Text helpers of the viewer's readers. Unless a function says otherwise it
// works in place on NUL-terminated text, and the caller's buffer must have
// room for the result.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/ascii_text.h"
#include "common/find_file.h"

namespace qv::viewer {

// Reads one line of at most size-1 characters and removes its line end
// (LF or CRLF) and trailing blanks. The length, or -1 at the end of the file
// (the buffer is then empty), and also once the data file load running is to
// stop (LoadStopAsked). A longer line comes back in pieces.
int ReadTextLine(std::FILE* stream, char* buffer, int size);
int ReadTextLine(std::FILE* stream, std::string* line, int size);

// Splits text at runs of delimiter characters (the text is changed) into at
// most max tokens; each is copied into slot i (slots + i * width), cut at
// width-1 characters. Returns the number of tokens.
int SplitTokens(char* text, const char* delimiters, char* slots, int width, int max);
// The same, each token an allocated copy (free them with FreeTokens).
int SplitTokens(char* text, const char* delimiters, char** slots, int max);
void FreeTokens(char** slots, int n);
// The same rule for new code: fields between runs of delimiters.
std::vector<std::string> SplitFields(std::string_view text, std::string_view delimiters);

// Turns a blank-padded field of a fixed width into text: it ends where its
// final run of blanks (or NULs) begins, or at width-1 when it has none.
// Returns the length.
int TrimFixedField(char* buffer, int width);
// Deletes the first n characters; a shorter text stays unchanged.
void DeleteLeadingChars(char* text, int n);
void SkipLeadingBlanks(char* text);
void TrimTrailingBlanks(char* text);
// End the text at its first line feed or carriage return; the new length,
// or -1 when there is none.
int CutAtLineFeed(char* text);
int CutAtCarriageReturn(char* text);
// Characters first..last (inclusive, up to the text's end) into buffer; last
// below first gives an empty buffer.
void CopySubstring(char* buffer, const char* text, int first, int last);
// First position of pattern in text, or null.
char* FindSubstring(const char* pattern, char* text);
void RemoveSubstring(const char* pattern, char* text);
void InsertSubstring(const char* piece, char* text, int position);
// Replaces the first occurrence of oldText by newText; returns where the new
// text begins, or null (text unchanged) when oldText is absent.
char* ReplaceSubstring(char* text, const char* oldText, const char* newText);
// Each tab becomes a blank; returns how many there were.
int TabsToBlanks(char* text);
// An allocated copy (free with MemFree); null for null.
char* DuplicateString(const char* text);

}  // namespace qv::viewer
