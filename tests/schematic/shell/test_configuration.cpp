// The editor's keys of QUORVANE.INI: what is read, what is written back, and
// that the rest of the file stays as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/configuration.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/shell_fixture.h"

namespace {

// Runs the load and save of the configuration against an INI file in a temporary folder, so the
// tests see both the text on disk and the state it is read into. SetUp points the session's INI
// path at that folder, and the load, save and window placement calls then find the file through
// the path alone. A test writes the file text, loads, and checks the session, drawing and document
// state, or it changes that state, saves and searches the text. No file exists until a test writes
// one or a save creates it.
class ConfigurationTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    std::snprintf(Session().gIniPath, sizeof Session().gIniPath, "%s", (folder_ / "QUORVANE.INI").c_str());
  }
  void WriteIni(const std::string& text) { folder_.Write("QUORVANE.INI", text); }
  std::string IniText() { return folder_.Read("QUORVANE.INI"); }

  qvtest::TempFolder folder_;
  ScopedEnvironment env_;
};

TEST_F(ConfigurationTest, ReadsTheSuiteAndEditorKeys) {
  WriteIni(
      "[Quorvane]\r\n"
      "BrowseFileCommand=/opt/q/falbrune\r\n"
      "EditFileCommand=\"/opt/q/pelrot32\"\r\n"
      "XSPICECommand=/usr/bin/ngspice-x\r\n"
      "LTspiceCommandMode=Batch\r\n"
      "PostProcessorCommand=\r\n"
      "FlatNetlistCommand=/opt/q/gostrel\r\n"
      "SimulatorOption=1\r\n"
      "PartsFolder=/data/parts\r\n"
      "ProjectFolder=/data/projects\r\n"
      "PDFViewCommand=/opt/pdf viewer/view\r\n"
      "[Schematic]\r\n"
      "AutoJunctionMode=0\r\n"
      "PrinterPenWidth=3\r\n"
      "WireColor=12\r\n"
      "SymbolColor=3\r\n"
      "LabelColor=40\r\n"
      "TextColor=abc\r\n"
      "AutoSaveMode=1\r\n"
      "AutoSaveTimer=250\r\n"
      "CursorWireOption=4\r\n"
      "RecentFile1=/data/one.sch\r\n"
      "RecentFile3=/data/three.sch\r\n"
      "[JobStatus]\r\n"
      "LastPath=/data/last\r\n");
  LoadConfiguration();
  EXPECT_STREQ(Session().gBrowseFileCommand, "/opt/q/falbrune");
  // The quotes around the value in the file are gone once it is read.
  EXPECT_STREQ(Session().gEditFileCommand, "/opt/q/pelrot32");
  EXPECT_STREQ(Session().gXspiceProgram, "/usr/bin/ngspice-x");
  EXPECT_EQ(Session().gXspiceAvailable, 1);  // a command of its own makes the engine available
  // LTspiceCommandMode sets the batch mode but does not make the engine available; that takes
  // LTspiceOption or a command, as the fallback cases show.
  EXPECT_EQ(Session().gLtspiceAvailable, 0);
  EXPECT_EQ(Session().gLtspiceBatchMode, 1);
  EXPECT_STREQ(Session().gPostProcessorCommand, "mirvo32d.exe");  // empty keeps the default
  EXPECT_STREQ(Session().gFlatUtilityCommand, "/opt/q/gostrel");
  EXPECT_EQ(Session().gSimulatorOption, 1);
  EXPECT_STREQ(Session().gPartsFolder, "/data/parts");
  EXPECT_STREQ(Session().gProjectFolder, "/data/projects");
  // Here quotes are added instead: the path holds a space and stands in the file without them.
  EXPECT_STREQ(Session().gPdfViewCommand, "\"/opt/pdf viewer/view\"");
  EXPECT_EQ(Session().gAutoJunctionMode, 0);
  // The file has no key for this, so the default of 1 must survive a load that changes its
  // neighbours.
  EXPECT_EQ(Session().gRubberBandMode, 1);
  EXPECT_EQ(View().gDrawState.printerPenWidth, 3);
  // Colour 3 marks objects being moved; it, and values outside the table,
  // keep the built-in colour. A value that is no number reads as 0.
  EXPECT_EQ(View().gDrawState.overrides.wire, 12);
  EXPECT_EQ(View().gDrawState.overrides.symbol, -1);
  EXPECT_EQ(View().gDrawState.overrides.label, -1);
  EXPECT_EQ(View().gDrawState.overrides.text, 0);
  EXPECT_EQ(View().gDrawState.overrides.junction, -1);
  EXPECT_EQ(Session().gAutoSaveMode, 1);
  EXPECT_EQ(Session().gAutoSaveTimer, 250);
  EXPECT_EQ(Session().gCursorWireOption, 4);
  EXPECT_STREQ(GetRecentFileEntry(0), "/data/one.sch");
  // The file skips RecentFile2. The gap stays as an empty slot, and the third entry is not moved
  // up into it.
  EXPECT_STREQ(GetRecentFileEntry(1), "");
  EXPECT_STREQ(GetRecentFileEntry(2), "/data/three.sch");
  // The folder gains a trailing slash on reading, from /data/last to /data/last/.
  EXPECT_STREQ(Doc().gSchematicFolder, "/data/last/");
}

// A chosen engine holds only if it is available, otherwise the choice drops to 0. Engine 2 needs
// its option set to 1 or a command of its own, and engine 3 needs SimulationCommand. An option of
// 0 outweighs a command, so SimulatorOption=1 with XSpiceOption=0 and XSPICECommand=/x gives 0. A
// number outside the known engines, such as 9, gives 0 too.
TEST_F(ConfigurationTest, EngineFallsBackWhenItIsNotAvailable) {
  struct Case {
    const char* keys;
    int engine;
  };
  const Case cases[] = {
      {"SimulatorOption=2\n", 0},
      {"SimulatorOption=2\nLTspiceOption=1\n", 2},
      {"SimulatorOption=2\nLTspiceCommand=/opt/lt/run\n", 2},
      {"SimulatorOption=1\nXSpiceOption=0\nXSPICECommand=/x\n", 0},
      {"SimulatorOption=3\n", 0},
      {"SimulatorOption=3\nSimulationCommand=/opt/sim\n", 3},
      {"SimulatorOption=9\n", 0},
  };
  for (const Case& c : cases) {
    // Each case starts from new state, so that a command or option loaded by one case cannot make
    // an engine available in the next. The INI path belongs to that state and has to be set again.
    ScopedSchematicState fresh;
    std::snprintf(Session().gIniPath, sizeof Session().gIniPath, "%s", (folder_ / "QUORVANE.INI").c_str());
    WriteIni(std::string("[Quorvane]\n") + c.keys);
    LoadConfiguration();
    EXPECT_EQ(Session().gSimulatorOption, c.engine) << c.keys;
  }
  // The cases' own states are gone here, so the built-in program path must show and not the
  // /opt/lt/run of the third case.
  EXPECT_STREQ(Session().gLtspiceProgram, "C:\\Program Files (x86)\\LTC\\LTspiceIV\\scad3.exe");
}

TEST_F(ConfigurationTest, NegativeAutoSaveIntervalMeansOff) {
  WriteIni("[Schematic]\nAutoSaveMode=1\nAutoSaveTimer=-5\n");
  LoadConfiguration();
  // The negative interval overrides AutoSaveMode=1, and the timer goes to its default of 15 rather
  // than keeping -5.
  EXPECT_EQ(Session().gAutoSaveMode, 0);
  EXPECT_EQ(Session().gAutoSaveTimer, 15);
}

TEST_F(ConfigurationTest, NoFileGivesTheDefaults) {
  LoadConfiguration();
  EXPECT_EQ(Session().gSimulatorOption, 0);
  EXPECT_EQ(Session().gAutoJunctionMode, 1);
  EXPECT_EQ(Session().gAutoSaveTimer, 15);
  EXPECT_EQ(View().gDrawState.overrides.wire, -1);
  EXPECT_STREQ(Session().gPdfViewCommand, "");
  EXPECT_STREQ(Session().gEditFileCommand, "Pelrot32d.exe");
  EXPECT_STREQ(Session().gFlatUtilityCommand, "gostrel.exe");
}

TEST_F(ConfigurationTest, WritesItsKeysAndKeepsEverythingElse) {
  // Text the editor does not own: a comment, another program's section and a blank line. It stands
  // first in the file so that one prefix comparison can prove it unchanged, line ends included.
  const std::string foreign =
      "; the suite's settings\r\n"
      "[Orlenta]\r\n"
      "PlotColor1=255\r\n"
      "AutoClose=1\r\n"
      "\r\n";
  WriteIni(foreign +
           "[Quorvane]\r\n"
           "EditFileCommand=pelrot32\r\n"
           "SimulatorOption=0\r\n"
           "[Schematic]\r\n"
           "WireColor=12\r\n"
           "AutoJunctionMode=1\r\n"
           "RecentFile1=/data/older.sch\r\n"
           "[Launcher]\r\n"
           "RecentProject1=/data/p1\r\n");
  // Loading first puts older.sch in the recent list, which lets the save show it being pushed down
  // by the open schematic.
  LoadConfiguration();
  std::string file = folder_.Write("work/amp.sch", "");
  SetSchematicPath(file.c_str());
  std::strcpy(Doc().gTitleBlock.title, "Amplifier");
  Session().gSimulatorOption = 2;
  Session().gAutoJunctionMode = 0;
  Session().gAutoSaveMode = 1;
  Session().gAutoSaveTimer = 30;
  SaveConfiguration();

  std::string text = IniText();
  // With a start position of 0, rfind matches only at the very beginning, so this fails if
  // anything was put before the foreign text or changed within it.
  EXPECT_EQ(text.rfind(foreign, 0), 0u) << text;
  EXPECT_NE(text.find("[Launcher]\r\nRecentProject1=/data/p1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("EditFileCommand=pelrot32\r\n"), std::string::npos);
  EXPECT_NE(text.find("WireColor=12\r\n"), std::string::npos);
  EXPECT_NE(text.find("SimulatorOption=2\r\n"), std::string::npos);
  EXPECT_NE(text.find("AutoJunctionMode=0\r\n"), std::string::npos);
  // The auto-save keys were not in the file, so these lines must be added, with the CRLF ends the
  // file already uses.
  EXPECT_NE(text.find("AutoSaveMode=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("AutoSaveTimer=30\r\n"), std::string::npos);
  EXPECT_NE(text.find("LastFontName="), std::string::npos);
  EXPECT_NE(text.find("WorkType=0\r\n"), std::string::npos);
  EXPECT_NE(text.find("LastFile=" + file + "\r\n"), std::string::npos) << text;
  // The slash operator binds tighter than plus, so the folder path is joined first and the key and
  // line end are put around it.
  EXPECT_NE(text.find("LastPath=" + folder_ / "work/" + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("LastTitle=Amplifier\r\n"), std::string::npos);
  // The open schematic goes first in the recent files.
  EXPECT_NE(text.find("RecentFile1=" + file + "\r\n"), std::string::npos) << text;
  // The entry read as RecentFile1 moves down one place.
  EXPECT_NE(text.find("RecentFile2=/data/older.sch\r\n"), std::string::npos) << text;
  // Unused places are written as empty keys, not left out.
  EXPECT_NE(text.find("RecentFile5=\r\n"), std::string::npos);
}

TEST_F(ConfigurationTest, UntitledSchematicIsNotAListedRecentFile) {
  SetSchematicPath((folder_ / "untitled.sch").c_str());
  SaveConfiguration();
  std::string text = IniText();
  // The untitled path is still remembered as the last file; only the recent list leaves it out.
  EXPECT_NE(text.find("LastFile=" + folder_ / "untitled.sch"), std::string::npos) << text;
  // There was no file before this save, and a new one gets plain newline ends, unlike the CRLF
  // file above.
  EXPECT_NE(text.find("RecentFile1=\n"), std::string::npos) << text;
}

TEST_F(ConfigurationTest, WindowPlacementRoundTrip) {
  // A normal window keeps its rectangle; a maximised one only its state.
  windows_.placement = {1, 10, 20, 810, 620};
  SaveWindowPlacement();
  EXPECT_NE(IniText().find("WindowShowMode=1\nWindowShowPos=10 20 810 620\n"), std::string::npos) << IniText();
  Session().gShowMaximized = 1;  // as "-showMax" sets it: a saved normal window wins
  RestoreWindowPlacement();
  EXPECT_EQ(Session().gShowMaximized, 0);
  EXPECT_EQ(windows_.placedRect, (std::vector<int>{10, 20, 810, 620}));

  windows_.placement = {3, 0, 0, 0, 0};
  SaveWindowPlacement();
  // The maximised placement came with a rectangle of zeros, yet the file still holds 10 20 810 620
  // from the earlier save, so the normal size is not lost.
  EXPECT_NE(IniText().find("WindowShowMode=3\nWindowShowPos=10 20 810 620\n"), std::string::npos) << IniText();
  // Cleared so that the emptiness check below proves the restore placed nothing, rather than
  // seeing the rectangle of the first restore.
  windows_.placedRect.clear();
  RestoreWindowPlacement();
  EXPECT_EQ(Session().gShowMaximized, 1);
  EXPECT_TRUE(windows_.placedRect.empty());

  windows_.placementReadable = false;
  SaveWindowPlacement();
  // An unreadable placement replaces the stored values with mode 0 and an empty rectangle; the old
  // rectangle is not kept this time.
  EXPECT_NE(IniText().find("WindowShowMode=0\nWindowShowPos=\n"), std::string::npos) << IniText();
  // The previous restore left this at 1. Reset, it shows that restoring mode 0 does not turn
  // maximising on.
  Session().gShowMaximized = 0;
  RestoreWindowPlacement();
  EXPECT_EQ(Session().gShowMaximized, 0);

  // A rectangle without area is not applied; a short one reads as zeros.
  WriteIni("[Schematic]\nWindowShowMode=1\nWindowShowPos=100 100\n");
  // The two numbers read as 100 100 0 0, which has no area, so the list cleared earlier must still
  // be empty.
  RestoreWindowPlacement();
  EXPECT_TRUE(windows_.placedRect.empty());
}

}  // namespace
