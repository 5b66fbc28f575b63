// The old set-up file (.SIM) of older schematics: the three image sizes,
// the lists, the plot entries grouped into graph set-ups, damaged files, and
// the file read with a format-70 schematic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schematic/model/message_boxes.h"
#include "schematic/model/old_setup_file.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/shell/document_lifecycle.h"
#include "tests/schematic/model/legacy_fixture_builder.h"
#include "tests/schematic/model/committed_fixtures.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

// Each test builds a set-up file in memory with SimSetupFileBuilder, writes it to a temporary path
// and reads it into the fixture's document. The path is kept in path_ because the reader's
// messages quote it.
class OldSetupFileTest : public SchematicFileFixture {
 protected:
  OldSetupFileRead ReadFile(const std::vector<std::uint8_t>& bytes, const std::string& name = "old.SIM") {
    path_ = TempPath(name);
    WriteBytes(path_, bytes);
    return ReadSimSetupFile(path_.c_str(), Doc());
  }
  // 1 when taken over; the read's messages shown as its callers show them.
  int Read(const std::vector<std::uint8_t>& bytes, const std::string& name = "old.SIM") {
    // No box may be on show before the read's messages are shown, which also means that a test has
    // to take away the messages of one read before it calls Read again.
    OldSetupFileRead read = ReadFile(bytes, name);
    EXPECT_TRUE(messages_->Shown().empty()) << "the reader shows no box itself";
    ShowReadMessages(read.messages);
    return read.taken ? 1 : 0;
  }

  // A version 300 file with a transient analysis, lists and print slots.
  SimSetupFileBuilder Full() {
    // The numbers given to Word, Text and Double are byte offsets within the image, not within the
    // file: the file puts 20 bytes before it. The tests below rely on these values, for instance
    // on the three sensitivity entries and on tranState 1.
    SimSetupFileBuilder b(300);
    b.Word(0, 1);
    b.Word(6, 1);
    b.Text(8, "V(OUT)");
    b.Text(40, "V1");
    b.Word(82, 1);
    b.Text(86, "V1");
    b.Double(118, 0);
    b.Double(126, 5);
    b.Double(134, 0.1);
    b.Word(350, 1);
    b.Double(352, 1e-9);
    b.Double(360, 1e-6);
    b.Word(384, 1);
    b.Word(396, 7);
    b.Word(416, 1);
    b.Text(418, "PARAM");
    b.Text(450, "RVAL");
    b.Word(484, 3);
    b.Word(518, 1);
    b.Word(520, 20);
    b.Word(2342, 1);
    // The added 12 steps from print slot 0 to slot 1, the slot that gets its variables through
    // printVariables[1] below.
    b.Word(2346 + 12, 1);
    b.Word(2348 + 12, 1);
    b.Word(2406, 1);
    b.Word(2418, 0);
    b.Word(2426, 1);
    b.sensVariables = {"V(OUT)", "", "I(V1)"};
    b.temperatures = {27, 85};
    b.stepValues = {1e3, 2e3};
    b.printVariables[1] = {"V(1)"};
    return b;
  }

  std::string path_;
};

TEST_F(OldSetupFileTest, FullImageWithListsAndPlotEntries) {
  SimSetupFileBuilder b = Full();
  // The numbers of an entry are, in order, enabled, chart kind, analysis, plot number and axis
  // scale, followed by the X variable and the plot variables. Entries of kind 0 each make a graph
  // of their own, while neighbours with the same analysis and the same nonzero kind share one, so
  // these five entries give four graphs.
  b.plots = {{1, 0, 3, 1, 0, "", {"V(1)", "V(2)"}},
             {1, 0, 3, 0, 1, "FREQ", {"V(3)"}},
             {1, 1, 3, 0, 0, "", {"S11"}},
             {0, 1, 3, 2, 0, "", {"S21"}},
             {1, 1, 2, 0, 0, "", {"V(4)"}}};
  ASSERT_EQ(Read(b.Bytes()), 1) << Joined(TakeMessages());
  const SimulationSetup& s = Doc().gSimSetup;
  EXPECT_EQ(s.active, 1);
  EXPECT_EQ(s.tfOn, 1);
  EXPECT_STREQ(s.tfOutput, "V(OUT)");
  EXPECT_EQ(s.dcState, 1);
  EXPECT_EQ(s.dcStop, 5);
  EXPECT_EQ(s.tranState, 1);
  EXPECT_EQ(s.tranStep, 1e-9);
  EXPECT_EQ(s.tranUic, 1);
  EXPECT_EQ(s.fourierHarmonics, 7);
  EXPECT_STREQ(s.stepKind, "PARAM");
  EXPECT_EQ(s.stepPoints, 3);
  EXPECT_EQ(s.mcRuns, 20);
  EXPECT_EQ(s.alterState, 0);  // from version 300 on the stored state is taken
  EXPECT_EQ(s.multiRunKind, 1);
  ASSERT_EQ(s.sensVariables.count, 3);
  EXPECT_STREQ(s.sensVariables.items[0], "V(OUT)");
  EXPECT_EQ(s.sensVariables.items[1], nullptr);  // length 0: an absent entry
  EXPECT_GE(s.sensVariables.capacity, 16);
  ASSERT_EQ(s.temperatures.count, 2);
  EXPECT_EQ(s.temperatures.values[1], 85);
  EXPECT_EQ(s.stepValues.count, 2);
  EXPECT_EQ(s.printSlots[1].on, 1);
  ASSERT_EQ(s.printSlots[1].variables.count, 1);

  // (3, 0), (3, 0), (3, 1), (3, 1), (2, 1): two plain graphs, one chart of
  // kind 1 with two traces, one of analysis 2.
  EXPECT_EQ(Doc().gAutoplotState, 1);
  ASSERT_EQ(Doc().gAutoplotCount, 4);
  const AutoplotGraphSetup* g = Doc().gAutoplotGraphs;
  EXPECT_EQ(g[0].traceCount, 1);
  // The description joins the entry's variables, each followed by a blank, so the last one leaves
  // a blank at the end.
  EXPECT_STREQ(g[0].traces[0].description, "V(1) V(2) ");
  EXPECT_EQ(g[0].traces[0].plotNumber, 1);
  EXPECT_STREQ(g[1].xVariable, "FREQ");
  EXPECT_EQ(g[1].axisScale, 1);
  EXPECT_EQ(g[2].chartKind, 1);
  ASSERT_EQ(g[2].traceCount, 2);
  EXPECT_EQ(g[2].traces[1].enabled, 0);
  EXPECT_EQ(g[2].traces[1].plotNumber, 2);
  EXPECT_EQ(g[3].analysis, 2);
  EXPECT_EQ(TakeMessages().size(), 0u);
}

TEST_F(OldSetupFileTest, OlderImagesAreWidenedWithTheAlterFile) {
  for (int version : {150, 250}) {
    for (bool alt : {false, true}) {
      SCOPED_TRACE(std::to_string(version) + (alt ? " with .ALT" : ""));
      // The file of the previous pass must go: version 150 ends with .ALT present, and version 250
      // without it would otherwise still find it.
      std::remove(TempPath("old.ALT").c_str());
      if (alt) WriteBytes(TempPath("old.ALT"), {'*'});
      SimSetupFileBuilder b(version);
      b.Word(350, 1);
      b.Double(360, 2e-3);
      b.Word(416, 1);
      // The image below version 200 has no step kind, so its variable and mode lie 32 bytes
      // earlier than in the later ones: 418 and 450 instead of 450 and 482. Read at the wrong
      // offsets, the variable would end up as the kind. The missing kind and point count are
      // expected as "" and 1 below.
      if (version < 200) {
        b.Text(418, "RLOAD");  // the step variable of the small image
        b.Word(450, 2);
      } else {
        b.Text(450, "RLOAD");
        b.Word(482, 2);
      }
      b.Word(b.PrintStateAt(), 1);
      b.Word(b.AutoplotStateAt(), 0);
      b.stepValues = {1, 10};
      b.plots = {{1, 0, 2, 0, 0, "", {"V(1)"}}};
      ASSERT_EQ(Read(b.Bytes()), 1) << Joined(TakeMessages());
      const SimulationSetup& s = Doc().gSimSetup;
      EXPECT_EQ(s.tranStop, 2e-3);
      EXPECT_EQ(s.stepState, 1);
      EXPECT_STREQ(s.stepVariable, "RLOAD");
      EXPECT_EQ(s.stepMode, 2);
      EXPECT_EQ(s.stepValues.count, 2);
      EXPECT_EQ(s.printState, 1);
      // The mere presence of the .ALT file decides the state here, as a single '*' is its whole
      // content.
      EXPECT_EQ(s.alterState, alt ? 1 : -1);
      EXPECT_EQ(s.multiRunKind, -1);
      EXPECT_EQ(Doc().gAutoplotCount, 1);
      EXPECT_EQ(Doc().gAutoplotState, 0);
      if (version < 200) {
        EXPECT_STREQ(s.stepKind, "");
        EXPECT_EQ(s.stepPoints, 1);
      }
    }
  }
}

TEST_F(OldSetupFileTest, PlotEntriesWithoutVariablesAndTooManyGroups) {
  SimSetupFileBuilder b(300);
  b.plots = {{1, 2, 4, 0, 3, "TIME", {}}};
  ASSERT_EQ(Read(b.Bytes()), 1);
  ASSERT_EQ(Doc().gAutoplotCount, 1);
  EXPECT_EQ(Doc().gAutoplotGraphs[0].traceCount, 0);  // the graph's fields, no trace
  EXPECT_EQ(Doc().gAutoplotGraphs[0].chartKind, 2);
  EXPECT_STREQ(Doc().gAutoplotGraphs[0].xVariable, "TIME");

  // Forty entries of kind 0 ask for forty graphs. The first limit reached is 31, so nine are
  // dropped with a single message, and the file still counts as taken over.
  b.plots.assign(40, {1, 0, 2, 0, 0, "", {"V(1)"}});
  ASSERT_EQ(Read(b.Bytes()), 1);
  EXPECT_EQ(Doc().gAutoplotCount, 31);
  std::vector<std::string> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u) << Joined(messages);
  EXPECT_EQ(messages[0], "Number of saved ver. 7.0 autoplot setups exceed new format");
}

TEST_F(OldSetupFileTest, HeaderIsCheckedOnItsFirstEightBytes) {
  SimSetupFileBuilder b(300);
  b.header = "SIMSETUP\xff\x01 any";
  EXPECT_EQ(Read(b.Bytes()), 1);
  EXPECT_EQ(TakeMessages().size(), 0u);
  // This differs only in the eighth byte, the last one that is compared. The bytes after it were
  // free to change above.
  b.header = "SIMSETUX";
  EXPECT_EQ(Read(b.Bytes()), 0);
  std::vector<std::string> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], path_ + " not a valid setup file");
  EXPECT_EQ(messages[1], "Error code 11 reading simulation setup 7.0 format file:\n" + path_);
  // A missing file and an empty path both come back as not taken but with the code for success, so
  // a caller has to look at both fields to tell absence from damage.
  for (const std::string& none : {TempPath("none.SIM"), std::string()}) {
    OldSetupFileRead read = ReadSimSetupFile(none.c_str(), Doc());
    EXPECT_FALSE(read.taken);
    EXPECT_EQ(read.code, old_setup_err::kReadOk);  // no file is no damage
    EXPECT_TRUE(read.messages.empty());
  }
}

// A damaged file gives its code and leaves the set-up at its defaults; a
// file cut anywhere is refused without reading past its end.
TEST_F(OldSetupFileTest, DamagedFilesLeaveTheDefaults) {
  SimSetupFileBuilder full = Full();
  full.plots = {{1, 0, 3, 0, 0, "X", {"V(1)", "V(2)"}}};
  const std::vector<std::uint8_t> good = full.Bytes();
  // Where the lists start: 16 bytes of header text, the version word and a second word make 20,
  // then comes the image of 2560 bytes. A list begins with a 16-byte name, so its count is at
  // lists + 16 and the length of its first entry at lists + 18.
  const std::size_t lists = 20 + 2560;
  // Works on a copy, so the good bytes stay usable for the next case. The low byte comes first: -2
  // is stored as FE FF.
  auto word = [](std::vector<std::uint8_t> b, std::size_t at, std::int16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
    return b;
  };
  // The size must not exceed that of the bytes, as the end iterator is computed without a check.
  auto head = [](const std::vector<std::uint8_t>& b, std::size_t size) {
    return std::vector<std::uint8_t>(b.begin(), b.begin() + static_cast<long>(size));
  };
  // Two plot entries, the first with a long X variable text and no
  // variables: the second entry's fields lie far enough in for the file to
  // hold what the count asks for when it is cut inside them.
  SimSetupFileBuilder two = Full();
  two.plots = {{1, 0, 3, 0, 0, std::string(60, 'X'), {}}, {1, 0, 3, 0, 0, "TIME", {"V(1)"}}};
  const std::vector<std::uint8_t> twoBytes = two.Bytes();
  SimSetupFileBuilder noPlots = Full();
  noPlots.plots.clear();
  // The file without plots ends where the first entry would start. That entry takes 103 bytes: 22
  // of fixed fields, 2 for the text length, 61 for sixty X and the terminator, and 16 + 2 for the
  // name and count of its empty variable list. Within the second entry the text length is then at
  // second + 22 and the text at second + 24.
  const std::size_t second = noPlots.Bytes().size() + 22 + 2 + 61 + 16 + 2;
  // Guards the sum above: if the layout or the entries change, the T of "TIME" is no longer here,
  // and the cases below would damage the wrong bytes.
  ASSERT_EQ(twoBytes[second + 22 + 2], 'T');
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    old_setup_err::ReadCode code;
  };
  std::vector<std::uint8_t> renamed = good;
  renamed[lists] = 'X';
  // The cases follow the order in which the file is laid out, each damaging one place behind a
  // sound beginning, so that the reader gets exactly that far. In the last one, "TIME" and its
  // terminator take 5 bytes, which puts the X on the first letter of the variable list's name.
  const Case cases[] = {
      {"short header", head(good, 10), old_setup_err::kShortHeader},
      {"no version", head(good, 17), old_setup_err::kVersion},
      {"no second word", head(good, 19), old_setup_err::kSecondWord},
      {"short 566-byte image", head(SimSetupFileBuilder(150).Bytes(), 300), old_setup_err::kImage566},
      {"short 1010-byte image", head(SimSetupFileBuilder(250).Bytes(), 700), old_setup_err::kImage1010},
      {"short image", head(good, 500), old_setup_err::kImage2560},
      {"list name", renamed, old_setup_err::kList},
      {"negative list count", word(good, lists + 16, -2), old_setup_err::kList},
      {"negative entry length", word(good, lists + 18, -7), old_setup_err::kList},
      {"entry of 300 characters", word(good, lists + 18, 300), old_setup_err::kList},
      {"negative plot count", word(good, 20 + 2408, -1), old_setup_err::kPlotEntryCount},
      {"plot count beyond the file", word(good, 20 + 2408, 30000), old_setup_err::kPlotEntryCount},
      {"second entry cut short", head(twoBytes, second + 10), old_setup_err::kPlotEntry},
      {"no text length", head(twoBytes, second + 22), old_setup_err::kXVariableLength},
      {"negative text length", word(twoBytes, second + 22, -3), old_setup_err::kXVariableTooLong},
      {"text of 300 characters", word(twoBytes, second + 22, 300), old_setup_err::kXVariableTooLong},
      {"text cut short", head(twoBytes, second + 22 + 2 + 2), old_setup_err::kXVariableText},
      {"plot variables renamed", word(twoBytes, second + 22 + 2 + 5, 'X'), old_setup_err::kPlotVariables},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OldSetupFileRead read = ReadFile(c.bytes);
    EXPECT_FALSE(read.taken);
    EXPECT_EQ(read.code, c.code);
    ASSERT_FALSE(read.messages.empty());
    // Only the last message carries the code; others may come before it, as with the wrong header
    // above.
    EXPECT_EQ(read.messages.back().kind, ReadMessageKind::kWarning);
    EXPECT_EQ(read.messages.back().text, "Error code " + std::to_string(static_cast<int>(c.code)) +
                                             " reading simulation setup 7.0 format file:\n" + path_);
    // The damaged files made from Full() hold tranState 1 and three sensitivity entries, so
    // defaults here show that nothing of a half-read file reached the document.
    EXPECT_EQ(Doc().gSimSetup.tranState, -1);
    EXPECT_EQ(Doc().gSimSetup.sensVariables.count, 0);
    EXPECT_EQ(Doc().gAutoplotCount, 0);
  }
  // Every length up to 32 is tried, then the step widens, to 2 bytes at 32 and to 11 around 320,
  // which keeps the number of reads small. The full size is never reached, so each of these files
  // really is cut short.
  for (std::size_t cut = 0; cut < good.size(); cut += 1 + cut / 32) {
    EXPECT_EQ(Read(head(good, cut)), 0) << cut;
    TakeMessages();
  }
}

TEST_F(OldSetupFileTest, FormatSeventySchematicTakesItsSetUpFromBeside) {
  std::string sch = TempPath("filter.sch");
  WriteBytes(sch, WriteFormat70(Format70OnePage()).bytes);
  SimSetupFileBuilder b = Full();
  b.plots = {{1, 0, 2, 0, 0, "", {"V(OUT)"}}};
  WriteBytes(TempPath("filter.sim"), b.Bytes());  // found whatever the case of its extension
  // Reading gives a result apart from the document, and storing it puts the schematic and its
  // set-up in place. The .sim file is found by the schematic's base name, without being named
  // here.
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(sch, kReadDocument)), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
  EXPECT_EQ(Doc().gSimSetup.tranState, 1);
  EXPECT_EQ(Doc().gAutoplotCount, 1);

  // The next save stores the set-up in the schematic itself.
  std::string now = TempPath("filter_now.sch");
  // No set-up file is written beside the new name, so the values read back can only come from the
  // saved schematic.
  ASSERT_EQ(WriteSchematicFile(now.c_str()), 0);
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(now, kReadDocument)), 1);
  EXPECT_EQ(Doc().gSimSetup.tranState, 1);
  EXPECT_EQ(Doc().gSimSetup.tranStep, 1e-9);
  ASSERT_EQ(Doc().gAutoplotCount, 1);
  EXPECT_STREQ(Doc().gAutoplotGraphs[0].traces[0].variables.items[0], "V(OUT)");
}

// A hierarchy file opened as the document takes its own set-up (a save
// writes it back into the file); read as a level of a design, it leaves the
// set-up of the design's document alone.
TEST_F(OldSetupFileTest, HierarchyFileOpenedTakesItsSetUpAndALevelKeepsTheDocuments) {
  std::string hsc = TempPath("block.hsc");
  WriteBytes(hsc, WriteFormat70(Format70OnePage()).bytes);
  WriteBytes(TempPath("block.SIM"), Full().Bytes());
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(hsc, kReadHierarchyFile)), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
  EXPECT_EQ(Doc().gSimSetup.tranState, 1);

  // The read before has left tranState at 1. Without this reset the last check could not tell a
  // kept set-up from one taken again from block.SIM, which still lies beside the file.
  ResetSimulationSetup();
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(hsc, kReadHierarchyLevel)), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
  EXPECT_NE(Doc().gSimSetup.tranState, 1);
}

}  // namespace
