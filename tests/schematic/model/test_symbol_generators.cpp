// Generated symbols: default pin placement, the shapes' drawings against the
// texts they are specified with, pin repairs, and the settings' images.
#include "schematic/model/symbol_generators.h"

#include <cstring>
#include <string>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

// The tests drive the generator through the session: Start fills gGenSettings and places default
// pins, a test may then change flags or single pin definitions, and Build turns whatever stands
// there into a symbol. The order matters, since placing pins again would replace hand-made
// changes.
class SymbolGeneratorsTest : public SchematicFixture {
 protected:
  void TearDown() override {
    // The settings are cleared before the base class tears down, while the session that holds them
    // is still in use.
    SymbolGenSettingsClear(&Session().gGenSettings);
    SchematicFixture::TearDown();
  }

  // Starts the generator on a shape with n default pins.
  void Start(int shapeCode, int n, bool showNames = false) {
    // A second start in one test lets go of the first one's pins.
    SymbolGenSettingsClear(&Session().gGenSettings);
    std::strcpy(Session().gGenSettings.name, "GEN");
    Session().gGenSettings.shapeCode = shapeCode;
    Session().gGenSettings.showPinNames = showNames ? 1 : 0;
    PlaceGeneratorPins();
    // The call returns 1 only when the count changes. The clear above left it at 0, so asking for
    // 0 pins changes nothing and returns 0.
    ASSERT_EQ(SetGeneratorPinCount(nullptr, n), n == 0 ? 0 : 1);
  }

  SymbolRecord* Build() {
    SymbolRecord* s = BuildGeneratedSymbol();
    // A null result, as for an unknown shape code, goes back to the test but stays out of the
    // list.
    if (s) symbols_.push_back(s);
    return s;
  }

  // The commands of a symbol written back, and the same for a text compiled
  // on its own: equal when the generator wrote that text.
  static std::string Written(const SymbolRecord* s) {
    std::string text;
    for (int i = 0; i < s->commandCount; ++i) {
      char out[256];
      FormatDrawCommand(out, &s->commands[i]);
      text += out;
      text += ";";
    }
    return text;
  }
  // Only the commands are written back, so the name REF has no effect on the comparison. Both
  // sides pass through the same formatter, which keeps differences of spelling out of it.
  std::string Compiled(const char* text) { return Written(MakeSymbol("REF", 2, text)); }

  // Gives "side x,y innerEnd". On the left and right sides the inner end is an x: "2 0,48 16" runs
  // from x 0 to the body's edge at 16. For a pin on top it is a y.
  static std::string Pin(const PinRecord& p) {
    return std::to_string(p.side) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
           std::to_string(p.innerEnd);
  }
  static std::string Region(const SymbolRecord* s) {
    return std::to_string(s->region.x1) + "," + std::to_string(s->region.y1) + "," + std::to_string(s->region.x2) +
           "," + std::to_string(s->region.y2);
  }
};

TEST_F(SymbolGeneratorsTest, RectangleWithoutPins) {
  Start(0, 0);
  SymbolRecord* s = Build();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, 2);
  EXPECT_STREQ(s->name, "GEN");
  // The body spans x 16 to 80 and gets 16 for a pin on either side, hence 0 to 96. The top is the
  // y of label R and the bottom that of label 1, so labels 2 and 3 at 54 and 72 lie below the
  // region.
  EXPECT_EQ(Region(s), "0,-38,96,36");
  EXPECT_EQ(Written(s), Compiled("R(16,-16,80,16);L(R,0,16,-38);L(V,0,16,18);L(1,0,16,36);L(2,0,16,54);L(3,0,16,72)"));
  EXPECT_EQ(s->rotateFlag, 0);
}

TEST_F(SymbolGeneratorsTest, RectangleWithFivePins) {
  Start(0, 5, true);
  const GenPinDef* d = Session().gGenSettings.pinDefs;
  // Three of the five pins go left and two right. The left side counts downwards and the right
  // side upwards, so the numbers run around the body. Definitions use side 0 and 1 where the built
  // pins have 2 and 4.
  int sides[5] = {0, 0, 0, 1, 1};
  int positions[5] = {0, 1, 2, 1, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d[i].side, sides[i]) << i;
    EXPECT_EQ(d[i].position, positions[i]) << i;
    EXPECT_EQ(std::to_string(i + 1), d[i].name);
  }
  Session().gGenSettings.showPinOrder = 1;
  SymbolRecord* s = Build();
  ASSERT_NE(s, nullptr);
  // Pin names shown: the body is 96 wide.
  EXPECT_EQ(Pin(s->pins[0]), "2 0,0 16");
  EXPECT_EQ(Pin(s->pins[2]), "2 0,48 16");
  // Position 1 is one row of 24 down, hence y 24. The body ends at 16 + 96 = 112, where the pin's
  // inner end is, and the outer end is 16 further at 128.
  EXPECT_EQ(Pin(s->pins[3]), "4 128,24 112");
  EXPECT_EQ(s->pins[3].number, 4);
  EXPECT_STREQ(s->pins[3].name, "4");
  EXPECT_EQ(Region(s), "0,-38,128,84");
  EXPECT_EQ(Written(s), Compiled("R(16,-16,112,64);L(R,0,16,-38);L(V,0,16,66);L(1,0,16,84);L(2,0,16,102);L(3,0,16,120)"));
}

TEST_F(SymbolGeneratorsTest, AndGateWithItsDefaultPins) {
  Start(5, 3);
  SymbolRecord* s = Build();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Pin(s->pins[0]), "2 0,-16 16");
  EXPECT_EQ(Pin(s->pins[1]), "2 0,16 16");
  // The output meets the tip of the arc: centre 64 plus radius 56 gives 120.
  EXPECT_EQ(Pin(s->pins[2]), "4 136,0 120");
  EXPECT_EQ(Region(s), "0,-72,136,72");
  EXPECT_EQ(Written(s), Compiled("M(64,-48);V(16,-48);V(16,48);V(64,48);A(64,0,56,48,270,90);L(R,0,52,-68);"
                                 "L(V,0,52,48);L(1,0,52,66);L(2,0,52,84);L(3,0,52,102)"));
  EXPECT_EQ(s->rotateFlag, 1);
  // Without showPinOrder a pin carries -1 in place of its number.
  EXPECT_EQ(s->pins[0].number, -1);
}

TEST_F(SymbolGeneratorsTest, AndGateWithSixInputs) {
  Start(5, 7);
  SymbolRecord* s = Build();
  ASSERT_NE(s, nullptr);
  // The rows are 24 apart and span 120. Centred exactly they would start at -60; they start at -64
  // instead, which puts each of them on a multiple of 8.
  int rows[6] = {-64, -40, -16, 8, 32, 56};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Pin(s->pins[i]), "2 0," + std::to_string(rows[i]) + " 16");
  EXPECT_EQ(Pin(s->pins[6]), "4 136,0 120");
  EXPECT_EQ(Region(s), "0,-72,136,72");
  // The extra line M(16,-64);V(16,56) lengthens the back beyond the body's -48 to 48, so that the
  // outermost inputs still end on something drawn.
  EXPECT_EQ(Written(s), Compiled("M(64,-48);V(16,-48);V(16,48);V(64,48);A(64,0,56,48,270,90);M(16,-64);V(16,56);"
                                 "L(R,0,52,-68);L(V,0,52,48);L(1,0,52,66);L(2,0,52,84);L(3,0,52,102)"));
  EXPECT_TRUE(messages_.ui().Shown().empty());
}

TEST_F(SymbolGeneratorsTest, OtherShapesTakeTheirSpecifiedDrawings) {
  struct Case {
    int shape;
    int pins;
    const char* region;
    const char* text;
  } cases[] = {
      {2, 2, "0,-52,96,52", "C(48,0,32);L(R,0,48,-52,1);L(V,0,48,36,1);L(1,0,48,56,1);L(2,0,48,74,1);L(3,0,48,92,1)"},
      {9, 2, "0,-48,88,48", "R(0,-32,56,32);L(R,0,60,-20);L(V,0,60,4);L(1,0,60,22);L(2,0,60,40);L(3,0,60,58)"},
      {7, 2, "0,-36,56,36", "M(16,-16);V(16,16);V(40,0);V(16,-16);L(R,0,16,-34);L(V,0,16,18);L(1,0,16,36);"
                            "L(2,0,16,54);L(3,0,16,72)"},
      {3, 2, "0,-72,136,72", "M(16,-48);V(16,48);V(120,0);V(16,-48);L(R,0,60,-48);L(V,0,60,28);L(1,0,60,46);"
                             "L(2,0,60,64);L(3,0,60,82)"},
      {8, 3, "0,-72,136,72", "A(16,0,16,48,270,90);M(16,48);V(71,48);M(16,-48);V(71,-48);A(71,48,48,96,50,90);"
                             "A(71,-48,48,96,270,312);A(10,0,16,48,270,90);L(R,0,52,-68);L(V,0,52,48);L(1,0,52,66);"
                             "L(2,0,52,84);L(3,0,52,102)"},
      {1, 2, "-16,-16,96,96", "R(0,0,80,80);L(R,0,0,-20,0);L(V,0,0,84,0);L(1,0,0,104,0);L(2,0,0,122,0);"
                              "L(3,0,0,140,0)"},
  };
  for (const Case& c : cases) {
    Start(c.shape, c.pins);
    SymbolRecord* s = Build();
    ASSERT_NE(s, nullptr) << c.shape;
    EXPECT_EQ(Region(s), c.region) << c.shape;
    // The text in the table is compiled first, so a mismatch means different commands and not a
    // different way of writing them.
    EXPECT_EQ(Written(s), Compiled(c.text)) << c.shape;
    SymbolGenSettingsClear(&Session().gGenSettings);
  }
}

TEST_F(SymbolGeneratorsTest, XorInputsEndOnTheCurvedBack) {
  Start(8, 3);
  SymbolRecord* s = Build();
  // The outer back is an arc around x 10 with radii 16 and 48. At y 16 it lies about 15 right of
  // its centre, which gives 25; the inner arc around x 16 is 6 further right.
  EXPECT_EQ(Pin(s->pins[0]), "2 0,-16 25");  // 31 - 6
  // The two long arcs around x 71 cross on the axis at 71 + 48 * sqrt(1 - (48/96)^2), about 112.6,
  // cut to 112. The output starts there and not at 120 as on the AND gate.
  EXPECT_EQ(Pin(s->pins[2]), "4 136,0 112");
}

TEST_F(SymbolGeneratorsTest, SurplusAndConflictingPinsAreRepaired) {
  Start(4, 4);
  Session().gGenSettings.pinDefs[2].side = 1;  // a second output is allowed
  Session().gGenSettings.pinDefs[2].position = 1;
  // Pins 0, 2 and 3 are now outputs. Counting in order, pin 3 is the third and the one turned into
  // an input; the message names it by its index from 0.
  Session().gGenSettings.pinDefs[0].side = 1;  // a third one is not
  SymbolRecord* s = Build();
  ASSERT_NE(s, nullptr);
  std::vector<std::string> texts;
  for (const auto& b : messages_.ui().Shown()) texts.push_back(b.text);
  ASSERT_GE(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Too many output pins, pin# 3 reassigned as input");
  EXPECT_EQ(Session().gGenSettings.pinDefs[3].side, 0);

  messages_->Clear();
  Start(5, 3);
  Session().gGenSettings.pinDefs[1].position = 40;  // past the input rows: back to 0, where input 1 is
  Build();
  // The range is repaired before conflicts are looked for. Moving pin 1 to 0 creates the conflict
  // with pin 0, so in the opposite order both pins would stay on one row.
  ASSERT_EQ(messages_.ui().Shown().size(), 2u);
  EXPECT_EQ(messages_.ui().Shown()[0].text, "Invalid input pin position, pin# 1 repositioned");
  EXPECT_EQ(messages_.ui().Shown()[1].text, "Conflicting input pin positions, pins repositioned in order");
  EXPECT_EQ(Session().gGenSettings.pinDefs[0].position, 0);
  EXPECT_EQ(Session().gGenSettings.pinDefs[1].position, 1);
}

TEST_F(SymbolGeneratorsTest, BufferGateHidesNamesAndGrowsWithThreePins) {
  Start(7, 3, true);
  // Start asked for names, but this shape turns the setting off in the settings themselves, before
  // anything is built.
  EXPECT_EQ(Session().gGenSettings.showPinNames, 0);
  Session().gGenSettings.showPinOrder = 1;
  SymbolRecord* s = Build();
  EXPECT_EQ(Region(s), "0,-44,80,44");
  EXPECT_EQ(Pin(s->pins[1]), "4 80,0 64");
  // The third pin sits on top, so its inner end is a y: it runs from -40 down to -12 at x 40.
  EXPECT_EQ(Pin(s->pins[2]), "1 40,-40 -12");
  EXPECT_EQ(s->pins[1].number, -1);  // pin order needs pin names
}

TEST_F(SymbolGeneratorsTest, PinCountLimits) {
  Start(0, 2);
  EXPECT_EQ(SetGeneratorPinCount(nullptr, 65), 0);
  EXPECT_EQ(messages_->LastText(), "Too many pins for this symbol");
  // A refused count leaves the old pins in place. The return value alone does not tell a refusal
  // from an unchanged count, since both give 0; only the refusal shows a message.
  EXPECT_EQ(Session().gGenSettings.pinCount, 2);
  EXPECT_EQ(SetGeneratorPinCount(nullptr, 2), 0);
  Start(2, 2);
  messages_->Clear();
  EXPECT_EQ(SetGeneratorPinCount(nullptr, 5), 0);
  EXPECT_EQ(messages_->LastText(), "Too many pins for this symbol");
  // No shape has code 12: placing pins fails, and building gives null instead of a symbol.
  Session().gGenSettings.shapeCode = 12;
  EXPECT_EQ(PlaceGeneratorPins(), 0);
  EXPECT_EQ(Build(), nullptr);
}

TEST_F(SymbolGeneratorsTest, AddedPinsContinueTheKeptOnes) {
  Start(0, 4);  // left 0, 1; right 1, 0
  // Grow to 9 keeping the 4: five new pins, three left and two right.
  GenPinDef kept[4];
  // The definitions are copied out before the clear, which lets go of the array they are in.
  std::memcpy(kept, Session().gGenSettings.pinDefs, sizeof kept);
  SymbolGenSettingsClear(&Session().gGenSettings);
  Session().gGenSettings.shapeCode = 0;
  Session().gGenSettings.pinCount = 9;
  Session().gGenSettings.pinDefs = static_cast<GenPinDef*>(calloc(9, sizeof(GenPinDef)));
  std::memcpy(Session().gGenSettings.pinDefs, kept, sizeof kept);
  // The argument is the index of the first new pin; those before it count as placed. New pins go
  // on below the kept ones on both sides, so the right side gets 2 and 3 here rather than counting
  // upwards.
  ASSERT_EQ(PlaceNewGeneratorPins(4), 1);
  int sides[5] = {0, 0, 0, 1, 1};
  int positions[5] = {2, 3, 4, 2, 3};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Session().gGenSettings.pinDefs[4 + i].side, sides[i]);
    EXPECT_EQ(Session().gGenSettings.pinDefs[4 + i].position, positions[i]);
  }
  // Starting at index 9 of 9 pins leaves nothing to place, which returns 0.
  EXPECT_EQ(PlaceNewGeneratorPins(9), 0);
}

TEST_F(SymbolGeneratorsTest, SettingsImages) {
  Start(6, 3, true);
  std::strcpy(Session().gGenSettings.description, "or gate");
  std::strcpy(Session().gGenSettings.value, "OR3");
  Session().gGenSettings.source = 2;
  Session().gGenSettings.showPinOrder = 1;
  qv::ByteWriter w;
  WriteGenSettingsImage(w, Session().gGenSettings);
  ASSERT_EQ(w.bytes().size(), kSymbolGenSettingsSize);
  for (int i = 0; i < Session().gGenSettings.pinCount; ++i) WriteGenPinDefImage(w, Session().gGenSettings.pinDefs[i]);
  ASSERT_EQ(w.bytes().size(), kSymbolGenSettingsSize + 3 * kGenPinDefSize);
  qv::ByteReader r(w.bytes());
  EXPECT_EQ(r.FixedTextAt(0, 32), "GEN");
  EXPECT_EQ(r.FixedTextAt(32, 64), "or gate");
  EXPECT_EQ(r.FixedTextAt(96, 64), "OR3");
  EXPECT_EQ(r.I32At(224), 2);
  EXPECT_EQ(r.I32At(228), 6);
  EXPECT_EQ(r.I32At(232), 1);
  EXPECT_EQ(r.I32At(236), 1);
  EXPECT_EQ(r.I32At(240), 32);
  EXPECT_EQ(r.I32At(244), 3);
  EXPECT_EQ(r.I32At(256), 1);
  // The definitions follow the 260 bytes of settings, 28 bytes each, so the third starts at 316.
  // Its name comes first and its side 20 bytes in.
  EXPECT_EQ(r.FixedTextAt(260 + 28 * 2, 16), "3");
  EXPECT_EQ(r.I32At(260 + 28 * 2 + 20), 1);  // the output's side

  SymbolGenSettings back;
  bool follow = false;
  ASSERT_TRUE(ReadGenSettingsImage(r, &back, &follow));
  EXPECT_TRUE(follow);
  // Reading the settings only reports that definitions follow. The caller provides the array and
  // reads the entries on from where the reader stands.
  back.pinDefs = static_cast<GenPinDef*>(calloc(3, sizeof(GenPinDef)));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ReadGenPinDefImage(r, &back.pinDefs[i]));
  qv::ByteWriter again;
  WriteGenSettingsImage(again, back);
  for (int i = 0; i < 3; ++i) WriteGenPinDefImage(again, back.pinDefs[i]);
  EXPECT_EQ(ImageDifferences(w.bytes(), again.bytes()), "");
  SymbolGenSettingsClear(&back);

  // A count without the slot (or the other way round) means no definitions.
  std::vector<std::uint8_t> bytes = w.bytes();
  bytes.resize(kSymbolGenSettingsSize);
  // The slot held 1, so clearing its low byte makes it 0, while the count at 244 still says 3.
  bytes[256] = 0;
  // The 40 bytes fill the 32-byte name and run into the description, so the name has no
  // terminator. Reading must cut it to 31 characters to leave room for one.
  std::memset(bytes.data(), 'N', 40);
  qv::ByteReader noDefs(bytes);
  ASSERT_TRUE(ReadGenSettingsImage(noDefs, &back, &follow));
  EXPECT_FALSE(follow);
  EXPECT_EQ(back.pinCount, 0);
  EXPECT_EQ(std::strlen(back.name), 31u);
}

TEST_F(SymbolGeneratorsTest, DuplicatesCarryNoPinDefinitions) {
  Start(0, 2);
  SymbolGenSettings* copy = SymbolGenSettingsDuplicate(&Session().gGenSettings);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->name, "GEN");
  // The count drops to 0 together with the array, so nothing walks a null pointer, and the two
  // settings do not share an array that each would release.
  EXPECT_EQ(copy->pinCount, 0);
  EXPECT_EQ(copy->pinDefs, nullptr);
  SymbolGenSettingsClear(copy);
  free(copy);
  EXPECT_EQ(SymbolGenSettingsDuplicate(nullptr), nullptr);
}

}  // namespace
