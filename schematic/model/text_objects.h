// Free text on a page: a text object (one line drawn at a base-line point)
// or a text box (several lines in a framed box drawn at its upper-left
// corner). Both can carry SPICE lines into the netlist (schematic/simulation/netlist_text.h).
//
// The schematic file and the private clipboard store TextRecord as a
// 372-byte 32-bit little-endian image; a text box's lines follow it in the
// file as a counted string, and the owner is replaced by the circuit's
// index. The reserved words are kept as they were read.
#pragma once

#include <cstdint>

#include "common/byte_codec.h"

struct SubcktRecord;

constexpr int kTextObjectLength = 255;  // characters of a text object
constexpr int kTextBoxLength = 15999;   // characters of a text box's lines
constexpr float kTextSizeFactor = 1.35f;
// The size factor of a text from a file, held to what a drawing can use: 0
// to a hundred times the base size, as a symbol's text (beyond that the font
// size overflows); a NaN is the size of a new text.
float BoundedTextSizeFactor(float stored);

enum TextNetlistUse { kTextNetlistAuto = 0, kTextNetlistAlways = 1, kTextNetlistNever = 2 };

struct TextRecord {
  char text[256];     // the line of a text object
  char* boxLines;     // a text box's lines joined by line feeds (no final one), owned
  std::int32_t boxFlag;     // 1 text box, 0 text object
  std::int32_t netlistUse;  // TextNetlistUse
  std::int32_t x;           // text object: left end of the base line; box: upper-left corner
  std::int32_t y;
  std::int32_t extentX1;    // relative to the position: (0, -height, width, 0) or (0, 0, width, height)
  std::int32_t extentY1;
  std::int32_t extentX2;
  std::int32_t extentY2;
  std::int32_t reserved292[2];
  float sizeFactor;
  std::int32_t reserved304[2];
  std::int32_t normalColour;  // colour when not selected
  std::int32_t reserved316[3];
  std::uint8_t reserved328[24];  // never set by the editor
  std::int32_t colour;    // drawn with now; 3 while placed or moved (drawn as its outline)
  std::int32_t selected;  // also the working mark of WriteNetlistText
  std::int32_t disabled;
  SubcktRecord* owner;
  TextRecord* next;
};

constexpr std::size_t kTextRecordSize = 372;

TextRecord* InitTextObject(TextRecord* text);
// A new initialised text appended to the list; null when out of memory.
TextRecord* NewTextObject();
// Empties the text and frees the box lines.
void ClearTextObject(TextRecord* text);
int DeleteTextObject(TextRecord* text);
int DeleteTextObjectCmd(TextRecord* text);
void FreeTextList();
// Copies the record with its own copy of the box lines; the target keeps its
// colour, owner and next and ends unselected and enabled.
void CopyTextObject(TextRecord* target, const TextRecord* source);

TextRecord* SnapshotTextList(int* outCount);
int RestoreTextList(const TextRecord* array, int count);
void FreeTextArray(TextRecord* array, int count);
void FreeTextChain(TextRecord* first, int* countVariable);

TextRecord* FindTextAtCursor();
int SelectTextObject(TextRecord* text);
void UnselectTextObject();
// Edit > Text on the selected text or box; the change is counted unless the
// dialog was cancelled.
void EditSelectedText(void* owner);

// The text's font size: the base size times its factor, times the symbol
// scale for a text object, times 0.8 for a box.
int TextFontSize(const TextRecord* text);

// The 372-byte image. Reading leaves the box lines, owner and next null;
// *hasBoxLines tells whether the stored pointer slot was set (files follow
// every record with the lines' length whatever it holds).
void WriteTextImage(qv::ByteWriter& out, const TextRecord& text);
bool ReadTextImage(qv::ByteReader& in, TextRecord* text, std::int32_t* ownerIndex, bool* hasBoxLines);
