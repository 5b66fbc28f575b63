/*
 * Checks how viewer settings travel between an INI file and the shared state behind Session() and
 * Data(), and how the recent file list is reordered. The reading tests put text in the file, call
 * ReadViewerSettings and look at the state; the writing tests change the state, write it out and
 * look at the file or read it back after a restart. The state is global, so the fixtures hold a
 * ScopedViewerState, and the INI path has to be set before settings are read or written. The
 * recent file tests work on the list in memory alone.
 */
#include "viewer/shell/viewer_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "common/ini_file.h"
#include "viewer/data/fft.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"
#include "viewer/shell/recent_files.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own and a viewer state that can be renewed in the middle of a
// test. Restart renews the state but leaves the INI file on disk, which is what lets a test write
// settings, restart and read them back.
class ViewerConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    dir_ = fs::temp_directory_path() / ("qv_viewer_config_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    Restart();
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Starts over as the next run of the program would: fresh state that
  // reads and writes the test's QUORVANE.INI.
  void Restart() {
    state_.reset();
    // The new state has to exist before the INI path is set, as the path is part of the session
    // being renewed.
    state_.emplace();
    Session().gSuiteIniPath = (dir_ / "QUORVANE.INI").string();
  }
  // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
  // text is on disk before the next read.
  void WriteIni(const std::string& text) { std::ofstream(Session().gSuiteIniPath, std::ios::binary) << text; }
  std::string ReadIni() {
    // Binary mode keeps the \r\n line ends as they are in the file, so that a test can compare
    // them.
    std::ifstream in(Session().gSuiteIniPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  // Optional, so that Restart can end one state and begin another within the same test.
  std::optional<ScopedViewerState> state_;
};

// SetUp names an INI file but creates none, so these values are the built-in defaults.
TEST_F(ViewerConfigTest, MissingFileLeavesEveryDefault) {
  ReadViewerSettings();
  EXPECT_EQ(Session().gViewerConfig.browseFileCommand, "FALBRUNE.EXE");
  EXPECT_EQ(Session().gCalculatorCommand, "CALC");
  EXPECT_EQ(Session().gViewerConfig.pdfViewCommand, "");
  EXPECT_EQ(Session().gViewerConfig.fmtGridMode, 2);
  EXPECT_EQ(Session().gViewerConfig.printTraceColors[0], 9);
  EXPECT_EQ(Session().gViewerConfig.windowShowMode, 3);
  EXPECT_EQ(Data().gFftMaxSampleSizeN2, 25);
  EXPECT_TRUE(Session().gViewerConfig.font.isDefault);
  EXPECT_FALSE(Session().gViewerConfig.font.present);
}

TEST_F(ViewerConfigTest, KeysAreReadWithTheirRanges) {
  struct Case {
    const char* key;
    const char* value;
    int ViewerConfig::*field;  // null: a program flag checked below
    int expected;
  };
  // A value out of range gives the default and is not clamped to the nearest limit:
  // PrintGridLineThick=25 reads as 1, not 20. Rows at or near a limit, such as 20 for the line
  // thickness and 0 for HistoryMaxKeep, show which values are still taken.
  const Case cases[] = {
      {"PrinterFontRatio", "1", &ViewerConfig::printerFontRatio, 75},
      {"PrinterFontRatio", "500", &ViewerConfig::printerFontRatio, 75},
      {"PrinterFontRatio", "2", &ViewerConfig::printerFontRatio, 2},
      {"PrintGridLineThick", "25", &ViewerConfig::printGridLineThick, 1},
      {"PrintGridLineThick", "0", &ViewerConfig::printGridLineThick, 1},
      {"PrintGridLineThick", "20", &ViewerConfig::printGridLineThick, 20},
      {"HistoryMaxKeep", "-1", &ViewerConfig::historyMaxKeep, 10},
      {"HistoryMaxKeep", "101", &ViewerConfig::historyMaxKeep, 10},
      {"HistoryMaxKeep", "0", &ViewerConfig::historyMaxKeep, 0},
      {"WaveFileSampleRate", "100", &ViewerConfig::waveFileSampleRate, 22000},
      {"WaveFileSampleRate", "44100", &ViewerConfig::waveFileSampleRate, 44100},
      {"FmtPlotDir", "3", &ViewerConfig::fmtPlotDir, 0},
      {"DisplayMode", "4", &ViewerConfig::displayMode, 4},
      {"DisplayMode", "5", &ViewerConfig::displayMode, 0},
      {"FmtGridMode", "abc", &ViewerConfig::fmtGridMode, 2},  // unreadable: default
      {"FmtGridMode", "1", &ViewerConfig::fmtGridMode, 1},
  };
  for (const auto& c : cases) {
    // Every row begins from the defaults; otherwise a rejected value could show what the row
    // before it had set.
    Restart();
    WriteIni(std::string("[Orlenta]\n") + c.key + "=" + c.value + "\n");
    ReadViewerSettings();
    EXPECT_EQ(Session().gViewerConfig.*(c.field), c.expected) << c.key << "=" << c.value;
  }
  // Keys that set the data store's limits.
  const struct {
    const char* key;
    const char* value;
    // These fields belong to ViewerData and not to ViewerConfig, so they need a table with another
    // member pointer type.
    int ViewerData::*field;
    int expected;
  } dataKeys[] = {
      {"FFTMaxSampleSizeN2", "30", &ViewerData::gFftMaxSampleSizeN2, 25},
      {"FFTMaxSampleSizeN2", "1", &ViewerData::gFftMaxSampleSizeN2, 25},
      {"FFTMaxSampleSizeN2", "8", &ViewerData::gFftMaxSampleSizeN2, 8},
      {"FFTMaxSampleSizeN2", "29", &ViewerData::gFftMaxSampleSizeN2, 29},
      {"FFTMaxSampleSizeN2", "2", &ViewerData::gFftMaxSampleSizeN2, 2},
      {"ScratchMemoryMB", "512", &ViewerData::gScratchMemoryMegabytes, 512},
      {"ScratchMemoryMB", "0", &ViewerData::gScratchMemoryMegabytes, 0},
      {"ScratchMemoryMB", "-5", &ViewerData::gScratchMemoryMegabytes, -1},  // out of range: the default
  };
  // The FFT size keeps 2 and 29 but falls back to 25 for 1 and 30, which pins both ends of its
  // range. For ScratchMemoryMB 0 is a value in its own right, apart from the default of -1.
  for (const auto& c : dataKeys) {
    Restart();
    WriteIni(std::string("[Orlenta]\n") + c.key + "=" + c.value + "\n");
    ReadViewerSettings();
    EXPECT_EQ(Data().*(c.field), c.expected) << c.key << "=" << c.value;
  }
}

TEST_F(ViewerConfigTest, CommandsFontsExpressionsAndRecentFiles) {
  // 414 characters: over the 256 named below, yet under the 511 at which SetRecentFile cuts a
  // path.
  const std::string longPath = "/data/" + std::string(400, 'x') + "/run.out";
  WriteIni(
      "[Quorvane]\r\nBrowseFileCommand=falbrune\r\nCalculatorCommand=gnome-calculator\r\n"
      "PDFViewCommand=evince --fullscreen\r\n"
      "[Orlenta]\r\nLastUserExpression1=V(OUT)*2\r\nLastUserExpression3=VDB(OUT)\r\n"
      "LastFontName=Liberation Sans\r\nLastFontSize=-13 0 0 0 700\r\nLastFontOptions=1 1 1 2 3 4 5 6\r\n"
      "RecentFile1=" + longPath + "\r\nRecentFile2=/data/b.raw\r\nAutoCloseOption=0\r\n"
      "PrintTraceColor2=16\r\nPrintTraceColor3=7\r\nDisplayRenderMode=1\r\n");
  ReadViewerSettings();
  EXPECT_EQ(Session().gViewerConfig.browseFileCommand, "falbrune");
  EXPECT_EQ(Session().gCalculatorCommand, "gnome-calculator");
  // The command holds a space and comes back in quotes as a whole, while the two commands without
  // a space come back unchanged.
  EXPECT_EQ(Session().gViewerConfig.pdfViewCommand, "\"evince --fullscreen\"");
  // Keys 1 and 3 are set and 2 is missing: the list closes up, so the third expression lands at
  // index 1.
  EXPECT_EQ(Session().gViewerConfig.lastUserExpressions, (std::vector<std::string>{"V(OUT)*2", "VDB(OUT)"}));
  const ViewerFontSettings& f = Session().gViewerConfig.font;
  EXPECT_TRUE(f.present);
  EXPECT_FALSE(f.isDefault);
  EXPECT_EQ(f.faceName, "Liberation Sans");
  // LastFontSize holds five numbers, the height first and the weight last. The eight in
  // LastFontOptions are italic, underline, strike-out, character set, two precisions, quality, and
  // pitch and family.
  EXPECT_EQ(f.height, -13);
  EXPECT_EQ(f.weight, 700);
  EXPECT_EQ(f.italic, 1);
  EXPECT_EQ(f.underline, 0);  // underline, strike-out and precisions are skipped
  EXPECT_EQ(f.charSet, 2);
  EXPECT_EQ(f.quality, 5);
  EXPECT_EQ(f.pitchAndFamily, 6);
  EXPECT_EQ(GetRecentFile(0), longPath);  // longer than 256: read back whole
  EXPECT_EQ(GetRecentFile(1), "/data/b.raw");
  EXPECT_EQ(Session().gAutoCloseOption, 0);
  EXPECT_EQ(Session().gRenderMode, 1);
  // The keys count from 1 and the array from 0, so PrintTraceColor2 is element 1.
  EXPECT_EQ(Session().gViewerConfig.printTraceColors[1], 12);  // outside the palette: default
  EXPECT_EQ(Session().gViewerConfig.printTraceColors[2], 7);
}

TEST_F(ViewerConfigTest, DefaultFontNameInAnyCaseSelectsTheDefaultFont) {
  WriteIni("[Orlenta]\nLastFontName=default\nLastFontSize=-13 0 0 0 700\n");
  ReadViewerSettings();
  EXPECT_TRUE(Session().gViewerConfig.font.isDefault);
  EXPECT_FALSE(Session().gViewerConfig.font.present);
  // The size line is ignored along with the name: the height stays 0 although the file says -13.
  EXPECT_EQ(Session().gViewerConfig.font.height, 0);
}

// Writing has to update the viewer's own keys in place, since the file also holds other sections,
// comments and keys that the viewer does not write.
TEST_F(ViewerConfigTest, WriteRoundTripKeepsForeignSectionsAndKeys) {
  const std::string foreign =
      "; suite settings\r\n[Quorvane]\r\nBrowseFileCommand=falbrune\r\n\r\n"
      "[JobStatus]\r\nWorkType=1\r\nLastPath=/home/u/proj\r\n\r\n"
      "[Orlenta]\r\nUnitScaleLabelMode=1\r\nSomeoneElsesKey=keep me\r\nDisplayMode=2\r\n\r\n"
      "[Galder]\r\nGridOn=1\r\n";
  WriteIni(foreign);
  ReadViewerSettings();
  // Changed after the read, so the checks below can tell a written value from the one already in
  // the file: DisplayMode goes from 2 to 3.
  Session().gViewerConfig.displayMode = 3;
  Session().gViewerConfig.labelTraceMode = 0;
  Session().gViewerConfig.lastUserExpressions = {"V(A)-V(B)", "S(I(R1))"};
  Session().gAutoCloseOption = 0;
  // Put in the first slot before the write. Writing then adds the session file on top, which moves
  // this one to RecentFile2.
  SetRecentFile("/data/old.out", 0);
  WriteViewerSettings("/data/now.out");

  const std::string text = ReadIni();
  for (const char* kept : {"; suite settings\r\n", "[JobStatus]\r\nWorkType=1\r\nLastPath=/home/u/proj\r\n",
                           "SomeoneElsesKey=keep me\r\n", "UnitScaleLabelMode=1\r\n", "[Galder]\r\nGridOn=1\r\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  IniDocument ini(text);
  EXPECT_EQ(ini.Find("Orlenta", "DisplayMode"), "3");
  EXPECT_EQ(ini.Find("Orlenta", "LabelTraceMode"), "0");
  EXPECT_EQ(ini.Find("Orlenta", "LastSessionFile"), "/data/now.out");
  EXPECT_EQ(ini.Find("Orlenta", "LastUserExpression2"), "S(I(R1))");
  // An expression that is not set gets no key at all, whereas an unused recent file slot below is
  // written with an empty value.
  EXPECT_FALSE(ini.Find("Orlenta", "LastUserExpression3"));
  EXPECT_EQ(ini.Find("Orlenta", "LastFontName"), "DEFAULT");
  EXPECT_EQ(ini.Find("Orlenta", "RecentFile1"), "/data/now.out");
  EXPECT_EQ(ini.Find("Orlenta", "RecentFile2"), "/data/old.out");
  EXPECT_EQ(ini.Find("Orlenta", "RecentFile3"), "");
  EXPECT_EQ(ini.Find("Orlenta", "EMFMetaFileW"), "15000");
  // Keys that are read but never written stay as the user left them.
  EXPECT_FALSE(ini.Find("Orlenta", "PrinterFontRatio"));

  // A second start reads back what the first wrote.
  Restart();
  ReadViewerSettings();
  EXPECT_EQ(Session().gViewerConfig.displayMode, 3);
  EXPECT_EQ(Session().gAutoCloseOption, 0);
  EXPECT_EQ(Session().gViewerConfig.lastUserExpressions.size(), 2u);
  EXPECT_EQ(GetRecentFile(1), "/data/old.out");
}

// A fresh file gets the viewer's keys in the order they have always been
// written.
TEST_F(ViewerConfigTest, KeysAreWrittenInTheirOrder) {
  WriteViewerSettings("/data/now.out");
  std::vector<std::string> keys;
  std::istringstream lines(ReadIni());
  // Only lines with an equals sign count, which leaves out section headers and blank lines.
  for (std::string line; std::getline(lines, line);)
    if (std::size_t eq = line.find('='); eq != std::string::npos) keys.push_back(line.substr(0, eq));
  const std::vector<std::string> expected = {
      "PlotArea", "LabelTraceMode", "FmtGridMode", "FmtPlotMode", "FmtPlotDir", "FmtRunInfo", "FmtTraceInfo",
      "Cursor1Style", "Cursor2Style", "DisplayMode", "DisplayRenderMode", "SaveTraceHistory", "KeepOutFileHistory",
      "LastSessionFile", "AutoRecallFormat", "AutoCloseOption", "LastFontName", "LastFontSize", "LastFontOptions",
      "RecentFile1", "RecentFile2", "RecentFile3", "RecentFile4", "RecentFile5", "WMFMetaFileMode", "WMFMetaFileW",
      "WMFMetaFileH", "WMFMetaFileMono", "EMFMetaFileMode", "EMFMetaFileW", "EMFMetaFileH", "EMFMetaFileMono"};
  // The whole list is compared, so a key added, dropped or moved fails here. The window placement
  // keys are absent because WriteViewerWindowPlacement writes them separately.
  EXPECT_EQ(keys, expected);
}

TEST_F(ViewerConfigTest, FontKeysRoundTrip) {
  // Filled by position, so a field added to or moved within ViewerFontSettings shifts these
  // values. The last eight are the ones written to LastFontOptions.
  Session().gViewerConfig.font = {true, false, "DejaVu Sans Mono", -12, 0, 0, 0, 400, 1, 1, 0, 3, 0, 0, 2, 49};
  WriteViewerSettings("");
  Restart();
  ReadViewerSettings();
  const ViewerFontSettings& f = Session().gViewerConfig.font;
  EXPECT_EQ(f.faceName, "DejaVu Sans Mono");
  EXPECT_EQ(f.height, -12);
  EXPECT_EQ(f.weight, 400);
  EXPECT_EQ(f.italic, 1);
  EXPECT_EQ(f.charSet, 3);
  EXPECT_EQ(f.quality, 2);
  EXPECT_EQ(f.pitchAndFamily, 49);
  // The second 1 is the underline: it is written out, though reading skips it.
  EXPECT_EQ(IniDocument(ReadIni()).Find("Orlenta", "LastFontOptions"), "1 1 0 3 0 0 2 49");
}

TEST_F(ViewerConfigTest, WindowPlacement) {
  WriteIni("[Orlenta]\nWindowShowPos=10 20 810 620\n");
  // Closed while maximised: the mode is 3 and the old rectangle stays.
  WriteViewerWindowPlacement(3, {1, 2, 3, 4});
  IniDocument ini(ReadIni());
  EXPECT_EQ(ini.Find("Orlenta", "WindowShowMode"), "3");
  EXPECT_EQ(ini.Find("Orlenta", "WindowShowPos"), "10 20 810 620");
  ReadViewerSettings();
  WindowRect r;
  // The stored mode 3 alone decides this; the stored rectangle is still the one for the normal
  // window.
  EXPECT_EQ(DecideViewerWindowPlacement(&r), WindowRestore::Maximize);
  EXPECT_TRUE(Session().gShowMaximized);

  WriteViewerWindowPlacement(1, {5, 6, 705, 506});
  // The settings are read again after each write, so that the decision rests on what the file now
  // holds.
  ReadViewerSettings();
  EXPECT_EQ(DecideViewerWindowPlacement(&r), WindowRestore::PlaceNormal);
  EXPECT_FALSE(Session().gShowMaximized);
  // The rectangle is stored as left, top, right, bottom: 5 is the first number and 506 the fourth.
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 506);

  WriteViewerWindowPlacement(0, {});
  // Mode 0 empties the stored rectangle, and the next start then leaves the window where it was
  // created.
  EXPECT_EQ(IniDocument(ReadIni()).Find("Orlenta", "WindowShowPos"), "");
  ReadViewerSettings();
  EXPECT_EQ(DecideViewerWindowPlacement(&r), WindowRestore::LeaveAsCreated);
}

class RecentFiles : public ::testing::Test {
 protected:
  ScopedViewerState state_;
};

TEST_F(RecentFiles, AddCompactAndOpen) {
  AddRecentFile("");  // no data file: nothing
  EXPECT_TRUE(RecentFileMenuItems().empty());
  // Each add goes on top, so the last one added is at index 0.
  for (const char* f : {"/d/a.out", "/d/b.out", "/d/c.out"}) AddRecentFile(f);
  EXPECT_EQ(GetRecentFile(0), "/d/c.out");
  EXPECT_EQ(GetRecentFile(2), "/d/a.out");

  // The file that is first already: nothing changes at all.
  AddRecentFile("/D/C.OUT");
  // The first spelling stays too: the entry does not become /D/C.OUT.
  EXPECT_EQ(GetRecentFile(0), "/d/c.out");
  EXPECT_EQ(GetRecentFile(1), "/d/b.out");

  // An older entry of the same file (any case) moves to the top.
  AddRecentFile("/D/A.out");
  // Here the new spelling replaces the old one, and the list still has three entries, so the older
  // one was removed and not doubled.
  EXPECT_EQ(GetRecentFile(0), "/D/A.out");
  EXPECT_EQ(GetRecentFile(1), "/d/c.out");
  EXPECT_EQ(GetRecentFile(2), "/d/b.out");
  EXPECT_EQ(GetRecentFile(3), "");

  // Opening a recent file: it leaves the list, the open one goes on top.
  EXPECT_EQ(TakeRecentFileForOpen(kFirstRecentFileId + 1, "/d/now.out"), "/d/c.out");
  // The list was A, c, b. Taking the second entry removes c, and the open file goes in front: now,
  // A, b.
  EXPECT_EQ(GetRecentFile(0), "/d/now.out");
  EXPECT_EQ(GetRecentFile(1), "/D/A.out");
  EXPECT_EQ(GetRecentFile(2), "/d/b.out");
  // The fifth slot is empty, so there is no file to open.
  EXPECT_EQ(TakeRecentFileForOpen(kFirstRecentFileId + 4, "/d/x.out"), "");

  // A gap in the middle is closed by the next add; the fifth entry is lost.
  for (int i = 0; i < 5; ++i) SetRecentFile("/f" + std::to_string(i), i);
  // Leaves f0, f1, a gap, f3, f4. The add puts /new in front and the gap takes up the shift,
  // giving /new, f0, f1, f3, f4, so f3 and f4 keep their places.
  SetRecentFile("", 2);
  AddRecentFile("/new");
  const auto items = RecentFileMenuItems();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0], (std::pair<int, std::string>{115, "/new"}));
  EXPECT_EQ(items[3].second, "/f3");
  EXPECT_EQ(items[4].second, "/f4");

  SetRecentFile(std::string(600, 'p'), 0);
  // A path of 600 characters is cut to its limit of 511.
  EXPECT_EQ(GetRecentFile(0).size(), 511u);
}

}  // namespace
}  // namespace qv::viewer
