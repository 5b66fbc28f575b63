// Taking a model's text out of a model file: a .MODEL statement with its
// continuation lines, a subcircuit to the .ENDS that closes it (nested ones
// and lower-case names included), the whole rest of a file, and the limit.
#include "schematic/model/model_text_extraction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "schematic/model/user_part_file.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

// One model file and the extract expected from it. The label becomes part of the test's name, so
// it must be unique and hold only letters, digits and underscores.
struct Case {
  const char* label;
  ModelTextKind kind;
  const char* name;
  const char* file;
  int result;
  const char* text;
};

// Input lines end in \n and extracted lines in \r\n. In the first case the blanks before the
// continuation's + are dropped, while the empty line and the note are kept up to the next .MODEL.
// Stopping at a *$ line gives 2 instead of 1. In the nested case the first .ENDS closes INNER, so
// the text runs on to the second one and leaves out R9.
const Case kCases[] = {
    {"ModelWithContinuation", ModelTextKind::kModelStatement, "",
     ".MODEL D1 D(IS=1N\n   + RS=1)\n\n* a note\n.MODEL D2 D\n", 1, ".MODEL D1 D(IS=1N\r\n+ RS=1)\r\n\r\n* a note\r\n"},
    {"ModelEndsAtAKeyLine", ModelTextKind::kModelStatement, "", ".MODEL D1 D\n*$ENDNETLIST\n", 2, ".MODEL D1 D\r\n"},
    {"NestedSubcircuitEndsAtItsOwnEnds", ModelTextKind::kSubcircuit, "OUTER",
     ".SUBCKT OUTER 1 2\n.SUBCKT INNER 1 2\nR1 1 2 1K\n.ENDS\nX1 1 2 INNER\n.ENDS OUTER ; done\nR9 1 0 1\n", 1,
     ".SUBCKT OUTER 1 2\r\n.SUBCKT INNER 1 2\r\nR1 1 2 1K\r\n.ENDS\r\nX1 1 2 INNER\r\n.ENDS OUTER ; done\r\n"},
    {"LowerCaseNameEndsByDepth", ModelTextKind::kSubcircuit, "amp", ".subckt amp 1 2\nR1 1 2 1K\n.ends amp\nR9 1 0 1\n",
     1, ".subckt amp 1 2\r\nR1 1 2 1K\r\n.ends amp\r\n"},
    {"SubcircuitWithoutEnd", ModelTextKind::kSubcircuit, "A", ".SUBCKT A 1\nR1 1 0 1\n", 0, ""},
    {"WholeFileAndEncryptedText", ModelTextKind::kWholeFile, "", "* models\n.ENCRYPTED 00FF\n", 1,
     "* models\r\n.ENCRYPTED 00FF\r\n"},
    {"EmptyWholeFile", ModelTextKind::kWholeFile, "", "\n\n", 0, ""},
};

class ModelTextExtractionTest : public SchematicFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(ModelTextExtractionTest, TakesTheModelsLines) {
  const Case& c = GetParam();
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fputs(c.file, file);
  std::rewind(file);
  const ModelTextExtract got = ExtractModelText(file, c.kind, c.name);
  std::fclose(file);
  EXPECT_EQ(got.result, c.result);
  EXPECT_EQ(got.text, c.text);
  // The expected flag is derived from the expected text, so a new case with an .ENCRYPTED line
  // needs no field of its own.
  EXPECT_EQ(got.encrypted, std::string(c.text).find(".ENCRYPTED") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, ModelTextExtractionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

class ModelTextLimitTest : public SchematicFixture {};

TEST_F(ModelTextLimitTest, ModelTextPastTheLimitIsCutOrRefused) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string line = "+ " + std::string(200, 'X') + "\n";
  std::fputs(".MODEL BIG D\n", file);
  // Each line is 203 characters long (2 + 200 + 1), and lines are added until they pass the limit
  // by at least 1000 characters.
  for (std::size_t n = 0; n * line.size() < kMaxUserPartModelText + 1000; ++n) std::fputs(line.c_str(), file);
  std::rewind(file);
  // An oversized .MODEL statement is refused with an empty text, since half a statement is no
  // model. The whole file below is cut instead and still gives 1.
  ModelTextExtract statement = ExtractModelText(file, ModelTextKind::kModelStatement, "");
  EXPECT_EQ(statement.result, 0);
  EXPECT_TRUE(statement.text.empty());
  EXPECT_EQ(messages_->LastText(), "SPICE model too large - .MODEL netlist truncated");
  // The first extraction has moved the file position, so the second must start again from the top.
  std::rewind(file);
  ModelTextExtract whole = ExtractModelText(file, ModelTextKind::kWholeFile, "");
  std::fclose(file);
  EXPECT_EQ(whole.result, 1);
  EXPECT_LE(whole.text.size(), kMaxUserPartModelText);
  EXPECT_EQ(whole.text.substr(whole.text.size() - 2), "\r\n");  // cut after a whole line
  EXPECT_EQ(messages_->LastText(), "SPICE model too large - netlist truncated");
}

}  // namespace
