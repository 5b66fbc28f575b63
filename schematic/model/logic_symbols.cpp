/*
 * Builds the schematic symbols of the digital U elements from a type name and one or two sizes.
 * RuleOf gives each type its parameter labels, defaults and drawing family; GenerateLogicSymbol
 * picks the generator by that family. A generator fills a Drawer with draw-command text and pins
 * by slot, and Finish moves both into the symbol record. Slot numbers fix the pin order in the
 * record, while coordinates fix only where a pin appears, so the two can be changed separately.
 * Types of the library family are copied by LoadLogicSymbol instead.
 */
#include "schematic/model/logic_symbols.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/draw_commands.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"

// The position in this list is the type number in LogicSymbolParams, so reordering changes what a
// number means. The list must fill kLogicTypeCount entries, because LogicTypeIndex passes each one
// to strcmp.
const char* const kLogicTypeNames[kLogicTypeCount] = {
    "ADD",   "AND",    "BUF", "BUF3", "CLOCK", "COMP",  "COUNT", "DATA",    "DEC",    "DELAY", "DFF",
    "DIVN",  "DLATCH", "INV", "JKFF", "MUX",   "NAND",  "NOR",   "OR",      "PARITY", "PENC",  "PSREG",
    "PULSE", "RAM",    "ROM", "RSFF", "SREG",  "SREGP", "SRFF",  "SRLATCH", "XNOR",   "XOR"};

namespace {

// The draw-command text of one generated symbol stays within this.
constexpr std::size_t kMaxLogicDrawText = 5000;

// kLibrary and kNoDrawing both make GenerateLogicSymbol return null; kLibrary marks a type that
// has a parameter but no generator here.
enum Drawing { kNoDrawing, kGate, kBuffer, kBlockA, kBlockB, kLibrary };

struct TypeRule {
  int paramCount;
  const char* label1;
  int default1;
  const char* label2;
  int default2;
  Drawing drawing;
};

// Matches case-sensitively. A name not listed, such as "DFF", falls through to the last line: no
// parameters and no drawing.
TypeRule RuleOf(const char* name) {
  auto is = [name](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (std::strcmp(name, n) == 0) return true;
    return false;
  };
  if (is({"AND", "NAND", "NOR", "OR", "XNOR", "XOR"})) return {1, "#inputs:", 2, "", 0, kGate};
  if (is({"BUF", "BUF3", "DELAY", "INV"})) return {1, "#gates:", 1, "", 0, kBuffer};
  if (is({"ADD", "COMP", "PSREG", "SREG", "SREGP"})) return {1, "bits:", 4, "", 0, kBlockA};
  if (is({"MUX", "PARITY"})) return {1, "bits:", 4, "", 0, kBlockB};
  if (is({"COUNT"})) return {2, "count:", 2, "bits:", 4, kBlockA};
  if (is({"DEC", "PENC"})) return {1, "lines", 2, "", 0, kBlockB};
  if (is({"RAM", "ROM"})) return {2, "#outputs:", 1, "#address:", 1, kBlockB};
  if (is({"DIVN"})) return {1, "count:", 2, "", 0, kLibrary};
  return {0, "", 0, "", 0, kNoDrawing};
}

bool Is(const LogicSymbolParams& p, const char* name) { return std::strcmp(p.typeName, name) == 0; }

// A symbol under construction: its draw-command text and its pins by slot.
class Drawer {
 public:
  explicit Drawer(int pinCount) {
    if (pinCount > 0) pins_.assign(static_cast<std::size_t>(pinCount), PinRecord{});
    for (PinRecord& pin : pins_) pin.number = -1;
  }
  // One call can add at most 255 characters; anything longer is cut, so long drawings are put
  // together from several calls.
  void Add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    char buffer[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    text_ += buffer;
  }
  // Sides 1 and 3 are the top and bottom edges, 2 and 4 the left and right. innerEnd is where the
  // pin meets the body: an x for left and right pins, a y for top and bottom ones. A slot outside
  // the count given to the constructor is ignored without a message, so that count must match the
  // slots used.
  void Pin(int slot, int side, int x, int y, int innerEnd, const std::string& name = std::string()) {
    if (slot < 0 || slot >= static_cast<int>(pins_.size())) return;
    PinRecord& pin = pins_[static_cast<std::size_t>(slot)];
    pin.side = side;
    pin.x = x;
    pin.y = y;
    pin.innerEnd = innerEnd;
    std::snprintf(pin.name, sizeof pin.name, "%s", name.c_str());
  }
  int PinCount() const { return static_cast<int>(pins_.size()); }
  const PinRecord& PinAt(int slot) const { return pins_[static_cast<std::size_t>(slot)]; }

  // Puts pins, drawing, region and rotate flag into symbol; 0 when there
  // are no pins, the text passes its limit or memory runs out.
  int Finish(SymbolRecord* symbol, SchBox region, int rotateFlag) const {
    if (pins_.empty()) return 0;
    if (text_.size() > kMaxLogicDrawText) {
      InfoBox("Error: symbol %s number of draw commands exceed limit", symbol->name);
      return 0;
    }
    // The record gets its own array, because pins_ goes away with the Drawer.
    auto* pins = static_cast<PinRecord*>(MemAlloc(pins_.size() * sizeof(PinRecord)));
    if (!pins) return 0;
    std::copy(pins_.begin(), pins_.end(), pins);
    symbol->pins = pins;
    symbol->pinCount = static_cast<int>(pins_.size());
    CompileDrawCommands(text_.c_str(), symbol, 0);
    // The compiler has told the user when the drawing passed its command limit.
    if (symbol->commandCount == 0) return 0;
    symbol->region = region;
    symbol->rotateFlag = rotateFlag;
    return 1;
  }

 private:
  std::string text_;
  std::vector<PinRecord> pins_;
};

std::string Numbered(const char* letter, int n) { return letter + std::to_string(n); }

// Slot 0 is the output and slots 1 to n are the inputs. Up to four inputs use a body 64 high with
// pins 16 apart; more use one 112 high with pins 24 apart. The body is centred on y = 0.
int GenerateGateSymbol(const LogicSymbolParams& p, SymbolRecord* symbol) {
  const int n = p.param1Value;
  if (n <= 0) return 0;
  const bool orFamily = Is(p, "OR") || Is(p, "NOR") || Is(p, "XNOR") || Is(p, "XOR");
  const bool inverted = Is(p, "NAND") || Is(p, "NOR") || Is(p, "XNOR");
  const int H = n <= 4 ? 64 : 112;
  const int s = n <= 4 ? 16 : 24;
  const int h = H / 2;
  Drawer d(n + 1);
  if (!orFamily) {
    d.Add("M(%d,%d);", h + 16, -h);
    d.Add("V(16,%d);V(16,%d);V(%d,%d);A(%d,0,%d,%d,270,90);", -h, h, h + 16, h, h + 16, h, h);
  } else {
    d.Add("A(16,0,16,%d,270,90);", h);
    d.Add("M(16,%d);V(%d,%d);M(16,%d);V(%d,%d);", h, h + 23, h, -h, h + 23, -h);
    d.Add("A(%d,%d,%d,%d,50,90);A(%d,%d,%d,%d,270,312);", h + 23, h, h, 2 * h, h + 23, -h, h, 2 * h);
    if (Is(p, "XNOR") || Is(p, "XOR")) d.Add("A(10,0,16,%d,270,90);", h);
  }
  d.Pin(0, inverted ? 8 : 4, H + 40, 0, orFamily && s == 16 ? H + 18 : H + 16);
  // The first input's y, using integer division. Four inputs give (1 - 2) * 16 - 8 = -24, so pins
  // at -24, -8, 8 and 24; five give (1 - 3) * 24 = -48, so pins from -48 to 48. An odd count up to
  // four is not centred: three inputs lie at -24, -8 and 8.
  const int y1 = (1 - (n + 1) / 2) * s - (s == 16 ? 8 : 0);
  for (int k = 1; k <= n; ++k) {
    const int y = y1 + (k - 1) * s;
    int inner = 16;
    if (orFamily) {
      // The pin ends on the curved back of the body.
      const int distance = y < 0 ? -y : y;
      // A spacing of 16 yields distances 8 and 24, a spacing of 24 yields 0, 24, 48 and more. From
      // 72 on the pin ends at x = 16, on the straight line added below.
      if (distance == 48) inner = 25;
      if (distance == 24) inner = s == 16 ? 27 : 29;
      if (distance == 8 || distance == 0) inner = 31;
    }
    d.Pin(k, 2, 0, y, inner);
  }
  const int first = y1;
  const int last = y1 + (n - 1) * s;
  if (!orFamily) {
    d.Add("M(16,%d);V(16,%d);", first, last);
  } else {
    // Inputs beyond the body need the back edge lengthened. Eight inputs run from -72 to 96 while
    // the body spans -56 to 56, so both lines are drawn; six run from -48 to 72 and need only the
    // lower one.
    if (first < -h) d.Add("M(16,%d);V(16,%d);", first, -h);
    if (last > h) d.Add("M(16,%d);V(16,%d);", h, last);
  }
  d.Add("L(R,0,%d,%d);", h + 4, -h - 20);
  d.Add("L(V,0,%d,%d);L(1,0,%d,%d)", h + 4, h, h + 4, h + 18);
  const int grid = View().gGridStep.y;
  // The region covers the outermost input or the body with a margin of 16, whichever reaches
  // further, plus one grid step.
  const SchBox region{0, std::min(first, -(h + 16)) - grid, H + 40, std::max(last, h + 16) + grid};
  return d.Finish(symbol, region, 1);
}

// Draws n triangles 40 apart in one box. Slots 0 to n-1 are the outputs, BUF3 then has its shared
// enable pin, and the inputs come last: two BUF3 gates use slots 0-1, 2 and 3-4.
int GenerateBufferSymbol(const LogicSymbolParams& p, SymbolRecord* symbol) {
  const int n = p.param1Value;
  if (n <= 0) return 0;
  const bool tristate = Is(p, "BUF3");
  const bool delay = Is(p, "DELAY");
  Drawer d(2 * n + (tristate ? 1 : 0));
  for (int k = 0; k < n; ++k) {
    const int y = 40 * k;
    d.Add("M(32,%d);V(32,%d);V(%d,%d);V(32,%d);", y - 16, y + 16, 56, y, y - 16);
    if (tristate) d.Add("M(%d,%d);V(%d,%d);", 44, y + 8, 64, y + 8);
  }
  // The last gate sits at 40 * (n - 1), and 24 below it is 40 * n - 16, matching the 24 above the
  // first gate.
  d.Add("R(16,-24,72,%d);", 40 * n - 16);
  if (delay) d.Add("M(44,%d);T(DELAY,0);", 40 * n);
  for (int k = 0; k < n; ++k) d.Pin(k, Is(p, "INV") ? 8 : 4, 88, 40 * k, 56);
  int slot = n;
  // The enable pin rises from below the box to y = 8, the stub of the first gate, and on its way
  // meets the stubs of the other gates, which also end at x = 64.
  if (tristate) d.Pin(slot++, 3, 64, 40 * n, 8);
  for (int k = 0; k < n; ++k) d.Pin(slot++, 2, 0, 40 * k, 32);
  // DELAY writes its name at 40 * n, under the box, so its labels start below that text: at 44 for
  // one gate, where other types start at 24.
  const int c = delay ? 40 * n + 4 : 40 * n - 16;
  if (tristate)
    d.Add("L(R,0,16,%d);L(V,0,16,%d)", -64, -44);
  else
    d.Add("L(R,0,32,%d);L(V,0,16,%d);L(1,0,16,%d);L(2,0,16,%d);L(3,0,16,%d)", -44, c, c + 20, c + 38, c + 56);
  return d.Finish(symbol, SchBox{0, tristate ? -64 : -44, 88, c + 20}, 0);
}

// Blocks with their pins on the top and bottom edges.
class TopBottomRows {
 public:
  explicit TopBottomRows(Drawer* d) : d_(d) {}
  void Top(int slot, const std::string& name) { Add(&topX_, slot, 1, -48, -32, name); }
  void Bottom(int slot, const std::string& name) { Add(&bottomX_, slot, 3, 48, 32, name); }
  int Widest() const { return std::max(topX_, bottomX_); }

 private:
  // Each call moves one step along its edge, so the order of calls is the order from left to
  // right. Names of one or two characters take 24 units, longer ones 32; starting from -8, a first
  // short name lands at x = 16.
  void Add(int* x, int slot, int side, int y, int inner, const std::string& name) {
    *x += name.size() <= 2 ? 24 : 32;
    d_->Pin(slot, side, *x, y, inner, name);
  }
  Drawer* d_;
  int topX_ = -8;
  int bottomX_ = -8;
};

int GenerateBlockSymbolA(const LogicSymbolParams& p, SymbolRecord* symbol) {
  const bool count = Is(p, "COUNT");
  // COUNT has its bit width in the second parameter; the first appears only in the title.
  const int n = count ? p.param2Value : p.param1Value;
  if (n <= 0 || (count && p.param1Value <= 0)) return 0;
  char title[32];
  int pins = 0;
  // Each total must equal the slots used in the matching branch below. ADD with 4 bits has 14: Q
  // in 0-3, CO in 4, A in 5-8, B in 9-12 and CI in 13.
  if (Is(p, "ADD")) pins = 3 * n + 2;
  if (Is(p, "COMP")) pins = 2 * n + 3;
  if (count || Is(p, "PSREG")) pins = 2 * n + 6;
  if (Is(p, "SREG")) pins = n + 3;
  if (Is(p, "SREGP")) pins = n + 5;
  if (count)
    std::snprintf(title, sizeof title, "COUNT(%d,%d)", p.param1Value, n);
  else
    std::snprintf(title, sizeof title, "%s(%d)", p.typeName, n);
  Drawer d(pins);
  TopBottomRows rows(&d);
  if (Is(p, "ADD")) {
    // CI is the last slot but the first call, so it stands at the left end although it closes the
    // pin list.
    rows.Top(3 * n + 1, "CI");
    for (int i = 0; i < n; ++i) rows.Top(i, Numbered("Q", n - 1 - i));
    rows.Top(n, "CO");
    for (int i = 0; i < n; ++i) rows.Bottom(n + 1 + i, Numbered("A", n - 1 - i));
    for (int i = 0; i < n; ++i) rows.Bottom(2 * n + 1 + i, Numbered("B", n - 1 - i));
  } else if (Is(p, "COMP")) {
    for (int i = 0; i < n; ++i) rows.Top(n + 3 + i, Numbered("B", n - 1 - i));
    rows.Top(0, "A>B");
    rows.Top(2, "A<B");
    for (int i = 0; i < n; ++i) rows.Bottom(3 + i, Numbered("A", n - 1 - i));
    rows.Bottom(1, "A=B");
  } else if (count) {
    rows.Top(n + 1, "UD");
    rows.Top(n + 3, "LD");
    for (int i = 0; i < n; ++i) rows.Top(i, Numbered("Q", n - 1 - i));
    rows.Top(n, "RC");
    rows.Bottom(n + 5, "CK");
    for (int i = 0; i < n; ++i) rows.Bottom(n + 6 + i, Numbered("D", n - 1 - i));
    rows.Bottom(n + 2, "CL");
    rows.Bottom(n + 4, "EN");
  } else if (Is(p, "PSREG")) {
    rows.Top(n, "CL");
    rows.Top(n + 1, "S1");
    rows.Top(n + 2, "S0");
    for (int i = 0; i < n; ++i) rows.Top(i, Numbered("Q", i));
    rows.Bottom(n + 3, "CK");
    rows.Bottom(n + 4, "IR");
    rows.Bottom(n + 5, "IL");
    for (int i = 0; i < n; ++i) rows.Bottom(n + 6 + i, Numbered("D", i));
  } else if (Is(p, "SREG")) {
    for (int i = 0; i < n; ++i) rows.Top(i, Numbered("Q", i));
    rows.Bottom(n + 2, "IN");
    rows.Bottom(n + 1, "CLK");
    rows.Bottom(n, "CLR");
  } else if (Is(p, "SREGP")) {
    rows.Top(4, "IN");
    rows.Top(3, "CLK");
    rows.Top(2, "LD");
    rows.Top(1, "CLR");
    rows.Top(0, "OUT");
    for (int i = 0; i < n; ++i) rows.Bottom(5 + i, Numbered("D", i));
  }
  // The wider edge sets the width. ADD with 4 bits has 6 pins on top, reaching 136, and 8 below,
  // reaching 184, so the body is 200 wide.
  const int w = rows.Widest() + 16;
  d.Add("R(0,%d,%d,%d);", -32, w, 32);
  d.Add("M(%d,4);T(\"%s\",0);", w / 2 - 4, title);
  d.Add("L(R,0,%d,0,0,1);L(V,0,%d,20,0,1);L(1,0,%d,38,0,1)", w + 4, w + 4, w + 4);
  return d.Finish(symbol, SchBox{0, -50, w + 32, 50}, 0);
}

// Draws blocks with pins on the left and right edges, rows 16 apart. n and b are the same first
// parameter, m the select or code lines needed for n, and a the address lines, which only RAM and
// ROM require to be positive.
int GenerateBlockSymbolB(const LogicSymbolParams& p, SymbolRecord* symbol) {
  const int n = p.param1Value;
  if (n <= 0) return 0;
  const int m = AddressLineCount(n);
  char title[32];
  int pins = 0;
  const bool memory = Is(p, "RAM") || Is(p, "ROM");
  const int b = p.param1Value;
  const int a = p.param2Value;
  if (memory && a <= 0) return 0;
  // These totals must match the slots below. DEC with 4 lines has m = 2 and 9 pins: Q in 0-3, LM,
  // EN and HLD in 4-6, S1 and S0 in 7-8.
  if (Is(p, "DEC")) pins = n + m + 3;
  if (Is(p, "MUX") || Is(p, "PENC")) pins = n + m + 2;
  if (Is(p, "PARITY")) pins = n + 2;
  if (Is(p, "RAM")) pins = a + 2 * b + 2;
  if (Is(p, "ROM")) pins = a + b + 1;
  if (memory)
    std::snprintf(title, sizeof title, "%s(%d,%d)", p.typeName, b, a);
  else
    std::snprintf(title, sizeof title, "%s(%d)", p.typeName, n);
  Drawer d(pins);
  auto left = [&d](int slot, int row, const std::string& name) { d.Pin(slot, 2, -56, 16 * row + 16, -40, name); };
  auto right = [&d](int slot, int row, const std::string& name) { d.Pin(slot, 4, 56, 16 * row + 16, 40, name); };
  if (Is(p, "DEC")) {
    for (int i = 0; i < n; ++i) right(i, i, Numbered("Q", i));
    // Row m stays empty, which sets the control pins apart from the select pins above them.
    left(n, m + 1, "LM");
    left(n + 1, m + 2, "EN");
    left(n + 2, m + 3, "HLD");
    for (int i = 0; i < m; ++i) left(n + 3 + i, i, Numbered("S", m - 1 - i));
  } else if (Is(p, "MUX")) {
    // The taller side decides the row count, so ST sits level with or below the last data input.
    // With n = 4, r is 4: S1 and S0 take rows 1 and 2, ST row 3.
    const int r = std::max(m + 2, n);
    right(0, 0, "OUT");
    right(1, r - 1, "ST");
    // Slots fall as k rises, so the highest select line comes first: with m = 2, S1 is slot 2 and
    // S0 slot 3.
    for (int k = 0; k < m; ++k) right(m + 1 - k, r - 2 - k, Numbered("S", k));
    for (int i = 0; i < n; ++i) left(m + 2 + i, i, Numbered("D", n - 1 - i));
  } else if (Is(p, "PARITY")) {
    right(0, 0, "EVEN");
    right(1, 1, "ODD");
    for (int i = 0; i < n; ++i) left(2 + i, i, Numbered("D", i));
  } else if (Is(p, "PENC")) {
    for (int i = 0; i < m; ++i) right(i, i, Numbered("Q", m - 1 - i));
    right(m, m, "EOUT");
    right(m + 1, m + 1, "PM");
    for (int i = 0; i < n; ++i) left(m + 2 + i, i, Numbered("D", i));
  } else if (Is(p, "RAM")) {
    // On the left, data fills the top rows and addresses the bottom ones; EN and RW take the last
    // two rows on the right. With b = 4 and a = 3, r is 7: data in rows 0-3, addresses in 4-6, EN
    // in 5 and RW in 6.
    const int r = std::max(a + b, b + 2);
    for (int i = 0; i < b; ++i) right(i, i, Numbered("Q", b - 1 - i));
    right(b, r - 2, "EN");
    right(b + 1, r - 1, "RW");
    for (int i = 0; i < a; ++i) left(b + 2 + i, r - a + i, Numbered("A", a - 1 - i));
    for (int i = 0; i < b; ++i) left(b + a + 2 + i, i, Numbered("D", b - 1 - i));
  } else if (Is(p, "ROM")) {
    // EN takes the bottom row, at least one below the last address; more outputs than that push it
    // further down.
    const int r = std::max(a + 1, b);
    for (int i = 0; i < b; ++i) right(i, i, Numbered("Q", b - 1 - i));
    left(b, r - 1, "EN");
    for (int i = 0; i < a; ++i) left(b + 1 + i, i, Numbered("A", a - 1 - i));
  }
  int lowest = 0;
  // The body height follows from the pins already placed, so this must come after the branches
  // above. A lowest pin in row 5 lies at 96 and gives a body 112 high.
  for (int slot = 0; slot < d.PinCount(); ++slot) lowest = std::max(lowest, d.PinAt(slot).y);
  const int y = lowest + 16;
  d.Add("R(%d,0,%d,%d);", -40, 40, y);
  d.Add("M(0,-4);T(\"%s\",0);", title);
  d.Add("L(R,0,0,%d,1);L(V,0,0,%d,1);L(1,0,0,%d,1);L(2,0,0,%d,1);L(3,0,0,%d,1)", y + 4, y + 24, y + 42, y + 60, y + 78);
  return d.Finish(symbol, SchBox{-56, -20, 56, y + 20}, 0);
}

}  // namespace

int LogicTypeIndex(const char* name) {
  for (int i = 0; i < kLogicTypeCount; ++i)
    if (std::strcmp(name, kLogicTypeNames[i]) == 0) return i;
  return -1;
}

void ResetLogicSymbolParams(LogicSymbolParams* params) {
  *params = LogicSymbolParams{};
  // Zero would be a valid type, the first name in the list.
  params->type = -1;
}

// Also sets both values to their defaults, so sizes already entered are lost. typeName and
// symbolName are not filled in, and the generators go by typeName, not by type.
int LogicSymbolParamLabels(LogicSymbolParams* params) {
  if (params->type < 0 || params->type >= kLogicTypeCount) return 0;
  const TypeRule rule = RuleOf(kLogicTypeNames[params->type]);
  params->paramCount = rule.paramCount;
  params->param1Default = rule.default1;
  params->param1Value = rule.default1;
  std::snprintf(params->param1Label, sizeof params->param1Label, "%s", rule.label1);
  params->param2Default = rule.default2;
  params->param2Value = rule.default2;
  std::snprintf(params->param2Label, sizeof params->param2Label, "%s", rule.label2);
  return 1;
}

// The smallest k with 2 to the power k not below n: 4 gives 2, 5 gives 3, 1 gives 0. The bound of
// 31 keeps the shift within an int.
int AddressLineCount(int n) {
  if (n < 1) return 0;
  int k = 0;
  while (k < 31 && (1 << k) < n) ++k;
  return k;
}

// Returns a new symbol the caller owns, or null when the type is not drawn here, a size is not
// positive, or the drawing fails.
SymbolRecord* GenerateLogicSymbol(const LogicSymbolParams& params) {
  const Drawing drawing = RuleOf(params.typeName).drawing;
  if (drawing == kNoDrawing || drawing == kLibrary) return nullptr;
  SymbolRecord* symbol = SymbolNew();
  if (!symbol) return nullptr;
  std::snprintf(symbol->name, sizeof symbol->name, "%s", params.symbolName);
  symbol->kind = kSymbolPart;
  int made = 0;
  switch (drawing) {
    case kGate: made = GenerateGateSymbol(params, symbol); break;
    case kBuffer: made = GenerateBufferSymbol(params, symbol); break;
    case kBlockA: made = GenerateBlockSymbolA(params, symbol); break;
    case kBlockB: made = GenerateBlockSymbolB(params, symbol); break;
    default: break;
  }
  if (!made) {
    // A generator may stop after it has attached pins, so the whole record is discarded.
    SymbolFree(symbol);
    return nullptr;
  }
  return symbol;
}

// Looks up the type name with a "U" in front, so DIVN is found as "UDIVN". The sizes play no part
// here. A failed copy gives the same message as a missing symbol.
int LoadLogicSymbol(const LogicSymbolParams& params, SymbolRecord* symbol) {
  const std::string name = std::string("U") + params.typeName;
  SymbolRecord* found = GetSymbol(name.c_str(), 0);
  if (!found || !SymbolCopy(found, symbol)) {
    InfoBox("U logic symbol %s not found", params.typeName);
    return 0;
  }
  // Only the copy is renamed; the symbol found keeps its library name and description.
  std::snprintf(symbol->name, sizeof symbol->name, "%s", params.symbolName);
  symbol->description[0] = '\0';
  return 1;
}
