// The source set-up dialogs: the source dialog, the transient function
// dialogs and the noise dialog, driven as a user would through Edit >
// Attributes, with the compiled netlist and the engine's run as the proof.
#include "schematic/shell/source_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"

#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/source_options.h"
#include "schematic/shell/part_attribute_dialogs.h"
#include "tests/schematic/shell/setup_form_fixture.h"
#include "tests/schematic/simulation/compile_fixture.h"

namespace {

class SourceDialogsTest : public CompileFixture {
 protected:
  void SetUp() override {
    CompileFixture::SetUp();
    std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Sources");
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs_.AllPlayed()) << "a dialog the test expected never opened";
    CompileFixture::TearDown();
  }
  // A source of the symbol between a labelled node and ground, loaded by a
  // resistor, without options yet.
  PartRecord* Source(const char* symbol, const char* reference, const char* node, int x) {
    PartRecord* source = Place(symbol, reference, "", x, 0);
    Ground(source, 2);
    LabelPin(source, 1, node);
    PartRecord* load = Place("RV", (std::string("R") + reference).c_str(), "1k", x + 100, 0);
    LabelPin(load, 1, node);
    Ground(load, 2);
    return source;
  }
  void Edit(PartRecord* part) {
    View().gSelectMode = 0;
    Doc().gSelectedPart = part;
    EditPartAttributes(nullptr);
  }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  ScriptedSetupDialogs dialogs_;
};

TEST_F(SourceDialogsTest, PulseSineAndPwlSetInTheirDialogsReachTheNetlistAndTheEngine) {
  PartRecord* pulse = Source("V", "V1", "A", 0);
  PartRecord* sine = Source("V", "V2", "B", 300);
  PartRecord* pwl = Source("I", "I1", "C", 600);
  Text(".tran 10u 3m", 0, 300);

  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(101), "V1");
    EXPECT_EQ(f.Focused(), 102);
    EXPECT_TRUE(f.Checked(108));  // no function yet
    EXPECT_FALSE(f.Checked(122));
    EXPECT_FALSE(f.IsEnabled(121));
    EXPECT_FALSE(f.IsEnabled(124));  // a voltage source has no noise
    EXPECT_FALSE(f.IsEnabled(123));
    f.Click(112);
    return OkResult(f);
  });
  dialogs_.Expect("PULSE Source Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Focused(), 101);
    const char* values[] = {"0", "5", "1n", "1n", "1n", "0.5m", "1m"};
    for (int i = 0; i < 7; ++i) f.Type(101 + i, values[i]);
    return OkResult(f);
  });
  Edit(pulse);

  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    f.Click(104);  // AC with its fresh magnitude and phase
    EXPECT_EQ(f.Focused(), 105);
    f.Click(117);
    return OkResult(f);
  });
  dialogs_.Expect("Sinusoidal (SIN) Source Setup", [](FakeSetupForm& f) {
    f.Type(101, "0");
    f.Type(102, "1");
    f.Type(103, "1k");
    return OkResult(f);
  });
  Edit(sine);

  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.IsEnabled(124));
    f.Click(113);
    return OkResult(f);
  });
  dialogs_.Expect("Piece-Wise Linear (PWL) Source Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Focused(), 106);
    f.Type(106, "0,0\n\n1m,1m\r\n2m,0\n");  // blank lines make no points
    return OkResult(f);
  });
  Edit(pwl);

  // The schematic shows the options; the parts were let go of.
  EXPECT_EQ(Doc().gSelectedPart, nullptr);
  EXPECT_GT(Doc().gModifiedCount, 0);
  EXPECT_STREQ(pulse->value, "PULSE ");
  EXPECT_STREQ(pulse->paramLines[0], "0 5 ");
  EXPECT_STREQ(pulse->paramLines[1], "1n 1n 1n 0.5m 1m ");
  EXPECT_STREQ(sine->value, "AC 1   SIN ");
  EXPECT_STREQ(pwl->value, "PWL ");
  EXPECT_STREQ(pwl->paramLines[0], "0,0 1m,1m 2m,0 ");
  EXPECT_EQ(pwl->paramLines[1], nullptr);

  ASSERT_EQ(Compile(0), 1);
  const std::string netlist = Netlist();
  EXPECT_TRUE(Contains(netlist, "V1 A 0 PULSE 0 5 1n 1n 1n 0.5m 1m \n")) << netlist;
  EXPECT_TRUE(Contains(netlist, "V2 B 0 AC 1   SIN 0 1 1k \n")) << netlist;
  EXPECT_TRUE(Contains(netlist, "I1 C 0 PWL \n+ 0,0\n+ 1m,1m\n+ 2m,0\n")) << netlist;

  // The suite's engine runs ngspice on it.
  std::string listing;
  EXPECT_EQ(RunEngine(&listing), 0) << listing;
  EXPECT_FALSE(Contains(listing, "rror")) << listing;
}

TEST_F(SourceDialogsTest, FunctionDialogsKeepTheirFieldsAndACancelKeepsTheChoice) {
  PartRecord* v = Source("V", "V1", "A", 0);
  // FILE accepted once, then SIN: both blocks stay, and FILE shows its old
  // name when chosen again.
  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    f.Click(111);
    f.Click(117);
    return OkResult(f);
  });
  dialogs_.Expect("FILE Source Setup", [](FakeSetupForm& f) {
    f.Type(101, "wave.txt");
    return OkResult(f);
  });
  dialogs_.Expect("Sinusoidal (SIN) Source Setup", [](FakeSetupForm& f) {
    f.Type(102, "2");
    return OkResult(f);
  });
  Edit(v);
  EXPECT_STREQ(v->value, "SIN ");
  EXPECT_STREQ(v->paramLines[0], "0 2 ");

  // PULSE chosen but its dialog cancelled: the choice stays, with no block
  // to write; the RANDOM dialog reads its edits from 104.
  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(117));
    f.Click(114);
    f.Click(111);
    f.Click(112);
    EXPECT_TRUE(f.Checked(112));
    return OkResult(f);
  });
  dialogs_.Expect("RANDOM Source Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Focused(), 104);
    f.Type(104, "-1");
    f.Type(107, "42");
    return OkResult(f);
  });
  dialogs_.Expect("FILE Source Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(101), "wave.txt");
    return 0;
  });
  dialogs_.Expect("PULSE Source Setup", [](FakeSetupForm&) { return 0; });
  Edit(v);
  LoadSourceOptions(v);
  const SourceEditState& s = Session().gSourceEditState;
  EXPECT_EQ(s.functionKind, kSourcePulse);
  EXPECT_EQ(s.functions[kSourcePulse].state, -1);
  EXPECT_EQ(FindSourceFunctionBlock(v), 0);
  EXPECT_STREQ(s.functions[kSourceRandom].params[0], "-1");
  EXPECT_STREQ(s.functions[kSourceRandom].params[3], "42");
  EXPECT_STREQ(s.fileName, "wave.txt");
  EXPECT_STREQ(s.functions[kSourceSin].params[1], "2");
  FreeSourcePwlPoints();

  // A cancelled source dialog changes nothing in the part.
  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    f.Type(101, "VX");
    f.Click(102);
    return 0;
  });
  Edit(v);
  EXPECT_STREQ(v->reference, "V1");
  EXPECT_STREQ(v->value, "PULSE ");
}

TEST_F(SourceDialogsTest, PwlPointsStayUntilTheListIsChanged) {
  PartRecord* i = Source("I", "I1", "C", 0);
  auto pickPwl = [](FakeSetupForm& f) {
    f.Click(113);
    return OkResult(f);
  };
  dialogs_.Expect("Independent Source Setup", pickPwl);
  dialogs_.Expect("Piece-Wise Linear (PWL) Source Setup", [](FakeSetupForm& f) {
    f.Type(106, "0,0\n1,1\n2,2\n3,3\n4,4");
    return OkResult(f);
  });
  Edit(i);
  EXPECT_STREQ(i->paramLines[0], "0,0 1,1 2,2 ...");

  // Untouched, the list keeps its points; emptied, it has none.
  dialogs_.Expect("Independent Source Setup", pickPwl);
  dialogs_.Expect("Piece-Wise Linear (PWL) Source Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(106), "0,0\n1,1\n2,2\n3,3\n4,4");
    f.Type(101, "1m");
    return OkResult(f);
  });
  Edit(i);
  ASSERT_EQ(Compile(0), 1);
  EXPECT_TRUE(Contains(Netlist(), "I1 C 0 PWL TD=1m \n+ 0,0\n+ 1,1\n+ 2,2\n+ 3,3\n+ 4,4\n")) << Netlist();
  dialogs_.Expect("Independent Source Setup", pickPwl);
  dialogs_.Expect("Piece-Wise Linear (PWL) Source Setup", [](FakeSetupForm& f) {
    f.Type(106, "");
    return OkResult(f);
  });
  Edit(i);
  LoadSourceOptions(i);
  EXPECT_EQ(Session().gSourceEditState.pwlCount, 0);
  FreeSourcePwlPoints();
}

TEST_F(SourceDialogsTest, NoiseTypesKeepWhatWasTypedForEach) {
  PartRecord* i = Source("I", "I1", "N", 0);
  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    EXPECT_FALSE(f.IsEnabled(123));  // noise never set up
    f.Click(124);
    EXPECT_TRUE(f.IsEnabled(123));
    EXPECT_EQ(f.Focused(), 123);
    f.Click(123);
    return OkResult(f);
  });
  dialogs_.Expect("Noise Source Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(157));
    EXPECT_EQ(f.Label(101), "Spectral density*");
    EXPECT_EQ(f.Text(111), "0");
    EXPECT_FALSE(f.IsEnabled(114));  // white noise has three parameters
    f.Click(159);
    EXPECT_EQ(f.Label(101), "Resistance*");
    f.Type(111, "1k");
    f.Type(112, "300");
    f.Click(160);
    EXPECT_EQ(f.Text(112), "0");  // flicker's own initial texts
    f.Click(159);
    EXPECT_EQ(f.Text(111), "1k");
    return OkResult(f);
  });
  Edit(i);
  EXPECT_STREQ(i->value, "NOISE THERMAL ");
  EXPECT_STREQ(i->paramLines[0], "1k 300     ");
  ASSERT_EQ(Compile(0), 1);
  EXPECT_TRUE(Contains(Netlist(), "I1 N 0 NOISE THERMAL 1k 300 \n")) << Netlist();

  // A voltage source opened next has no noise box, whatever the last
  // source had.
  PartRecord* v = Source("V", "V1", "A", 300);
  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    EXPECT_FALSE(f.Checked(124));
    EXPECT_FALSE(f.IsEnabled(124));
    EXPECT_FALSE(f.IsEnabled(123));
    return 0;
  });
  Edit(v);
}

TEST_F(SourceDialogsTest, UserAttributesKeepTheTypedTextsAndOpenThePartDialog) {
  PartRecord* v = Place("V", "V1", "DC 5", 0, 0);
  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(122));  // a value typed by the user
    EXPECT_TRUE(f.IsEnabled(121));
    f.Click(121);
    f.Click(110);
    return OkResult(f);
  });
  // EXP was chosen with the user's texts in use: the user keeps the texts.
  messages_->QueueAnswer(qv::BoxAnswer::No);
  dialogs_.Expect("Part Attributes - [V]", [](FakeSetupForm& f) {
    f.Type(102, "DC 6");
    return OkResult(f);
  });
  dialogs_.Expect("Exponential Pulse (EXP) Source Setup", [](FakeSetupForm& f) {
    f.Type(101, "0");
    return OkResult(f);
  });
  Edit(v);
  EXPECT_STREQ(v->value, "DC 6");
  LoadSourceOptions(v);
  EXPECT_EQ(Session().gSourceEditState.functionKind, kSourceExp);
  EXPECT_EQ(Session().gSourceEditState.userAttributes, 1);
  FreeSourcePwlPoints();
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].buttons, qv::BoxButtons::YesNo);
}

// The pulse source of the library opens with its own PULSE values; what is
// set in the dialog reaches the netlist.
TEST_F(SourceDialogsTest, LibraryPulseSourceOpensWithItsValuesAndKeepsWhatIsSet) {
  PartRecord* v = Place("VPULSE", "V1", nullptr, 0, 0);
  Ground(v, 2);
  LabelPin(v, 1, "A");
  ASSERT_STREQ(v->value, "PULSE(0 5 0 1n 1n 0.5m 1m)");
  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(112));
    EXPECT_FALSE(f.Checked(122));  // the symbol's value is no text of the user's
    f.Click(104);
    f.Type(105, "2");
    f.Click(112);
    return OkResult(f);
  });
  dialogs_.Expect("PULSE Source Setup", [](FakeSetupForm& f) {
    const char* values[] = {"0", "5", "0", "1n", "1n", "0.5m", "1m", ""};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f.Text(101 + i), values[i]) << 101 + i;
    f.Type(102, "3");
    return OkResult(f);
  });
  Edit(v);
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
  ASSERT_EQ(Compile(0), 1);
  const std::string netlist = Netlist();
  EXPECT_TRUE(Contains(netlist, "V1 A 0 AC 2   PULSE 0 3 0 1n 1n 0.5m 1m \n")) << netlist;
}

// With its parameters listed (Hide parameters list unchecked), a source set
// in its PULSE or SIN dialog shows them on the sheet under its value, as the
// source fresh from the library shows them in its value.
TEST_F(SourceDialogsTest, EditedSourcesShowTheirParametersOnTheSheet) {
  PartRecord* pulse = Place("VPULSE", "V1", nullptr, 0, 0);
  PartRecord* sine = Place("VSIN", "V2", nullptr, 300, 0);
  struct Step {
    const char* function;
    const char* caption;
    int radio;
  };
  for (const Step& step : {Step{"PULSE", "PULSE Source Setup", 112}, Step{"SIN", "Sinusoidal (SIN) Source Setup", 117}}) {
    dialogs_.Expect("Independent Source Setup", [step](FakeSetupForm& f) {
      EXPECT_FALSE(f.Checked(120)) << step.function;
      f.Click(step.radio);
      return OkResult(f);
    });
    dialogs_.Expect(step.caption, [](FakeSetupForm& f) { return OkResult(f); });
  }
  Edit(pulse);
  Edit(sine);
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
  EXPECT_STREQ(pulse->value, "PULSE ");
  EXPECT_STREQ(sine->value, "SIN ");

  qv::RecordingTarget target;
  View().gDrawDC = &target;
  SetOutputMapping(1600, 1200, kOutputScreen);
  UpdateViewExtents();
  const auto texts = [&](PartRecord* part) {
    target.ClearCalls();
    DrawPart(part, 0);
    std::vector<std::string> shown;
    for (const std::string& call : target.CallsOf("Text")) shown.push_back(call.substr(call.find('"')));
    return shown;
  };
  EXPECT_EQ(texts(pulse), (std::vector<std::string>{"\"V1\"", "\"PULSE \"", "\"0 5 \"", "\"0 1n 1n 0.5m 1m \""}));
  EXPECT_EQ(texts(sine), (std::vector<std::string>{"\"V2\"", "\"SIN \"", "\"0 1 1k \""}));
  View().gDrawDC = nullptr;
}

// A source whose texts the user typed: settings made in the dialog are not
// dropped without a word. Yes uses them.
TEST_F(SourceDialogsTest, SettingsMadeWhileTheUsersTextsAreInUseAreOfferedAtOk) {
  PartRecord* v = Place("V", "V1", "SIN(0 1 1k)", 0, 0);
  Ground(v, 2);
  LabelPin(v, 1, "A");
  dialogs_.Expect("Independent Source Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(122));
    EXPECT_TRUE(f.Checked(117));  // what the typed text says
    EXPECT_EQ(f.Text(103), "");
    f.Click(104);
    return OkResult(f);
  });
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  Edit(v);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_NE(messages_->LastText().find("Use user specified attributes"), std::string::npos);
  ASSERT_EQ(Compile(0), 1);
  const std::string netlist = Netlist();
  EXPECT_TRUE(Contains(netlist, "V1 A 0 AC 1   SIN 0 1 1k \n")) << netlist;
}

}  // namespace
