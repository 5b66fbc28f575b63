// A model of the delivered model database, exported by the database browser
// as a user part, taken by the Insert Part dialog, placed in a schematic and
// simulated: the part carries everything the run needs, so the netlist holds
// the model's own text and the engine's result follows the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "modeldb/browser_document.h"
#include "modeldb/model_database.h"
#include "modeldb/user_part_export/model_user_part_export.h"
#include "schematic/model/library_links.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/insert_part_model.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/shell_listeners.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/simulation/database_part_selection.h"
#include "schematic/simulation/model_selection.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/common/temp_folder.h"
#include "tests/engine/qvxspice/engine_run_support.h"
#include "schematic/shell/part_attribute_dialogs.h"
#include "tests/schematic/shell/setup_form_fixture.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/schematic/simulation/run_fixture.h"
#include "tools/schematic_builder/schematic_builder.h"

namespace {

// The database browser on a copy of the delivered database (opening writes
// nothing there, but a test never risks the source tree), the user picking
// the 1N4148 of the signal diodes.
struct DatabaseBrowser {
  bool Show1N4148() {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_SOURCE_DIR) + "/resources/models"))
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), folder.path() + "/" + entry.path().filename().string());
    browser.databaseFolder = folder.path() + "/";
    if (!browser.OnNewDocument() || browser.OpenLibrary(FindLibraryByFileName("SIGDIODE"), 1) != 1) return false;
    for (std::size_t i = 0; i < gModelDatabase.models.size(); ++i)
      if (gModelDatabase.models[i].modelName == "1N4148")
        return browser.SelectModel(static_cast<int>(i), kHintModelPicked) == 1;
    return false;
  }
  qvtest::TempFolder folder;
  SpiceLibDoc browser;
};

class DatabasePartRunTest : public RunFixture {
 protected:
  void TearDown() override {
    ClearModelDatabaseState();
    RunFixture::TearDown();
  }
};

TEST_F(DatabasePartRunTest, ExportedDatabaseDiodeIsInsertedAndSimulates) {
  ClearModelDatabaseState();
  DatabaseBrowser database;
  ASSERT_TRUE(database.Show1N4148());
  SpiceLibDoc& browser = database.browser;
  const std::string partPath = Folder() + "/1N4148.MDB.QVP";
  ASSERT_TRUE(ExportModelAsUserPart(browser, [&](const std::string& proposed) { return Folder() + "/" + proposed; }));
  ASSERT_TRUE(std::filesystem::exists(partPath));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Model 1N4148 successfully saved to user part file:\n" + partPath});

  // Insert Part with the file chosen by its User Part button.
  InsertPartSources sources;
  sources.userPartFile = [&](void*) { return partPath; };
  InsertPartModel insert(sources);
  insert.Open();
  insert.ChooseUserPart(nullptr);
  EXPECT_EQ(insert.Choice().name, "1N4148");
  EXPECT_EQ(insert.KindButton(), kKindUserPart);
  ASSERT_NE(insert.PreviewSymbol(), nullptr);
  EXPECT_EQ(insert.PreviewSymbol()->pinCount, 2);
  ASSERT_TRUE(insert.Accept());
  PartRecord chosen{};
  ASSERT_EQ(insert.Finish(true, &chosen), 1);
  SymbolRecord* symbol = chosen.symbol;
  ASSERT_NE(symbol, nullptr);
  const std::string value = chosen.value;
  ClearPart(&chosen);

  // V1 5 V through R1 1k into the diode, placed as the part tool drops it:
  // the part's model link names the user part file.
  NameSchematic("dbpart");
  SchematicBuilder b;
  PartRecord* v1 = b.Part("V", "V1", "5", {160, 320}).part();
  PartRecord* r1 = b.Part("R", "R1", "1K", {280, 240}).part();
  PartRecord* d1 = b.Part(symbol, "D1", value.c_str(), {400, 320}).part();
  ASSERT_NE(d1, nullptr);
  d1->modelLink = FindOrAddLibraryLink(symbol->sourceLibraryPath, symbol->modelLinkKind, kLinkScopePart);
  b.Connect(SchematicBuilder::Pin(v1, 1), SchematicBuilder::Pin(r1, 1));
  b.Connect(SchematicBuilder::Pin(r1, 2), SchematicBuilder::Pin(d1, 1));
  b.Ground(SchematicBuilder::Pin(v1, 2)).Ground(SchematicBuilder::Pin(d1, 2));
  const SchPoint k = SchematicBuilder::Pin(d1, 1);
  b.Wire(k, {k.x, k.y - 40}).Label("K", {k.x, k.y - 40});
  b.Text(".OP", {160, 440});

  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  const std::string netlist = ReadFile(RunFile(".CIR"));
  EXPECT_NE(netlist.find("\nD1 K 0  1N4148"), std::string::npos) << netlist;
  EXPECT_NE(netlist.find(".MODEL 1N4148 D ("), std::string::npos) << netlist;
  EXPECT_EQ(netlist.find("*$STARTSYMBOL"), std::string::npos) << netlist;
  ASSERT_EQ(runner_.LastExitCode(), 0) << ReadFile(RunFile(".OUT"));

  std::vector<std::complex<double>> vk;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(RunFile(".RAW"), "Operating Point", "v(k)", vk, error)) << error;
  ASSERT_EQ(vk.size(), 1u);
  // The delivered model's N 1.752, IS 2.52 nA and RS 0.568 ohm at about
  // 4.3 mA through the 1k resistor: N Vt ln(I / IS) + I RS.
  const double current = (5.0 - vk[0].real()) / 1000.0;
  EXPECT_NEAR(vk[0].real(), 1.752 * 0.025852 * std::log(current / 2.52e-9) + current * 0.568, 0.003);
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

// The three roads by which a part of the model database reaches the page:
// its name typed in Insert Part, Insert Part's "Model Library Part" button,
// and the button after the database browser showed the model. Each one
// ends as the user ends it, with a click of the part tool on the page.
enum class DatabaseRoad { kTypedName, kModelLibraryButton, kBrowserHandOff };

std::function<int(InsertPartModel&)> gInsertPartUser;
int UserAtInsertPart(void*, InsertPartModel& model) { return gInsertPartUser(model) ? 1 : 0; }
std::function<int()> gModelSelectUser;
int UserAtModelSelect(void*) {
  InitModelSelectDialog();
  return gModelSelectUser();
}

// The editor's sheet and its Insert Part dialog, the user's answers in the
// dialogs scripted.
class InsertPartRoadFixture : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    previousWindows_ = SetShellWindows(&windows_);
    previousScreen_ = SetScreenListener(ShellScreen());
    SymbolTableInit(0);
    SetSheetSize();
    Doc().gZoomLevel = kZoom100;
    View().gDrawState.clientWidth = View().gDrawState.deviceWidth = 1600;
    View().gDrawState.clientHeight = View().gDrawState.deviceHeight = 1200;
    SetZoomLevel();
    View().gViewOrigin = {0, 0};
    UpdateViewExtents();
    SetPartChooser(nullptr);  // Insert > Part opens the Insert Part dialog
    SetInsertPartRunner(UserAtInsertPart);
    SetModelSelectDialogRunner(UserAtModelSelect);
    ClearModelDatabaseState();
  }
  void TearDown() override {
    SetInsertPartRunner(nullptr);
    SetModelSelectDialogRunner(nullptr);
    ResetModelSelectionState();
    ClearModelDatabaseState();
    ClearPart(&View().gPendingPart);
    SetScreenListener(previousScreen_);
    SetShellWindows(previousWindows_);
    RunFixture::TearDown();
  }
  void Mouse(SheetMessage message, SchPoint at, unsigned keys) {
    SheetMouse mouse;
    mouse.message = message;
    SchematicToDevice(at.x, at.y, &mouse.x, &mouse.y);
    mouse.keys = keys;
    if (message == SheetMessage::MouseMove)
      SheetMouseMove(nullptr, mouse);
    else
      SheetButton(nullptr, mouse);
  }

  RecordingShellWindows windows_;
  ShellWindows* previousWindows_ = nullptr;
  ScreenListener* previousScreen_ = nullptr;
};

class DatabaseRoadRunTest : public InsertPartRoadFixture, public ::testing::WithParamInterface<DatabaseRoad> {};

// ngspice run directly on a hand-written deck: the named vectors of its
// first plot.
bool ReferenceRun(const std::string& folder, const std::string& deckText, const std::vector<std::string>& vectors,
                  std::vector<std::vector<double>>& values, std::string& error) {
  const std::string deck = folder + "/reference.cir";
  const std::string raw = folder + "/reference.raw";
  if (std::FILE* f = std::fopen(deck.c_str(), "w")) {
    std::fputs(deckText.c_str(), f);
    std::fclose(f);
  } else {
    return false;
  }
  qv::StartOptions options;
  options.workingDir = folder;
  const qv::RunResult run =
      qv::RunProgramAndWait({"ngspice", "-b", "-o", folder + "/reference.log", "-r", raw, deck}, options);
  if (run.exitCode != 0) {
    error = "ngspice failed: " + qvtest::FileText(folder + "/reference.log");
    return false;
  }
  std::vector<qvtest::RawPlot> plots;
  if (!qvtest::ReadRawPlots(raw, plots, error) || plots.empty()) return false;
  values.clear();
  for (const std::string& v : vectors) values.push_back(plots[0].Real(v));
  return true;
}

// ngspice's own v(out) of the same rectifier, written by hand with the
// diode's model as the database's source library gives it.
bool ReferenceRectifier(const std::string& folder, std::vector<double>& time, std::vector<double>& out,
                        std::string& error) {
  std::vector<std::vector<double>> values;
  if (!ReferenceRun(folder,
                    "half-wave rectifier\n"
                    "V1 IN 0 SIN(0 5 1K)\n"
                    "D1 IN OUT D1N4148REF\n"
                    "R1 OUT 0 1K\n"
                    ".MODEL D1N4148REF D (IS=2.52N RS=0.568 N=1.752 CJO=4P M=0.4 VJ=0.5 TT=20N BV=100 IBV=100U)\n"
                    ".TRAN 10U 2M\n"
                    ".END\n",
                    {"time", "v(out)"}, values, error))
    return false;
  time = values[0];
  out = values[1];
  return !time.empty() && out.size() == time.size();
}

TEST_P(DatabaseRoadRunTest, PlacedDatabaseDiodeRectifiesAsNgspiceDoes) {
  NameSchematic("rectifier");
  DeleteModelSelectionFile((Folder() + "/").c_str());
  if (GetParam() == DatabaseRoad::kBrowserHandOff) {
    // The browser, started on the schematic's folder, shows the 1N4148 (the
    // positions in its copy of the database are the editor's).
    DatabaseBrowser database;
    ASSERT_TRUE(database.Show1N4148());
    ClearModelDatabaseState();
  }
  std::string preselected;
  gModelSelectUser = [&] {
    preselected = Session().gModelSelection.shownModelName;
    // Without the browser the user finds the model by its exact name.
    if (GetParam() == DatabaseRoad::kModelLibraryButton && FindModelByName("1N4148", 1) != 1) return 2;
    return 1;
  };
  gInsertPartUser = [&](InsertPartModel& insert) {
    if (GetParam() == DatabaseRoad::kTypedName) {
      insert.EditName("1N4148");
    } else {
      insert.ChooseDatabaseModel(nullptr);
      if (insert.KindButton() != kKindLibraryModel) return false;
    }
    return insert.Accept();
  };
  const SchPoint at{400, 320};
  StartInsertPart(nullptr, kPlacementStart, kCmdInsertPart);
  ASSERT_TRUE(PlacementRunning(kCmdInsertPart)) << ::testing::PrintToString(Boxes());
  Mouse(SheetMessage::MouseMove, at, 0);
  Mouse(SheetMessage::LeftDown, at, kMouseLeft);
  Mouse(SheetMessage::LeftUp, at, 0);
  Mouse(SheetMessage::RightDown, at, kMouseRight);
  if (GetParam() == DatabaseRoad::kBrowserHandOff) {
    EXPECT_EQ(preselected, "1N4148");
  }
  ASSERT_EQ(Doc().gPartCount, 1);
  PartRecord* d1 = Doc().gPartListHead;
  EXPECT_STREQ(d1->value, "1N4148");
  ASSERT_NE(d1->modelLink, nullptr);
  EXPECT_EQ(d1->modelLink->kind, kLinkDatabaseModel);

  // V1 a 5 V sine of 1 kHz on IN, the diode from IN to OUT, R1 1k from OUT
  // to ground.
  PartRecord* v1 = Place("V", "V1", "SIN(0 5 1K)", 160, 320);
  PartRecord* r1 = Place("R", "R1", "1K", 640, 400);
  Connect(v1, 1, d1, 1);
  Connect(d1, 2, r1, 1);
  Ground(v1, 2);
  Ground(r1, 2);
  LabelPin(d1, 1, "IN");
  LabelPin(d1, 2, "OUT");
  Text(".TRAN 10U 2M", 160, 520);

  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  const std::string netlist = ReadFile(RunFile(".CIR"));
  EXPECT_NE(netlist.find(".INC/MDB SIGDIODE 1N4148"), std::string::npos) << netlist;
  ASSERT_EQ(runner_.LastExitCode(), 0) << ReadFile(RunFile(".OUT")) << netlist;
  const auto engine = runner_.CallsOf("qvxspice");
  ASSERT_FALSE(engine.empty());
  EXPECT_EQ(engine.back().argv.back(), "-QVS");

  std::vector<qvtest::RawPlot> plots;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawPlots(RunFile(".RAW"), plots, error)) << error;
  ASSERT_FALSE(plots.empty());
  const std::vector<double> time = plots[0].Real("time");
  const std::vector<double> out = plots[0].Real("v(out)");
  ASSERT_EQ(out.size(), time.size());
  std::vector<double> refTime, refOut;
  ASSERT_TRUE(ReferenceRectifier(Folder(), refTime, refOut, error)) << error;
  const double peak = *std::max_element(refOut.begin(), refOut.end());
  ASSERT_GT(peak, 3.5);  // 5 V less the diode's drop
  // Within 1 % of the peak at every 20 us, and the peak itself within 1 %.
  for (int i = 0; i < 100; ++i) {
    const double t = i * 20e-6;
    const double got = qvtest::ValueAt(time, out, t);
    EXPECT_NEAR(got, qvtest::ValueAt(refTime, refOut, t), 0.01 * peak) << "at " << t;
  }
  EXPECT_NEAR(*std::max_element(out.begin(), out.end()), peak, 0.01 * peak);
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

INSTANTIATE_TEST_SUITE_P(Roads, DatabaseRoadRunTest,
                         ::testing::Values(DatabaseRoad::kTypedName, DatabaseRoad::kModelLibraryButton,
                                           DatabaseRoad::kBrowserHandOff));

}  // namespace

namespace {

// The common part symbols' semiconductors, placed from Insert Part's common
// list as a user picks them, each in a stage the engine runs; ngspice run
// directly on the same circuit, with the model text of the suite's model
// database sources, gives the same numbers.
struct CommonPartCase {
  const char* value;   // the row of the common list
  const char* symbol;  // its symbol
  const char* databaseLink;
  const char* modelLine;  // the model as the database's source library holds it
};

const CommonPartCase kCommonParts[] = {
    {"2N3819", "JNJF", "SIGFET 2N3819",
     ".MODEL 2N3819 NJF (VTO=-3 BETA=1.304M LAMBDA=2.25M RD=1 RS=1 CGS=2.414P CGD=1.6P PB=1 IS=33.57F)"},
    {"2N2222", "QNPN", "SIGBJT 2N2222",
     ".MODEL 2N2222 NPN (IS=14.34F XTI=3 EG=1.11 VAF=74.03 BF=255.9 NE=1.307 ISE=14.34F IKF=0.2847\n"
     "+ XTB=1.5 BR=6.092 NC=2 ISC=0 IKR=0 RC=1 CJC=7.306P MJC=0.3416 VJC=0.75 FC=0.5 CJE=22.01P\n"
     "+ MJE=0.377 VJE=0.75 TR=46.91N TF=411.1P ITF=0.6 VTF=1.7 XTF=3 RB=10)"},
    {"D1N4148", "D", "SIGDIODE D1N4148",
     ".MODEL D1N4148 D (IS=2.52N RS=0.568 N=1.752 CJO=4P M=0.4 VJ=0.5 TT=20N BV=100 IBV=100U)"},
    {"SW", "S", "SWITCHES SW", ".MODEL SW SW (VT=2.5 VH=0.1 RON=1 ROFF=1G)"},
    {"V1 CSW", "W", "SWITCHES CSW", ".MODEL CSW CSW (IT=1M IH=0.1M RON=1 ROFF=1G)"},
    {"OPAMP", "OPAMP", "OPAMPS OPAMP",
     ".SUBCKT OPAMP IN+ IN- OUT\nRIN IN+ IN- 10MEG\nG1 0 N1 IN+ IN- 1M\nR1 N1 0 100MEG\nC1 N1 0 159P\n"
     "E1 N2 0 N1 0 1\nRO N2 OUT 75\n.ENDS OPAMP"},
    {"OPAMP5", "OPAMP5", "OPAMPS OPAMP5",
     ".SUBCKT OPAMP5 IN+ IN- V+ V- OUT\nRIN IN+ IN- 10MEG\nRM1 V+ MID 1MEG\nRM2 MID V- 1MEG\n"
     "G1 MID N1 IN+ IN- 1M\nR1 N1 MID 100MEG\nC1 N1 MID 159P\nVCP V+ CP 2.1\nVCN CN V- 2.1\n"
     "DCP N1 CP DCLAMP\nDCN CN N1 DCLAMP\nE1 N2 0 N1 0 1\nRO N2 OUT 75\nRQ V+ V- 30K\n"
     ".MODEL DCLAMP D (IS=1E-15)\n.ENDS OPAMP5"},
};

// The inverting amplifier's gain with RIN 1k and RF 10k around an op-amp of
// open-loop gain a: -RF/RIN / (1 + (1 + RF/RIN) / a).
double InvertingGain(double a) { return -10.0 / (1.0 + 11.0 / a); }

void PrintTo(const CommonPartCase& c, std::ostream* out) { *out << c.value; }

class CommonPartRunTest : public InsertPartRoadFixture, public ::testing::WithParamInterface<CommonPartCase> {
 protected:
  // Insert > Part, the row of the value clicked in the common list and
  // Insert pressed, the part dropped at the point.
  PartRecord* InsertCommonPart(const char* value, SchPoint at) {
    gInsertPartUser = [&](InsertPartModel& insert) {
      const std::string row = std::string(value) + "  ;";
      for (std::size_t i = 0; i < insert.CommonRows().size(); ++i)
        if (insert.CommonRows()[i].compare(0, row.size(), row) == 0) {
          insert.SelectCommon(static_cast<int>(i));
          return insert.Accept();
        }
      return false;
    };
    const int before = Doc().gPartCount;
    StartInsertPart(nullptr, kPlacementStart, kCmdInsertPart);
    if (!PlacementRunning(kCmdInsertPart)) return nullptr;
    Mouse(SheetMessage::MouseMove, at, 0);
    Mouse(SheetMessage::LeftDown, at, kMouseLeft);
    Mouse(SheetMessage::LeftUp, at, 0);
    Mouse(SheetMessage::RightDown, at, kMouseRight);
    if (Doc().gPartCount != before + 1) return nullptr;
    for (PartRecord* p = Doc().gPartListHead; p; p = p->next)
      if (p->x == at.x && p->y == at.y) return p;
    return nullptr;
  }
};

TEST_P(CommonPartRunTest, CommonListPartLinksItsDatabaseModelAndSimulatesAsNgspiceDoes) {
  {
    const CommonPartCase& c = GetParam();
    NameSchematic(std::string("common") + c.symbol);
    const SchPoint at{400, 320};
    PartRecord* part = InsertCommonPart(c.value, at);
    ASSERT_NE(part, nullptr) << ::testing::PrintToString(Boxes());
    EXPECT_STREQ(part->symbol->name, c.symbol);
    EXPECT_STREQ(part->value, c.value);
    ASSERT_NE(part->modelLink, nullptr);
    EXPECT_EQ(part->modelLink->kind, kLinkDatabaseModel);
    EXPECT_STREQ(part->modelLink->path, c.databaseLink);

    // The stage around the part: its pins' nodes, the two-pin parts placed
    // on the sheet between labelled nodes (0 is ground), the analysis. The
    // hand-written deck is made of the same lines.
    struct TwoPin {
      const char* symbol;
      const char* reference;
      const char* value;
      const char* plus;
      const char* minus;
    };
    std::vector<const char*> nodes;
    std::vector<TwoPin> around;
    const char* analysis = ".OP";
    std::vector<std::string> vectors;
    const std::string symbol = c.symbol;
    if (symbol == "JNJF") {
      // A self-biased common-source stage.
      nodes = {"D", "G", "S"};
      around = {{"V", "VDD", "15", "VDD", "0"},
                {"RV", "RD", "2.2K", "VDD", "D"},
                {"RV", "RS", "680", "S", "0"},
                {"RV", "RG", "1MEG", "G", "0"}};
      vectors = {"v(d)", "v(s)"};
    } else if (symbol == "QNPN") {
      // A common-emitter stage biased by a divider.
      nodes = {"C", "B", "E"};
      around = {{"V", "VCC", "12", "VCC", "0"},
                {"RV", "R1", "47K", "VCC", "B"},
                {"RV", "R2", "10K", "B", "0"},
                {"RV", "RC", "2.2K", "VCC", "C"},
                {"RV", "RE", "470", "E", "0"}};
      vectors = {"v(c)", "v(e)"};
    } else if (symbol == "S" || symbol == "W") {
      // The switch pulls OUT down through RL while the pulse on CTRL is
      // high: 1 ms low, 1 ms high, twice. The current-controlled one takes
      // the current of V1, into which the pulse drives 5 mA through RC.
      if (symbol == "S") {
        nodes = {"OUT", "0", "CTRL", "0"};
        around = {{"V", "V1", "PULSE(0 5 1M 1U 1U 1M 2M)", "CTRL", "0"}};
      } else {
        nodes = {"OUT", "0"};
        around = {{"V", "VP", "PULSE(0 5 1M 1U 1U 1M 2M)", "CTRL", "0"},
                  {"RV", "RC", "1K", "CTRL", "CIN"},
                  {"V", "V1", "0", "CIN", "0"}};
      }
      around.push_back({"V", "VCC", "5", "VCC", "0"});
      around.push_back({"RV", "RL", "1K", "VCC", "OUT"});
      analysis = ".TRAN 10U 4M";
      vectors = {"time", "v(out)"};
    } else if (symbol == "OPAMP") {
      // An inverting amplifier of gain -10 on 1 V.
      nodes = {"0", "INN", "OUT"};
      around = {{"V", "V1", "1", "IN", "0"}, {"RV", "RIN", "1K", "IN", "INN"}, {"RV", "RF", "10K", "INN", "OUT"}};
      vectors = {"v(out)", "v(inn)"};
    } else if (symbol == "OPAMP5") {
      // The same amplifier on +-15 V, driven by a 2 V sine of 100 Hz: the
      // output follows -10 times the input until the supplies limit it.
      nodes = {"0", "INN", "VCC", "VEE", "OUT"};
      around = {{"V", "V1", "SIN(0 2 100)", "IN", "0"},
                {"RV", "RIN", "1K", "IN", "INN"},
                {"RV", "RF", "10K", "INN", "OUT"},
                {"V", "VCC", "15", "VCC", "0"},
                {"V", "VEE", "-15", "VEE", "0"}};
      analysis = ".TRAN 20U 20M";
      vectors = {"time", "v(out)", "v(in)"};
    } else {
      // A half-wave rectifier: a 5 V 1 kHz sine through the diode into 1k.
      nodes = {"IN", "OUT"};
      around = {{"V", "V1", "SIN(0 5 1K)", "IN", "0"}, {"RV", "R1", "1K", "OUT", "0"}};
      analysis = ".TRAN 10U 2M";
      vectors = {"time", "v(out)"};
    }
    // The netlist's element name: a subcircuit part's reference (U1) goes
    // with the subcircuit letter.
    std::string element = part->reference;
    if (part->symbol->deviceLetter[0] == 'X' && element[0] != 'X') element = "X" + element;
    std::string deck = "stage\n" + element;
    for (std::size_t pin = 0; pin < nodes.size(); ++pin) {
      if (std::string(nodes[pin]) == "0")
        Ground(part, static_cast<int>(pin) + 1);
      else
        LabelPin(part, static_cast<int>(pin) + 1, nodes[pin]);
      deck += std::string(" ") + nodes[pin];
    }
    deck += std::string(" ") + c.value + "\n" + c.modelLine + "\n";
    int x = 100;
    for (const TwoPin& t : around) {
      PartRecord* p = Place(t.symbol, t.reference, t.value, x, t.symbol[0] == 'V' ? 320 : 200);
      LabelPin(p, 1, t.plus);
      if (std::string(t.minus) == "0")
        Ground(p, 2);
      else
        LabelPin(p, 2, t.minus);
      deck += std::string(t.reference) + " " + t.plus + " " + t.minus + " " + t.value + "\n";
      x = x == 100 ? 700 : x + 200;
    }
    Text(analysis, 160, 600);
    deck += std::string(analysis) + "\n.END\n";

    ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
    const std::string netlist = ReadFile(RunFile(".CIR"));
    EXPECT_NE(netlist.find(std::string(".INC/MDB ") + c.databaseLink + "\n"), std::string::npos) << netlist;
    ASSERT_EQ(runner_.LastExitCode(), 0) << ReadFile(RunFile(".OUT")) << netlist;
    EXPECT_EQ(ReadFile(RunFile(".OUT")).find("Unable to find definition of model"), std::string::npos);

    std::vector<qvtest::RawPlot> plots;
    std::string error;
    ASSERT_TRUE(qvtest::ReadRawPlots(RunFile(".RAW"), plots, error)) << error;
    ASSERT_FALSE(plots.empty());
    std::vector<std::vector<double>> reference;
    ASSERT_TRUE(ReferenceRun(Folder(), deck, vectors, reference, error)) << error;
    if (vectors[0] == "time") {
      const std::vector<double> time = plots[0].Real("time");
      const std::vector<double> out = plots[0].Real("v(out)");
      ASSERT_EQ(out.size(), time.size());
      ASSERT_FALSE(reference[1].empty());
      ASSERT_FALSE(time.empty());
      const double peak = *std::max_element(reference[1].begin(), reference[1].end());
      ASSERT_GT(peak, 3.5);
      const double end = time.back();
      for (int i = 0; i < 100; ++i) {
        const double t = i * end / 100;
        EXPECT_NEAR(qvtest::ValueAt(time, out, t), qvtest::ValueAt(reference[0], reference[1], t), 0.01 * peak)
            << "at " << t;
      }
      if (symbol == "S" || symbol == "W") {
        // Open: RL against 1 Gohm; closed: RL against 1 ohm.
        for (double t : {0.5e-3, 2.5e-3}) EXPECT_NEAR(qvtest::ValueAt(time, out, t), 5.0 * 1e9 / (1e9 + 1e3), 1e-4) << t;
        for (double t : {1.5e-3, 3.5e-3}) EXPECT_NEAR(qvtest::ValueAt(time, out, t), 5.0 / 1001.0, 1e-4) << t;
      } else if (symbol == "OPAMP5") {
        const std::vector<double> in = plots[0].Real("v(in)");
        ASSERT_EQ(in.size(), time.size());
        for (std::size_t i = 0; i < time.size(); ++i) {
          // Linear while -10 times the input stays well away from the clamps
          // (the 100 Hz sine is far below the amplifier's 90 kHz bandwidth).
          if (std::fabs(in[i]) < 1.0) {
            EXPECT_NEAR(out[i], InvertingGain(1e5) * in[i], 0.03) << time[i];
          }
        }
        // Limited by the supplies: about 1.5 V inside each.
        const double high = *std::max_element(out.begin(), out.end());
        const double low = *std::min_element(out.begin(), out.end());
        EXPECT_GT(high, 12.5);
        EXPECT_LT(high, 14.5);
        EXPECT_LT(low, -12.5);
        EXPECT_GT(low, -14.5);
      }
    } else {
      for (std::size_t v = 0; v < vectors.size(); ++v) {
        const std::vector<double> got = plots[0].Real(vectors[v]);
        ASSERT_EQ(got.size(), 1u) << vectors[v];
        ASSERT_EQ(reference[v].size(), 1u) << vectors[v];
        EXPECT_NEAR(got[0], reference[v][0], 1e-4) << vectors[v];
      }
      const std::vector<double> first = plots[0].Real(vectors[0]);
      if (symbol == "OPAMP") {
        // -10 times 1 V, less the error of the gain of 100k.
        EXPECT_NEAR(first[0], InvertingGain(1e5), 1e-4);
      } else {
        // The stage is biased in its active region, not cut off or saturated.
        EXPECT_GT(first[0], 2.0);
        EXPECT_LT(first[0], 11.0);
      }
    }
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, CommonPartRunTest, ::testing::ValuesIn(kCommonParts),
                         [](const ::testing::TestParamInfo<CommonPartCase>& info) {
                           return std::string(info.param.symbol);
                         });

}  // namespace

namespace {

// A part whose model is nowhere, a diode of the user's own symbol here, is
// refused before the engine starts, by part and model, with the way to give
// it one; the same part with its model in the schematic's text runs.
TEST_F(CommonPartRunTest, PartWithoutAModelIsNamedBeforeTheRun) {
  NameSchematic("nomodel");
  SymbolRecord* own = CustomSymbol("DMINE", {{-40, 0}, {40, 0}});
  PartRecord* d1 = Place(own, "D1", "MYDIODE", 400, 320);
  PartRecord* v1 = Place("V", "V1", "5", 100, 320);
  LabelPin(v1, 1, "A");
  Ground(v1, 2);
  LabelPin(d1, 1, "A");
  Ground(d1, 2);
  Text(".OP", 160, 600);

  EXPECT_EQ(RunSimulation(nullptr, 0), 0);
  EXPECT_TRUE(runner_.CallsOf("qvxspice").empty());
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{
                "This part has no model, so the simulation cannot run:\n\nD1  (model MYDIODE)\n\nGive each part its "
                "model: Edit > Attributes, Model File Link (a .LIB or .INC file that defines it, or MDB with a model "
                "database library and model), or a .MODEL or .SUBCKT of that name in the schematic's text or the "
                "user SPICE commands file; or place the part from Insert Part's Model Library Part."});
  runner_.Clear();

  Text(".MODEL MYDIODE D (IS=1N)", 160, 700);
  EXPECT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  EXPECT_FALSE(runner_.CallsOf("qvxspice").empty());
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

}  // namespace

namespace {

// The common list's subcircuit box stands for a block the user defines; it
// has no model of its own, and the run names it by part and by the name its
// value gives until a .SUBCKT of that name is there.
TEST_F(CommonPartRunTest, CommonSubcircuitBoxIsNamedBeforeTheRunUntilItsSubcircuitIsGiven) {
  NameSchematic("subckt");
  PartRecord* x1 = InsertCommonPart("SUBCKT", {400, 320});
  ASSERT_NE(x1, nullptr) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(x1->modelLink, nullptr);
  for (int pin = 1; pin <= 4; ++pin) LabelPin(x1, pin, pin == 1 ? "A" : "B");
  PartRecord* v1 = Place("V", "V1", "5", 100, 320);
  LabelPin(v1, 1, "A");
  Ground(v1, 2);
  PartRecord* r1 = Place("RV", "R1", "1K", 700, 200);
  LabelPin(r1, 1, "B");
  Ground(r1, 2);
  Text(".OP", 160, 600);

  EXPECT_EQ(RunSimulation(nullptr, 0), 0);
  EXPECT_TRUE(runner_.CallsOf("qvxspice").empty());
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("This part has no model, so the simulation cannot run:\n\nX1  (model SUBCKT)\n\n", 0), 0u)
      << boxes[0];
  runner_.Clear();

  Text(".SUBCKT SUBCKT 1 2 3 4\nR1 1 2 1K\n.ENDS SUBCKT", 160, 700);
  EXPECT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  EXPECT_FALSE(runner_.CallsOf("qvxspice").empty());
}

}  // namespace

namespace {

// Edit > Attributes with the link set to a database library alone (SIGFET,
// MDB): the part's value names its model, the netlist includes it once for
// every part of that value, and the run takes it.
TEST_F(CommonPartRunTest, LibraryOnlyDatabaseLinkTakesThePartsValueAsItsModel) {
  NameSchematic("libonly");
  PartRecord* j1 = Place("JNJF", "J1", "2N3819", 400, 320);
  PartRecord* j2 = Place("JNJF", "J2", "2N3819", 700, 320);
  ASSERT_EQ(j1->modelLink, nullptr);
  for (PartRecord* j : {j1, j2}) {
    LabelPin(j, 1, "D");
    LabelPin(j, 2, "G");
    Ground(j, 3);
  }
  PartRecord* vdd = Place("V", "VDD", "20", 100, 320);
  LabelPin(vdd, 1, "VDD");
  Ground(vdd, 2);
  PartRecord* rd = Place("RV", "RD", "1K", 1000, 200);
  LabelPin(rd, 1, "VDD");
  LabelPin(rd, 2, "D");
  PartRecord* vg = Place("V", "VG", "-1", 1200, 320);
  LabelPin(vg, 1, "G");
  Ground(vg, 2);
  Text(".OP", 160, 600);

  ScriptedSetupDialogs dialogs;
  for (PartRecord* j : {j1, j2}) {
    dialogs.Expect("Part Attributes - [JNJF]", [](FakeSetupForm& f) {
      f.Type(112, "SIGFET");
      f.Click(115);  // MDB
      return OkResult(f);
    });
    View().gSelectMode = 0;
    Doc().gSelectedPart = j;
    EditPartAttributes(nullptr);
  }
  EXPECT_TRUE(dialogs.AllPlayed());
  ASSERT_NE(j1->modelLink, nullptr);
  EXPECT_EQ(j1->modelLink->kind, kLinkDatabaseModel);

  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  const std::string netlist = ReadFile(RunFile(".CIR"));
  const std::size_t line = netlist.find(".INC/MDB SIGFET 2N3819\n");
  ASSERT_NE(line, std::string::npos) << netlist;
  EXPECT_EQ(netlist.find(".INC/MDB SIGFET 2N3819\n", line + 1), std::string::npos) << netlist;
  EXPECT_EQ(netlist.find(".INC/MDB SIGFET\n"), std::string::npos) << netlist;
  const std::string listing = ReadFile(RunFile(".OUT"));
  ASSERT_EQ(runner_.LastExitCode(), 0) << listing << netlist;
  EXPECT_EQ(listing.find('?'), std::string::npos) << listing;
  std::vector<std::complex<double>> d;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(RunFile(".RAW"), "Operating Point", "v(d)", d, error)) << error;
  // ngspice's own answer for the two JFETs with the database's model.
  std::vector<std::vector<double>> reference;
  ASSERT_TRUE(ReferenceRun(Folder(),
                           std::string("two jfets\nVDD VDD 0 20\nRD VDD D 1K\nVG G 0 -1\nJ1 D G 0 2N3819\n"
                                       "J2 D G 0 2N3819\n") +
                               kCommonParts[0].modelLine + "\n.OP\n.END\n",
                           {"v(d)"}, reference, error))
      << error;
  ASSERT_EQ(d.size(), 1u);
  ASSERT_EQ(reference[0].size(), 1u);
  EXPECT_NEAR(d[0].real(), reference[0][0], 1e-4);
  EXPECT_GT(d[0].real(), 5.0);  // both in saturation: about 5 mA each
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

}  // namespace

namespace {

// Every semiconductor of the common list shows and takes the database link
// of its model; a part the database has no model for keeps none, and the
// default library's own symbol is never changed by the choice.
TEST_F(CommonPartRunTest, EveryCommonSemiconductorTakesItsDatabaseLink) {
  const struct {
    const char* value;
    const char* link;
  } rows[] = {{"D1N4148", "SIGDIODE D1N4148"}, {"D1N750", "ZENER D1N750"}, {"2N2222", "SIGBJT 2N2222"},
              {"2N2907", "SIGBJT 2N2907"},     {"NMOS", "SIGFET NMOS"},     {"PMOS", "SIGFET PMOS"},
              {"2N3819", "SIGFET 2N3819"},     {"2N5460", "SIGFET 2N5460"}, {"SW", "SWITCHES SW"},
              {"V1 CSW", "SWITCHES CSW"},      {"OPAMP", "OPAMPS OPAMP"},   {"OPAMP5", "OPAMPS OPAMP5"},
              {"SUBCKT", ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.value);
    InsertPartModel insert(EditorInsertPartSources());
    insert.Open();
    const std::string prefix = std::string(r.value) + "  ;";
    int row = -1;
    for (std::size_t i = 0; i < insert.CommonRows().size(); ++i)
      if (insert.CommonRows()[i].compare(0, prefix.size(), prefix) == 0) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    insert.SelectCommon(row);
    EXPECT_EQ(insert.Choice().modelLink, r.link);
    EXPECT_EQ(insert.Choice().source, "Common part symbol");
    ASSERT_TRUE(insert.Accept());
    PartRecord part{};
    ASSERT_EQ(insert.Finish(true, &part), 1);
    ASSERT_NE(part.symbol, nullptr);
    EXPECT_STREQ(part.symbol->modelLibrary ? part.symbol->modelLibrary : "", r.link);
    if (r.link[0]) {
      EXPECT_EQ(part.symbol->modelLinkKind, kLinkDatabaseModel);
    }
    const SymbolRecord* library = LoadSymbolAtIndex(-1, part.symbol->name, -1);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->modelLibrary, nullptr);
    ClearPart(&part);
  }
}

}  // namespace
