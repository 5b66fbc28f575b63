// The simulation set-up file (.SIM) that schematics of the older formats
// kept beside them. Nothing writes it any more: an older schematic opened
// takes its set-up from here, and the next save stores it in the schematic.
//
// Layout (little-endian, int16 words, packed): 16-byte header starting with
// "SIMSETUP"; int16 version V; an int16 nobody reads; the set-up image (566
// bytes for V below 200, 1010 bytes for V 200 to 299, else 2560); the named
// lists "OPVARSTART", "FOURVARSTART", "TEMPVALSTART", "STEPVALSTART",
// "SAVEVARSTART" and five "PRINTVARSTART"; then per plot entry of the image a
// 22-byte entry, its X variable text (int16 L, L + 1 bytes when L > 0) and
// its "PLOTVARSTART" list. A named list here is 16 bytes of name, an int16
// count and per entry an int16 length L and L + 1 bytes when L > 0 (a value
// list: count doubles). Every count and length is held to what the file
// holds: a negative or oversized one is damage.
#pragma once

#include <cstdint>
#include <vector>

#include "schematic/model/schematic_reader.h"
#include "schematic/model/setup_read_codes.h"

struct SchematicDocument;

constexpr int kOldSetupImageSize = 2560;

// What a read of the file gives back. No file is no error: nothing taken,
// code kReadOk and nothing to say.
struct OldSetupFileRead {
  bool taken = false;  // the file was read and its set-up is the document's now
  old_setup_err::ReadCode code = old_setup_err::kReadOk;
  // For the caller to show: a damaged file's warning (and what led to it),
  // or that the file held more graph groups than are kept.
  std::vector<SchematicReadMessage> messages;
};

// Reads the file into the document's set-up (reset first); after a damaged
// file the set-up is at its defaults.
OldSetupFileRead ReadSimSetupFile(const char* path, SchematicDocument& document);

// An image of version below 200 (566 bytes) or 200 to 299 (1010 bytes)
// widened to the 2560-byte layout; altPath is the schematic's .ALT file,
// whose presence turns the .ALTER state on.
std::vector<std::uint8_t> UpgradeSetupImage566(const std::vector<std::uint8_t>& image, const char* altPath);
std::vector<std::uint8_t> UpgradeSetupImage1010(const std::vector<std::uint8_t>& image, const char* altPath);
