// The symbol library text format: one entry per symbol, read and written.
//
// A library (.sym) is plain text that users also edit by hand: comment lines
// ("*"), at most one model library statement (".LIB"), and symbol entries.
// An entry runs from its header line "[name  ;description]" to a ".END"
// line or the first empty line, whichever comes first, and holds key lines
// such as V[value], R[x1,y1,x2,y2], a D[ ... ] block of draw commands,
// NP[pin count] and one P[side,x,y,inner end,number,name] line per pin.
// The model database browser reads the same files with the same rules.
#pragma once

#include <cstdio>
#include <string>

#include "schematic/model/symbol_records.h"

// Width of each value SplitBracketFields hands back.
constexpr int kBracketValueSize = 256;
// Width of each piece SplitBracketFieldsMany hands back (15 characters).
constexpr int kBracketPieceSize = 16;
// The draw-command text of one entry stays below this many characters.
constexpr int kDrawTextLimit = 8000;

// Reading. The entry readers read gSymbolFile, placed by the caller just
// after the entry's header line.
//
// Reads one entry into symbol (which is initialised first); name and
// description are those of the header. 1 with a complete symbol; 0 when the
// entry had no region or its draw commands overflowed (symbol cleared).
int ReadSymbolText(SymbolRecord* symbol, const char* name, const char* description);
// The same for the symbol embedded in a user part file: only ground, power
// and port names give their kinds (every other name is a part), and every
// kind takes the first letter of the name as a missing reference prefix.
int ReadUserPartSymbolText(SymbolRecord* symbol, const char* name, const char* description);
// Splits line at the separators: 0 for no piece, else 1 plus the number of
// value pieces (after the key) copied into values, at most four.
int SplitBracketFields(const char* line, const char* separators, char (*values)[kBracketValueSize]);
// Every piece, key included, into consecutive fields of 16 characters, at
// most maxFields; answers the number of pieces stored.
int SplitBracketFieldsMany(const char* line, const char* separators, char (*fields)[kBracketPieceSize],
                           int maxFields);
// Name (32 characters) and description (64) of a header line.
void ParseSymbolIndexName(const char* header, char* name, char* description);
// Reads the first entry of a one-symbol file (the symbol editor's text).
int ReadSymbolFile(const char* path, SymbolRecord* symbol);

// Writing.
//
// The entry as text with "\n" line ends: a blank line first and last unless
// noBlankLines; the description written is the given one, else the
// symbol's own.
std::string FormatSymbolText(const SymbolRecord* symbol, const char* description, int noBlankLines);
void WriteSymbolText(std::FILE* file, const SymbolRecord* symbol, const char* description, int noBlankLines);
// "P[side,x,y,inner end" then ",number" when it is 0 or more, then the name
// (after an explicit -1 when no number was written), then "]". out holds 64.
void FormatPinLine(char* out, const PinRecord* pin);
// Creates (overwrites) path with the one entry; 1 when written.
int WriteSymbolCodeFile(const char* path, const SymbolRecord* symbol);

// Looking into library files.
//
// The 1-based number of the first header line whose name equals name
// (ignoring case), counting lines of at most 255 characters from the start
// of the file; 0 when there is none.
int FindSymbolLine(const char* name, std::FILE* file);
// The name and description of the file's first header line; 0 when there
// is none (both empty).
int ReadFirstSymbolHeader(std::FILE* file, char* name, char* description);
// The kind a library entry gets from its name.
int SymbolKindFromName(const char* name);
