// The draw-command language: compiling and writing back.
#include "schematic/model/draw_commands.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/orientation.h"
#include "schematic/model/schematic_file_stream.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

class DrawCommandsTest : public SchematicFixture {};

std::string Format(const DrawCommand& c) {
  char out[256];
  FormatDrawCommand(out, &c);
  return out;
}

// The symbol's commands written back, joined with ";".
std::string FormatAll(const SymbolRecord* s) {
  std::string text;
  for (int i = 0; i < s->commandCount; ++i) {
    if (i) text += ";";
    text += Format(s->commands[i]);
  }
  return text;
}

TEST_F(DrawCommandsTest, SymbolTextSurvivesCompileAndFormat) {
  // Every letter the library writer writes, in the form it writes them.
  const char* text =
      "A(8,0,8,8,0,180);C(4,-4,3);D(0,0,8,0,4,8);E(0,0,6,4);F();L(R,0,16,-38,0,2);L(V,1,16,18,2,0);"
      "L(P,0,0,0,0,2);L(3,0,16,54,1,1);M(0,0);P(3,0,0,10,0,5,8);R(16,-16,80,16);S(A,2,0,0,16,0);"
      "T(VCC,0);T(OUT,1,1.500000);T(\"a, b\",0);V(-16,8);Z(2,1,2,3,4)";
  SymbolRecord* s = MakeSymbol("ALL", 2, text);
  ASSERT_EQ(s->commandCount, 18);
  EXPECT_EQ(FormatAll(s), text);
  SymbolRecord* again = MakeSymbol("ALL", 2, FormatAll(s).c_str());
  EXPECT_EQ(FormatAll(again), text);
}

TEST_F(DrawCommandsTest, CompileRules) {
  struct Case {
    const char* text;
    const char* compiled;  // written back
  } cases[] = {
      {"M(0,0);V(10,0)", "M(0,0);V(10,0)"},
      {" M(0,0);V(10,0)", "V(10,0)"},               // a leading blank is no command
      {"F;R(0,0,8,8)", ""},                         // a one-character command ends the walk
      {"F();R(0,0,8,8)", "F();R(0,0,8,8)"},
      {"A(0,0,8,8,0,90);;M(4,4)", "A(0,0,8,8,0,90)"},  // an empty command ends it too
      {"S(B,1,0,0,10,0);M(1,1)", "M(1,1)"},         // S needs its arrow code
      {"L(P,0,10,20)", "L(P,0,10,20,0,2)"},         // defaults h 0, v 2
      {"P(3,0,0,10,0)", "P(2,0,0,10,0)"},           // only two points given
      {"T(X,0)", "T(X,0)"},
      {"T(X,0,-2)", "T(X,0)"},                      // size 0 or below is 1
      {"T(\"01234567890123456789\",0)", "T(012345678901234,0)"},
      {"L(2,0,1,2,3,4)", "L(2,0,1,2,3,4)"},
  };
  for (const Case& c : cases) {
    SymbolRecord* s = MakeSymbol("S", 2, c.text);
    EXPECT_EQ(FormatAll(s), c.compiled) << c.text;
  }
  DrawCommand l{};
  ParseDrawCommand("L(P,0,10,20)", &l);
  EXPECT_EQ(l.params[4], 0);
  EXPECT_EQ(l.params[5], 2);
  DrawCommand t{};
  ParseDrawCommand("T(X,0,1.5)", &t);
  EXPECT_EQ(t.params[1], 150);
}

// A text size from a library or a file is kept within a hundred times the
// part text; beyond that the size does not fit its word or the font size
// made of it overflows. Coordinates and the origin offset are kept within
// what a sheet holds, so that their sums fit.
TEST_F(DrawCommandsTest, NumbersAreBoundedWhenRead) {
  struct Case {
    const char* text;
    int stored;
  } cases[] = {
      {"T(Huge,0,99999999)", kMaxStoredTextSize},
      {"T(Huge,0,1e300)", kMaxStoredTextSize},
      {"T(Huge,0,inf)", kMaxStoredTextSize},
      {"T(Big,0,100)", 10000},
      {"T(Nan,0,nan)", 100},  // no number: size 1
      {"T(Small,0,0.5)", 50},
  };
  for (const Case& c : cases) {
    DrawCommand t{};
    ASSERT_EQ(ParseDrawCommand(c.text, &t), 1) << c.text;
    EXPECT_EQ(t.params[1], c.stored) << c.text;
  }

  // A symbol image of a file: the size of a T is cut, the same word of
  // another letter is a coordinate and stays.
  for (char letter : {'T', 'M'}) {
    DrawCommand stored{};
    stored.letter = letter;
    stored.params[1] = INT_MIN;
    qv::ByteWriter out;
    WriteDrawCommandImage(out, stored);
    qv::ByteReader in(out.bytes());
    DrawCommand read{};
    ASSERT_TRUE(ReadDrawCommandImage(in, &read));
    EXPECT_EQ(read.params[1], letter == 'T' ? -kMaxStoredTextSize : INT_MIN) << letter;
  }

  DrawCommand offset{}, m{};
  ASSERT_EQ(ParseDrawCommand("O(2147483647,-2147483648)", &offset), 1);
  ASSERT_EQ(ParseDrawCommand("M(99999999999,-1)", &m), 1);
  SetDrawOffset(0, 0);
  EXPECT_EQ(m.params[0], 2 * schematic_stream::kMaxCoordinate);
  EXPECT_EQ(m.params[1], -schematic_stream::kMaxCoordinate - 1);

  // A record made in memory may hold any word: the writer still says it.
  DrawCommand any{};
  ParseDrawCommand("T(X,0)", &any);
  any.params[1] = INT_MIN;
  EXPECT_EQ(Format(any), "T(X,0,-21474836.480000)");
}

TEST_F(DrawCommandsTest, OriginOffsetAppliesWithinOneTextOnly) {
  SetDrawOffset(8, 8);
  SymbolRecord* s = MakeSymbol("S", 2, "M(0,0);V(10,0)");
  EXPECT_EQ(s->commands[0].params[0], 8);
  EXPECT_EQ(s->commands[1].params[0], 18);
  EXPECT_EQ(s->commands[1].params[1], 8);
  // The compile put the offset back: the next symbol starts from 0, 0.
  SymbolRecord* o = MakeSymbol("O", 2, "O(100,50);M(0,0)");
  ASSERT_EQ(o->commandCount, 2);
  EXPECT_EQ(Format(o->commands[0]), "O()");
  EXPECT_EQ(o->commands[1].params[0], 100);
  EXPECT_EQ(o->commands[1].params[1], 50);
  EXPECT_EQ(View().gDrawOffset.x, 0);
  EXPECT_EQ(View().gDrawOffset.y, 0);
  SymbolRecord* next = MakeSymbol("N", 2, "M(0,0)");
  EXPECT_EQ(next->commands[0].params[0], 0);
  // A library reader keeps its entry's offset across the views it compiles.
  View().gDrawOffsetKept = 1;
  SetDrawOffset(4, 4);
  SymbolRecord* lib = MakeSymbol("L", 2, "M(0,0)");
  CompileDrawCommands("M(1,1)", lib, 1);
  EXPECT_EQ(lib->viewCommands[0].params[0], 5);
  EXPECT_EQ(lib->viewKind, 1);
}

TEST_F(DrawCommandsTest, TooManyCoordinatesAndTooManyCommands) {
  SymbolRecord* s = MakeSymbol("S", 2, "P(8,0,0,1,1,2,2,3,3,4,4,5,5,6,6,7,7)");
  ASSERT_EQ(s->commandCount, 1);
  EXPECT_EQ(s->commands[0].paramCount, 15);
  EXPECT_EQ(messages_->LastText(),
            "Error: number of parameters exceed limit in symbol plot command:\nP(8,0,0,1,1,2,2,3,3,4,4,5,5,6,6,7,7)");
  EXPECT_EQ(Format(s->commands[0]), "P(7,0,0,1,1,2,2,3,3,4,4,5,5,6,6,7)");

  std::string text;
  for (int i = 0; i < 255; ++i) text += "M(1,1);";
  SymbolRecord* full = MakeSymbol("FULL", 2, text.c_str());
  EXPECT_EQ(full->commandCount, 255);
  text += "M(1,1)";
  messages_->Clear();
  SymbolRecord* over = MakeSymbol("OVER", 2, text.c_str());
  EXPECT_EQ(over->commandCount, 0);
  EXPECT_EQ(over->commands, nullptr);
  EXPECT_EQ(messages_->LastText(), "Error: symbol OVER number of draw commands exceed limit");
}

TEST_F(DrawCommandsTest, TokensAndQuotedText) {
  char piece[520];
  EXPECT_EQ(NextCommandToken("M(0,0);V(1,1)", ';', 0, piece), 5);
  EXPECT_STREQ(piece, "M(0,0)");
  EXPECT_EQ(NextCommandToken("M(0,0);V(1,1)", ';', 7, piece), 5);
  EXPECT_EQ(NextCommandToken("M(0,0);V(1,1)", ';', 13, piece), 0);
  EXPECT_EQ(NextCommandToken(";M", ';', 0, piece), -1);
  EXPECT_EQ(NextCommandToken("F;M", ';', 0, piece), 0);
  char command[64] = "T(\"x (y)\",1)";
  char quoted[64];
  EXPECT_EQ(ExtractQuotedText(command, quoted), 1);
  EXPECT_STREQ(quoted, "x (y)");
  EXPECT_STREQ(command, "T(TEXT,1)");
  char plain[16] = "T(a,1)";
  EXPECT_EQ(ExtractQuotedText(plain, quoted), 0);
  EXPECT_STREQ(quoted, "");
}

}  // namespace
