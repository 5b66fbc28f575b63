// Taking one model's text out of a SPICE model file, for a user part that
// carries its model: the whole file, one .MODEL statement with its
// continuation lines, or one subcircuit up to its .ENDS.
//
// The subcircuit export and the model importers fill UserPart::modelText
// with it before they write the part.
#pragma once

#include <cstdio>
#include <string>

enum class ModelTextKind { kWholeFile = 0, kModelStatement = 1, kSubcircuit = 2 };

struct ModelTextExtract {
  // 1 when text holds the model; 2 for a .MODEL statement that ended at a
  // user part key line ("*$"); 0 on failure (text empty, after a message
  // when the model was too large).
  int result = 0;
  std::string text;        // lines ended by CR LF
  bool encrypted = false;  // a line begins ".ENCRYPTED"
};

// Reads from the file's current position: kWholeFile takes every remaining
// line; kModelStatement the first line and the empty, comment and "+" lines
// after it; kSubcircuit the .SUBCKT line and every line up to the .ENDS whose
// name, upper-cased, equals name, or that closes the outermost level.
ModelTextExtract ExtractModelText(std::FILE* file, ModelTextKind kind, const std::string& name);

// Ends text at its first ";".
void CutAtSemicolon(std::string* text);
