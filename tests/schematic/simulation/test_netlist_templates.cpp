/*
 * Expands the netlist template of single hand-made parts into SPICE statements and compares the
 * text exactly, blanks and line breaks included. Each test sets a part's nodes, value, template
 * and parameters, runs the expansion and checks its return code, then looks at the message boxes
 * raised on the way. Parts refer to nodes by index into a table that the fixture fills before each
 * test. Parts given no template of their own fall back on a default chosen from the symbol name
 * and device letter.
 */
#include "schematic/simulation/netlist_templates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/simulation/netlist_fixture.h"

namespace {

class NetlistTemplateTest : public NetlistFixture {
 protected:
  void SetUp() override {
    NetlistFixture::SetUp();
    // Node lists in the tests are indices into these names: {1, 2} is written as 3 7, and {4, 5,
    // 6, 7} as D G S B. The numeric names differ from their indices on purpose of the comparison:
    // printing an index instead of a name would fail. The base SetUp has to run first.
    SetNodes({"0", "3", "7", "OUT", "D", "G", "S", "B"});
  }
  std::string Expand(const PartRecord* part, int expected = 1) {
    std::string statement;
    // The code is 1 for a statement, 0 when no element fits and -1 when the text is too long. A
    // wrong code is recorded without ending the test, so the caller still compares the text.
    EXPECT_EQ(ExpandNetlistTemplate(part, &statement), expected);
    return statement;
  }
};

TEST_F(NetlistTemplateTest, TemplateTokensBecomeNodesReferenceValueAndParameters) {
  struct Case {
    const char* symbol;
    const char* reference;
    const char* value;
    std::vector<int> nodes;
    const char* templateText;
    std::vector<const char*> parameters;
    const char* expected;
  };
  // A reference without its device letter gets it: 5 on symbol R becomes R5. %n writes a blank
  // after each node and the token's own blank follows, hence two before the value. %p1 takes the
  // first parameter, and %pn writes only those not yet taken. %params: gives PARAMS: only while
  // some remain, so it vanishes once %p1 has used G=2. Tokens that merely resemble a pin, such as
  // %10 or %1 with a comma, are copied as text. Runs of blanks shrink to one, and leading ones go.
  const std::vector<Case> cases = {
      {"R", "R5", "10K", {1, 2}, "%r %1 %2 %v", {}, "R5 3 7 10K"},
      {"R", "5", "10K", {1, 2}, "%r %1 %2 %v", {}, "R5 3 7 10K"},
      {"R", "R5", "", {1, 2}, "%r %1 %2 %v", {}, "R5 3 7 "},
      {"M", "M1", "NMOS1", {4, 5, 6, 7}, "%r %n %v %pn", {"W=1u", "L=2u"}, "M1 D G S B  NMOS1 W=1u L=2u "},
      {"M", "M1", "NMOS1", {4, 5, 6, 7}, "%r %n %p1 %v %pn", {"W=1u", "L=2u"}, "M1 D G S B  W=1u NMOS1 L=2u "},
      {"X", "X1", "AMP", {1, 2}, "%r %1 %2 %v %params: %pn", {}, "X1 3 7 AMP  "},
      {"X", "X1", "AMP", {1, 2}, "%r %1 %2 %v %params: %pn", {"G=2"}, "X1 3 7 AMP PARAMS:  G=2 "},
      {"X", "X1", "AMP", {1, 2}, "%r %1 %2 %v %p1 %params:%pn", {"G=2"}, "X1 3 7 AMP G=2 "},
      {"R", "R5", "1k", {1, 2}, "%1%2", {}, "37"},
      {"R", "R5", "1k", {1, 2}, "R%r", {}, "RR5"},
      {"R", "R5", "1k", {1, 2}, "%%r %1", {}, "r 3"},
      {"R", "R5", "1k", {1, 2}, "%10 %1, %v ", {}, "%10 %1, 1k "},
      {"R", "R5", "1k", {1, 2}, "  %r   %1  %2 ", {}, "R5 3 7 "},
  };
  for (const Case& c : cases) {
    PartRecord* part = AddNodePart(c.symbol, c.reference, c.nodes);
    std::snprintf(part->value, sizeof part->value, "%s", c.value);
    SetTemplate(part, c.templateText);
    SetParameters(part, c.parameters);
    EXPECT_EQ(Expand(part), c.expected) << c.templateText;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetlistTemplateTest, PinBeyondTheSymbolWarnsAndAddsNothing) {
  PartRecord* part = AddNodePart("R", "R5", {1, 2});
  SetTemplate(part, "%r %3 %2");
  // The blank behind the bad token stays, which leaves two between R5 and 7. The expansion still
  // returns 1.
  EXPECT_EQ(Expand(part), "R5  7");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Part R5 netlist template contains invalid pin 3"});
}

// A message box waits in an event loop, and what runs there may build
// another part's statement before the first one is done.
TEST_F(NetlistTemplateTest, AStatementBuiltWhileAMessageShowsLeavesTheFirstWhole) {
  PartRecord* inner = AddNodePart("R", "R7", {1, 2});
  std::snprintf(inner->value, sizeof inner->value, "2k");
  SetTemplate(inner, "%r %2 %1 %v");
  PartRecord* outer = AddNodePart("R", "R5", {1, 2});
  std::snprintf(outer->value, sizeof outer->value, "1k");
  // Pin 3 does not exist, so the box opens when only the reference has been written and the other
  // nodes and the value are still to come. Working text shared between calls would be overwritten
  // by the inner statement at that point.
  SetTemplate(outer, "%r %3 %1 %2 %v");
  class BuildingUi : public qv::MessageUi {
   public:
    explicit BuildingUi(const PartRecord* part) : part_(part) {}
    qv::BoxAnswer Show(const qv::BoxRequest&) override {
      // Only the first box starts the nested expansion. The inner part's template names valid pins
      // only, so it raises no box of its own and the nesting ends there.
      if (built_.empty()) ExpandNetlistTemplate(part_, &built_);
      return qv::BoxAnswer::Ok;
    }
    void RequestQuit(int) override {}
    const std::string& built() const { return built_; }

   private:
    const PartRecord* part_;
    std::string built_;
  } ui(inner);
  qv::MessageUi* previous = qv::SetMessageUi(&ui);
  const std::string statement = Expand(outer);
  // The earlier handler is put back before the checks, because ui lives on this test's stack and
  // must not stay registered after it.
  qv::SetMessageUi(previous);
  EXPECT_EQ(statement, "R5  3 7 1k");  // pin 3 warned about, and its place left empty
  EXPECT_EQ(ui.built(), "R7 7 3 2k");
}

TEST_F(NetlistTemplateTest, LongStatementsContinueOnPlusLines) {
  std::vector<std::string> names = {"0"};
  for (int i = 1; i <= 9; ++i) names.push_back("NODE_" + std::to_string(i) + "_ABCDEFG");  // 14 characters
  std::vector<NodeRecord> table(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) std::snprintf(table[i].name, 32, "%s", names[i].c_str());
  // The table belongs to this test, so the pointer and the count are cleared at the end, before
  // the vector goes away.
  Doc().gNodeTable = table.data();
  Doc().gNodeCount = static_cast<int>(table.size());
  PartRecord* u = AddNodePart("U", "U1", {1, 2, 3, 4, 5, 6, 7, 8, 9});
  SetTemplate(u, "%r %n");
  std::string expected = "U1 ";
  // U1 and its blank take 3 characters and each node 15, so eight nodes end at 123. The ninth
  // would reach 138, past 128, and goes on a new line; the three characters of the break bring the
  // total to 141.
  for (int i = 1; i <= 9; ++i) expected += (i == 9 ? "\n+ " : "") + names[i] + " ";
  EXPECT_EQ(Expand(u), expected);  // 141 characters: the ninth node passes 128

  // The limit counts the inserted continuations: the next break comes once
  // the statement passes 208 characters.
  PartRecord* r = AddNodePart("R", "R1", {1, 2});
  std::snprintf(r->value, sizeof r->value, "10K");
  SetTemplate(r, "%r %1 %2 %v %pn");
  std::string p(59, 'p');
  SetParameters(r, {p.c_str(), p.c_str(), p.c_str(), p.c_str()});
  std::string head = "R1 NODE_1_ABCDEFG NODE_2_ABCDEFG 10K ";  // 37
  const std::string piece = p + " ";
  // Head and first piece make 97. The second would reach 157, so it breaks and ends at 160; the
  // third would reach 220, past 208, and ends at 223 after its break. The fourth ends at 283 on
  // the same line, as the limit has moved up again.
  EXPECT_EQ(Expand(r), head + piece + "\n+ " + piece + "\n+ " + piece + piece);
  Doc().gNodeTable = nullptr;
  Doc().gNodeCount = 0;
}

TEST_F(NetlistTemplateTest, StatementBeyondTheBufferIsRefusedNotCut) {
  PartRecord* r = AddNodePart("R", "R1", {1, 2});
  std::snprintf(r->value, sizeof r->value, "10K");
  SetTemplate(r, "%r %1 %2 %v %pn");
  // The head "R1 3 7 10K " has 11 characters; with 4990 more and the blank after them the text
  // reaches 5002 before any line break is counted. The result is an empty statement, not a
  // shortened one.
  std::string huge(4990, 'x');
  SetParameters(r, {huge.c_str()});
  EXPECT_EQ(Expand(r, -1), "");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"SPICE netlist statement for part R1 exceeds buffer size 5002"});
}

TEST_F(NetlistTemplateTest, DefaultTemplatesFollowSymbolNameAndDeviceLetter) {
  struct Case {
    const char* symbol;
    const char* reference;
    const char* value;
    std::vector<int> nodes;
    const char* deviceLetter;  // null: the one the symbol gives
    std::vector<const char*> parameters;
    const char* expected;
  };
  // The symbol's first letter picks the element, and the rest may refine it: UNAND2 adds NAND2
  // before the nodes, and M3NMOS writes its third node twice to supply the missing fourth. FLINEAR
  // and EPOWER produce a second line with the VI@ source that senses the current. K and W write
  // their first parameter ahead of the value. A device letter unlike the reference is put in
  // front, so U1 with X becomes XU1.
  const std::vector<Case> cases = {
      {"R", "R2", "1k", {1, 2}, nullptr, {}, "R2 3 7  1k  "},
      {"RLOAD", "LOAD1", "1k", {1, 2}, nullptr, {}, "RLOAD1 3 7  1k  "},
      {"D\\1N4148", "D1", "D1N4148", {1, 2}, nullptr, {}, "D1 3 7  D1N4148  "},
      {"UNAND2", "U3", "", {1, 2, 3}, nullptr, {}, "U3 NAND2 3 7 OUT    "},
      {"VAMM", "A1", "", {1, 2}, "V", {}, "VA_A1 3 7    "},
      {"M3NMOS", "M1", "NM", {4, 5, 6}, nullptr, {}, "M1 D G S  S NM  "},
      {"MNMOS", "M2", "NM", {4, 5, 6, 7}, nullptr, {"W=2u"}, "M2 D G S B  NM W=2u  "},
      {"FLINEAR", "F1", "2", {1, 2, 3, 4}, nullptr, {}, "F1 3 7 VI@F1 2  \n VI@F1 OUT D "},
      {"HLINEAR", "H1", "1k", {1, 2, 3, 4}, nullptr, {}, "H1 3 7 VI@H1 1k  \n VI@H1 OUT D "},
      {"EPOWER", "E1", "1", {1, 2, 3, 4, 5, 6}, nullptr, {}, "E1 3 7 POWER OUT D VI@E1 1  \n VI@E1 G S "},
      {"GPOWER", "G1", "1", {1, 2, 3, 4, 5, 6}, nullptr, {}, "G1 3 7 POWER OUT D VI@G1 1  \n VI@G1 G S "},
      {"K", "K1", "0.99", {}, nullptr, {"L1 L2"}, "K1 L1 L2 0.99  "},
      {"OATOD", "O1", "ADC", {1, 2}, nullptr, {}, "O1 ATOD 3 7  ADC  "},
      {"OLINE", "O2", "LOSSY", {1, 2, 3, 4}, nullptr, {}, "O2 3 7 OUT D  LOSSY  "},
      {"W", "W1", "SW", {1, 2}, nullptr, {"VCTRL"}, "W1 3 7  VCTRL SW  "},
      {"XAMP", "X1", "AMP", {1, 2}, nullptr, {"G=2"}, "X1 3 7  AMP PARAMS: G=2  "},
      {"XAMP", "X2", "AMP", {1, 2}, nullptr, {}, "X2 3 7  AMP  "},
      {"OPAMP", "U1", "LM741", {1, 2, 3}, "X", {}, "XU1 3 7 OUT  LM741  "},
  };
  for (const Case& c : cases) {
    PartRecord* part = AddNodePart(c.symbol, c.reference, c.nodes);
    std::snprintf(part->value, sizeof part->value, "%s", c.value);
    if (c.deviceLetter) std::snprintf(part->deviceLetter, sizeof part->deviceLetter, "%s", c.deviceLetter);
    SetParameters(part, c.parameters);
    EXPECT_EQ(Expand(part), c.expected) << c.symbol;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetlistTemplateTest, SymbolsWithoutSpiceElementAreRefused) {
  // The message quotes the first character of the symbol name, even when it is a digit, and not
  // the Z of the reference.
  for (const char* name : {"NDIGITAL", "PPORT", "YTHING", "1WIRE"}) {
    PartRecord* part = AddNodePart(name, "Z9", {1, 2});
    Expand(part, 0);
  }
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Z9 no matching SPICE element N available",
                                               "Z9 no matching SPICE element P available",
                                               "Z9 no matching SPICE element Y available",
                                               "Z9 no matching SPICE element 1 available"}));
  PartRecord* nameless = AddNodePart("", "Z1", {1});
  Expand(nameless, 0);
  EXPECT_EQ(Boxes().size(), 4u);  // no name, no template, no message
}

TEST_F(NetlistTemplateTest, SplittingKeepsBlankFlagsAndDropsLonePercents) {
  PartRecord* part = AddNodePart("R", "R1", {1, 2});
  // The percent sign after R is dropped, yet R is not marked as followed by a blank, since the
  // percent stood between them. %r has no blank either, because %1 touches it.
  SetTemplate(part, "%r%1 R% %v ");
  std::vector<NetlistToken> tokens;
  ASSERT_EQ(SplitNetlistTemplate(part, &tokens), 4);
  EXPECT_EQ(tokens[0].text, "%r");
  EXPECT_FALSE(tokens[0].blankFollows);
  EXPECT_EQ(tokens[1].text, "%1");
  EXPECT_TRUE(tokens[1].blankFollows);
  EXPECT_EQ(tokens[2].text, "R");
  EXPECT_FALSE(tokens[2].blankFollows);
  EXPECT_EQ(tokens[3].text, "%v");
  EXPECT_TRUE(tokens[3].blankFollows);
  std::string many;
  // 600 one-letter tokens exceed the limit; splitting stops at kMaxTemplateTokens and returns that
  // number instead of an error.
  for (int i = 0; i < 600; ++i) many += "a ";
  SetTemplate(part, many.c_str());
  EXPECT_EQ(SplitNetlistTemplate(part, &tokens), kMaxTemplateTokens);
  EXPECT_EQ(SymbolNameTail("UNAND2"), "NAND2");
}

}  // namespace
