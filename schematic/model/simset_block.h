// The set-up blocks at the end of the schematic file.
//
//   ">SIMSET BLOCK<"  format (404 written, 400..409 read), record size 1656,
//                     the set-up record, the lists "OPVARSTART",
//                     "FOURVARSTART", "TEMPVALSTART", "STEPVALSTART",
//                     "SAVEVARSTART" and five "PRINTVARSTART"
//   ">RUNOPT BLOCK<"  the run option word
//   ">PLOT BLOCK<"    the autoplot set-ups
//   ">POST BLOCK<"    the post directives state and two words; from format
//                     401 the print digits, print-to-file flag and the
//                     512-byte print file name; from 402 the minimum
//                     transient save interval; from 404 the 296-byte
//                     frequency response record and its "FRAVALSTART" list
//                     (403: an older 152-byte record in its place)
// Every block marker is 16 bytes, NUL-padded.
#pragma once

#include <cstdio>
#include <vector>

#include "schematic/model/schematic_reader.h"
#include "schematic/model/setup_read_codes.h"

struct SchematicDocument;

constexpr int kSimsetBlockVersion = 404;
constexpr int kOldestSimsetBlockVersion = 400;
constexpr int kNewestSimsetBlockVersion = 409;

// What a read or a write of the blocks gives back: its code, and the boxes
// it has for the user ("Error %d saving simulation setup", "Error number %d
// reading simulation setup" and what led to it), which the caller shows.
struct SimsetWrite {
  simset_err::WriteCode code = simset_err::kWriteOk;
  std::vector<SchematicReadMessage> messages;
};
struct SimsetRead {
  simset_err::ReadCode code = simset_err::kReadOk;
  std::vector<SchematicReadMessage> messages;
};

// Writes the document's set-up blocks: kWriteOk, or the code of the failing
// part with its warning. A null stream writes nothing.
SimsetWrite WriteSimsetBlock(std::FILE* file, const SchematicDocument& document);
// Resets the document's set-up, then reads the blocks into it: kReadOk when
// read; otherwise the code with its warning, and the set-up (autoplot
// set-ups included) at its defaults.
SimsetRead ReadSimsetBlock(std::FILE* file, SchematicDocument& document);
