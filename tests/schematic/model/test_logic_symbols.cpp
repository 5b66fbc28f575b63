// Digital U element symbols: the parameters of each logic type, the pins
// of every generated drawing (their order is the element's pin order, so a
// slot out of place connects the wrong node), and the types that are taken
// from the library instead.
#include "schematic/model/logic_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "schematic/model/symbol_library.h"
#include "tests/schematic/drawing/library_fixture.h"

namespace {

class LogicSymbolsTest : public LibraryFixture {
 protected:
  void TearDown() override {
    for (SymbolRecord* s : made_) SymbolFree(s);
    LibraryFixture::TearDown();
  }
  // The symbol of a type with its parameter values (0: the default).
  SymbolRecord* Generate(const char* type, int p1 = 0, int p2 = 0) {
    LogicSymbolParams params;
    ResetLogicSymbolParams(&params);
    params.type = LogicTypeIndex(type);
    std::snprintf(params.typeName, sizeof params.typeName, "%s", type);
    LogicSymbolParamLabels(&params);
    if (p1 > 0) params.param1Value = p1;
    if (p2 > 0) params.param2Value = p2;
    std::snprintf(params.symbolName, sizeof params.symbolName, "U%s", type);
    SymbolRecord* s = GenerateLogicSymbol(params);
    if (s) made_.push_back(s);
    return s;
  }
  static std::string Names(const SymbolRecord* s) {
    std::string out;
    for (int i = 0; i < s->pinCount; ++i)
      out += std::string(i ? " " : "") + (s->pins[i].name[0] ? s->pins[i].name : "-");
    return out;
  }
  std::vector<SymbolRecord*> made_;
};

TEST_F(LogicSymbolsTest, TypesTakeTheirParametersAndLabels) {
  struct Case {
    const char* type;
    int count;
    const char* label1;
    int default1;
    const char* label2;
    int default2;
  };
  const Case cases[] = {
      {"AND", 1, "#inputs:", 2, "", 0},
      {"XOR", 1, "#inputs:", 2, "", 0},
      {"BUF3", 1, "#gates:", 1, "", 0},
      {"DELAY", 1, "#gates:", 1, "", 0},
      {"ADD", 1, "bits:", 4, "", 0},
      {"SREGP", 1, "bits:", 4, "", 0},
      {"MUX", 1, "bits:", 4, "", 0},
      {"PARITY", 1, "bits:", 4, "", 0},
      {"COUNT", 2, "count:", 2, "bits:", 4},
      {"DEC", 1, "lines", 2, "", 0},
      {"PENC", 1, "lines", 2, "", 0},
      {"RAM", 2, "#outputs:", 1, "#address:", 1},
      {"ROM", 2, "#outputs:", 1, "#address:", 1},
      {"DIVN", 1, "count:", 2, "", 0},
      {"DFF", 0, "", 0, "", 0},
      {"CLOCK", 0, "", 0, "", 0},
      {"SRLATCH", 0, "", 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    LogicSymbolParams p;
    ResetLogicSymbolParams(&p);
    p.type = LogicTypeIndex(c.type);
    p.param1Value = 77;
    ASSERT_EQ(LogicSymbolParamLabels(&p), 1);
    EXPECT_EQ(p.paramCount, c.count);
    EXPECT_STREQ(p.param1Label, c.label1);
    EXPECT_EQ(p.param1Default, c.default1);
    EXPECT_EQ(p.param1Value, c.default1);
    EXPECT_STREQ(p.param2Label, c.label2);
    EXPECT_EQ(p.param2Value, c.default2);
  }
  // The list order is the type number; an unknown type changes nothing.
  EXPECT_EQ(LogicTypeIndex("ADD"), 0);
  EXPECT_EQ(LogicTypeIndex("DIVN"), 11);
  EXPECT_EQ(LogicTypeIndex("PSREG"), 21);
  EXPECT_EQ(LogicTypeIndex("XOR"), 31);
  EXPECT_EQ(LogicTypeIndex("and"), -1);
  LogicSymbolParams p;
  ResetLogicSymbolParams(&p);
  p.param1Value = 5;
  EXPECT_EQ(LogicSymbolParamLabels(&p), 0);
  EXPECT_EQ(p.param1Value, 5);
  for (auto [n, lines] : std::vector<std::pair<int, int>>{
           {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {16, 4}, {17, 5}})
    EXPECT_EQ(AddressLineCount(n), lines) << n;
}

// The pin names by slot: the element's pin order.
TEST_F(LogicSymbolsTest, BlockPinsInTheElementsOrder) {
  struct Case {
    const char* type;
    int p1, p2;
    const char* names;
  };
  const Case cases[] = {
      {"ADD", 2, 0, "Q1 Q0 CO A1 A0 B1 B0 CI"},
      {"COMP", 2, 0, "A>B A=B A<B A1 A0 B1 B0"},
      {"COUNT", 2, 2, "Q1 Q0 RC UD CL LD EN CK D1 D0"},
      {"PSREG", 2, 0, "Q0 Q1 CL S1 S0 CK IR IL D0 D1"},
      {"SREG", 2, 0, "Q0 Q1 CLR CLK IN"},
      {"SREGP", 2, 0, "OUT CLR LD CLK IN D0 D1"},
      {"DEC", 2, 0, "Q0 Q1 LM EN HLD S0"},
      {"DEC", 4, 0, "Q0 Q1 Q2 Q3 LM EN HLD S1 S0"},
      {"MUX", 4, 0, "OUT ST S1 S0 D3 D2 D1 D0"},
      {"PARITY", 3, 0, "EVEN ODD D0 D1 D2"},
      {"PENC", 4, 0, "Q1 Q0 EOUT PM D0 D1 D2 D3"},
      {"RAM", 2, 2, "Q1 Q0 EN RW A1 A0 D1 D0"},
      {"ROM", 2, 2, "Q1 Q0 EN A1 A0"},
      {"AND", 2, 0, "- - -"},
      {"BUF3", 1, 0, "- - -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + std::to_string(c.p1));
    SymbolRecord* s = Generate(c.type, c.p1, c.p2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Names(s), c.names);
  }
  // The pin counts that grow with both parameters.
  ASSERT_NE(Generate("RAM", 8, 4), nullptr);
  EXPECT_EQ(made_.back()->pinCount, 22);
  ASSERT_NE(Generate("ROM", 8, 4), nullptr);
  EXPECT_EQ(made_.back()->pinCount, 13);
  ASSERT_NE(Generate("COUNT", 3, 8), nullptr);
  EXPECT_EQ(made_.back()->pinCount, 22);
}

// Where single pins stand: side, connection point and inner end.
TEST_F(LogicSymbolsTest, PinPlaces) {
  struct Case {
    const char* type;
    int p1;
    int slot;
    int side, x, y, inner;
  };
  const Case cases[] = {
      // Two-input AND: output and inputs.
      {"AND", 2, 0, 4, 104, 0, 80},
      {"AND", 2, 1, 2, 0, -8, 16},
      {"AND", 2, 2, 2, 0, 8, 16},
      {"AND", 3, 1, 2, 0, -24, 16},
      {"AND", 3, 3, 2, 0, 8, 16},
      // The inverting gates carry the circle on their output.
      {"NAND", 2, 0, 8, 104, 0, 80},
      {"NOR", 2, 0, 8, 104, 0, 82},
      {"XNOR", 2, 0, 8, 104, 0, 82},
      {"XOR", 2, 0, 4, 104, 0, 82},
      {"OR", 2, 1, 2, 0, -8, 31},
      {"OR", 4, 1, 2, 0, -24, 27},
      // Five inputs: the wide body, inputs ending on its curved back.
      {"OR", 5, 0, 4, 152, 0, 128},
      {"OR", 5, 1, 2, 0, -48, 25},
      {"OR", 5, 2, 2, 0, -24, 29},
      {"OR", 5, 3, 2, 0, 0, 31},
      {"OR", 5, 4, 2, 0, 24, 29},
      {"OR", 5, 5, 2, 0, 48, 25},
      {"AND", 5, 5, 2, 0, 48, 16},
      // Three inverters: outputs first, then inputs.
      {"INV", 3, 0, 8, 88, 0, 56},
      {"INV", 3, 2, 8, 88, 80, 56},
      {"INV", 3, 3, 2, 0, 0, 32},
      {"INV", 3, 5, 2, 0, 80, 32},
      {"BUF", 2, 1, 4, 88, 40, 56},
      // The tri-state buffer's enable below the gate.
      {"BUF3", 1, 1, 3, 64, 40, 8},
      {"BUF3", 1, 2, 2, 0, 0, 32},
      // One-bit adder: CI, Q0, CO on top; A0, B0 below.
      {"ADD", 1, 4, 1, 16, -48, -32},
      {"ADD", 1, 0, 1, 40, -48, -32},
      {"ADD", 1, 1, 1, 64, -48, -32},
      {"ADD", 1, 2, 3, 16, 48, 32},
      {"ADD", 1, 3, 3, 40, 48, 32},
      // Longer names take wider steps.
      {"SREG", 1, 3, 3, 16, 48, 32},
      {"SREG", 1, 2, 3, 48, 48, 32},
      {"SREG", 1, 1, 3, 80, 48, 32},
      // Four-input multiplexer: rows of 16 on both sides.
      {"MUX", 4, 0, 4, 56, 16, 40},
      {"MUX", 4, 1, 4, 56, 64, 40},
      {"MUX", 4, 2, 4, 56, 32, 40},
      {"MUX", 4, 3, 4, 56, 48, 40},
      {"MUX", 4, 4, 2, -56, 16, -40},
      {"MUX", 4, 7, 2, -56, 64, -40},
      // Two-line decoder: S0 first row, LM, EN, HLD after a gap.
      {"DEC", 2, 5, 2, -56, 16, -40},
      {"DEC", 2, 2, 2, -56, 48, -40},
      {"DEC", 2, 4, 2, -56, 80, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + std::to_string(c.p1) + " slot " + std::to_string(c.slot));
    SymbolRecord* s = Generate(c.type, c.p1);
    ASSERT_NE(s, nullptr);
    ASSERT_LT(c.slot, s->pinCount);
    const PinRecord& pin = s->pins[c.slot];
    EXPECT_EQ(pin.side, c.side);
    EXPECT_EQ(pin.x, c.x);
    EXPECT_EQ(pin.y, c.y);
    EXPECT_EQ(pin.innerEnd, c.inner);
    EXPECT_EQ(pin.number, -1);
  }
}

TEST_F(LogicSymbolsTest, RegionsAndDrawings) {
  struct Case {
    const char* type;
    int p1;
    SchBox region;
    int rotate;
    const char* command;  // one compiled command the drawing must hold, as "letter p0 p1 [p2 p3]"
  };
  const Case cases[] = {
      // The grid step (8) above and below the body.
      {"AND", 2, {0, -56, 104, 56}, 1, "V 16 8"},          {"OR", 5, {0, -80, 152, 80}, 1, "A 16 0 16 56"},
      {"INV", 3, {0, -44, 88, 124}, 0, "R 16 -24 72 104"}, {"BUF3", 1, {0, -64, 88, 44}, 0, "V 64 8"},
      {"DELAY", 1, {0, -44, 88, 64}, 0, "T 0 100 1 1"},    {"ADD", 1, {0, -50, 112, 50}, 0, "R 0 -32 80 32"},
      {"DEC", 2, {-56, -20, 56, 116}, 0, "R -40 0 40 96"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SymbolRecord* s = Generate(c.type, c.p1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->region.x1, c.region.x1);
    EXPECT_EQ(s->region.y1, c.region.y1);
    EXPECT_EQ(s->region.x2, c.region.x2);
    EXPECT_EQ(s->region.y2, c.region.y2);
    EXPECT_EQ(s->rotateFlag, c.rotate);
    EXPECT_EQ(s->kind, kSymbolPart);
    EXPECT_STREQ(s->name, (std::string("U") + c.type).c_str());
    std::vector<std::string> commands;
    for (int i = 0; i < s->commandCount; ++i) {
      const DrawCommand& d = s->commands[i];
      // Moves and lines hold a point; the other commands four numbers.
      std::ostringstream line;
      line << d.letter << ' ' << d.params[0] << ' ' << d.params[1];
      if (d.letter != 'M' && d.letter != 'V') line << ' ' << d.params[2] << ' ' << d.params[3];
      commands.push_back(line.str());
    }
    EXPECT_NE(std::find(commands.begin(), commands.end(), c.command), commands.end())
        << ::testing::PrintToString(commands);
  }
}

// Every size a user may ask for within reason gives each slot a pin, and no
// two pins of one symbol share a connection point.
TEST_F(LogicSymbolsTest, EverySlotHasAPinOfItsOwn) {
  for (int type = 0; type < kLogicTypeCount; ++type) {
    for (int p1 = 1; p1 <= 9; ++p1) {
      for (int p2 = 1; p2 <= 5; ++p2) {
        SymbolRecord* s = Generate(kLogicTypeNames[type], p1, p2);
        if (!s) continue;
        SCOPED_TRACE(std::string(kLogicTypeNames[type]) + " " + std::to_string(p1) + "," + std::to_string(p2));
        std::set<std::pair<int, int>> points;
        for (int i = 0; i < s->pinCount; ++i) {
          EXPECT_NE(s->pins[i].side, 0) << "slot " << i;
          EXPECT_TRUE(points.insert({s->pins[i].x, s->pins[i].y}).second) << "slot " << i;
          EXPECT_GE(s->pins[i].x, s->region.x1);
          EXPECT_LE(s->pins[i].x, s->region.x2);
          EXPECT_GE(s->pins[i].y, s->region.y1);
          EXPECT_LE(s->pins[i].y, s->region.y2);
        }
        SymbolFree(s);
        made_.pop_back();
      }
    }
  }
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(LogicSymbolsTest, LibraryTypesAreNotGenerated) {
  for (const char* type : {"CLOCK", "DATA", "DFF", "DLATCH", "JKFF", "PULSE", "RSFF", "SRFF", "SRLATCH", "DIVN"})
    EXPECT_EQ(Generate(type, 2, 2), nullptr) << type;
  // A drawing longer than the command text allows is refused, with the
  // reason, instead of being cut.
  EXPECT_EQ(Generate("BUF3", 200), nullptr);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].text, "Error: symbol UBUF3 number of draw commands exceed limit");
}

TEST_F(LogicSymbolsTest, DividerComesFromTheLibrary) {
  LogicSymbolParams p;
  ResetLogicSymbolParams(&p);
  p.type = LogicTypeIndex("DIVN");
  std::snprintf(p.typeName, sizeof p.typeName, "DIVN");
  std::snprintf(p.symbolName, sizeof p.symbolName, "UDIVN(4)");
  SymbolRecord symbol;
  SymbolInit(&symbol);
  // Without it in the symbols in use or the current library.
  EXPECT_EQ(LoadLogicSymbol(p, &symbol), 0);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].text, "U logic symbol DIVN not found");
  // From the delivered logic library.
  ASSERT_EQ(OpenSymbolLibraryInFolder("Digital.sym"), 1);
  ASSERT_EQ(LoadLogicSymbol(p, &symbol), 1);
  EXPECT_STREQ(symbol.name, "UDIVN(4)");
  EXPECT_STREQ(symbol.description, "");
  EXPECT_EQ(symbol.pinCount, 3);
  SymbolClear(&symbol);
  CloseSymbolLibrary();
}

}  // namespace
