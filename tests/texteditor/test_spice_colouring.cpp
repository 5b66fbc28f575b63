#include "texteditor/spice_colouring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qv::texteditor;

// One letter per character: N normal, D dot-command, C comment, S string,
// P directive line, K keyword.
char Letter(int colour) {
  switch (colour) {
    case kColourDotCommand: return 'D';
    case kColourComment: return 'C';
    case kColourString: return 'S';
    case kColourDirective: return 'P';
    case kColourKeyword: return 'K';
    default: return 'N';
  }
}

std::string Paint(unsigned cookie, int lineIndex, std::string_view line, unsigned* cookieOut = nullptr) {
  std::vector<ColourBlock> blocks;
  unsigned out = ColorizeLine(cookie, lineIndex, line, &blocks);
  if (cookieOut) *cookieOut = out;
  for (std::size_t b = 1; b < blocks.size(); ++b)
    EXPECT_LE(blocks[b - 1].position, blocks[b].position) << "blocks go backwards in: " << line;
  std::string letters;
  for (int colour : ExpandColourBlocks(blocks, line.size())) letters += Letter(colour);
  return letters;
}

constexpr unsigned kDollar = kCookieDollarComments;

TEST(SpiceColouring, SampleLines) {
  struct Case {
    unsigned cookieIn;
    const char* line;
    const char* colours;
    unsigned cookieOut;
  };
  const Case cases[] = {
      // Dot-commands in any case; keywords; names and numbers stay plain.
      {0, ".MODEL QN NPN(IS=1e-15)",
          "DDDDDDNNNNKKKNKKNNNNNNN", 0},
      {0, ".model qp pnp",
          "DDDDDDNNNNKKK", 0},
      {0, ".Tran 1n 1u UIC",
          "DDDDDNNNNNNNKKK", 0},
      {0, "C1 out 0 10u IC=0",
          "NNNNNNNNNNNNNKKNN", 0},
      // Comments: "*" first (after blanks too), ";" anywhere, "*" later is text.
      {0, "* the input stage",
          "CCCCCCCCCCCCCCCCC", 0},
      {0, "   * indented",
          "NNNCCCCCCCCCC", 0},
      {0, "R1 in out 1k * not a comment",
          "NNNNNNNNNNNNNNNNNNNNNNNNNNNN", 0},
      {0, "R1 in out 1k; load",
          "NNNNNNNNNNNNCCCCCC", 0},
      {0, "; whole line",
          "CCCCCCCCCCCC", 0},
      // Strings: quotes, braces (up to and including the "}"), quote marks.
      {0, ".include \"my lib.lib\"",
          "DDDDDDDDNSSSSSSSSSSSS", 0},
      {0, "R2 a b {2*RVAL} TC=0",
          "NNNNNNNSSSSSSSSNNNNN", 0},
      {0, "E1 3 0 VALUE='V(1)*2'",
          "NNNNNNNKKKKKNSSSSSSSS", 0},
      // "#" lines of the post-processor, with a block comment inside.
      {0, "#AUTOPLOT tran v(out)",
          "PPPPPPPPPPPPPPPPPPPPP", 0},
      {0, "  #calc x=1 /* note */ more",
          "NNPPPPPPPPPPCCCCCCCCCCPPPPP", 0},
      // SPICE continuation lines are element text like any other.
      {0, "+ PULSE(0 5 0 1n 1n 5u 10u)",
          "NNKKKKKNNNNNNNNNNNNNNNNNNNN", 0},
      // Words that must not match: table entries holding "=", ":", "/" or
      // "^" can never be a word; near misses are plain.
      {0, "B1 1 0 V=EXP(1) CUR=2 VOL=3",
          "NNNNNNNNNNNNNNNNNNNNNNNNNNN", 0},
      {0, "X1 a b amp PARAMS: G=10",
          "NNNNNNNNNNNNNNNNNNNNNNN", 0},
      {0, ".PRINT TRAN/ALL",
          "DDDDDDNKKKKNNNN", 0},
      {0, ".ENDSX .MODELS XORS",
          "NNNNNNNNNNNNNNNNNNN", 0},
      // "$" comments only once the rule is on, after a blank; at the start
      // of a line always.
      {0, "R1 1 2 1k $ plain",
          "NNNNNNNNNNNNNNNNN", 0},
      {kDollar, "R1 1 2 1k $ note",
          "NNNNNNNNNCCCCCCC", kDollar},
      {kDollar, "R1 1 2 cost$x",
          "NNNNNNNNNNNNN", kDollar},
      {0, "$ note",
          "CCCCCC", 0},
      {0, ".ends $ tail",
          "DDDDDCCCCCCC", kDollar},
      // A block comment runs on to the next line.
      {0, "/* start",
          "CCCCCCCC", kCookieBlockComment},
      {kCookieBlockComment, "still */ R1",
          "CCCCCCCCNNN", 0},
      // Continuation by a final backslash: a string's state goes to the next
      // line, whose first character is still string.
      {0, ".param s=\"abc\\",
          "DDDDDDNNNSSSSS", kCookieString},
      {kCookieString, "def x",
          "SNNNN", 0},
      {0, "* comment \\",
          "CCCCCCCCCCC", kCookieComment},
      {kCookieComment, "R1 1 2 3",
          "CCCCCCCC", 0},
      // Empty lines keep the block comment and the "$" rule only.
      {kCookieBlockComment | kCookieString | kDollar, "", "", kCookieBlockComment | kDollar},
  };
  for (const Case& c : cases) {
    unsigned out = 0;
    EXPECT_EQ(Paint(c.cookieIn, 1, c.line, &out), c.colours) << c.line;
    EXPECT_EQ(out, c.cookieOut) << c.line;
  }
}

TEST(SpiceColouring, FirstLineIsTitleWithoutColours) {
  std::vector<ColourBlock> blocks = {{3, kColourComment}};
  EXPECT_EQ(ColorizeLine(kDollar, 0, ".MODEL X NPN ; * \"", &blocks), 0u);
  EXPECT_TRUE(blocks.empty());
  EXPECT_EQ(Paint(0, 0, "* title"), "NNNNNNN");
}

// The "$" rule follows from the text above a line: lines coloured in order
// from the top hand it down, whatever order the control draws them in.
TEST(SpiceColouring, DollarCommentsFollowTheLinesAbove) {
  const std::vector<std::string> document = {
      "amplifier test", "R1 1 2 1k $ before", ".subckt buf a b", ".ends buf", "", "R2 1 2 1k $ after",
  };
  std::vector<unsigned> cookieAtStart(document.size() + 1, 0);
  for (std::size_t i = 0; i < document.size(); ++i)
    cookieAtStart[i + 1] = ColorizeLine(cookieAtStart[i], static_cast<int>(i), document[i], nullptr);
  EXPECT_EQ(Paint(cookieAtStart[1], 1, document[1]), "NNNNNNNNNNNNNNNNNN");
  EXPECT_EQ(Paint(cookieAtStart[5], 5, document[5]), "NNNNNNNNNCCCCCCCC");
  // Drawing line 5 again after line 1 (a repaint out of order) changes nothing.
  Paint(cookieAtStart[1], 1, document[1]);
  EXPECT_EQ(Paint(cookieAtStart[5], 5, document[5]), "NNNNNNNNNCCCCCCCC");
  // A new title line starts the rule off again.
  EXPECT_EQ(ColorizeLine(cookieAtStart[6], 0, "next document", nullptr) & kDollar, 0u);
}

TEST(SpiceColouring, WordTables) {
  EXPECT_EQ(DotCommandTable().size(), 53u);
  EXPECT_EQ(SpiceKeywordTable().size(), 171u);
  EXPECT_EQ(IsWordInTable(DotCommandTable(), ".ends"), kDollarCommentDotCommand);
  EXPECT_EQ(IsWordInTable(DotCommandTable(), ".HSpice"), 16);
  EXPECT_TRUE(IsDotCommand(".SubCkt"));
  EXPECT_FALSE(IsDotCommand(".SUB"));
  EXPECT_TRUE(IsSpiceKeyword("pwl"));
  EXPECT_TRUE(IsSpiceKeyword("ITL12"));
  EXPECT_FALSE(IsSpiceKeyword("EXP"));
  EXPECT_FALSE(IsSpiceKeyword("PARAMS"));
  EXPECT_FALSE(IsSpiceKeyword(""));
}

TEST(SpiceColouring, ColoursOfTheIndices) {
  EXPECT_FALSE(ColourOfIndex(kColourNormal).hasColour);
  const ColourRgb directive = ColourOfIndex(kColourDirective);
  EXPECT_TRUE(directive.hasColour);
  EXPECT_EQ(directive.red, 0);
  EXPECT_EQ(directive.green, 128);
  EXPECT_EQ(directive.blue, 192);
  EXPECT_EQ(ColourOfIndex(kColourKeyword).blue, 128);
}

}  // namespace
