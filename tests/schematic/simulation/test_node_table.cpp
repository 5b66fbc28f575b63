/*
 * Draws small circuits at set coordinates, builds their node tables and checks the results through
 * the tables, the message boxes and the map text. Labels first go to wires or pins, then wires and
 * pins that meet share one table entry, and the entries get names that end up in the map.
 * BuildNodeTables answers 2 when it rebuilt, 1 when nothing had changed and -1 when the build
 * failed. The tests share the document's state: gCurrentCircuit decides which circuit new parts
 * and wires belong to, so a test that draws in a subcircuit sets it back to top_ before building.
 * A map has to be opened before the step whose lines it should hold.
 */
#include "schematic/simulation/node_table.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "schematic/model/file_paths.h"
#include "schematic/model/label_assignment.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/netlist_file.h"
#include "schematic/simulation/xref_map.h"
#include "tests/common/full_disk.h"
#include "tests/schematic/object_fixture.h"

namespace {

// Gives the tests the texts of the recorded message boxes, so that wording, order and number of
// boxes can be compared with plain strings.
class NodeTableTest : public ObjectFixture {
 protected:
  // The texts are copied in the order shown, so a list taken earlier still holds after
  // messages_->Clear().
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& box : messages_->Shown()) out.push_back(box.text);
    return out;
  }
  // Compares whole texts, not parts of them. It serves tests where a build may show other boxes
  // besides the expected one.
  static bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts)
      if (t == text) return true;
    return false;
  }
};

// A resistor's pins lie 16 units left and right of its centre, so the first wire joins R1's right
// pin (16) to R2's left pin (80). The label 25 names that node, and the automatic name for R1's
// open pin becomes 25 + 1 = 26. The first map column is the table index, the second the name.
TEST_F(NodeTableTest, NumericLabelMovesAutomaticNumbersAboveIt) {
  PartRecord* r1 = AddResistor("R1", 0, 0);
  PartRecord* r2 = AddResistor("R2", 96, 0);
  AddGround(160, 0);
  AddWire(16, 0, 80, 0);
  AddWire(112, 0, 160, 0);
  AddLabel("25", 32, 0);
  OpenMemoryMap();
  EXPECT_EQ(BuildNodeTables(kNodesForNetlist), 2);
  EXPECT_EQ(MapText(),
            "WARNING: pin R1(1) node name 26 open\n\n"
            " NODE  NAME         WIRES   PART PINS\n\n"
            "    0  0                1   R2(2)\n\n"
            "    1  25               1   R1(2),R2(1)\n\n"
            "    2  26               0   R1(1)\n\n"
            "\n");
  // pinNodes holds table indexes, not names: index 2 is the node named 26.
  EXPECT_EQ(r1->pinNodes[0].node, 2);
  EXPECT_EQ(r2->pinNodes[1].node, 0);
  EXPECT_EQ(Doc().gOpenPinCount, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1 open pins - see MAP file"}));
  // lastNode is the next number not yet used, one above the highest name 26.
  EXPECT_EQ(Doc().gPageInfo[0].lastNode, 27);
  // The ground node at index 0 counts as well: 0, 25 and 26 make three.
  EXPECT_EQ(top_->nodeCount, 3);
  EXPECT_EQ(top_->rebuildNodes, 0);
  EXPECT_EQ(Doc().gCurrentCircuit, top_);
}

// The map puts seven pins on a line. The eighth, R18(1), goes to an indented line of its own, and
// the comma before the break stays.
TEST_F(NodeTableTest, EightPinsOnOneNodeWrapTheirList) {
  SymbolRecord* probe = MakePinSymbol("P", kSymbolPart, {{1, 0, 0, 8}});
  AddWire(0, 0, 400, 0);
  for (int i = 0; i < 8; ++i) {
    char reference[16];
    std::snprintf(reference, sizeof reference, "R%d", 11 + i);
    AddPart(probe, reference, 40 * i, 0);
  }
  OpenMemoryMap();
  BuildNodeTables(kNodesForNetlist);
  EXPECT_NE(MapText().find("    1  1                1   R11(1),R12(1),R13(1),R14(1),R15(1),R16(1),R17(1),\n"
                           "                            R18(1)\n\n"),
            std::string::npos)
      << MapText();
}

// The label at y 16 is 8 units from the wire at y 24 and also 8 from the pin's y of 8. The wire
// wins this tie.
TEST_F(NodeTableTest, LabelExactlyBetweenWireAndPinGoesToTheWire) {
  WireRecord* w = AddWire(0, 24, 100, 24);
  PartRecord* r = AddResistor("R1", 64, 8);  // first pin at (48, 8)
  NodeLabelRecord* x = AddLabel("X", 40, 16, 16);
  AssignAllLabels();
  EXPECT_EQ(w->label, x);
  EXPECT_EQ(r->pinNodes[0].label, nullptr);
  // One unit nearer, the pin takes it.
  r->y = 9;
  AssignAllLabels();
  // A second pass assigns afresh: the wire gives up the label, so it never names two targets at
  // once.
  EXPECT_EQ(w->label, nullptr);
  EXPECT_EQ(r->pinNodes[0].label, x);
  EXPECT_TRUE(messages_->Shown().empty());
}

// A and B both sit right on the near wire. A takes it, and B goes to the free wire 24 units away
// instead of conflicting.
TEST_F(NodeTableTest, BatchPrefersFreeTargets) {
  WireRecord* near = AddWire(0, 16, 100, 16);
  WireRecord* far = AddWire(0, 40, 100, 40);
  NodeLabelRecord* a = AddLabel("A", 20, 16);
  NodeLabelRecord* b = AddLabel("B", 50, 16);
  AssignAllLabels();
  EXPECT_EQ(near->label, a);
  EXPECT_EQ(far->label, b);
  // Two pins in reach both labelled: the third label finds no pin (and no wire).
  FreeWireList();
  // The pins are at 200 and 232. C takes the first and D the second, which leaves nothing for E at
  // 210, though it lies within reach of both.
  PartRecord* r = AddResistor("R1", 216, 0);
  AddLabel("C", 180, 0);
  AddLabel("D", 240, 0);
  AddLabel("E", 210, 0);
  // Moved far from everything, A and B lose their targets too. With E that makes the three labels
  // of the summary.
  a->x = b->x = 1000;
  OpenMemoryMap();
  AssignAllLabels();
  EXPECT_NE(r->pinNodes[0].label, nullptr);
  EXPECT_NE(r->pinNodes[1].label, nullptr);
  EXPECT_NE(MapText().find("ERROR: label E not assigned to any wire or pin\n"), std::string::npos) << MapText();
  EXPECT_EQ(Texts().back(), "Found 3 labels not assigned");
  // The summary is not repeated until a clean pass.
  messages_->Clear();
  AssignAllLabels();
  EXPECT_TRUE(Texts().empty());
}

// A wire conflict only tells the user, once, and goes on counting. A pin conflict asks whether to
// replace the label.
TEST_F(NodeTableTest, SingleLabelConflictsAskOnceAndCount) {
  WireRecord* w = AddWire(0, 0, 100, 0);
  PartRecord* r = AddResistor("R1", 0, 100);
  NodeLabelRecord* a = AddLabel("A", 20, 0);
  NodeLabelRecord* b = AddLabel("B", 40, 0);
  NodeLabelRecord* c = AddLabel("C", -20, 100);
  NodeLabelRecord* d = AddLabel("D", -24, 100);
  AssignAllLabels();
  // Drops what the batch pass reported, so that only the boxes of the single assignments are
  // compared.
  messages_->Clear();
  ASSERT_EQ(w->label, a);
  EXPECT_EQ(AssignLabel(b), 0);
  EXPECT_EQ(AssignLabel(b), 0);  // only counted
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Label A already assigned to this wire"}));
  EXPECT_EQ(Doc().gWireLabelConflicts, 2);
  ASSERT_EQ(r->pinNodes[0].label, c);
  // The answer has to be queued before the call that asks for it.
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_EQ(AssignLabel(d), 1);
  EXPECT_EQ(r->pinNodes[0].label, d);
  EXPECT_EQ(Texts().back(), "Label C already assigned to this pin.\nReplace label?");
  // With the map open the conflict is a bad label and a map line instead.
  OpenMemoryMap();
  Doc().gBadLabelCount = 0;
  EXPECT_EQ(AssignLabel(c), 0);
  // The map names the label that was turned away, and gives the pin by its index from 0, unlike
  // the R1(1) style of the node list.
  EXPECT_EQ(MapText(), "ERROR: conflicting label C\n       assigned to part R1 pin 0\n\n");
  EXPECT_EQ(Doc().gBadLabelCount, 1);
}

// R1's right pin and R2's left pin both lie at 16,0. Touching is enough to join them, without a
// wire.
TEST_F(NodeTableTest, PinToPinPartsShareOneNode) {
  Doc().gNodesDirty = 1;
  PartRecord* r1 = AddResistor("R1", 0, 0);
  PartRecord* r2 = AddResistor("R2", 32, 0);
  EXPECT_EQ(BuildNodeTables(kNodesForDisplay), 2);
  int shared = r1->pinNodes[1].node;
  EXPECT_EQ(r2->pinNodes[0].node, shared);
  EXPECT_EQ(top_->nodeTable[shared].connections, 2);
  EXPECT_EQ(top_->nodeTable[shared].pins, 2);
  EXPECT_NE(r1->pinNodes[0].node, shared);
  EXPECT_NE(r2->pinNodes[1].node, shared);
  // The two outer pins are still counted as open in a display build, although no box tells of
  // them.
  EXPECT_EQ(Doc().gOpenPinCount, 2);
  // Display builds report nothing and rebuild only what changed.
  EXPECT_TRUE(messages_->Shown().empty());
  EXPECT_EQ(BuildNodeTables(kNodesForDisplay), 1);
  // The circuit's own flag is enough to force a rebuild after a build that found nothing to do.
  top_->rebuildNodes = 1;
  EXPECT_EQ(BuildNodeTables(kNodesForDisplay), 2);
}

// Open pins alone do not fail a build: it goes on unless the user cancels the box, as the second
// build without a queued answer shows.
TEST_F(NodeTableTest, OpenPinCancelFailsTheBuild) {
  AddResistor("R1", 0, 0);
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_EQ(BuildNodeTables(kNodesForNetlist), -1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"2 open pins - see MAP file"}));
  Doc().gCurrentPage = 2;
  Doc().gPageCount = 3;
  // Pages are indexed from 0, so entry 2 belongs to the page shown as Page 3. Its firstNode starts
  // the automatic names at 30, while table indexes still start at 1.
  Doc().gPageInfo[2].firstNode = 30;
  messages_->Clear();
  EXPECT_EQ(BuildNodeTables(kNodesForNetlist), 2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Page 3: 2 open pins - see MAP file"}));
  EXPECT_EQ(top_->firstNode, 30);
  EXPECT_STREQ(top_->nodeTable[1].name, "30");
}

// Twenty resistors have 40 pins, and one more entry makes 41. With ten parts left the table does
// not shrink to 21 but gets 128 entries.
TEST_F(NodeTableTest, TableSizeFollowsThePins) {
  for (int i = 0; i < 20; ++i) AddResistor("R", 0, 40 * i);
  EXPECT_EQ(AllocNodeTable(), 1);
  EXPECT_EQ(Doc().gNodeCapacity, 41);
  StoreNodeTable();
  FreeNodeTable();
  while (Doc().gPartCount > 10) DeletePart(Doc().gPartListTail);
  EXPECT_EQ(AllocNodeTable(), 1);
  EXPECT_EQ(Doc().gNodeCapacity, 128);
  FreeNodeTable();
  SubcktRecord* block = NewSubckt();
  Doc().gCurrentCircuit = block;
  // A subcircuit without parts gets no table, answered by -1. A single resistor is enough for one,
  // with 32 entries.
  EXPECT_EQ(AllocNodeTable(), -1);
  AddResistor("R", 0, 0);
  EXPECT_EQ(AllocNodeTable(), 1);
  EXPECT_EQ(Doc().gNodeCapacity, 32);
  FreeNodeTable();
  Doc().gCurrentCircuit = top_;
}

// A subcircuit that has wires but no parts gets no node table. Its wires are reported as floating,
// and it still counts as built.
TEST_F(NodeTableTest, CircuitWithWiresOnlyFloats) {
  Doc().gPageCount = 2;
  Doc().gCurrentPage = 1;
  PartRecord* r = AddResistor("R1", 0, 0);
  AddWire(-16, 0, -16, 40);
  AddWire(16, 0, 16, 40);
  SubcktRecord* block = NewSubckt();
  std::snprintf(block->name, sizeof block->name, "B1");
  Doc().gCurrentCircuit = block;
  for (int i = 0; i < 3; ++i) AddWire(200, 40 * i, 240, 40 * i);
  Doc().gCurrentCircuit = top_;
  OpenMemoryMap();
  BuildNodeTables(kNodesForNetlist);
  std::vector<std::string> texts = Texts();
  EXPECT_TRUE(Contains(texts, "Page 2 subcircuit B1 contains 3 floating wires"));
  EXPECT_EQ(block->nodeTable, nullptr);
  EXPECT_EQ(block->rebuildNodes, 0);
  EXPECT_EQ(r->pinNodes[0].node, 1);
  // The wires drawn last are at the list's tail, so the two deletions leave the block's wire at y
  // 0. A single floating wire is reported with its end points instead of a count.
  DeleteWire(Doc().gWireListTail);
  DeleteWire(Doc().gWireListTail);
  messages_->Clear();
  BuildNodeTables(kNodesForNetlist);
  EXPECT_TRUE(Contains(Texts(), "Page 2 subcircuit B1 contains floating wire at (200,0) to (240,0)"));
}

// R2's pins are at 184 and 216, each with a wire, while the wire from 300 to 340 meets nothing and
// floats.
TEST_F(NodeTableTest, SubcircuitTablesAreApartInTheMap) {
  AddResistor("R1", 0, 0);
  AddWire(16, 0, 48, 0);
  SubcktRecord* block = NewSubckt();
  std::snprintf(block->name, sizeof block->name, "AMP");
  Doc().gCurrentCircuit = block;
  AddResistor("R2", 200, 0);
  AddWire(216, 0, 248, 0);
  AddWire(120, 0, 184, 0);
  AddWire(300, 0, 340, 0);
  Doc().gCurrentCircuit = top_;
  OpenMemoryMap();
  BuildNodeTables(kNodesForNetlist);
  std::string map = MapText();
  std::size_t sub = map.find("*** SUBCIRCUIT: AMP\n\n");
  ASSERT_NE(sub, std::string::npos) << map;
  // Each circuit counts its own wires: node 1 has one wire in each table.
  EXPECT_LT(map.find("    1  2                1   R1(2)\n"), sub) << map;
  // Searching from the heading on keeps a line of the top circuit from passing for one of AMP.
  // Index and name may differ: here index 1 is named 2 and index 2 is named 1.
  EXPECT_NE(map.find("    1  2                1   R2(2)\n", sub), std::string::npos) << map;
  EXPECT_NE(map.find("    2  1                1   R2(1)\n", sub), std::string::npos) << map;
  EXPECT_NE(map.find("WARNING: wire node name 3 is floating\n\n", sub), std::string::npos) << map;
  EXPECT_EQ(Doc().gFloatingWireCount, 1);
}

// The rail's pin sits on the end of a wire labelled VDD. Two names on one node fail the build, and
// the short is counted among the bad labels.
TEST_F(NodeTableTest, PowerRailOnAnotherNameIsAShort) {
  SymbolRecord* rail = MakePinSymbol("VCC", kSymbolPower, {{3, 0, 0, -8}});
  AddResistor("R1", 0, 0);
  AddWire(16, 0, 80, 0);
  AddLabel("VDD", 40, 0);
  AddPart(rail, "VCC", 80, 0);
  OpenMemoryMap();
  EXPECT_EQ(BuildNodeTables(kNodesForNetlist), -1);
  std::vector<std::string> texts = Texts();
  EXPECT_TRUE(Contains(texts, "Power rail VCC shorted to node VDD"));
  EXPECT_TRUE(Contains(texts, "Page 1: 1 bad pin/wire labels found - see MAP file"));
  EXPECT_NE(MapText().find("ERROR: power rail VCC shorted to node VDD\n\n"), std::string::npos);
}

// A port names the node its pin touches: P1 by its value IN. P2 is given no value here and its
// label reads P2. Ground keeps index 0 against such a label, and the warning appears even in a
// display build.
TEST_F(NodeTableTest, PinLabelsNameNodesAndWarnOnGround) {
  SymbolRecord* port = MakePinSymbol("IO", kSymbolPort, {{2, 0, 0, 8}});
  PartRecord* in = AddPart(port, "P1", -16, 0);  // on the resistor's first pin
  std::snprintf(in->value, sizeof in->value, "IN");
  PartRecord* r = AddResistor("R1", 0, 0);
  AddGround(16, 0);
  PartRecord* gnd = AddPart(port, "P2", 16, 0);
  Doc().gNodesDirty = 1;
  EXPECT_EQ(BuildNodeTables(kNodesForDisplay), 2);
  EXPECT_STREQ(top_->nodeTable[r->pinNodes[0].node].name, "IN");
  EXPECT_EQ(r->pinNodes[1].node, 0);
  EXPECT_EQ(gnd->pinNodes[0].node, 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Part P2 pin# 1 pin label: P2 assigned to ground node"}));
}

// A numeric name moves the next number only upwards: 9 leaves 10 alone, 12 makes it 13. The large
// 10000 and the non-numeric OUT are ignored.
TEST_F(NodeTableTest, NumbersAndNames) {
  Doc().gNextNodeNumber = 10;
  NoteNumericNodeName("9");
  EXPECT_EQ(Doc().gNextNodeNumber, 10);
  NoteNumericNodeName("12");
  EXPECT_EQ(Doc().gNextNodeNumber, 13);
  NoteNumericNodeName("10000");
  NoteNumericNodeName("OUT");
  EXPECT_EQ(Doc().gNextNodeNumber, 13);
  AddResistor("R1", 0, 0);
  ASSERT_EQ(AllocNodeTable(), 1);
  Doc().gNodeCount = 1;
  int n = AllocNodeNumber();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Doc().gNodeTable[n].nameState, 1);
  Doc().gNodeCount = 2;
  EXPECT_EQ(AutoNameNode(1), 1);
  EXPECT_STREQ(Doc().gNodeTable[1].name, "1");
  // A node that already has its name is left alone, which the 0 tells.
  EXPECT_EQ(AutoNameNode(1), 0);
  // An entry without connections counts as free, so its index is handed out again before the table
  // grows.
  Doc().gNodeTable[1].connections = 0;
  EXPECT_EQ(AllocNodeNumber(), 1);  // a free entry is used again
  FreeNodeTable();
}

TEST_F(NodeTableTest, MapFileBesideTheNetlist) {
  std::string dir = ::testing::TempDir() + "schobj_map";
  // A map left by an earlier run must not pass for the one written here.
  std::remove((dir + "/circuit.MAP").c_str());
  ::mkdir(dir.c_str(), 0755);
  std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s/circuit.CIR", dir.c_str());
  // The map goes to the disk with its netlist.
  ASSERT_EQ(OpenNetlistFile(Doc().gNetlistPath, 0), 1);
  ASSERT_EQ(OpenMapFile(Doc().gNetlistPath), 1);
  // Page index 0 writes no heading, index 1 writes PAGE 2, as the text read back shows.
  WriteXrefPageHeading(0);
  WriteXrefPageHeading(1);
  CloseMapFile();
  EXPECT_EQ(Doc().gMapFile, nullptr);
  // The netlist has to be closed before the map is read, since closing it is what puts both on the
  // disk.
  EXPECT_EQ(CloseNetlistFile(), 1);
  std::FILE* f = std::fopen((dir + "/circuit.MAP").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char text[256] = {};
  std::size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(text, n), "QUORVANE SCHEMATIC EDITOR 8.78c   NETLIST CROSS REFERENCE MAP\n\nPAGE 2:\n\n");
  std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s/no such folder/circuit.CIR", dir.c_str());
  // The folder does not exist, so opening fails with 0. The message names the map's path, made
  // from the netlist's by changing .CIR to .MAP, and adds the system's reason.
  EXPECT_EQ(OpenMapFile(Doc().gNetlistPath), 0);
  EXPECT_EQ(messages_->LastText(),
            "Cannot open netlist map file " + dir + "/no such folder/circuit.MAP\n\nNo such file or directory.");
  EXPECT_EQ(Doc().gMapFile, nullptr);
  Doc().gNetlistPath[0] = '\0';
}

// A compile's stream that the disk stops taking names the netlist and says
// why (the first failed write's reason), once, and leaves the old netlist
// with nothing of the new one beside it.
TEST_F(NodeTableTest, ANetlistTheDiskStopsTakingNamesTheFileAndSaysWhy) {
  const std::string dir = ::testing::TempDir() + "schobj_full";
  ::mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/circuit.CIR";
  { std::FILE* old = std::fopen(path.c_str(), "w"); std::fputs("old netlist\n", old); std::fclose(old); }
  ASSERT_EQ(OpenNetlistFile(path, 0), 1);
  messages_->Clear();
  {
    // The limit is declared in an inner block, apart from the checks that read the folder and the
    // old file afterwards.
    qvtest::FileSizeLimit limit(16);
    // More than the stream holds before it writes.
    const std::string line(1000, 'x');
    // Up to 200,000 bytes are offered, but the loop ends as soon as the stream reports a failed
    // write.
    for (int i = 0; i < 200 && NetlistStreamGood(); ++i) std::fputs(line.c_str(), Doc().gNetlistFile);
    EXPECT_EQ(NetlistStreamGood(), 0);
    // As the compile reports a stream that stopped taking its writes, and
    // stops.
    ReportNetlistWriteFailure();
    // The second report must add no box; the comparison below expects exactly one.
    ReportNetlistWriteFailure();
    DiscardNetlistFile();
  }
  std::vector<std::string> texts;
  for (const auto& box : messages_->Shown()) texts.push_back(box.text);
  EXPECT_EQ(texts, std::vector<std::string>{"Cannot write to SPICE file " + path + "\n\nFile too large."});
  // No hidden working file may remain after the discard.
  EXPECT_TRUE(qvtest::HiddenFiles(dir).empty());
  char text[32] = {};
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(text, n), "old netlist\n");
}

}  // namespace
