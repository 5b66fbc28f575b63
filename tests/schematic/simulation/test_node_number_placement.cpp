#include "schematic/simulation/node_number_placement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/recording_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_links.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/sheet_paint.h"
#include "schematic/simulation/node_table.h"
#include "tests/schematic/bias_file.h"
#include "tests/schematic/bias_page_checks.h"
#include "tests/schematic/object_fixture.h"
#include "tests/schematic/page_fixture.h"

namespace fs = std::filesystem;

namespace {

using Records = BiasRecords;

// Character cells of 8 x 16 schematic units, so positions are easy to say.
class NodeNumberPlacementTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    View().gFontState.charWidthSch = 8;
    View().gFontState.charHeightSch = 16;
    Doc().gNodesDirty = 1;
    folder_ = fs::temp_directory_path() / ("qv_node_numbers_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    saved_ = fs::current_path();
    SetSchematicPath((folder_ / "page.sch").c_str());
  }
  void TearDown() override {
    SetSchematicPath(nullptr);
    fs::current_path(saved_);
    fs::remove_all(folder_);
    ObjectFixture::TearDown();
  }

  // The bias file the engine would leave beside the netlist.
  void WriteBias(const Records& nodes, const Records& devices) { WriteBiasFile(folder_ / "page.OPB", nodes, devices); }

  // The labels after the placement and preparation a paint runs.
  std::vector<BiasLabel> Labels(bool voltages, bool currents) {
    View().gBiasVoltagesShown = voltages;
    View().gBiasCurrentsShown = currents;
    ResetBiasDisplay();
    EXPECT_GT(PlaceNodeNumbers(), 0);
    EXPECT_EQ(PrepareBiasLabels(), 1);
    return Doc().gBiasLabels;
  }

  const NodeRecord& Node(const char* name) {
    for (int n = 0; n < top_->nodeCount; ++n)
      if (std::string(top_->nodeTable[n].name) == name) return top_->nodeTable[n];
    ADD_FAILURE() << "no node " << name;
    return top_->nodeTable[0];
  }

  fs::path folder_;
  fs::path saved_;
};

struct Shown {
  int x, y, h, v;
  std::string text;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.text << " at " << s.x << "," << s.y << " align " << s.h << "/" << s.v;
}
std::vector<Shown> Texts(const std::vector<BiasLabel>& labels) {
  std::vector<Shown> out;
  for (const BiasLabel& l : labels) out.push_back({l.x, l.y, l.hAlign, l.vAlign, l.text});
  return out;
}

TEST_F(NodeNumberPlacementTest, AutomaticNumbersShowOnceAtTheirFirstWireElseAtAPin) {
  AddGround(-16, 0);
  AddResistor("R1", 0, 0);  // pins at -16 and 16
  AddWire(16, 0, 48, 0);
  AddWire(48, 0, 48, 64);
  AddResistor("R2", 64, 64);  // left pin on the wire's end, right pin open at 80
  AddResistor("R3", 96, 64);  // pin to pin with R2, right pin open at 112
  ASSERT_EQ(PlaceNodeNumbers(), 2);
  const NodeRecord& wired = Node("1");
  EXPECT_EQ(wired.nameState, -1);
  EXPECT_EQ((std::vector<int>{wired.labelX, wired.labelY, wired.labelSide, wired.alignH, wired.alignV}),
            (std::vector<int>{24, 4, 2, 0, 2}));
  // R2 and R3 meet without a wire: the number sits at R2's right pin.
  const NodeRecord& pinned = Node("2");
  EXPECT_EQ(pinned.nameState, -1);
  EXPECT_EQ((std::vector<int>{pinned.labelX, pinned.labelY, pinned.labelSide}), (std::vector<int>{80, 64, 3}));
  // Nothing changed: nothing is placed again, the tables stand.
  EXPECT_EQ(PlaceNodeNumbers(), 1);
}

TEST_F(NodeNumberPlacementTest, VoltageOfALabelledNodeStaysAtItsWireAnAutomaticOneGoesToTheLongestWire) {
  AddGround(-16, 0);
  AddResistor("R1", 0, 0);
  AddWire(16, 0, 80, 0);
  AddLabel("OUT", 32, 0);
  AddResistor("R3", 96, 48);  // left pin open (node 1), right pin on wires of 16, 64 and 52 (node 2)
  AddWire(112, 48, 128, 48);
  AddWire(128, 48, 128, 112);
  AddWire(128, 112, 180, 112);
  WriteBias({{"out", 2.5f}, {"2", 0.125f}, {"missing", 1.0f}}, {});
  // The labelled wire keeps the name's place, under the wire the name
  // stands on; the automatic node goes to its longest wire, the vertical one.
  EXPECT_EQ(Texts(Labels(true, false)), (std::vector<Shown>{{24, 4, 0, 2, "2.5V"}, {136, 52 + 16, 0, 2, "125mV"}}));
  // A label below the wire: the value goes above it.
  Doc().gLabelListHead->y = 12;
  Doc().gNodesDirty = 1;
  EXPECT_EQ(Texts(Labels(true, false))[0], (Shown{24, -4, 0, 0, "2.5V"}));
}

TEST_F(NodeNumberPlacementTest, RailsGetNoVoltageAndSourcesShowTheirCurrentWithVoltagesOnly) {
  SymbolRecord* rail = MakePinSymbol("V+", kSymbolPower, {{3, 0, 0, 8}});
  SymbolRecord* source = MakePinSymbol("V", kSymbolPart, {{1, 0, -16, -8}, {3, 0, 16, 8}});
  SymbolRecord* npn = MakePinSymbol("Q", kSymbolPart, {{1, 0, -16, -8}, {2, -16, 0, -8}, {3, 0, 16, 8}});
  AddPart(rail, "VCC", -16, 0);  // on R1's left pin
  AddResistor("R1", 0, 0);
  AddPart(source, "V1", 200, 0);
  AddGround(200, 16);
  AddWire(16, 0, 80, 0);
  AddWire(80, 0, 80, -64);
  AddWire(80, -64, 200, -64);
  AddWire(200, -64, 200, -16);
  AddPart(npn, "Q1", 300, 100);
  AddGround(300, 116);
  AddGround(284, 100);
  AddWire(300, 84, 300, 60);
  WriteBias({{"vcc", 12.0f}, {"1", 5.0f}},
            {{"V1", -2e-3f}, {"VCC", -1e-3f}, {"R1", 1e-3f}, {"Q1", 1.5e-3f}, {"Q1", 1e-5f}, {"Q1", -1.51e-3f}});
  const std::vector<Shown> voltagesOnly = Texts(Labels(true, false));
  ASSERT_EQ(voltagesOnly.size(), 3u);
  EXPECT_EQ(voltagesOnly[0].text, "5V");
  // A source's label sits left of its first pin (a top pin).
  EXPECT_EQ(voltagesOnly[1], (Shown{196, -16, 2, 2, "-2mA"}));
  EXPECT_EQ(voltagesOnly[2].text, "-1mA");
  // With the currents on, R1 and Q1 come in, Q1 once for its three records.
  std::vector<std::string> texts;
  for (const Shown& s : Texts(Labels(false, true))) texts.push_back(s.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"-2mA", "-1mA", "1mA", "1.5mA"}));
}

TEST_F(NodeNumberPlacementTest, MissingBiasDataGivesTheNoticeOnceUntilTheDisplayIsSwitchedOnAgain) {
  AddGround(-16, 0);
  AddResistor("R1", 0, 0);
  AddWire(16, 0, 48, 0);
  View().gBiasVoltagesShown = 1;
  ResetBiasDisplay();
  PlaceNodeNumbers();
  EXPECT_EQ(PrepareBiasLabels(), 0);
  EXPECT_TRUE(messages_->Shown().empty());  // not in the middle of a paint
  ReportBiasNotice();
  EXPECT_EQ(PrepareBiasLabels(), 0);
  ReportBiasNotice();
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].text, "Circuit OP bias data not available\nRun .OP, .TRAN or .AC simulation first");
  ResetBiasDisplay();
  EXPECT_EQ(PrepareBiasLabels(), 0);
  ReportBiasNotice();
  EXPECT_EQ(messages_->Shown().size(), 2u);
}

// A drawn text as the recording target lists it, and the box it covers in
// the target's fixed metrics (upright texts only).
struct DrawnText {
  std::string text;
  int left, top, right, bottom;
};
std::vector<DrawnText> DrawnTexts(const qv::RecordingTarget& target) {
  std::vector<DrawnText> out;
  int height = 16;
  for (const std::string& line : target.Calls()) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "Font") {
      std::string face;
      in >> std::quoted(face) >> height;
      height = std::max(1, std::abs(height));
      continue;
    }
    if (word != "Text") continue;
    int x = 0, y = 0;
    std::string h, v, text;
    in >> x >> y >> h >> v >> std::quoted(text);
    const int width = static_cast<int>(text.size()) * std::max(1, height / 2);
    const int ascent = height * 4 / 5;
    const int left = h == "left" ? x : h == "right" ? x - width : x - width / 2;
    const int top = v == "top" ? y : v == "bottom" ? y - height : y - ascent;
    out.push_back({text, left, top, left + width, top + height});
  }
  return out;
}

// A bias value never covers a text of the page: where the display would put
// it on a text, it moves to a free place beside its wire.
// What is in the way where the display would put the value of OUT (at
// 24,4 below its wire): a text, or another part's body.
enum class InTheWay { kText, kPartBody };

class BiasValuePlaceTest : public NodeNumberPlacementTest, public ::testing::WithParamInterface<InTheWay> {};

TEST_P(BiasValuePlaceTest, BiasValueMovesOffWhatIsInTheWayAndStaysBesideItsWire) {
  AddGround(-16, 0);
  AddResistor("R1", 0, 0);
  AddWire(16, 0, 80, 0);
  AddLabel("OUT", 32, 0);
  std::string blocker;
  const PartRecord* other = nullptr;
  if (GetParam() == InTheWay::kText) {
    TextRecord* note = AddText("NOTE ON THE WIRE", 0, 24);
    note->x = 16;
    blocker = "NOTE ON THE WIRE";
  } else {
    // Its pins (8,12 and 72,12) meet no wire: only its body is in the way.
    other = AddResistor("R2", 40, 12);
  }
  WriteBias({{"out", 2.5f}}, {});
  View().gBiasVoltagesShown = 1;
  View().gNodeNumbersShown = 2;  // as the bias display's command sets it
  ResetBiasDisplay();

  qv::RecordingTarget target;
  Doc().gZoomLevel = 4;
  View().gViewOrigin = {-160, -160};
  PaintSheetPage(&target, 1600, 1200, kOutputBitmap);
  const std::vector<DrawnText> texts = DrawnTexts(target);
  const auto find = [&](const std::string& text) {
    auto it = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == text; });
    EXPECT_NE(it, texts.end()) << text;
    return it == texts.end() ? DrawnText{} : *it;
  };
  const DrawnText value = find("2.5V");
  std::vector<DrawnText> others{find("OUT")};
  if (!blocker.empty()) others.push_back(find(blocker));
  if (other) {
    int x1, y1, x2, y2;
    SchematicToDevice(other->x + other->box.x1, other->y + other->box.y1, &x1, &y1);
    SchematicToDevice(other->x + other->box.x2, other->y + other->box.y2, &x2, &y2);
    others.push_back({"the body of R2", std::min(x1, x2) + 1, std::min(y1, y2) + 1, std::max(x1, x2) - 1,
                      std::max(y1, y2) - 1});
  }
  for (const DrawnText& o : others) {
    const bool overlap = value.left < o.right && o.left < value.right && value.top < o.bottom && o.top < value.bottom;
    EXPECT_FALSE(overlap) << "2.5V at " << value.left << "," << value.top << " covers " << o.text << " at " << o.left
                          << "," << o.top << "-" << o.right << "," << o.bottom;
  }
  // Still beside its wire: within a few lines of it.
  int wireX = 0, wireY = 0;
  SchematicToDevice(24, 0, &wireX, &wireY);
  EXPECT_LT(std::abs(value.top - wireY), 4 * (value.bottom - value.top));
}

INSTANTIATE_TEST_SUITE_P(TextOrPart, BiasValuePlaceTest, ::testing::Values(InTheWay::kText, InTheWay::kPartBody),
                         [](const ::testing::TestParamInfo<InTheWay>& info) {
                           return std::string(info.param == InTheWay::kText ? "Text" : "PartBody");
                         });


// The value of the node at a part's pin as a paint draws it, with the
// page's other texts; the node gets the voltage given.
class BiasValueByItsPinsTest : public NodeNumberPlacementTest {
 protected:
  std::vector<DrawnText> Paint(PartRecord* part, int pin, float volts, const std::string& text, DrawnText* value) {
    EXPECT_GT(PlaceNodeNumbers(), 0);
    const int node = part->pinNodes[pin].node;
    WriteBias({{top_->nodeTable[node].name, volts}}, {});
    View().gBiasVoltagesShown = 1;
    View().gNodeNumbersShown = 2;  // as the bias display's command sets it
    Doc().gNodesDirty = 1;
    ResetBiasDisplay();
    qv::RecordingTarget target;
    Doc().gZoomLevel = 4;
    View().gViewOrigin = {-160, -160};
    PaintSheetPage(&target, 1600, 1200, kOutputBitmap);
    std::vector<DrawnText> texts = DrawnTexts(target);
    const auto it = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == text; });
    EXPECT_NE(it, texts.end()) << text;
    if (it != texts.end()) *value = *it;
    return texts;
  }
  // From a device box to a sheet point's place on the device.
  static int DistanceTo(const DrawnText& box, int sheetX, int sheetY) {
    int x = 0, y = 0;
    SchematicToDevice(sheetX, sheetY, &x, &y);
    return std::max({box.left - x, x - box.right, box.top - y, y - box.bottom, 0});
  }
};

// Two resistors set end to end leave their joint without a wire, their
// bodies on both sides of it and a text over it: the joint's value stands
// clear of them, still by the joint (it used to stay on the text).
TEST_F(BiasValueByItsPinsTest, ValueOfANetWithoutAWireFindsAPlaceByItsPinsClearOfTheTexts) {
  AddGround(-16, 0);
  PartRecord* r1 = AddResistor("R1", 0, 0);
  PartRecord* r2 = AddResistor("R2", 32, 0);  // its left pin on R1's right one, at 16,0
  AddGround(48, 0);
  TextRecord* note = AddText("NOTE", kTextNetlistAuto, -4);
  note->x = -28;
  DrawnText value{};
  std::vector<DrawnText> others = Paint(r2, 0, 5.55f, "5.55V", &value);
  for (const PartRecord* r : {r1, r2}) {
    int x1, y1, x2, y2;
    SchematicToDevice(r->x + r->box.x1, r->y + r->box.y1, &x1, &y1);
    SchematicToDevice(r->x + r->box.x2, r->y + r->box.y2, &x2, &y2);
    others.push_back({std::string("the body of ") + r->reference, std::min(x1, x2) + 1, std::min(y1, y2) + 1,
                      std::max(x1, x2) - 1, std::max(y1, y2) - 1});
  }
  for (const DrawnText& o : others) {
    if (o.text == value.text) continue;
    EXPECT_FALSE(value.left < o.right && o.left < value.right && value.top < o.bottom && o.top < value.bottom)
        << "5.55V at " << value.left << "," << value.top << " covers " << o.text << " at " << o.left << "," << o.top;
  }
  EXPECT_LE(DistanceTo(value, 16, 0), value.bottom - value.top);
}

// A transistor's base wired upwards beside its collector's long lead, the
// collector's pin left open: the base's value keeps off the collector's
// lead (it used to be drawn across it, where it reads as the collector's).
TEST_F(BiasValueByItsPinsTest, ValueKeepsOffAnotherNetsPinLead) {
  // The body is the circle only; the pins' lines run out of it.
  SymbolRecord* npn = MakePinSymbol("QNPN", kSymbolPart, {{1, 0, -64, -8}, {2, -32, 0, -8}, {3, 0, 32, 8}},
                                    {-8, -8, 8, 8});
  PartRecord* q1 = AddPart(npn, "Q1", 0, 0);
  AddWire(-32, -48, -32, 0);
  AddGround(0, 32);
  DrawnText value{};
  Paint(q1, 1, 2.034f, "2.034V", &value);
  int leadX = 0, leadTop = 0, leadBottom = 0;
  SchematicToDevice(0, -64, &leadX, &leadTop);
  SchematicToDevice(0, -8, &leadX, &leadBottom);
  EXPECT_FALSE(value.left <= leadX && leadX <= value.right && value.top < leadBottom && leadTop < value.bottom)
      << "2.034V at " << value.left << "," << value.top << "-" << value.right << "," << value.bottom
      << " crosses the collector's lead at x " << leadX;
  EXPECT_LE(DistanceTo(value, -32, -24), value.bottom - value.top);
}

// A page of two supplies whose nets' names stand close together (VCC over
// VEE), a JFET stage and a gate, with its operating point: every value
// stands at its own net or part, clear of the other nets' names
// (tests/schematic/bias_page_checks.h).
class BiasValuesOfAPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qv_bias_page_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    const fs::path page = folder_ / "bias_gate.sch";
    fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/schematic/print/bias_gate.sch", page,
                  fs::copy_options::overwrite_existing);
    WriteBiasFile(folder_ / "bias_gate.OPB", kBiasGateNodes, kBiasGateDevices);
    SetDrawingDefaults();
    SymbolTableInit(0);
    NewTopLevelCircuit();
    ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(page.c_str(), kReadDocument)), 1);
    SetSchematicPath(page.c_str());
  }
  void TearDown() override {
    // The document read and its symbols go with the test.
    FreeDocumentPages();
    FreeSubcktList();
    FreeLibraryLinks();
    FreeSimulationSetup();
    SymbolTableFree();
    fs::current_path(saved_);
    fs::remove_all(folder_);
  }

  ScopedSchematicState state_;
  qv::ScopedScriptedMessages messages_;
  fs::path folder_;
  // The schematic's folder becomes the current one.
  fs::path saved_ = fs::current_path();
};

TEST_F(BiasValuesOfAPageTest, EachValueStandsAtItsOwnNetClearOfTheOtherNetsNames) {
  View().gBiasVoltagesShown = 1;
  View().gNodeNumbersShown = 2;  // as the bias display's command sets it
  Doc().gNodesDirty = 1;
  ResetBiasDisplay();
  qv::RecordingTarget target;
  Doc().gZoomLevel = 4;
  View().gViewOrigin = {0, 0};
  PaintSheetPage(&target, 1600, 1200, kOutputBitmap);
  std::vector<ShownText> texts;
  for (const DrawnText& t : DrawnTexts(target)) texts.push_back({t.text, 1.0 * t.left, 1.0 * t.top, 1.0 * t.right, 1.0 * t.bottom});
  EXPECT_EQ(BiasValuePlaceFaults(texts, PageRunsOnDevice()), std::vector<std::string>{});
}

}  // namespace
