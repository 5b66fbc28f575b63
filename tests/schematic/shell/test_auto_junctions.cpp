// The clean-up of junction dots that join too little, on pages built
// directly, a part dropped into a wire, the paste buffer's label dropped once
// by the label tool, and the dots placed again after a file below version
// 7.00 is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wires.h"
#include "schematic/shell/auto_junctions.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/label_tool.h"
#include "schematic/shell/sheet_input.h"
#include "tests/schematic/model/legacy_fixture_builder.h"
#include "tests/schematic/model/schematic_file_fixture.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

std::string Text(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::vector<std::string> Dots() {
  std::vector<std::string> dots;
  for (JunctionRecord* d = Doc().gJunctionListHead; d; d = d->next) dots.push_back(Text(d->x, d->y));
  std::sort(dots.begin(), dots.end());
  return dots;
}

std::vector<std::string> Wires() {
  std::vector<std::string> wires;
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next)
    wires.push_back(Text(w->x1, w->y1) + "-" + Text(w->x2, w->y2));
  std::sort(wires.begin(), wires.end());
  return wires;
}

using AutoJunctionTest = EditingFixture;

TEST_F(AutoJunctionTest, DotsThatJoinTooLittleGoAndTheirWiresMerge) {
  // A T whose branch was deleted, and a corner of two wire ends.
  build_.Wire({600, 400}, {648, 400}).Wire({648, 400}, {704, 400}).Junction({648, 400});
  build_.Wire({800, 400}, {864, 400}).Wire({864, 400}, {864, 464}).Junction({864, 400});
  // A T that stays.
  build_.Wire({600, 600}, {648, 600}).Wire({648, 600}, {704, 600}).Wire({648, 552}, {648, 600}).Junction({648, 600});
  EXPECT_EQ(RemoveSurplusJunctions(), 2);
  EXPECT_EQ(Dots(), std::vector<std::string>{"648,600"});
  EXPECT_EQ(Wires(), (std::vector<std::string>{"600,400-704,400", "600,600-648,600", "648,552-648,600",
                                               "648,600-704,600", "800,400-864,400", "864,400-864,464"}));
}

// A resistor stands at 400,320 with its pins at 368,320 and 432,320.
TEST_F(AutoJunctionTest, ADotWhereAWirePassesAPinStays) {
  PlaceParts("R", {{400, 320}});
  RightPress(400, 320);
  build_.Wire({432, 256}, {432, 384}).Junction({432, 320}).Junction({368, 320});
  EXPECT_EQ(RemoveSurplusJunctions(), 1);  // the one on the free pin goes
  EXPECT_EQ(Dots(), std::vector<std::string>{"432,320"});
}

// A resistor dropped onto a wire sits in it: the wire is cut at both pins
// and the piece between them goes with the dots, so the pins are on two
// nodes, not shorted. Undo gives the wire back whole.
TEST_F(AutoJunctionTest, ATwoPinPartDroppedOnAWireSitsInIt) {
  build_.Wire({304, 320}, {496, 320});
  PlaceParts("R", {{400, 320}});
  RightPress(400, 320);
  EXPECT_EQ(Wires(), (std::vector<std::string>{"304,320-368,320", "432,320-496,320"}));
  EXPECT_EQ(Dots(), std::vector<std::string>{});
  Command(kCmdUndo);
  EXPECT_EQ(Doc().gPartCount, 0);
  EXPECT_EQ(Wires(), std::vector<std::string>{"304,320-496,320"});
  EXPECT_EQ(Dots(), std::vector<std::string>{});
}

TEST_F(AutoJunctionTest, APastedLabelIsDroppedOnceOnAWire) {
  build_.Wire({600, 400}, {704, 400});
  NodeLabelRecord label;
  InitNodeLabel(&label);
  StartPasteLabel(label);  // without a name nothing is offered
  EXPECT_EQ(View().gEditState, EditIdle);
  std::snprintf(label.name, sizeof label.name, "%s", "CLK");
  Move(624, 400);
  StartPasteLabel(label);
  ASSERT_EQ(View().gEditState, EditPlaceLabel);
  Press(624, 400);
  ASSERT_EQ(Doc().gLabelCount, 1);
  EXPECT_STREQ(Doc().gLabelListHead->name, "CLK");
  EXPECT_EQ(Doc().gWireListHead->label, Doc().gLabelListHead);
  EXPECT_EQ(View().gEditState, EditIdle);
}

// A file below version 7.00 kept no dots the editor trusts: after the read
// the shell places them by its own rules, when its automatic junction mode
// is on, and only then.
using OlderFileReadTest = SchematicFileFixture;

TEST_F(OlderFileReadTest, DotsArePlacedAgainByTheShell) {
  OlderFileListener* previous = SetOlderFileListener(ShellOlderFileListener());
  // A T of wires without its dot (1 horizontal, 2 vertical).
  LegacySchematic s;
  s.versionText = "4.20  ";
  s.pages[0].wires = {{1, 96, 96, 200, 96, -1, 0}, {1, 200, 96, 304, 96, -1, 0}, {2, 200, 96, 200, 200, -1, 0}};
  for (const char* version : {"4.20  ", "6.85  "}) {
    SCOPED_TRACE(version);
    s.versionText = version;
    const std::vector<std::uint8_t> bytes = WriteLegacyFiles(s).main.bytes;
    const std::string path = TempPath("tee.sch");
    WriteBytes(path, bytes);
    for (int mode : {1, 0}) {
      Session().gAutoJunctionMode = mode;
      SchematicReadResult read = ReadSchematicFile(path, kReadDocument);
      bool asked = false;
      for (const SchematicReadMessage& box : read.messages)
        asked = asked || box.text == "Auto junction mode not selected";
      ASSERT_EQ(StoreSchematicRead(std::move(read)), 1);
      EXPECT_EQ(Doc().gSchematicReadCode, 0);
      EXPECT_EQ(Dots(), mode ? std::vector<std::string>{"200,96"} : std::vector<std::string>{});
      EXPECT_EQ(asked, mode == 0);
    }
  }
  SetOlderFileListener(previous);
}

}  // namespace
