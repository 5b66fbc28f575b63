#include "schematic/model/source_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/message_box.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"

namespace {

class SourceOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPart(&part_);
    std::strcpy(part_.reference, "V1");
  }
  void TearDown() override {
    ClearPart(&part_);
    FreeSourcePwlPoints();
  }
  ScopedSchematicState state_;
  static void Accept(int kind, std::initializer_list<const char*> params) {
    Session().gSourceEditState.functions[kind].state = 1;
    int i = 0;
    for (const char* p : params) std::strcpy(Session().gSourceEditState.functions[kind].params[i++], p);
  }
  static void Points(std::initializer_list<const char*> points) {
    ASSERT_EQ(AllocSourcePwlPoints(static_cast<int>(points.size())), 1);
    int i = 0;
    for (const char* p : points) std::strcpy(Session().gSourceEditState.pwlPoints[i++], p);
  }
  std::string Line(int i) const { return part_.paramLines[i] ? part_.paramLines[i] : "<none>"; }
  std::string SlotText(int slot) const {
    return part_.attributes[slot].text ? part_.attributes[slot].text : "<none>";
  }

  PartRecord part_;
  qv::ScopedScriptedMessages ui_;
};

TEST_F(SourceOptionsTest, FreshSourceWithAcOnly) {
  EXPECT_STREQ(Session().gSourceEditState.acMagnitude, "1");
  EXPECT_STREQ(Session().gSourceEditState.acPhase, " ");
  Session().gSourceEditState.acEnabled = 1;
  BuildSourceValueText(&part_);
  EXPECT_STREQ(part_.value, "AC 1   ");
  EXPECT_EQ(Line(0), "<none>");
}

TEST_F(SourceOptionsTest, PulseValueText) {
  Session().gSourceEditState.dcEnabled = 1;
  std::strcpy(Session().gSourceEditState.dcValue, "0");
  Session().gSourceEditState.functionKind = kSourcePulse;
  Accept(kSourcePulse, {"0", "5", "1n"});
  BuildSourceValueText(&part_);
  EXPECT_STREQ(part_.value, "0 PULSE ");
  EXPECT_EQ(Line(0), "0 5 ");
  EXPECT_EQ(Line(1), "1n ");
  EXPECT_EQ(part_.showFlags[0], 1);
  EXPECT_EQ(part_.showFlags[1], 1);

  // Empty parameters before the last one given are written as 0; long lines are cut.
  std::strcpy(Session().gSourceEditState.functions[kSourcePulse].params[1], "");
  std::strcpy(Session().gSourceEditState.functions[kSourcePulse].params[7], "123456789012345678901234567890");
  BuildSourceValueText(&part_);
  EXPECT_EQ(Line(0), "0 0 ");
  EXPECT_EQ(Line(1), "1n 0 0 0 0 123456789012345678..");
  Session().gSourceEditState.hideParameters = 1;
  BuildSourceValueText(&part_);
  EXPECT_STREQ(part_.value, "0 PULSE ");
  EXPECT_EQ(Line(0), "<none>");
}

TEST_F(SourceOptionsTest, PwlShowsThreePoints) {
  Session().gSourceEditState.functionKind = kSourcePwl;
  Accept(kSourcePwl, {});
  Points({"0,0", "1n,5", "2n,5", "3n,0", "4n,0"});
  BuildSourceValueText(&part_);
  EXPECT_STREQ(part_.value, "PWL ");
  EXPECT_EQ(Line(0), "0,0 1n,5 2n,5 ...");
}

TEST_F(SourceOptionsTest, NoiseOnlyCurrentSource) {
  Session().gSourceEditState.noiseEnabled = 1;
  Session().gSourceEditState.noiseType = 1;
  std::strcpy(Session().gSourceEditState.noiseParams[0], "1n");
  BuildSourceValueText(&part_);
  EXPECT_STREQ(part_.value, "NOISE WHITE ");
  EXPECT_EQ(Line(0), "1n      ");
  // With a function the noise goes to the next free line.
  Session().gSourceEditState.functionKind = kSourceSin;
  Accept(kSourceSin, {"0", "1", "1k", "0", "0", "90"});
  BuildSourceValueText(&part_);
  EXPECT_STREQ(part_.value, "SIN ");
  EXPECT_EQ(Line(0), "0 1 1k ");
  EXPECT_EQ(Line(1), "0 0 90 ");
  EXPECT_EQ(Line(2), "NOISE WHITE 1n      ");
}

TEST_F(SourceOptionsTest, SlotLayoutWithFileAndSin) {
  Session().gSourceEditState.dcEnabled = 0;
  std::strcpy(Session().gSourceEditState.dcValue, "2.5");
  Session().gSourceEditState.functionKind = kSourceSin;
  Session().gSourceEditState.functions[kSourceFile].state = 1;
  std::strcpy(Session().gSourceEditState.fileName, "wave.txt");
  Accept(kSourceSin, {"0", "1", "1k"});
  Session().gSourceEditState.noiseType = 3;
  std::strcpy(Session().gSourceEditState.noiseParams[5], "x");
  StoreSourceOptions(&part_);
  ASSERT_EQ(part_.attributeCount, 21 + 4 + 9);
  EXPECT_EQ(part_.attributes[0].code, 0);
  EXPECT_EQ(SlotText(1), "2.5");
  EXPECT_EQ(part_.attributes[2].code, -1);
  EXPECT_EQ(SlotText(3), "1");
  EXPECT_EQ(SlotText(4), " ");
  EXPECT_EQ(part_.attributes[5].code, kSourceSin);
  EXPECT_EQ(part_.attributes[8].code, 20);
  EXPECT_EQ(part_.attributes[9].code, 24);
  EXPECT_EQ(part_.attributes[11].code, 3);
  EXPECT_EQ(SlotText(17), "x");
  EXPECT_EQ(SlotText(12), "<none>");
  // FILE block first (kind order), then SIN.
  EXPECT_EQ(part_.attributes[20].code, kSourceFile);
  EXPECT_EQ(part_.attributes[21].code, 1);
  EXPECT_EQ(part_.attributes[22].code, 1);
  EXPECT_EQ(SlotText(23), "wave.txt");
  EXPECT_EQ(part_.attributes[24].code, kSourceSin);
  EXPECT_EQ(part_.attributes[26].code, 6);
  EXPECT_EQ(SlotText(29), "1k");
  EXPECT_EQ(SlotText(30), "<none>");  // empty parameters store no text
  EXPECT_EQ(part_.attributes[33].code, 0);
  EXPECT_EQ(FindSourceFunctionBlock(&part_), 24);

  // Switching back to FILE later shows the old file name.
  LoadSourceOptions(&part_);
  EXPECT_EQ(Session().gSourceEditState.anySpec, 1);
  EXPECT_STREQ(Session().gSourceEditState.fileName, "wave.txt");
  EXPECT_EQ(Session().gSourceEditState.functions[kSourceFile].state, 1);
  EXPECT_EQ(Session().gSourceEditState.functions[kSourcePulse].state, -1);
  EXPECT_STREQ(Session().gSourceEditState.functions[kSourceSin].params[2], "1k");
  EXPECT_EQ(Session().gSourceEditState.noiseType, 3);
  EXPECT_STREQ(Session().gSourceEditState.noiseParams[5], "x");
  EXPECT_STREQ(Session().gSourceEditState.dcValue, "2.5");
  Session().gSourceEditState.functionKind = kSourceFile;
  StoreSourceOptions(&part_);
  EXPECT_EQ(FindSourceFunctionBlock(&part_), 20);
  EXPECT_EQ(part_.attributes[9].code, 20);
}

TEST_F(SourceOptionsTest, SinFoundPastThePwlPoints) {
  Session().gSourceEditState.functionKind = kSourceSin;
  Accept(kSourcePwl, {"", "", "", "", "1"});
  Points({"0,0", "1u,1", "2u,0"});
  Accept(kSourceSin, {"0", "1", "1meg"});
  StoreSourceOptions(&part_);
  // PWL at 20: 3 + 5 parameters, the point count at 28, points 29..31; SIN at 32.
  ASSERT_EQ(part_.attributeCount, 21 + (3 + 5 + 1 + 3) + 9);
  EXPECT_EQ(part_.attributes[28].code, 3);
  EXPECT_EQ(SlotText(31), "2u,0");
  EXPECT_EQ(part_.attributes[32].code, kSourceSin);
  EXPECT_EQ(FindSourceFunctionBlock(&part_), 32);
  // The block slot says so too; a lookup with it cleared walks there anyway.
  EXPECT_EQ(part_.attributes[9].code, 32);
  part_.attributes[9].code = 0;
  EXPECT_EQ(FindSourceFunctionBlock(&part_), 32);

  LoadSourceOptions(&part_);
  ASSERT_EQ(Session().gSourceEditState.pwlCount, 3);
  EXPECT_STREQ(Session().gSourceEditState.pwlPoints[1], "1u,1");
  EXPECT_STREQ(Session().gSourceEditState.functions[kSourcePwl].params[4], "1");
  EXPECT_STREQ(Session().gSourceEditState.functions[kSourceSin].params[2], "1meg");
}

TEST_F(SourceOptionsTest, UnacceptedChoiceAndShortArrays) {
  Session().gSourceEditState.functionKind = kSourceExp;  // chosen but never accepted in its dialog
  StoreSourceOptions(&part_);
  EXPECT_EQ(part_.attributeCount, 21);
  EXPECT_EQ(part_.attributes[9].code, 0);
  EXPECT_EQ(FindSourceFunctionBlock(&part_), 0);

  // A part of only 20 slots has no options for the lookup; the loader takes slots 0..7.
  part_.attributes[0].code = 1;
  part_.attributes[5].code = kSourceExp;
  part_.attributeCount = 20;
  EXPECT_EQ(FindSourceFunctionBlock(&part_), 0);
  LoadSourceOptions(&part_);
  EXPECT_EQ(Session().gSourceEditState.dcEnabled, 1);
  EXPECT_EQ(Session().gSourceEditState.functionKind, kSourceExp);
  part_.attributeCount = 21;

  // Fewer than 11 slots: no options; a typed value marks the texts as the user's.
  FreePartAttributes(&part_);
  std::strcpy(part_.value, "DC 5");
  LoadSourceOptions(&part_);
  EXPECT_EQ(Session().gSourceEditState.userAttributes, 1);
  EXPECT_EQ(Session().gSourceEditState.anySpec, 0);
  EXPECT_EQ(FindSourceFunctionBlock(&part_), 0);
}

// A source fresh from the library keeps its symbol's value: a plain number
// is the DC value the dialog starts from, a function text its function with
// the parameters. A value that is no longer the symbol's stays the user's
// own, shown as far as it reads as a source; one that does not read so is
// the user's text too.
TEST_F(SourceOptionsTest, SymbolDcValueOfANewSourceIsItsDcSpec) {
  SymbolRecord symbol{};
  part_.symbol = &symbol;
  struct Case {
    const char* symbolValue;
    const char* partValue;
    int dcEnabled;  // -1: never set
    const char* dcValue;
    int userAttributes;
    int functionKind;
  } cases[] = {
      {"5", "5", 1, "5", 0, -1},
      {"1.5m", "1.5m", 1, "1.5m", 0, -1},
      {"5", "6", 1, "6", 1, -1},
      {"PULSE(0 5 0 1n 1n 0.5m 1m)", "PULSE(0 5 0 1n 1n 0.5m 1m)", -1, "", 0, kSourcePulse},
      {"SIN(0 1 1k)", "DC 2 AC 1 SIN(0 2 1k)", 1, "2", 1, kSourceSin},
      {"V1 1", "V1 1", -1, "", 1, -1},
      {"5", "PWL(0 0 1m 1)", -1, "", 1, -1},
      {"", "", -1, "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partValue);
    std::strcpy(symbol.value, c.symbolValue);
    std::strcpy(part_.value, c.partValue);
    LoadSourceOptions(&part_);
    EXPECT_EQ(Session().gSourceEditState.dcEnabled, c.dcEnabled);
    EXPECT_STREQ(Session().gSourceEditState.dcValue, c.dcValue);
    EXPECT_EQ(Session().gSourceEditState.userAttributes, c.userAttributes);
    EXPECT_EQ(Session().gSourceEditState.functionKind, c.functionKind);
  }
  std::strcpy(symbol.value, "PULSE(0 5 0 1n 1n 0.5m 1m)");
  std::strcpy(part_.value, symbol.value);
  LoadSourceOptions(&part_);
  EXPECT_STREQ(Session().gSourceEditState.functions[kSourcePulse].params[1], "5");
  EXPECT_STREQ(Session().gSourceEditState.functions[kSourcePulse].params[6], "1m");
  EXPECT_EQ(Session().gSourceEditState.functions[kSourcePulse].state, 1);
  part_.symbol = nullptr;
}

TEST_F(SourceOptionsTest, DamagedPointCountStaysInsideTheArray) {
  Session().gSourceEditState.functionKind = kSourcePwl;
  Accept(kSourcePwl, {});
  Points({"0,0"});
  StoreSourceOptions(&part_);
  part_.attributes[28].code = 100000;  // the point count
  LoadSourceOptions(&part_);
  EXPECT_EQ(Session().gSourceEditState.pwlCount, 1);
  EXPECT_EQ(FindSourceFunctionBlock(&part_), 20);
}

// Count words of a damaged file at the end of the int range: the walks over
// the blocks count their slots without wrapping around into the table.
TEST_F(SourceOptionsTest, CountWordsAtTheEndOfTheIntRangeStayInsideTheArray) {
  for (int slot : {22, 28}) {  // the PWL block's parameter count, its point count
    SCOPED_TRACE(slot);
    Session().gSourceEditState.functionKind = kSourcePwl;
    Accept(kSourcePwl, {"1u"});
    Points({"0,0"});
    Accept(kSourceSin, {"0", "1", "1k"});
    StoreSourceOptions(&part_);
    part_.attributes[slot].code = 0x7fffffff;
    part_.attributes[5].code = kSourceSin;  // the lookup walks past the PWL block
    FreeSourcePwlPoints();
    LoadSourceOptions(&part_);
    EXPECT_EQ(Session().gSourceEditState.pwlCount, slot == 28 ? 1 : 0);
    EXPECT_EQ(FindSourceFunctionBlock(&part_), 0);
    ResetSourceEditState();
  }
}

TEST(IndependentSourceKind, LetterDecides) {
  SymbolRecord symbol{};
  PartRecord part;
  InitPart(&part);
  part.symbol = &symbol;
  symbol.kind = kSymbolPart;
  std::strcpy(symbol.name, "ISRC");
  EXPECT_EQ(IndependentSourceKind(&part), 2);
  std::strcpy(part.deviceLetter, "v");
  EXPECT_EQ(IndependentSourceKind(&part), 1);
  std::strcpy(part.deviceLetter, "R");
  EXPECT_EQ(IndependentSourceKind(&part), 0);
  std::strcpy(part.deviceLetter, "V");
  symbol.kind = kSymbolPower;
  EXPECT_EQ(IndependentSourceKind(&part), 0);
  part.symbol = nullptr;
}

}  // namespace
