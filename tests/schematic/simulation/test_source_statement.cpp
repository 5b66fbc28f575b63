/*
 * Checks the netlist text that WriteSourceStatement produces for independent sources. A test fills
 * the shared gSourceEditState, directly or through Function, then Source stores those options on a
 * new part between IN and ground, and Written hands back the statement for comparison. The state
 * has to be filled in before Source runs, and within a test it carries over from one statement to
 * the next until ResetSourceEditState clears it.
 */
#include "schematic/simulation/source_statement.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "schematic/model/memory.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/source_options.h"
#include "tests/schematic/simulation/netlist_fixture.h"

namespace {

class SourceStatementTest : public NetlistFixture {
 protected:
  void SetUp() override {
    NetlistFixture::SetUp();
    // Parts refer to nodes by their index in this list, so the {1, 0} in Source comes out as "IN
    // 0" in the statements.
    SetNodes({"0", "IN", "OUT"});
    OpenMemoryNetlist();
  }
  void TearDown() override {
    // The PWL tests leave their points allocated. Releasing them here also covers a test that a
    // failed ASSERT ends early.
    FreeSourcePwlPoints();
    NetlistFixture::TearDown();
  }
  // A source between IN and ground with the options of gSourceEditState.
  PartRecord* Source(const char* symbol, const char* reference) {
    PartRecord* part = AddNodePart(symbol, reference, {1, 0});
    StoreSourceOptions(part);
    return part;
  }
  // A nullptr stands for a field left blank and still takes up its position: {"0", nullptr, "1n"}
  // fills slots 0 and 2 and leaves slot 1 empty. The list must fit the params table, since the
  // index is not checked.
  static void Function(int kind, std::initializer_list<const char*> parameters) {
    Session().gSourceEditState.functionKind = kind;
    SourceFunctionState& f = Session().gSourceEditState.functions[kind];
    f = SourceFunctionState();
    f.state = 1;
    int i = 0;
    for (const char* p : parameters) std::snprintf(f.params[i++], sizeof f.params[0], "%s", p ? p : "");
  }
  std::string Written(const PartRecord* part) {
    EXPECT_EQ(WriteSourceStatement(Doc().gNetlistFile, part), 1);
    std::string text = NetlistText();
    // Reopening empties the netlist, so the next call returns its own statement alone. The text
    // has to be fetched before this.
    OpenMemoryNetlist();
    return text;
  }
};

TEST_F(SourceStatementTest, DcAcAndEachTransientFunction) {
  Session().gSourceEditState.dcEnabled = 1;
  std::strcpy(Session().gSourceEditState.dcValue, "5");
  Session().gSourceEditState.acEnabled = 1;
  EXPECT_EQ(Written(Source("V", "V1")), "V1 IN 0 5 AC 1   \n");  // the fresh phase is one blank

  std::strcpy(Session().gSourceEditState.acPhase, "45");
  // Positional parameters cannot be skipped: the blank second one is written as 0 because 1n
  // follows it, while the blanks after 1n are left out.
  Function(kSourcePulse, {"0", nullptr, "1n"});
  EXPECT_EQ(Written(Source("V", "V2")), "V2 IN 0 5 AC 1 45 PULSE 0 0 1n \n");

  ResetSourceEditState();
  Function(kSourceExp, {"0", "1", "2n", "30n", "60n", "40n"});
  EXPECT_EQ(Written(Source("V", "V3")), "V3 IN 0 EXP 0 1 2n 30n 60n 40n \n");

  ResetSourceEditState();
  Function(kSourceSffm, {"0", "1", "100k", "5", "1k"});
  EXPECT_EQ(Written(Source("V", "V4")), "V4 IN 0 SFFM 0 1 100k 5 1k \n");

  ResetSourceEditState();
  Function(kSourceFile, {});
  std::strcpy(Session().gSourceEditState.fileName, "wave.txt");
  EXPECT_EQ(Written(Source("V", "V5")), "V5 IN 0 FILE \"wave.txt\" \n");

  ResetSourceEditState();
  Session().gSourceEditState.dcEnabled = 1;
  std::strcpy(Session().gSourceEditState.dcValue, "2");
  EXPECT_EQ(Written(Source("I", "I1")), "I1 IN 0 2 \n");
}

TEST_F(SourceStatementTest, PwlWritesItsNamedParametersThenOnePointPerLine) {
  // PWL parameters are written by name, so blank ones simply drop out: slot 0 becomes TD=1u, slot
  // 3 becomes VOFF=0.5, and slots 1 and 2 leave no trace.
  Function(kSourcePwl, {"1u", nullptr, nullptr, "0.5"});
  ASSERT_EQ(AllocSourcePwlPoints(3), 1);
  std::strcpy(Session().gSourceEditState.pwlPoints[0], "0,0");
  std::strcpy(Session().gSourceEditState.pwlPoints[1], "1u,5");
  std::strcpy(Session().gSourceEditState.pwlPoints[2], "2u,5");
  EXPECT_EQ(Written(Source("V", "V1")), "V1 IN 0 PWL TD=1u VOFF=0.5 \n+ 0,0\n+ 1u,5\n+ 2u,5\n");
}

// A damaged file's parameter count of 2147483647 (the point count's slot
// once wrapped around before the table): the statement writes the
// parameters the table holds and no points.
TEST_F(SourceStatementTest, PwlParameterCountAtTheEndOfTheIntRangeStaysInsideTheTable) {
  Function(kSourcePwl, {"1u"});
  ASSERT_EQ(AllocSourcePwlPoints(1), 1);
  std::strcpy(Session().gSourceEditState.pwlPoints[0], "0,0");
  PartRecord* part = Source("V", "V1");
  // Confirms the attribute layout before slot 22 is overwritten; if the layout moved, the next
  // line would damage some other value and the test would prove nothing.
  ASSERT_EQ(part->attributes[9].code, 20);
  part->attributes[22].code = 0x7fffffff;
  EXPECT_EQ(Written(part), "V1 IN 0 PWL TD=1u \n");
}

TEST_F(SourceStatementTest, LongParameterListsGoOnInPlusLines) {
  std::string p(20, 'p');
  Function(kSourceSin, {p.c_str(), p.c_str(), p.c_str(), p.c_str(), p.c_str(), p.c_str()});
  const std::string q = p + " ";
  // "V1 IN 0 SIN " is 12 characters and a parameter with its blank is 21, so the line stands at 75
  // after three parameters and at 96 after four, where it breaks.
  EXPECT_EQ(Written(Source("V", "V1")), "V1 IN 0 SIN " + q + q + q + q + "\n+ " + q + q + "\n");
  // A line that reaches the length with the last parameter ends there.
  std::string r(17, 'r');
  Function(kSourceSin, {r.c_str(), r.c_str(), r.c_str(), r.c_str(), r.c_str()});
  const std::string s = r + " ";
  // Here a parameter takes 18: the line is at 84 after four, still short of the break, and at 102
  // after the fifth. With nothing left to write, no empty "+" line may follow.
  EXPECT_EQ(Written(Source("V", "V2")), "V2 IN 0 SIN " + s + s + s + s + s + "\n");
}

TEST_F(SourceStatementTest, CurrentSourceNoiseWritesTheDefaultOfABlankBeforeAGivenParameter) {
  Session().gSourceEditState.noiseEnabled = 1;
  Session().gSourceEditState.noiseType = 1;
  std::strcpy(Session().gSourceEditState.noiseParams[0], "1e-12");
  std::strcpy(Session().gSourceEditState.noiseParams[1], "1k");
  // WHITE takes three parameters, so this fourth one must not show up until the type changes to
  // THERMAL below.
  std::strcpy(Session().gSourceEditState.noiseParams[3], "ignored");
  EXPECT_EQ(Written(Source("I", "I1")), "I1 IN 0 NOISE WHITE 1e-12 1k \n");
  Session().gSourceEditState.noiseType = 3;  // THERMAL takes six
  std::strcpy(Session().gSourceEditState.noiseParams[2], "300");
  EXPECT_EQ(Written(Source("I", "I2")), "I2 IN 0 NOISE THERMAL 1e-12 1k 300 ignored \n");
  // A blank low limit before a high one is the default, no low limit: the
  // high limit stays the third parameter.
  ResetSourceEditState();
  Session().gSourceEditState.noiseEnabled = 1;
  Session().gSourceEditState.noiseType = 1;
  std::strcpy(Session().gSourceEditState.noiseParams[0], "1e-4");
  std::strcpy(Session().gSourceEditState.noiseParams[2], "10k");
  EXPECT_EQ(Written(Source("I", "I3")), "I3 IN 0 NOISE WHITE 1e-4 0 10k \n");
  Session().gSourceEditState.noiseType = 3;  // THERMAL: resistance, temperature, low and high limit
  std::strcpy(Session().gSourceEditState.noiseParams[0], "1k");
  std::strcpy(Session().gSourceEditState.noiseParams[2], "");
  std::strcpy(Session().gSourceEditState.noiseParams[3], "10k");
  EXPECT_EQ(Written(Source("I", "I4")), "I4 IN 0 NOISE THERMAL 1k 27 0 10k \n");
  Session().gSourceEditState.noiseType = 4;  // FLICKER: K, current, its exponent, frequency exponent, limits
  std::strcpy(Session().gSourceEditState.noiseParams[3], "");
  std::strcpy(Session().gSourceEditState.noiseParams[5], "10k");
  // The defaults fill four blanks here: current 0, both exponents 1 and low limit 0, which keeps
  // 10k in sixth place.
  EXPECT_EQ(Written(Source("I", "I5")), "I5 IN 0 NOISE FLICKER 1k 0 1 1 0 10k \n");
  // Voltage sources carry no noise.
  EXPECT_EQ(Written(Source("V", "V1")), "V1 IN 0 \n");
}

TEST_F(SourceStatementTest, AmmeterSourceIsNamedForItsVoltageSource) {
  PartRecord* part = Source("VAMM", "A1");
  EXPECT_EQ(Written(part), "VA_A1 IN 0 \n");
}

TEST_F(SourceStatementTest, FunctionWithoutItsBlockIsReportedInTheNetlist) {
  // Set directly instead of through Function, which would mark the block as present with state =
  // 1.
  Session().gSourceEditState.functionKind = kSourceSin;  // chosen but never accepted: no block
  EXPECT_EQ(Written(Source("V", "V1")), "V1 IN 0 SIN \n*NETLIST ERROR: source part V1\n\n");
}

TEST_F(SourceStatementTest, PartsWithoutSourceOptionsAreLeftToTheirTemplate) {
  Session().gSourceEditState.userAttributes = 1;
  PartRecord* typed = Source("V", "V1");
  PartRecord* resistor = Source("R", "R1");
  PartRecord* bare = AddNodePart("V", "V2", {1, 0});  // no options at all
  EXPECT_EQ(WriteSourceStatement(Doc().gNetlistFile, typed), 0);
  EXPECT_EQ(WriteSourceStatement(Doc().gNetlistFile, resistor), 0);
  EXPECT_EQ(WriteSourceStatement(Doc().gNetlistFile, bare), 0);
  // The three calls share one netlist, so a single look at the end shows that none of them wrote
  // anything.
  EXPECT_EQ(NetlistText(), "");
}

}  // namespace
