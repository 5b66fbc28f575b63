// The draw-command language of symbols: one-letter commands with their
// parameters, separated by ";", such as "M(0,0);V(16,0);A(8,0,8,8,0,180)".
//
// Library files, the generators and the symbol editor produce the text; it is
// compiled once into DrawCommand records (with the origin offset added) and
// every paint draws those records through the part's orientation, the symbol
// scale and the zoom.
#pragma once

#include "schematic/model/symbol_records.h"

// The command letters, in the order of the compiler's table.
constexpr char kDrawCommandLetters[] = "FVMCEARPZTLDSO";

// Compiling.
void ResetDrawCommand(DrawCommand* command);
void SetDrawOffset(int dx, int dy);
int ParseDrawCommand(const char* commandText, DrawCommand* command);
int ExtractQuotedText(char* commandText, char* outText);
int NextCommandToken(const char* text, char separator, int start, char* outPiece);
void CompileDrawCommands(const char* text, SymbolRecord* symbol, int view);

// Writing: one command as text (out must hold 256 characters).
void FormatDrawCommand(char* outText, const DrawCommand* command);
