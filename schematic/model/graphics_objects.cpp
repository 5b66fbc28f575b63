/*
 * Keeps the graphics drawn on a page in a singly linked list whose head, tail and count live in
 * Doc() and must change together, since walks stop at a null link or at the count, whichever comes
 * first. A record owns its two text strings, so copies duplicate them and every release goes
 * through FreeGraphicStrings first. Snapshots turn the list into an array and back, hit tests pick
 * a graphic under the cursor, and the image functions turn a record into fixed-size bytes, with
 * the strings following separately in the file.
 */
#include "schematic/model/graphics_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"

namespace {

// Texts of graphics are stored as counted strings of at most 256 characters.
constexpr int kGraphicTextCapacity = 256;

struct Box {
  int left, top, right, bottom;
};

// A line may run in any direction, so its corners are sorted here: a line from (9,2) to (3,7)
// gives left 3, top 2, right 9, bottom 7.
Box NormalBox(const GraphicRecord& g) {
  return {std::min(g.x1, g.x2), std::min(g.y1, g.y2), std::max(g.x1, g.x2), std::max(g.y1, g.y2)};
}

bool InBox(const Box& b, int x, int y) { return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom; }

bool LineHit(const GraphicRecord& g, int x, int y) {
  Box b = NormalBox(g);
  bool horizontal = g.y1 == g.y2;
  bool vertical = g.x1 == g.x2;
  // A level or upright line has a box of no thickness, so it is widened by 2 units on each side;
  // at y 10 it takes clicks from 8 to 12.
  if (horizontal) b.top -= 2, b.bottom += 2;
  if (vertical) b.left -= 2, b.right += 2;
  if (!InBox(b, x, y)) return false;
  if (horizontal || vertical) return true;
  // The divisor cannot be 0, because vertical lines have returned above. The line's height is
  // taken 4 units left and right of the click, and y must lie between the two, give or take 2. For
  // (0,0) to (10,20) and x 5, m is 2, the heights are 2 and 18, and y from 0 to 20 hits.
  float m = static_cast<float>(g.y2 - g.y1) / static_cast<float>(g.x2 - g.x1);
  float ya = static_cast<float>(g.y1) + m * static_cast<float>(x - 4 - g.x1);
  float yb = static_cast<float>(g.y1) + m * static_cast<float>(x + 4 - g.x1);
  float low = std::min(ya, yb) - 2.0f;
  float high = std::max(ya, yb) + 2.0f;
  return static_cast<float>(y) >= low && static_cast<float>(y) <= high;
}

// Relies on x1 <= x2 and y1 <= y2, as the corners are not sorted here. For (0,0) to (100,50), a
// click at (50,4) hits the top edge and (50,5) misses, so the inside stays free for other
// graphics.
bool RectangleHit(const GraphicRecord& g, int x, int y) {
  bool acrossX = x >= g.x1 && x <= g.x2;
  bool acrossY = y >= g.y1 && y <= g.y2;
  return ((std::abs(y - g.y1) <= 4 || std::abs(y - g.y2) <= 4) && acrossX) ||
         ((std::abs(x - g.x1) <= 4 || std::abs(x - g.x2) <= 4) && acrossY);
}

bool CircleHit(const GraphicRecord& g, int x, int y) {
  if (!InBox(NormalBox(g), x, y)) return false;
  auto near = [x, y](int px, int py) { return std::abs(x - px) <= 4 && std::abs(y - py) <= 4; };
  // Near the left and right ends the outline is so steep that a small step in x moves it far in y,
  // so the four extreme points get a square test of their own.
  if (near(g.refX, g.y1) || near(g.x2, g.refY) || near(g.refX, g.y2) || near(g.x1, g.refY)) return true;
  double r = g.x2 - g.refX;
  double dx = x - g.refX;
  double dy = y - g.refY;
  // The outline's height at this x, with the half chosen by the sign of dy. With radius 50 and dx
  // 30 it is 40, so dy -37 is compared with -40 and hits. The max keeps the root's argument from
  // going negative.
  double offset = std::sqrt(std::max(0.0, r * r - dx * dx));
  if (dy < 0) offset = -offset;
  return std::fabs(dy - offset) <= 6.0;
}

bool WriteText(std::FILE* file, const char* text) {
  return WriteCountedString16Max(file, text, kGraphicTextCapacity) != 0;
}

// A flagged text: 0 with the copy, or 1 when it is empty or unreadable.
int ReadText(std::FILE* file, char** text) {
  *text = nullptr;
  // One character more than the capacity, for the terminating zero.
  char buffer[kGraphicTextCapacity + 1];
  if (ReadCountedString16(file, buffer, kGraphicTextCapacity) <= 0) return 1;
  *text = DuplicateString(buffer);
  return *text ? 0 : 1;
}

}  // namespace

// The link is saved around the reset, so a record already in the list stays linked. The text
// pointers are overwritten without being freed, so the record must not own texts at this point.
void InitGraphic(GraphicRecord* g) {
  GraphicRecord* next = g->next;
  *g = GraphicRecord();
  g->next = next;
  g->colour = g->normalColour = View().gDrawColours.graphics;
}

GraphicRecord* AppendGraphic() {
  auto* g = static_cast<GraphicRecord*>(MemAlloc(sizeof(GraphicRecord)));
  if (!g) return nullptr;
  // MemAlloc gives raw memory; constructing the record sets next and both texts to null before
  // anything reads them.
  new (g) GraphicRecord();
  if (Doc().gGraphicListTail) {
    Doc().gGraphicListTail->next = g;
  } else {
    Doc().gGraphicListHead = g;
  }
  Doc().gGraphicListTail = g;
  ++Doc().gGraphicCount;
  InitGraphic(g);
  return g;
}

void FreeGraphicStrings(GraphicRecord* g) {
  MemFree(g->text);
  g->text = nullptr;
  MemFree(g->textBlock.text);
  g->textBlock.text = nullptr;
}

// The pointer is compared with the list's records before anything is read through it, so one that
// is not in the list gives 0. The predecessor is tracked because the links run one way.
int DeleteGraphic(GraphicRecord* graphic) {
  if (!graphic) return 0;
  GraphicRecord* previous = nullptr;
  GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, previous = g, g = g->next) {
    if (g != graphic) continue;
    if (previous) {
      previous->next = g->next;
    } else {
      Doc().gGraphicListHead = g->next;
    }
    // Removing the last record moves the tail back; when it was also the only one, head and tail
    // both become null.
    if (Doc().gGraphicListTail == g) Doc().gGraphicListTail = previous;
    --Doc().gGraphicCount;
    FreeGraphicStrings(g);
    MemFree(g);
    return 1;
  }
  return 0;
}

void FreeGraphicsChain(GraphicRecord* head, int* count) {
  GraphicRecord* g = head;
  for (int i = 0; g && i < *count; ++i) {
    // The link has to be read before the record that holds it is freed.
    GraphicRecord* next = g->next;
    FreeGraphicStrings(g);
    MemFree(g);
    g = next;
  }
  *count = 0;
}

void FreeGraphicsList() {
  FreeGraphicsChain(Doc().gGraphicListHead, &Doc().gGraphicCount);
  Doc().gGraphicListHead = Doc().gGraphicListTail = nullptr;
}

// The target's own texts are overwritten, not freed, so it must come in without any.
int CopyGraphic(GraphicRecord* target, const GraphicRecord& source) {
  GraphicRecord* next = target->next;
  *target = source;
  target->next = next;
  target->selected = 0;
  // The assignment copied the source's pointers; they are dropped at once, or both records would
  // free the same strings.
  target->text = nullptr;
  target->textBlock.text = nullptr;
  int ok = 1;
  if (source.text && !(target->text = DuplicateString(source.text))) ok = 0;
  if (source.textBlock.text && !(target->textBlock.text = DuplicateString(source.textBlock.text))) ok = 0;
  return ok;
}

GraphicRecord* CopyGraphicsToArray(int* count) {
  *count = 0;
  if (Doc().gGraphicCount <= 0 || !Doc().gGraphicListHead) return nullptr;
  auto* array = static_cast<GraphicRecord*>(MemAlloc(sizeof(GraphicRecord) * static_cast<std::size_t>(Doc().gGraphicCount)));
  if (!array) {
    *count = -1;
    return nullptr;
  }
  int n = 0;
  GraphicRecord* g = Doc().gGraphicListHead;
  for (; g && n < Doc().gGraphicCount; g = g->next, ++n) {
    new (&array[n]) GraphicRecord();
    if (!CopyGraphic(&array[n], *g)) {
      // The failed record is counted too, since it may already own its first text.
      FreeGraphicsArray(array, n + 1);
      *count = -1;
      return nullptr;
    }
    // A graphic copied while highlighted would otherwise keep the highlight colour though its copy
    // is unselected.
    array[n].colour = View().gDrawColours.graphics;
  }
  *count = n;
  return array;
}

// A null array counts as nothing to append and gives 1. Records appended before a failure stay in
// the list.
int AppendGraphicsFromArray(const GraphicRecord* array, int count) {
  for (int i = 0; i < count && array; ++i) {
    GraphicRecord* g = AppendGraphic();
    if (!g || !CopyGraphic(g, array[i])) return 0;
  }
  return 1;
}

void FreeGraphicsArray(GraphicRecord* array, int count) {
  if (!array) return;
  for (int i = 0; i < count; ++i) FreeGraphicStrings(&array[i]);
  MemFree(array);
}

// Boxes that merely touch count as meeting: a graphic ending at x 10 meets a rectangle starting at
// 10. The rectangle must come with left <= right and top <= bottom.
bool IsGraphicInRect(const GraphicRecord& graphic, int left, int top, int right, int bottom) {
  Box b = NormalBox(graphic);
  return !(b.right < left || b.left > right || b.bottom < top || b.top > bottom);
}

bool GraphicHitTest(const GraphicRecord& g, int x, int y) {
  switch (g.kind) {
    case kGraphicLine: return LineHit(g, x, y);
    case kGraphicRectangle: return RectangleHit(g, x, y);
    case kGraphicCircle: return CircleHit(g, x, y);
    // A kind outside the three known ones is hit anywhere in its box.
    default: return InBox(NormalBox(g), x, y);
  }
}

GraphicRecord* FindGraphicAtCursor() {
  GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, g = g->next) {
    // Where graphics overlap, the one appended earlier wins.
    if (GraphicHitTest(*g, View().gCursorPoint.x, View().gCursorPoint.y)) return g;
  }
  return nullptr;
}

std::vector<std::uint8_t> GraphicTextBlockImage(const GraphicTextBlock& block) {
  qv::ByteWriter w(kGraphicTextBlockSize);
  w.I32(block.text ? 1 : 0);
  for (std::int32_t word : block.words) w.I32(word);
  return w.Take();
}

// The order of these writes is the file layout, and ReadGraphicRecordImage must follow it step by
// step. Pointers become 4-byte values, so the size does not depend on the platform's pointer
// width.
std::vector<std::uint8_t> GraphicRecordImage(const GraphicRecord& g) {
  qv::ByteWriter w(kGraphicRecordSize);
  w.I32(g.kind);
  w.I32(g.reserved4);
  for (std::int32_t p : g.points) w.I32(p);
  w.F32(g.reserved72);
  w.I32(g.refX);
  w.I32(g.refY);
  w.I32(g.x1);
  w.I32(g.y1);
  w.I32(g.x2);
  w.I32(g.y2);
  w.I32(g.penWidth);
  w.I32(g.penStyle);
  w.I32(g.colour);
  w.I32(g.normalColour);
  for (std::int32_t r : g.reserved116) w.I32(r);
  w.I32(g.text ? 1 : 0);
  w.I32(g.reserved132);
  std::vector<std::uint8_t> block = GraphicTextBlockImage(g.textBlock);
  w.Bytes(block.data(), block.size());
  w.I32(g.selected);
  w.I32(0);  // next: meaningless in a file
  return w.Take();
}

void ReadGraphicTextBlockImage(qv::ByteReader& in, GraphicTextBlock* block, bool* hasText) {
  *hasText = in.I32() != 0;
  block->text = nullptr;
  for (std::int32_t& word : block->words) word = in.I32();
}

// Leaves g->next alone, so a record already appended keeps its place in the list.
void ReadGraphicRecordImage(qv::ByteReader& in, GraphicRecord* g, bool* hasText, bool* hasBlockText) {
  g->kind = in.I32();
  g->reserved4 = in.I32();
  for (std::int32_t& p : g->points) p = in.I32();
  g->reserved72 = in.F32();
  g->refX = in.I32();
  g->refY = in.I32();
  g->x1 = in.I32();
  g->y1 = in.I32();
  g->x2 = in.I32();
  g->y2 = in.I32();
  g->penWidth = in.I32();
  g->penStyle = in.I32();
  g->colour = in.I32();
  g->normalColour = in.I32();
  for (std::int32_t& r : g->reserved116) r = in.I32();
  *hasText = in.I32() != 0;
  g->text = nullptr;
  g->reserved132 = in.I32();
  ReadGraphicTextBlockImage(in, &g->textBlock, hasBlockText);
  g->selected = in.I32();
  in.I32();  // next: the list links the record
}

// The text block goes out twice, inside the image and again by itself, so a graphic without texts
// takes 172 + 28 = 200 bytes.
int WriteGraphicEntry(std::FILE* file, const GraphicRecord& g) {
  std::vector<std::uint8_t> image = GraphicRecordImage(g);
  if (!qv::WriteFileBytes(file, image.data(), image.size())) return 253;
  if (g.text && !WriteText(file, g.text)) return 254;
  std::vector<std::uint8_t> block = GraphicTextBlockImage(g.textBlock);
  if (!qv::WriteFileBytes(file, block.data(), block.size())) return 255;
  if (g.textBlock.text && !WriteText(file, g.textBlock.text)) return 256;
  return 0;
}

int ReadGraphicEntry(std::FILE* file, GraphicRecord* g) {
  std::uint8_t image[kGraphicRecordSize];
  if (!qv::ReadFileBytes(file, image, sizeof image)) return 254;
  qv::ByteReader in(image, sizeof image);
  bool hasText = false, hasBlockText = false;
  ReadGraphicRecordImage(in, g, &hasText, &hasBlockText);
  if (hasText && ReadText(file, &g->text) != 0) return 255;
  std::uint8_t block[kGraphicTextBlockSize];
  if (!qv::ReadFileBytes(file, block, sizeof block)) return 256;
  qv::ByteReader bin(block, sizeof block);
  // The separate block replaces the one read from the image, and its flag decides whether a second
  // text follows.
  ReadGraphicTextBlockImage(bin, &g->textBlock, &hasBlockText);
  if (hasBlockText && ReadText(file, &g->textBlock.text) != 0) return 257;
  return 0;
}
