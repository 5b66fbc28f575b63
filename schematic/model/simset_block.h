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

constexpr int kSimsetBlockVersion = 404;
constexpr int kOldestSimsetBlockVersion = 400;
constexpr int kNewestSimsetBlockVersion = 409;

// Writes the blocks; 0, or the code of the failing part after the warning
// "Error %d saving simulation setup". A null stream writes nothing.
int WriteSimsetBlock(std::FILE* file);
// Resets the set-up, then reads the blocks: 1 when read; 0 after the warning
// "Error number %d reading simulation setup", the set-up (autoplot set-ups
// included) then at its defaults, and that number in *errorCode (when
// given).
int ReadSimsetBlock(std::FILE* file, int* errorCode = nullptr);
