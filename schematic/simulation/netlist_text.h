// Texts and text boxes that carry SPICE lines into the netlist: commands
// (first character "."), comments and directives ("*", "#") and, in a box,
// continuation lines ("+"), in the order of the texts' heights on the sheet.
#pragma once

#include <cstdio>
#include <string>

struct SchematicDocument;
struct TextRecord;

enum TextLineKindCode { kTextLinePlain = 0, kTextLineComment = 1, kTextLineContinuation = 2, kTextLineCommand = 3 };

// The kind of a line by its first character after leading blanks.
int TextLineKind(const char* line);
// The highest kind among a box's lines (from 1 when all its lines are
// used); 0 when it has no lines or is never used.
int TextBoxHasCommand(const TextRecord* box);
// The box's lines one by one: continueFlag 0 starts at the first. The line's
// length, or -1 when there are no lines or fewer than two characters are
// left after the previous one.
int NextTextBoxLine(const TextRecord* box, int continueFlag, std::string* outLine);
void WriteTextBoxLines(std::FILE* stream, const TextRecord* box);
// Writes the netlist lines of the current circuit's texts, top of the sheet
// first; sets *hasCommand to 1 when a command line is among them.
void WriteNetlistText(std::FILE* stream, int* hasCommand);
void WriteNetlistText(SchematicDocument& document, std::FILE* stream, int* hasCommand);
