// Graphics objects: lines, rectangles and circles drawn on a page for
// documentation. They join nothing electrically and belong to no circuit.
//
// The record is stored byte for byte (172 bytes) in the schematic file's
// ">GRAPH BLOCK<" and on the private clipboard:
//   0 kind, 4 reserved, 8 16 reserved int32, 72 reserved float, 76/80
//   reference point, 84..96 x1 y1 x2 y2, 100 pen width, 104 pen style,
//   108 current colour, 112 normal colour, 116 3 reserved int32, 128 text
//   (a presence flag in a file: a counted string follows the image), 132
//   reserved, 136 the 28-byte text block (its first word is a second text's
//   presence flag), 164 selected, 168 next (meaningless in a file).
// A line keeps its end points in drawing order; rectangle and circle boxes
// are normal (x1 <= x2, y1 <= y2), a circle's box being its centre plus and
// minus the radius. The program itself never sets either text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/byte_codec.h"

constexpr int kGraphicRecordSize = 172;
constexpr int kGraphicTextBlockSize = 28;

enum GraphicKind : std::int32_t { kGraphicLine = 0, kGraphicRectangle = 1, kGraphicCircle = 2 };

struct GraphicTextBlock {
  char* text = nullptr;
  std::int32_t words[6] = {0, 0, 0, 1, 0, 0};
};

struct GraphicRecord {
  std::int32_t kind = kGraphicLine;
  std::int32_t reserved4 = 0;
  std::int32_t points[16] = {};
  float reserved72 = 0.0f;
  std::int32_t refX = 0;  // line: start; rectangle and circle: centre
  std::int32_t refY = 0;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::int32_t penWidth = 1;
  std::int32_t penStyle = 0;
  std::int32_t colour = 0;        // drawn with: normal, highlight while selected, 3 while moved
  std::int32_t normalColour = 0;  // the graphics colour slot when created
  std::int32_t reserved116[3] = {};
  char* text = nullptr;
  std::int32_t reserved132 = 0;
  GraphicTextBlock textBlock;
  std::int32_t selected = 0;
  GraphicRecord* next = nullptr;
};

// Every field to its value when created, colours the graphics colour slot.
void InitGraphic(GraphicRecord* graphic);
// A new initialised record appended to the list; null when out of memory.
GraphicRecord* AppendGraphic();
// Unlinks and frees the graphic; 1 when it was in the list.
int DeleteGraphic(GraphicRecord* graphic);
// Frees every graphic of the current page and empties the list.
void FreeGraphicsList();
// Frees a detached chain of count records and sets the count to 0.
void FreeGraphicsChain(GraphicRecord* head, int* count);
void FreeGraphicStrings(GraphicRecord* graphic);
// Copies every field with copies of the texts; the target keeps its next
// link and ends unselected. 0 when a text cannot be copied (it is then left
// out).
int CopyGraphic(GraphicRecord* target, const GraphicRecord& source);

// Undo snapshots: one array of copies of the current page's graphics
// (current colour the graphics colour, not selected); null with *count 0 for
// an empty list, null with *count -1 when out of memory.
GraphicRecord* CopyGraphicsToArray(int* count);
// Appends copies of the array's records; 0 when one cannot be made.
int AppendGraphicsFromArray(const GraphicRecord* array, int count);
void FreeGraphicsArray(GraphicRecord* array, int count);

// Whether the graphic's box (a line's normalised) meets the rectangle.
bool IsGraphicInRect(const GraphicRecord& graphic, int left, int top, int right, int bottom);
// Whether a click at (x, y) hits the graphic: near a line, within 4 units of
// a rectangle's edge, near a circle's outline.
bool GraphicHitTest(const GraphicRecord& graphic, int x, int y);
// The first graphic of the list hit at gCursorPoint, or null.
GraphicRecord* FindGraphicAtCursor();

// The file images: 172 bytes (text words written as presence flags, next 0)
// and the 28-byte text block.
std::vector<std::uint8_t> GraphicRecordImage(const GraphicRecord& graphic);
std::vector<std::uint8_t> GraphicTextBlockImage(const GraphicTextBlock& block);
// Reads an image into graphic (texts and next null); *hasText and
// *hasBlockText tell whether the texts follow.
void ReadGraphicRecordImage(qv::ByteReader& in, GraphicRecord* graphic, bool* hasText, bool* hasBlockText);
void ReadGraphicTextBlockImage(qv::ByteReader& in, GraphicTextBlock* block, bool* hasText);
// One graphic of the ">GRAPH BLOCK<": its image, its first text when set,
// the text block, the block's text when set. Writing: 0, or 253 image, 254
// first text, 255 text block, 256 second text. Reading into a record the
// caller appended: 0, or 254 image, 255 first text empty or unreadable, 256
// text block, 257 second text.
int WriteGraphicEntry(std::FILE* file, const GraphicRecord& graphic);
int ReadGraphicEntry(std::FILE* file, GraphicRecord* graphic);
