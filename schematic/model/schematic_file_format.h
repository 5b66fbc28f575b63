// The schematic file (.sch, and .hsc for a hierarchy schematic) of the
// current format: the constants its writer and reader share.
//
// File order: header (magic, version text, format code, hierarchy flag with
// the block name and hierarchy symbol, reserved words, feature word, bias
// display words, marker word), the model link block, ">SYMBOL BLOCK<",
// ">SHEETS BLOCK<", then per page ">SHEET START<" with ten object blocks,
// and last the set-up blocks (">SIMSET BLOCK<" ... ">POST BLOCK<"). Every
// integer is a little-endian int32; every block marker is 16 bytes, the text
// NUL-padded. Links between objects are indexes the writer assigns while it
// writes: circuits and labels by their position in their page's block,
// symbols by their position in the symbol block, model links by their
// position in the link block.
#pragma once

#include <cstddef>

constexpr std::size_t kFileMagicSize = 8;
constexpr const char* kSchematicMagic = "QUOSCH";
// Files of the netlist-era editor carry this magic; the layout is the same.
constexpr const char* kSchematicMagicAlternative = "QUONET";
constexpr std::size_t kFileVersionTextSize = 8;

// Format codes: 80 for a plain document, 85 when a page holds a node label
// pin part; 70 is the older format of version 7 files.
constexpr int kFormatCurrent = 80;
constexpr int kFormatWithLabelPins = 85;
constexpr int kFormatVersion70 = 70;
// The first version whose files carry a format code.
constexpr int kFirstFormatCodeVersion = 700;

constexpr std::size_t kMarkerSize = 16;
constexpr std::size_t kBlockNameSize = 64;
constexpr int kHeaderReservedWords = 14;
constexpr int kSheetReservedWords = 15;

constexpr const char* kSymbolBlockMarker = ">SYMBOL BLOCK<";
constexpr const char* kSheetsBlockMarker = ">SHEETS BLOCK<";
constexpr const char* kSheetStartMarker = ">SHEET START<";
constexpr const char* kCircuitBlockMarker = ">SUBCKT BLOCK<";
constexpr const char* kLabelBlockMarker = ">LABEL BLOCK<";
constexpr const char* kPartBlockMarker = ">PART BLOCK<";
constexpr const char* kWireBlockMarker = ">WIRE BLOCK<";
constexpr const char* kDotBlockMarker = ">DOT BLOCK<";
constexpr const char* kTextBlockMarker = ">TEXT BLOCK<";
constexpr const char* kGraphBlockMarker = ">GRAPH BLOCK<";
constexpr const char* kMarkerBlockMarker = ">MARKER BLOCK<";
constexpr const char* kMeasureBlockMarker = ">MEASURE BLOCK<";
constexpr const char* kFileObjectBlockMarker = ">FILEOBJ BLOCK<";

// Limits a reader holds a file to. A count beyond them is damage, never a
// reason to allocate.
constexpr int kMaxFileObjectCount = 100000;  // links, symbols and every object list
constexpr int kMaxSymbolArrayCount = 1000;   // draw commands and pins of one symbol
constexpr int kMaxFileTextLength = 256;      // counted strings, descriptions, page names
constexpr int kMaxBoxLinesLength = 16000;    // the lines of a text box (exclusive)

// Text lengths the writer stores: a counted string keeps up to 256
// characters, a longer one is cut to 255.
constexpr int kCountedStringMax = 256;
