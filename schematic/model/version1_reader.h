// Schematic files of version 1.x: one page of fixed 16-bit records after
// the magic and the version text. The page header (first node number, the
// cursor that the view follows, the view settings, a 282-byte title block)
// is followed by the parts, each carrying its own symbol (kind, name, box,
// a draw-command text in the version 1 command language, pins), then the
// wires, node labels (a long text or one with a blank is a text object) and
// junction dots. Every part gets a symbol of its own in the symbols-in-use
// table, also when another part has the same symbol name.
//
// A negative count reads nothing; the records are read one by one, so a
// count larger than the file holds ends at the first record that is not
// there. Pin counts and text lengths are held to what the file can hold.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "schematic/model/packed_records.h"
#include "schematic/model/schematic_read_context.h"

// Reads the rest of the file (positioned at byte 16) into the current,
// freshly cleared ctx.doc: kReadOk, or the code of the last failure (100, 110,
// 120, 130 and the codes below 20 are the header's; 22 to 63 and 111 the
// records', 44 a wire record that is none: the rest of the file is damaged).
int ReadVersion1Schematic(SchematicReadContext& ctx, std::FILE* f);

// One command of the version 1 language, as the older symbol commands hold
// it: the letter, the parameter words and a text (read, never drawn).
struct Version1Command {
  PackedDrawCommand command;
  std::vector<std::int32_t> words;
  std::string text;
};

// A symbol's command text: commands separated by ";"; the list ends at the
// text's end or at a command that is empty or a single character. A
// command of an unknown letter is skipped.
std::vector<Version1Command> ParseVersion1DrawText(const char* text);

// One command: its letter (F, V, M, C, E, A, R, P, T, L, exact case) and up
// to 9 tokens split at blanks, commas and parentheses; false for nothing.
bool ParseVersion1DrawCommand(const std::string& text, Version1Command* out);
