/*
 * Checks how the text ngspice prints on its two output streams is sorted into warnings, errors and
 * plain log lines. The tests hand stdout and stderr to ReadNgspiceOutput as literals, then compare
 * the messages of one kind, or the log lines, with the expected text. Exact comparison matters
 * here, because joining, counting and cutting all change the wording a user reads.
 */
#include "engine/qvxspice/ngspice_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qv::EngineMessageKind;
using qv::NgspiceOutput;
using qv::ReadNgspiceOutput;

// Keeps the order in which the messages were stored, so a comparison also catches messages that
// come out in another sequence.
std::vector<std::string> Texts(const NgspiceOutput& out, EngineMessageKind kind) {
  std::vector<std::string> texts;
  for (const qv::EngineMessage& m : out.messages) {
    if (m.kind == kind) texts.push_back(m.text);
  }
  return texts;
}

// What ngspice 39 prints on stderr for a deck whose diode has no model.
TEST(NgspiceOutput, MessagesSpreadOverLinesBecomeOneLineEach) {
  const std::string err =
      "warning, can't find model 'nomodel' from line\n"
      "    d1 out 0 nomodel\n"
      "Error on line 5 or its substitute:\n"
      "  d1 out 0 nomodel\n"
      "could not find a valid modelname\n"
      "    Simulation interrupted due to error!\n"
      "\n"
      "Error: circuit not parsed.\n"
      "Note: no resource usage information for 'time',\n"
      "\tor no active circuit available\n";
  const NgspiceOutput out = ReadNgspiceOutput("\nCircuit: t\n\n", err);
  EXPECT_EQ(Texts(out, EngineMessageKind::Warning),
            std::vector<std::string>{"can't find model 'nomodel' from line d1 out 0 nomodel"});
  EXPECT_EQ(Texts(out, EngineMessageKind::Error),
            (std::vector<std::string>{"line 5: d1 out 0 nomodel could not find a valid modelname",
                                      "circuit not parsed."}));
  EXPECT_EQ(out.logLines, std::vector<std::string>{"Circuit: t"});
}

TEST(NgspiceOutput, RepeatedMessagesAreCountedAndMidLineMessagesFound) {
  const std::string err =
      "Warning: singular matrix:  check node v1#branch\n"
      "\n"
      "Note: Starting dynamic gmin stepping\n"
      "Trying gmin =   1.0000E-03 Warning: singular matrix:  check node v1#branch\n"
      "\n"
      "Trying gmin =   5.6234E-03 Warning: Further gmin increment\n"
      "Trying gmin =   8.6596E-03 Warning: Further gmin increment\n"
      "Error: Transient op failed, timestep too small\n"
      "\n"
      "doAnalyses: TRAN:  Timestep too small; initial timepoint: cause unrecorded.\n"
      "Warning : IC on non-existent node - nonode, ignored\n"
      "   Please check line .ic v(nonode)=1\n";
  const NgspiceOutput out = ReadNgspiceOutput("", err);
  // One singular matrix warning opens its line and the other follows progress text, yet both count
  // as one message. Messages stand in order of first appearance, and "Warning :" with a space
  // before the colon is recognised as well.
  EXPECT_EQ(Texts(out, EngineMessageKind::Warning),
            (std::vector<std::string>{"singular matrix:  check node v1#branch (2 times)",
                                      "Further gmin increment (2 times)",
                                      "IC on non-existent node - nonode, ignored Please check line .ic v(nonode)=1"}));
  // The doAnalyses line has no "Error" prefix, yet it counts as an error and keeps its whole text.
  EXPECT_EQ(Texts(out, EngineMessageKind::Error),
            (std::vector<std::string>{"Transient op failed, timestep too small",
                                      "doAnalyses: TRAN:  Timestep too small; initial timepoint: cause unrecorded."}));
  // The progress text before a message stays in the log.
  EXPECT_NE(std::find(out.logLines.begin(), out.logLines.end(), "Trying gmin =   5.6234E-03"), out.logLines.end());
}

TEST(NgspiceOutput, StatisticsAndProgressCountersStayOutOfTheLog) {
  const std::string out =
      "\nNote: No compatibility mode selected!\n\n\nCircuit: rc\n\n"
      " Reference value :  1.95600e-06\r Reference value :  3.39231e-06\r"
      "No. of Data Rows : 444\n"
      "Total DRAM available = 24103.633 MB.\nDRAM currently available = 22402.266 MB.\n"
      "Maximum ngspice program size =   21.855 MB.\nStack = 0 bytes.\n";
  const NgspiceOutput r = ReadNgspiceOutput(out, "");
  EXPECT_TRUE(r.messages.empty());
  // The progress counters end in a carriage return, so the row count shares their line and must
  // survive when they are dropped. Blank lines at the start go, while the one between kept lines
  // stays.
  EXPECT_EQ(r.logLines, (std::vector<std::string>{"Circuit: rc", "", "No. of Data Rows : 444"}));
}

TEST(NgspiceOutput, NodeNamedErrorInATableIsNoMessage) {
  // Both lines open with "error", but no colon follows the word, so they stay in the log as table
  // rows.
  const NgspiceOutput r = ReadNgspiceOutput("error                    1.5\nerror_amp    0.2\n", "");
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.logLines.size(), 2u);
}

TEST(NgspiceOutput, LongMessagesAreCutToListingLineLength) {
  const NgspiceOutput r = ReadNgspiceOutput("", "Warning: " + std::string(400, 'x') + "\n");
  ASSERT_EQ(r.messages.size(), 1u);
  // The size must equal the limit exactly: a cut that left one character more or less would fail.
  EXPECT_EQ(r.messages[0].text.size(), qv::kMaxListingLineLength);
}

}  // namespace
