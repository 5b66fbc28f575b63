// Files of version 1.x: the page, each part with a symbol of its own, labels
// that become text objects, the version 1 command language, and the codes
// of files cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/part_records.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/version1_reader.h"
#include "schematic/shell/document_lifecycle.h"
#include "tests/schematic/model/legacy_fixture_builder.h"
#include "tests/schematic/model/schematic_data_dir.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

class Version1ReaderTest : public SchematicFileFixture {
 protected:
  int Read(const std::vector<std::uint8_t>& bytes) {
    std::string path = TempPath("first.sch");
    WriteBytes(path, bytes);
    return StoreSchematicRead(ReadSchematicFile(path, kReadDocument));
  }
  PartRecord* Part(const char* reference) {
    PartRecord* p = Doc().gPartListHead;
    for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next)
      if (std::strcmp(p->reference, reference) == 0) return p;
    return nullptr;
  }
};

TEST_F(Version1ReaderTest, EveryPartBringsItsOwnSymbol) {
  LegacySchematic s = Version1OnePage();
  s.pages[0].firstNode = 0;
  s.pages[0].parts[1].orientOps = {1, 2, 3, 4, 5, 6, 7, 1};
  s.pages[0].parts[1].storedOrientCount = 12;
  ASSERT_EQ(Read(WriteVersion1(s).main.bytes), 1);
  ASSERT_EQ(Doc().gSchematicReadCode, 0);
  EXPECT_EQ(Doc().gFirstNodeNumber, 1);  // 0 is taken as 1
  EXPECT_EQ(View().gCursorPoint.x, 96);
  EXPECT_EQ(View().gCursorPending, 1);
  EXPECT_STREQ(Doc().gTitleBlock.title, "RC filter");

  ASSERT_EQ(Doc().gPartCount, 5);
  // Two parts of one symbol name: two symbols, two entries.
  PartRecord* r1 = Part("R1");
  PartRecord* r3 = Part("R3");
  ASSERT_NE(r1->symbol, nullptr);
  ASSERT_NE(r3->symbol, nullptr);
  EXPECT_NE(r1->symbol, r3->symbol);
  EXPECT_EQ(Doc().gSymbolsInUse.count, 5);
  EXPECT_NE(SymbolTableIndexOf(r1->symbol), SymbolTableIndexOf(r3->symbol));
  EXPECT_EQ(r1->orientCount, 8);  // a count of 12 takes the first 8
  EXPECT_STREQ(r1->symbol->refPrefix, "R");
  EXPECT_EQ(r1->symbol->region.x1, -24);  // the symbol's region is the part's box
  ASSERT_NE(r1->pinNodes, nullptr);
  EXPECT_EQ(r1->pinNodes[1].node, -1);
  EXPECT_STREQ(Part("V1")->symbol->pins[0].name, "POSITIV");
  EXPECT_STREQ(Part("V1")->paramLines[0], "AC 1");
  EXPECT_EQ(Part("GND1")->symbol->kind, 1);

  const SymbolRecord* res = r1->symbol;
  ASSERT_EQ(res->commandCount, 7);
  EXPECT_EQ(res->commands[3].params[1], 24);  // parentheses separate like blanks
  EXPECT_EQ(res->commands[4].paramCount, 4);
  EXPECT_EQ(res->commands[5].params[4], 50);  // the arc from 30 to 90 is drawn from 50
  EXPECT_EQ(res->commands[6].letter, 'L');

  EXPECT_EQ(Doc().gWireCount, 7);
  EXPECT_EQ(Doc().gWireListHead->owner, Doc().gSubcktListHead);
  EXPECT_EQ(Doc().gJunctionCount, 1);
  // IN, OUT and the sixteen characters are labels; the long text and the
  // one with a blank text objects.
  ASSERT_EQ(Doc().gLabelCount, 3);
  ASSERT_EQ(Doc().gTextCount, 2);
  EXPECT_STREQ(Doc().gTextListHead->text, "a first order low pass");
  EXPECT_EQ(Doc().gTextListHead->x, 96);
  EXPECT_FLOAT_EQ(Doc().gTextListHead->sizeFactor, 1.35f);
  EXPECT_STREQ(Doc().gTextListHead->next->text, "a b");
}

// The version 1 command language, command by command.
TEST(Version1DrawText, CommandsAndTheirWords) {
  struct Case {
    const char* text;
    char letter;
    std::vector<std::int32_t> words;
  };
  const Case cases[] = {
      {"L R 0 10 20", 'L', {0, 0, 10, 20, 0, 2}},
      {"L v 1 10 20 1 0", 'L', {1, 1, 10, 20, 1, 0}},
      {"L 2 3 0 0", 'L', {12, 0, 0, 0, 0, 2}},
      {"P 4 1 2 3 4 5 6 7 8", 'P', {1, 2, 3, 4, 5, 6}},  // nine tokens at most
      {"P 2 1 2 3", 'P', {1, 2}},
      {"T VCC 1 2.5", 'T', {1, 2500}},
      {"T VCC", 'T', {0, 1000}},
      // Sizes of a damaged file: held to a hundred times the part text, a
      // NaN the size of a text without one.
      {"T VCC 0 nan", 'T', {0, 1000}},
      {"T VCC 0 inf", 'T', {0, 100000}},
      {"T VCC 0 -inf", 'T', {0, -100000}},
      {"T VCC 0 9e9", 'T', {0, 100000}},
      {"L 2147483647 0 99999999999 0", 'L', {(1 << 24) + 10, 0, 1 << 24, 0, 0, 2}},
      {"C(5,6,7)", 'C', {5, 6, 7}},
      {"V 8", 'V', {8, 0}},
      {"F  ", 'F', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Version1Command command;
    ASSERT_TRUE(ParseVersion1DrawCommand(c.text, &command));
    EXPECT_EQ(command.command.letter, c.letter);
    EXPECT_EQ(command.words, c.words);
    EXPECT_EQ(command.command.paramCount, static_cast<int>(c.words.size()));
  }
  Version1Command command;
  EXPECT_FALSE(ParseVersion1DrawCommand("x 1 2", &command));  // letters in exact case only
  EXPECT_TRUE(ParseVersion1DrawCommand("T VCC 0 1", &command));
  EXPECT_EQ(command.text, "VCC");

  // A one-character command ends the list; an unknown letter is skipped.
  EXPECT_EQ(ParseVersion1DrawText("M 0 0;V 8 0;F;M 1 1").size(), 2u);
  EXPECT_EQ(ParseVersion1DrawText("M 0 0;Q 1 1;V 8 0").size(), 2u);
  EXPECT_EQ(ParseVersion1DrawText("M 0 0;;V 8 0").size(), 1u);
}

// A symbol's draw text of size nan, inf or 9e9 in a file: read without the
// undefined conversion, as the sizes it is held to.
TEST_F(Version1ReaderTest, DrawTextSizeOfNanOrHugeIsHeld) {
  const std::string path = kDataDir + "v120_one_page.sch";
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<std::uint8_t> good(4096);
  good.resize(std::fread(good.data(), 1, good.size(), f));
  std::fclose(f);
  const std::string command = "T 0 0 1.5";
  const auto at = std::search(good.begin(), good.end(), command.begin(), command.end());
  ASSERT_NE(at, good.end());
  const std::size_t sizeAt = static_cast<std::size_t>(at - good.begin()) + 6;  // "1.5"
  const struct {
    const char* text;
    std::int32_t word;
  } cases[] = {{"1.5", 1500}, {"nan", 1000}, {"inf", 100000}, {"9e9", 100000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::uint8_t> bytes = good;
    std::memcpy(bytes.data() + sizeAt, c.text, 3);
    ASSERT_EQ(Read(bytes), 1);
    ASSERT_EQ(Doc().gSchematicReadCode, 0);
    int texts = 0;
    for (const PartRecord* p = Doc().gPartListHead; p; p = p->next)
      for (int i = 0; p->symbol && i < p->symbol->commandCount; ++i)
        if (p->symbol->commands[i].letter == 'T') {
          EXPECT_EQ(p->symbol->commands[i].params[1], c.word);
          ++texts;
        }
    EXPECT_EQ(texts, 1);
  }
}

// A file cut short keeps what was read; the header's first checks give
// their own codes (the cursor y after a file that ends at once).
TEST_F(Version1ReaderTest, CutFilesGiveTheirCodes) {
  const LegacyFile file = WriteVersion1(Version1OnePage()).main;
  struct Case {
    const char* what;
    std::size_t cut;
    int code;
    int parts;
  };
  const Case cases[] = {
      {"after the version text", 16, 110, 0},
      {"in the title block", 200, 12, 0},
      {"before the part count", 380, 130, 0},
      {"in the second part", file.At("page0.part1") + 10, 22, 1},
      {"before the wires", file.At("page0.wires"), 40, 5},
      {"in the junctions", file.At("page0.dots") + 4, 62, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read(std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.begin() + static_cast<long>(c.cut)));
    EXPECT_EQ(Doc().gSchematicReadCode, c.code);
    std::vector<std::string> messages = TakeMessages();
    EXPECT_EQ(Doc().gPartCount, c.parts) << (messages.empty() ? "" : messages.back());
  }
}

// Blanks where the wires were (a million inserted before the wire count,
// as a transfer that padded the file leaves it) read as a count of 8224
// and records whose orientation is neither across nor down: the read stops
// at the first such record with its code, keeping the parts before it,
// instead of taking thousands of blank wires as a good page.
TEST_F(Version1ReaderTest, BlanksWhereTheWiresWereAreRefused) {
  const LegacyFile file = WriteVersion1(Version1OnePage()).main;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::size_t at;
    int wires;
  };
  const Case cases[] = {
      {"the committed file, at its wire count",
       FileBytes(std::string(QV_SOURCE_DIR) + "/tests/data/schematic/v120_one_page.sch"), 1592, 0},
      {"a written file, at its wire count", file.bytes, file.At("page0.wires"), 0},
      {"a written file, after its first wire", file.bytes, file.At("page0.wires") + 2 + 18, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = c.bytes;
    ASSERT_LT(c.at, bytes.size());
    bytes.insert(bytes.begin() + static_cast<long>(c.at), 1000000, ' ');
    Read(bytes);
    EXPECT_EQ(Doc().gSchematicReadCode, 44);
    EXPECT_EQ(Doc().gWireCount, c.wires);
    EXPECT_EQ(Doc().gPartCount, 5);
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("Error 44: reading file", 0), 0u) << messages.back();
  }
}

}  // namespace
