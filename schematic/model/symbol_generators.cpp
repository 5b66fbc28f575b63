/*
 * Turns a shape code and a list of pin definitions into a symbol record with pins, outline and
 * labels. The session's gGenSettings is the shared input: PlaceGeneratorPins and
 * PlaceNewGeneratorPins give the definitions a side and a position, and BuildGeneratedSymbol hands
 * a record with blank pins to the generator of the shape. That generator converts sides and
 * positions to coordinates, writes the outline and labels as draw-command text and compiles it
 * into the record. The shape code has to be set before pins are counted or placed, since the
 * layout follows from it.
 */
#include "schematic/model/symbol_generators.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/draw_commands.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"

// The list order is not the code order (the second entry has code 9), so an index here is not a
// shape code. The last column has to agree with MaxPinsOf.
const GeneratorShape GeneratorShapeList[kGeneratorShapeCount] = {
    {"Rectangle", 0, 2, 64},     {"Rectangle horizontal", 9, 2, 64}, {"Square", 1, 2, 64},
    {"Circle", 2, 2, 4},         {"Function block", 4, 2, 32},       {"Gain block", 3, 2, 32},
    {"AND/NAND gate", 5, 3, 32}, {"BUF/INV gate", 7, 2, 4},          {"OR/NOR gate", 6, 3, 32},
    {"XOR/XNOR gate", 8, 3, 32}};

namespace {

enum ShapeGroup { kGroupNone, kGroupSides, kGroupSingle, kGroupTopBottom, kGroupFunction };

// How a shape lays out its pins by default: two facing sides (A), one pin per
// side (B), top and bottom (C), inputs and one output (D).
ShapeGroup GroupOf(int shapeCode) {
  switch (shapeCode) {
    case 0:
    case 1: return kGroupSides;
    case 2:
    case 7: return kGroupSingle;
    case 9: return kGroupTopBottom;
    case 3:
    case 4:
    case 5:
    case 6:
    case 8: return kGroupFunction;
    default: return kGroupNone;
  }
}

int MaxPinsOf(ShapeGroup g) { return g == kGroupSingle ? 4 : g == kGroupFunction ? 32 : 64; }

void DefaultDefinition(GenPinDef* d, int index) {
  std::memset(d->name, 0, sizeof d->name);
  std::snprintf(d->name, sizeof d->name, "%d", index + 1);
  d->type = 0;
}

// Appends printf-formatted text to a draw-command text.
void Append(std::string* text, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* text, const char* fmt, ...) {
  char buf[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  *text += buf;
}

const GenPinDef& Def(int i) { return Session().gGenSettings.pinDefs[i]; }

// The finishing every generated pin gets: inversion circle, name, number.
void FinishPin(PinRecord* pin, int i) {
  // Must follow SetPin, which overwrites the side. Pin records number sides 1 top, 2 left, 3
  // bottom, 4 right, unlike the definitions; inversion adds 4, so an inverted output has side 8.
  const GenPinDef& d = Def(i);
  if (d.type == 1) pin->side += 4;
  std::memset(pin->name, 0, sizeof pin->name);
  if (Session().gGenSettings.showPinNames) std::snprintf(pin->name, sizeof pin->name, "%.7s", d.name);
  pin->number = Session().gGenSettings.showPinOrder && Session().gGenSettings.showPinNames ? i + 1 : -1;
}

// x and y are the pin's outer end; innerEnd is its x at the body for left and right pins, its y
// for top and bottom ones.
void SetPin(PinRecord* pin, int side, int x, int y, int innerEnd) {
  pin->side = side;
  pin->x = x;
  pin->y = y;
  pin->innerEnd = innerEnd;
}

bool HasSide(const SymbolRecord* symbol, int side) {
  for (int i = 0; i < symbol->pinCount; ++i)
    if (Def(i).side == side) return true;
  return false;
}

int HighestPosition(const SymbolRecord* symbol, int sideA, int sideB) {
  int highest = 0;
  for (int i = 0; i < symbol->pinCount; ++i)
    if ((Def(i).side == sideA || Def(i).side == sideB) && Def(i).position > highest) highest = Def(i).position;
  return highest;
}

void Compile(SymbolRecord* symbol, const std::string& text) { CompileDrawCommands(text.c_str(), symbol, 0); }

// Reference, value and three attribute labels at (rx, ry) and (vx, vy), the
// attribute rows stepping by d.
void AppendLabels(std::string* text, int rx, int ry, int vx, int vy, int j, int d) {
  int y1 = vy + 20 * d;
  int y2 = y1 + 18 * d;
  int y3 = y2 + 18 * d;
  Append(text, "L(R,0,%d,%d,%d);L(V,0,%d,%d,%d);L(1,0,%d,%d,%d);L(2,0,%d,%d,%d);L(3,0,%d,%d,%d)", rx, ry, j, vx, vy,
         j, vx, y1, j, vx, y2, j, vx, y3, j);
}

const char* SideWord(int side) {
  static const char* const kWords[] = {"input", "output", "top", "bottom"};
  return side >= 0 && side < 4 ? kWords[side] : "input";
}

}  // namespace

// Sets pinDefs to null without freeing it; settings that own definitions go through
// SymbolGenSettingsClear.
SymbolGenSettings* SymbolGenSettingsInit(SymbolGenSettings* s) {
  std::memset(s->name, 0, sizeof s->name);
  std::memset(s->description, 0, sizeof s->description);
  std::memset(s->value, 0, sizeof s->value);
  std::memset(s->reserved1, 0, sizeof s->reserved1);
  std::memset(s->reserved2, 0, sizeof s->reserved2);
  s->source = 0;
  s->shapeCode = 0;
  s->showPinNames = 1;
  s->showPinOrder = 0;
  s->maxPins = 64;
  s->pinCount = 0;
  s->keepPins = 0;
  s->reserved3 = 0;
  s->pinDefs = nullptr;
  return s;
}

void SymbolGenSettingsClear(SymbolGenSettings* s) {
  if (!s) return;
  MemFree(s->pinDefs);
  SymbolGenSettingsInit(s);
}

// Copies the pointer too, so both records share one pinDefs array and only one may free it.
// SymbolGenSettingsDuplicate therefore clears the pointer in its copy.
void SymbolGenSettingsCopy(SymbolGenSettings* destination, const SymbolGenSettings* source) {
  *destination = *source;
}

SymbolGenSettings* SymbolGenSettingsDuplicate(const SymbolGenSettings* source) {
  if (!source) return nullptr;
  auto* copy = static_cast<SymbolGenSettings*>(MemAlloc(sizeof(SymbolGenSettings)));
  if (!copy) return nullptr;
  SymbolGenSettingsInit(copy);
  SymbolGenSettingsCopy(copy, source);
  copy->pinCount = 0;
  copy->pinDefs = nullptr;
  return copy;
}

// Lays out all definitions afresh, replacing their names and types too. An unknown shape code
// returns 0 and changes nothing.
int PlaceGeneratorPins() {
  SymbolGenSettings& s = Session().gGenSettings;
  ShapeGroup group = GroupOf(s.shapeCode);
  if (group == kGroupNone) return 0;
  s.maxPins = MaxPinsOf(group);
  int n = s.pinDefs ? s.pinCount : 0;
  int first = (n + 1) / 2;
  for (int i = 0; i < n; ++i) {
    GenPinDef& d = s.pinDefs[i];
    DefaultDefinition(&d, i);
    switch (group) {
      case kGroupSides:
      case kGroupTopBottom: {
        // With 5 pins, indexes 0 to 2 get positions 0, 1, 2 on the first side and indexes 3 and 4
        // get 1 and 0 on the second, so the order runs counterclockwise around the body.
        bool firstSide = i < first;
        int sideA = group == kGroupSides ? 0 : 3;
        int sideB = group == kGroupSides ? 1 : 2;
        d.side = firstSide ? sideA : sideB;
        // Down the first side and back up the second.
        d.position = firstSide ? i : n - 1 - i;
        break;
      }
      case kGroupSingle:
        d.side = i < 4 ? i : 0;
        d.position = 0;
        break;
      case kGroupFunction:
        // The last pin is the output and those before it are inputs; a lone pin becomes an output.
        d.side = i < n - 1 ? 0 : 1;
        d.position = i < n - 1 ? i : 0;
        break;
      default: break;
    }
  }
  if (s.shapeCode == 7) s.showPinNames = 0;
  return 1;
}

// Keeps the first kept definitions and places the rest. pinDefs must already hold pinCount
// entries, as nothing is allocated here; 0 means nothing was placed.
int PlaceNewGeneratorPins(int kept) {
  SymbolGenSettings& s = Session().gGenSettings;
  ShapeGroup group = GroupOf(s.shapeCode);
  if (group == kGroupNone || kept >= s.pinCount || kept < 0 || !s.pinDefs) return 0;
  int n = s.pinCount;
  int k = n - kept;
  int sideA = group == kGroupTopBottom ? 3 : 0;
  int sideB = group == kGroupTopBottom ? 2 : 1;
  // New pins continue from the highest kept position: after kept pins at 0, 1 and 2 the next goes
  // to 3.
  int m1 = 0;
  int m2 = 0;
  bool used[4] = {false, false, false, false};
  for (int i = 0; i < kept; ++i) {
    const GenPinDef& d = s.pinDefs[i];
    if (d.side == sideA && d.position > m1) m1 = d.position;
    if (d.side == sideB && d.position > m2) m2 = d.position;
    if (d.side >= 0 && d.side < 4) used[d.side] = true;
  }
  int freeSide = 0;
  for (int side = 3; side >= 0; --side)
    if (!used[side]) {
      freeSide = side;
      break;
    }
  // Up to three new pins stay together on the first side; five are split into 3 and 2.
  int firstShare = k > 3 ? (k + 1) / 2 : k;
  for (int j = 0; j < k; ++j) {
    GenPinDef& d = s.pinDefs[kept + j];
    DefaultDefinition(&d, kept + j);
    switch (group) {
      case kGroupSides:
      case kGroupTopBottom:
        if (j < firstShare) {
          d.side = sideA;
          d.position = ++m1;
        } else {
          d.side = sideB;
          d.position = ++m2;
        }
        break;
      case kGroupSingle:
        d.side = freeSide;
        d.position = 0;
        break;
      case kGroupFunction:
        d.side = 0;
        d.position = ++m1;
        break;
      default: break;
    }
  }
  return 1;
}

// Discards the old definitions with their names and types. Returns 1 when the list was rebuilt, 0
// when n is unchanged, negative or too large, and -1 when memory runs out, which leaves no pins.
int SetGeneratorPinCount(void*, int n) {
  SymbolGenSettings& s = Session().gGenSettings;
  if (n == s.pinCount || n < 0) return 0;
  // maxPins is still the value from before this call; PlaceGeneratorPins refreshes it only
  // afterwards, so a change of shape has to update it first.
  if (n > s.maxPins) {
    InfoBox("Too many pins for this symbol");
    return 0;
  }
  MemFree(s.pinDefs);
  s.pinDefs = nullptr;
  s.pinCount = n;
  if (n > 0) {
    s.pinDefs = static_cast<GenPinDef*>(MemAlloc(static_cast<std::size_t>(n) * sizeof(GenPinDef)));
    if (!s.pinDefs) {
      s.pinCount = 0;
      return -1;
    }
    std::memset(s.pinDefs, 0, static_cast<std::size_t>(n) * sizeof(GenPinDef));
  }
  PlaceGeneratorPins();
  return 1;
}

SymbolRecord* BuildGeneratedSymbol() {
  SymbolRecord* symbol = SymbolNew();
  if (!symbol) return nullptr;
  const SymbolGenSettings& s = Session().gGenSettings;
  std::snprintf(symbol->name, sizeof symbol->name, "%.31s", s.name);
  std::snprintf(symbol->value, sizeof symbol->value, "%.63s", s.value);
  symbol->kind = kSymbolPart;
  // Settings without their definitions (a stored copy) make a symbol without pins.
  symbol->pinCount = s.pinDefs && s.pinCount > 0 ? s.pinCount : 0;
  if (symbol->pinCount > 0) {
    symbol->pins = static_cast<PinRecord*>(MemAlloc(static_cast<std::size_t>(symbol->pinCount) * sizeof(PinRecord)));
    if (!symbol->pins) {
      symbol->pinCount = 0;
      SymbolFree(symbol);
      return nullptr;
    }
    std::memset(symbol->pins, 0, static_cast<std::size_t>(symbol->pinCount) * sizeof(PinRecord));
  }
  int result = 0;
  switch (s.shapeCode) {
    case 0: result = GenerateBoxSymbol(symbol); break;
    case 1: result = GenerateSquareShape(symbol); break;
    case 2: result = GenerateCircleShape(symbol); break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 8: result = GenerateFunctionShape(symbol, s.shapeCode); break;
    case 7: result = GenerateBufferShape(symbol); break;
    case 9: result = GenerateHorizontalBoxShape(symbol); break;
    default: break;
  }
  if (!result) {
    SymbolFree(symbol);
    return nullptr;
  }
  return symbol;
}

// Repairs one side's positions in the settings themselves and returns the highest in use, 0 for an
// empty side. With limit 3 and pins at 0 and 5, the 5 becomes 0, the two collide and are
// renumbered 0 and 1, giving 1.
int CheckGeneratorPinPositions(int side, int limit) {
  SymbolGenSettings& s = Session().gGenSettings;
  int n = s.pinDefs ? s.pinCount : 0;
  std::vector<int> held(static_cast<std::size_t>(limit > 0 ? limit : 1), 0);
  int highest = 0;
  int onSide = 0;
  bool conflict = false;
  for (int i = 0; i < n; ++i) {
    GenPinDef& d = s.pinDefs[i];
    if (d.side != side) continue;
    ++onSide;
    if (d.position >= limit || d.position < 0) {
      WarningBox("Invalid %s pin position, pin# %d repositioned", SideWord(side), i);
      d.position = 0;
    }
    if (d.position < limit && ++held[static_cast<std::size_t>(d.position)] > 1) conflict = true;
    if (d.position > highest) highest = d.position;
  }
  if (!conflict) return highest;
  int next = 0;
  for (int i = 0; i < n; ++i)
    if (s.pinDefs[i].side == side) s.pinDefs[i].position = next++;
  WarningBox("Conflicting %s pin positions, pins repositioned in order", SideWord(side));
  return onSide > 0 ? onSide - 1 : 0;
}

// Left pins run from x = 0 to 16, right pins from w + 32 back to w + 16. Only side 1 goes right; a
// top or bottom definition is drawn on the left.
int GenerateBoxSymbol(SymbolRecord* symbol) {
  int w = symbol->pinCount > 0 && Session().gGenSettings.showPinNames ? 96 : 64;
  for (int i = 0; i < symbol->pinCount; ++i) {
    PinRecord* pin = &symbol->pins[i];
    int y = 24 * Def(i).position;
    if (Def(i).side == 1)
      SetPin(pin, 4, w + 32, y, w + 16);
    else
      SetPin(pin, 2, 0, y, 16);
    FinishPin(pin, i);
  }
  int p = 0;
  for (int i = 0; i < symbol->pinCount; ++i)
    if (Def(i).position > p) p = Def(i).position;
  int b = p == 0 ? 16 : 24 * p + 16;
  symbol->region = {0, -38, w + 32, b + 20};
  std::string text;
  Append(&text, "R(16,-16,%d,%d);L(R,0,16,-38);L(V,0,16,%d);L(1,0,16,%d);L(2,0,16,%d);L(3,0,16,%d)", w + 16, b,
         b + 2, b + 20, b + 38, b + 56);
  Compile(symbol, text);
  symbol->rotateFlag = 0;
  return 1;
}

// The longer pin row sets both dimensions: a highest position of 4 needs 24 * 4 + 48 = 144. Facing
// sides share one slot count, which keeps pins of equal position in line.
int GenerateSquareShape(SymbolRecord* symbol) {
  int s = symbol->pinCount > 0 && Session().gGenSettings.showPinNames ? 96 : 80;
  int pa = HighestPosition(symbol, 0, 1);
  int pb = HighestPosition(symbol, 2, 3);
  if (24 * pb + 48 > s) s = 24 * pb + 48;
  if (24 * pa + 48 > s) s = 24 * pa + 48;
  int na = pa + 1;
  int nb = pb + 1;
  // One slot sits in the middle, two lie 24 either side of it (24 and 72 for s = 96), more step by
  // 24 from 24. s is captured by reference and must be final before the first call.
  auto along = [&](int position, int slots) {
    if (slots == 1) return s / 2;
    if (slots == 2) return s / 2 + 48 * position - 24;
    return 24 * position + 24;
  };
  for (int i = 0; i < symbol->pinCount; ++i) {
    PinRecord* pin = &symbol->pins[i];
    int pos = Def(i).position;
    switch (Def(i).side) {
      case 1: SetPin(pin, 4, s + 16, along(pos, na), s); break;
      case 2: SetPin(pin, 1, along(pos, nb), -16, 0); break;
      case 3: SetPin(pin, 3, along(pos, nb), s + 16, s); break;
      default: SetPin(pin, 2, -16, along(pos, na), 0); break;
    }
    FinishPin(pin, i);
  }
  bool top = HasSide(symbol, 2);
  bool bottom = HasSide(symbol, 3);
  bool right = HasSide(symbol, 1);
  bool left = HasSide(symbol, 0);
  // Labels go where no pins are: above and below when both are free, else above, below, right or
  // left, and at the right corners when all sides are taken. Above the body d is -1, so the rows
  // climb.
  int rx, ry, vx, vy, j = 0, d = 1;
  if (!top && !bottom) {
    rx = 0, ry = -20, vx = 0, vy = s + 4;
  } else if (!top) {
    rx = 0, ry = -20, vx = 0, vy = -38, d = -1;
  } else if (!bottom) {
    rx = 0, ry = s + 4, vx = 0, vy = s + 22;
  } else if (!right) {
    rx = s + 4, ry = s / 2, vx = s + 4, vy = s / 2 + 18;
  } else if (!left) {
    rx = -4, ry = s / 2, vx = -4, vy = s / 2 + 18, j = 2;
  } else {
    rx = s + 4, ry = -10, vx = s + 4, vy = s;
  }
  symbol->region = {-16, vy < -16 ? vy : -16, s + 16, s + 16};
  std::string text;
  Append(&text, "R(0,0,%d,%d);", s, s);
  AppendLabels(&text, rx, ry, vx, vy, j, d);
  Compile(symbol, text);
  symbol->rotateFlag = 0;
  return 1;
}

// A circle of radius 32 around (48, 0) with one connection point per side; the definitions'
// positions are not used.
int GenerateCircleShape(SymbolRecord* symbol) {
  for (int i = 0; i < symbol->pinCount; ++i) {
    PinRecord* pin = &symbol->pins[i];
    switch (Def(i).side) {
      case 1: SetPin(pin, 4, 96, 0, 80); break;
      case 2: SetPin(pin, 1, 48, -48, -32); break;
      case 3: SetPin(pin, 3, 48, 48, 32); break;
      default: SetPin(pin, 2, 0, 0, 16); break;
    }
    FinishPin(pin, i);
  }
  bool top = HasSide(symbol, 2);
  bool bottom = HasSide(symbol, 3);
  bool right = HasSide(symbol, 1);
  int rx, ry, vx, vy, j = 1, d = 1;
  if (!top && !bottom) {
    rx = 48, ry = -52, vx = 48, vy = 36;
  } else if (!top) {
    rx = 48, ry = -52, vx = 48, vy = -70, d = -1;
  } else if (!bottom) {
    rx = 48, ry = 36, vx = 48, vy = 54;
  } else if (right) {
    rx = 80, ry = -32, vx = 80, vy = 32, j = 0;
  } else {
    rx = 84, ry = -20, vx = 84, vy = 4, j = 0;
  }
  symbol->region = {0, -52, 96, 52};
  std::string text;
  Append(&text, "C(%d,%d,%d);", 48, 0, 32);
  AppendLabels(&text, rx, ry, vx, vy, j, d);
  Compile(symbol, text);
  symbol->rotateFlag = 1;
  return 1;
}

// The height stays 64 and the length grows with the pins. Only side 3 goes to the bottom; other
// sides are drawn on top.
int GenerateHorizontalBoxShape(SymbolRecord* symbol) {
  for (int i = 0; i < symbol->pinCount; ++i) {
    PinRecord* pin = &symbol->pins[i];
    int x = 24 * Def(i).position + 16;
    if (Def(i).side == 3)
      SetPin(pin, 3, x, 48, 32);
    else
      SetPin(pin, 1, x, -48, -32);
    FinishPin(pin, i);
  }
  int p = 0;
  for (int i = 0; i < symbol->pinCount; ++i)
    if (Def(i).position > p) p = Def(i).position;
  // The body ends 16 past the last pin: with highest position 3 that pin is at 88 and the length
  // is 104.
  int length = p == 0 ? 56 : 24 * p + 32;
  symbol->region = {0, -48, length + 32, 48};
  std::string text;
  int lx = length + 4;
  Append(&text, "R(0,%d,%d,%d);L(R,0,%d,-20);L(V,0,%d,4);L(1,0,%d,22);L(2,0,%d,40);L(3,0,%d,58)", -32, length, 32,
         lx, lx, lx, lx, lx);
  Compile(symbol, text);
  symbol->rotateFlag = 0;
  return 1;
}

int GenerateBufferShape(SymbolRecord* symbol) {
  const int x0 = 16;
  int h = 16;
  int length = 24;
  if (Session().gGenSettings.pinCount > 2) {
    h = 24;
    length = 48;
  }
  for (int i = 0; i < symbol->pinCount; ++i) {
    PinRecord* pin = &symbol->pins[i];
    switch (Def(i).side) {
      case 1: SetPin(pin, 4, x0 + length + 16, 0, x0 + length); break;
      // Halfway along the triangle its edge is at half height, so the pin ends at h / 2: with h =
      // 24 and length 48 that is (40, -12).
      case 2: SetPin(pin, 1, x0 + length / 2, -h - 16, -h / 2); break;
      case 3: SetPin(pin, 3, x0 + length / 2, h + 16, h / 2); break;
      default: SetPin(pin, 2, 0, 0, 16); break;
    }
    FinishPin(pin, i);
  }
  symbol->region = {0, -h - 20, x0 + length + 16, h + 20};
  std::string text;
  Append(&text, "M(%d,%d);V(%d,%d);V(%d,%d);V(%d,%d);", x0, -h, x0, h, x0 + length, 0, x0, -h);
  int rx = HasSide(symbol, 2) ? x0 + length / 2 + 4 : x0;
  Append(&text, "L(R,0,%d,%d);", rx, -h - 18);
  int vx = HasSide(symbol, 3) ? x0 + length / 2 + 4 : x0;
  int vy = h + 2;
  Append(&text, "L(V,0,%d,%d);L(1,0,%d,%d);L(2,0,%d,%d);L(3,0,%d,%d)", vx, vy, vx, vy + 18, vx, vy + 36, vx, vy + 54);
  Compile(symbol, text);
  symbol->rotateFlag = 1;
  return 1;
}

// Unlike the other generators this one also corrects the settings: surplus pins change sides and
// clashing positions are renumbered before any coordinates are computed.
int GenerateFunctionShape(SymbolRecord* symbol, int shapeCode) {
  if (shapeCode != 3 && shapeCode != 4 && shapeCode != 5 && shapeCode != 6 && shapeCode != 8) {
    ErrorBox(0, "Invalid function shape code %d", shapeCode);
    return 0;
  }
  const bool gain = shapeCode == 3;
  const bool orShape = shapeCode == 6 || shapeCode == 8;
  const int n = symbol->pinCount;
  // Room for two outputs and three pins on top and bottom; the rest become inputs.
  int o = 0, t = 0, b = 0;
  for (int i = 0; i < n; ++i) {
    GenPinDef& d = Session().gGenSettings.pinDefs[i];
    if (d.side == 1) {
      if (o < 2) {
        ++o;
        continue;
      }
      WarningBox("Too many output pins, pin# %d reassigned as input", i);
      d.side = 0;
    } else if (d.side == 2) {
      if (t < 3) {
        ++t;
        continue;
      }
      WarningBox("Too many top pins, pin# %d reassigned as input", i);
      d.side = 0;
    } else if (d.side == 3) {
      if (b < 3) {
        ++b;
        continue;
      }
      WarningBox("Too many bottom pins, pin# %d reassigned as input", i);
      d.side = 0;
    }
  }
  // Must follow the loop above: a pin turned into an input keeps its old position, which may clash
  // with another input's, and m has to cover it.
  CheckGeneratorPinPositions(1, 2);
  CheckGeneratorPinPositions(2, 3);
  CheckGeneratorPinPositions(3, 3);
  const int m = CheckGeneratorPinPositions(0, 32);
  const int rows = m + 1;
  int pitch = 32;
  // Up to three rows are centred on 0 with pitch 32: 0, or -16 and 16, or -32, 0 and 32.
  int y0 = rows == 1 ? 0 : rows == 2 ? -16 : -32;
  if (rows >= 4) {
    pitch = 24;
    // Four rows give y0 = 8 - 48 = -40 and pins at -40, -16, 8 and 32.
    y0 = 8 - 24 * ((rows + 1) / 2);
  }
  const int xt = gain ? 64 : 56;
  // Where the outline lies above and below xt; on the gain triangle the slope from (16, 48) to
  // (120, 0) is about 26 high at x = 64.
  const int depth = gain ? 26 : 48;
  for (int i = 0; i < n; ++i) {
    PinRecord* pin = &symbol->pins[i];
    const GenPinDef& d = Def(i);
    switch (d.side) {
      case 1: {
        int y = 0;
        int inner = orShape ? 112 : 120;
        if (o == 2) {
          y = 16 * d.position - 8;
          // At y = -8 and 8 the outline has fallen back from its tip; the function block's slope
          // from (72, 48) to (120, 0) is at x = 112 there.
          inner -= gain ? 16 : shapeCode == 4 ? 8 : shapeCode == 5 ? 1 : 10;
        }
        SetPin(pin, 4, 136, y, inner);
        break;
      }
      case 2: {
        int x = xt;
        int inner = -depth;
        if (t > 1) {
          x += 16 * (d.position - 1);
          if (gain) inner += 8 * d.position - 8;  // along the sloped edge
        }
        SetPin(pin, 1, x, -64, inner);
        break;
      }
      case 3: {
        int x = xt;
        int inner = depth;
        if (b > 1) {
          x += 16 * (d.position - 1);
          if (gain) inner -= 8 * d.position - 8;
        }
        SetPin(pin, 3, x, 64, inner);
        break;
      }
      default: {
        int y = y0 + pitch * d.position;
        int inner = 16;
        if (orShape) {
          // Inputs end on the curved back of the gate.
          if (y == 0 || y == 8)
            inner = 32;
          else if (y == 16 || y == -16)
            inner = 31;
          else if (y == 32 || y == -32)
            inner = 27;
          else if (y == -40)
            inner = 26;
          // The second arc of this shape lies 6 further left, drawn with x = 10 instead of 16.
          if (shapeCode == 8) inner -= 6;
        }
        SetPin(pin, 2, 0, y, inner);
        break;
      }
    }
    FinishPin(pin, i);
    // Side 8 is an inverted output. The blanks come after FinishPin, which clears the name, and
    // the bound on len leaves room for the terminator.
    if (pin->side == 4 || pin->side == 8) {
      std::size_t len = std::strlen(pin->name);
      int blanks = gain ? 3 : 1;
      for (int k = 0; k < blanks && len + 1 < sizeof pin->name; ++k) pin->name[len++] = ' ';
      pin->name[len] = '\0';
    }
  }
  const int g = View().gGridStep.y;
  // Inputs start at y0 and end no lower than -y0, so the region is taken symmetric, at least 64
  // each way for the top and bottom pins, plus one grid step of the current view.
  symbol->region = {0, (y0 < -64 ? y0 : -64) - g, 136, (-y0 > 64 ? -y0 : 64) + g};
  std::string text;
  switch (shapeCode) {
    case 3:
      Append(&text, "M(16,%d);", -48);
      Append(&text, "V(16,%d);V(%d,0);V(16,%d);", 48, 120, -48);
      break;
    case 4:
      Append(&text, "M(16,%d);", -48);
      Append(&text, "V(16,%d);V(%d,%d);V(%d,0);V(%d,%d);V(16,%d);", 48, 72, 48, 120, 72, -48, -48);
      break;
    case 5:
      Append(&text, "M(%d,%d);", 64, -48);
      Append(&text, "V(16,%d);V(16,%d);V(%d,%d);A(%d,0,%d,%d,270,90);", -48, 48, 64, 48, 64, 56, 48);
      break;
    default:
      Append(&text, "A(16,0,16,%d,270,90);", 48);
      Append(&text, "M(16,%d);V(%d,%d);M(16,%d);V(%d,%d);", 48, 71, 48, -48, 71, -48);
      Append(&text, "A(%d,%d,%d,%d,50,90);A(%d,%d,%d,%d,270,312);", 71, 48, 48, 96, 71, -48, 48, 96);
      if (shapeCode == 8) Append(&text, "A(10,0,16,%d,270,90);", 48);
      break;
  }
  // From five rows on, inputs reach beyond the body's 48, so the back is lengthened to meet them;
  // five rows give y0 = -64 and a line down to 56. The curved gates need two pieces, one above and
  // one below the arc.
  if (m > 3) {
    if (orShape)
      Append(&text, "M(16,%d);V(16,%d);M(16,%d);V(16,%d);", y0, -48, 48, -y0 - 8);
    else
      Append(&text, "M(16,%d);V(16,%d);", y0, -y0 - 8);
  }
  const int ly = gain ? 48 : 68;
  int xr = 60 + (t > 0 ? 16 : 0) + (t > 1 ? 16 : 0) - (shapeCode > 3 ? 8 : 0);
  int xv = 60 + (b > 0 ? 16 : 0) + (b > 1 ? 16 : 0) - (shapeCode > 3 ? 8 : 0);
  Append(&text, "L(R,0,%d,%d);", xr, -ly);
  Append(&text, "L(V,0,%d,%d);L(1,0,%d,%d);L(2,0,%d,%d);L(3,0,%d,%d)", xv, ly - 20, xv, ly - 2, xv, ly + 16, xv,
         ly + 34);
  Compile(symbol, text);
  symbol->rotateFlag = 1;
  return 1;
}

// ---- Record images ----

void WriteGenSettingsImage(qv::ByteWriter& out, const SymbolGenSettings& s) {
  // Field order and sizes have to match ReadGenSettingsImage. The texts take 224 bytes, the eight
  // integers 32 and the slot 4, together 260.
  out.Bytes(s.name, sizeof s.name);
  out.Bytes(s.description, sizeof s.description);
  out.Bytes(s.value, sizeof s.value);
  out.Bytes(s.reserved1, sizeof s.reserved1);
  out.Bytes(s.reserved2, sizeof s.reserved2);
  out.I32(s.source);
  out.I32(s.shapeCode);
  out.I32(s.showPinNames);
  out.I32(s.showPinOrder);
  out.I32(s.maxPins);
  out.I32(s.pinCount);
  out.I32(s.keepPins);
  out.I32(s.reserved3);
  // The address would mean nothing in a file, so only its presence is stored; the definitions
  // themselves are written separately with WriteGenPinDefImage.
  out.U32(s.pinDefs ? 1 : 0);
}

// s must not own definitions, since pinDefs is set to null without freeing it. When hasPinDefs
// comes back true, pinCount holds the file's count while pinDefs is still null, and the caller has
// to allocate and read the entries.
bool ReadGenSettingsImage(qv::ByteReader& in, SymbolGenSettings* s, bool* hasPinDefs) {
  in.Bytes(s->name, sizeof s->name);
  s->name[31] = '\0';
  in.Bytes(s->description, sizeof s->description);
  s->description[sizeof s->description - 1] = '\0';
  in.Bytes(s->value, sizeof s->value);
  s->value[sizeof s->value - 1] = '\0';
  in.Bytes(s->reserved1, sizeof s->reserved1);
  in.Bytes(s->reserved2, sizeof s->reserved2);
  s->source = in.I32();
  s->shapeCode = in.I32();
  s->showPinNames = in.I32();
  s->showPinOrder = in.I32();
  s->maxPins = in.I32();
  s->pinCount = in.I32();
  s->keepPins = in.I32();
  s->reserved3 = in.I32();
  bool slot = in.U32() != 0;
  s->pinDefs = nullptr;
  bool follow = slot && s->pinCount != 0;
  if (!follow) s->pinCount = 0;
  if (hasPinDefs) *hasPinDefs = follow;
  return in.ok();
}

void WriteGenPinDefImage(qv::ByteWriter& out, const GenPinDef& p) {
  out.Bytes(p.name, sizeof p.name);
  out.I32(p.type);
  out.I32(p.side);
  out.I32(p.position);
}

bool ReadGenPinDefImage(qv::ByteReader& in, GenPinDef* p) {
  in.Bytes(p->name, sizeof p->name);
  // At most 8 characters of the 16 byte field are kept; FinishPin shows 7 of them.
  p->name[8] = '\0';
  p->type = in.I32();
  p->side = in.I32();
  p->position = in.I32();
  return in.ok();
}
