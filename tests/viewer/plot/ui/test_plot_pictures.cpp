// ngspice runs an RLC low-pass in a temporary folder; the viewer loads its
// raw files and renders a transient and an AC Bode plot into PNGs for
// review, while a recording target checks the axes, ticks and traces.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/bitmap.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../plot_fixture.h"
#include "common/program_start.h"
#include "common/recording_target.h"
#include "tests/common/golden_file.h"
#include "tests/support/gui_test_support.h"
#include "viewer/data/raw_file.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/ui/wx_plot_view.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

// ngspice simulates this deck in batch mode, and the results pass through the viewer's own path:
// raw file loaded, traces requested, styles assigned, axes worked out by PlotSetup, page drawn.
// The tests share the global state behind Data(), Plots() and Session(), so each test sets the
// analysis, requests, styles and captions before it calls PlotSetup, and reads axis records only
// afterwards. A recording target then yields the drawing calls as text to check, and SavePictures
// draws the same plots again as bitmaps and an SVG.
constexpr const char* kDeck =
    "RLC low-pass\n"
    "V1 IN 0 PULSE(0 1 0.5m 1u 1u 5m 20m) AC 1\n"
    "R1 IN N1 30\n"
    "L1 N1 OUT 10m\n"
    "C1 OUT 0 1u\n"
    "%s\n"
    ".end\n";

class PlotPictureTest : public testing::PlotTest {
 protected:
  void SetUp() override {
    testing::PlotTest::SetUp();
    // A skip here still runs TearDown, with dir_ empty; hence the test for an empty name there.
    if (FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
    // mkdtemp writes the folder's real name over the X's in place, so dir_ takes the pattern only
    // after the call has succeeded.
    std::string pattern = (fs::temp_directory_path() / "qv_plot_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // After a failure the folder stays, with the deck, log and raw file to look at.
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    testing::PlotTest::TearDown();
  }

  // Runs the deck with one analysis line and loads its raw file.
  void Simulate(const std::string& name, const std::string& analysis) {
    char deck[512];
    // The deck is the format string: its one %s takes the analysis line, and a further percent
    // sign in it would be read as a conversion.
    std::snprintf(deck, sizeof deck, kDeck, analysis.c_str());
    // The unnamed stream closes at the end of this statement, so the deck is on file before
    // ngspice starts.
    std::ofstream(dir_ + "/" + name + ".cir") << deck;
    StartOptions options;
    options.workingDir = dir_;
    options.stdoutPath = dir_ + "/" + name + ".log";
    options.stderrPath = dir_ + "/" + name + ".log";
    RunResult r = RunProgramAndWait({"ngspice", "-b", "-r", name + ".raw", name + ".cir"}, options);
    const std::string log = qvtest::ReadWholeFile(dir_ + "/" + name + ".log");
    // Exit code 1 is accepted as well as 0; whether the run gave usable results is settled by
    // reading the raw file next.
    ASSERT_TRUE(r.started && (r.exitCode == 0 || r.exitCode == 1)) << log;
    ASSERT_GT(ReadSpice3Raw(dir_ + "/" + name + ".raw", false).code, 0) << log;
  }

  void Request(const std::string& name, int plot) { ASSERT_GE(Load({name}, plot), 1) << name; }

  // Runs after the last request, since it styles just the traces counted so far.
  void Style() {
    for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
  }

  // Cuts the quoted text out of each recorded call, which must end with its closing quote. In x
  // "2m" the first quote is at 2 and the size is 6, so 6 - 2 - 2 = 2 characters are kept: 2m.
  static std::vector<std::string> Texts(const RecordingTarget& r) {
    std::vector<std::string> out;
    for (const std::string& line : r.CallsOf("Text")) {
      std::size_t q = line.find('"');
      out.push_back(line.substr(q + 1, line.size() - q - 2));
    }
    return out;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }

  // The review pictures: the screen on black and on white, and a bitmap
  // export (whose pens widen with the picture).
  void SavePictures(const std::string& name) {
    struct Look {
      int mode, kind;
      const char* suffix;
    } looks[] = {{0, kDeviceScreen, "_screen"}, {1, kDeviceScreen, "_white"}, {1, kDeviceBitmapExport, "_export"}};
    for (const Look& look : looks) {
      // The mode goes into the settings and into the graph info, so that both agree while the
      // picture is drawn.
      Session().gViewerSettings.displayMode = look.mode;
      Plots().gGraphInfo.displayMode = look.mode;
      wxBitmap bitmap;
      ASSERT_TRUE(RenderPlotsToBitmap(&bitmap, 1280, 800, look.kind));
      std::string path = qvtest::SaveBitmap(bitmap, name + look.suffix);
      EXPECT_FALSE(path.empty());
    }
    // The last look left mode 1 in the graph info; the SVG is drawn with mode 0.
    Plots().gGraphInfo.displayMode = 0;
    std::string svg = qvtest::ScreenshotDir() + "/" + name + ".svg";
    EXPECT_TRUE(SavePlotSvg(svg, 1280, 800));
    EXPECT_GT(fs::file_size(svg), 1000u);
  }

  std::string dir_;
};

// The pulse rises at 0.5 ms and falls about 5 ms later, so both edges and their ringing lie inside
// the 10 ms run.
TEST_F(PlotPictureTest, TransientOfAnRlcLowPass) {
  Simulate("tran", ".tran 10u 10m");
  Data().gCurrentAnalysis = kAnalysisTransient;
  Request("V(IN)", 0);
  Request("V(OUT)", 0);
  Request("I(V1)", 1);
  Style();
  Plots().gGraphInfo.captions[0] = "RLC low-pass: step response";
  CopyField(Plots().gPlots[0].leftAxis.caption.text, std::string("Voltage"));
  CopyField(Plots().gPlots[1].leftAxis.caption.text, std::string("Current"));
  ASSERT_EQ(PlotSetup(), 1);
  ASSERT_EQ(Plots().gGraphInfo.plotCount, 2);

  const AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  EXPECT_DOUBLE_EQ(x.low, 0);
  EXPECT_NEAR(x.high, 10e-3, 1e-12);
  // Steps of 2 ms over 10 ms give the six labels looked for below, 0 to 10m.
  EXPECT_NEAR(x.step, 2e-3, 1e-12);
  EXPECT_STREQ(x.unitScale, "m");
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.unitName, "V");
  EXPECT_STREQ(Plots().gPlots[1].leftAxis.unitName, "A");

  RecordingTarget r(DeviceInfo{DeviceKind::Bitmap, 1280, 800, 96, 96, false});
  RenderPlots(r, {0, 0, 1280, 800}, kDeviceBitmapExport);
  std::vector<std::string> texts = Texts(r);
  for (const char* t : {"0", "2m", "4m", "6m", "8m", "10m", "TIME  (s)", "Voltage  (V)", "V(IN)", "V(OUT)", "I(V1)"})
    EXPECT_TRUE(Has(texts, t)) << t;
  // One polyline per trace; no trace loses or invents points.
  std::vector<std::string> polylines = r.CallsOf("Polyline");
  ASSERT_EQ(polylines.size(), 3u);
  const int points = Plots().gTraces[1]->yVector->points;
  EXPECT_GT(points, 1000);
  // A trace may be drawn with fewer points than it has, but not with more, and more than 200 must
  // remain to keep its shape.
  for (const std::string& p : polylines) {
    EXPECT_LE(PolylinePoints(p), static_cast<std::size_t>(points));
    EXPECT_GT(PolylinePoints(p), 200u);
  }
  SavePictures("plot_transient");
}

TEST_F(PlotPictureTest, BodePlotOfAnRlcLowPass) {
  Simulate("ac", ".ac dec 50 10 100k");
  Data().gCurrentAnalysis = kAnalysisAc;
  Request("VDB(OUT)", 0);
  Request("VP(OUT)", 1);
  Style();
  Plots().gGraphInfo.captions[0] = "RLC low-pass: Bode plot";
  // Set before PlotSetup, which then gives the axis limits as exponents: 10 Hz is 1, 100 kHz is 5,
  // with 4 decades between.
  Plots().gGraphInfo.bottomAxis.logFlag = 1;
  CopyField(Plots().gPlots[0].leftAxis.caption.text, std::string("Magnitude"));
  CopyField(Plots().gPlots[1].leftAxis.caption.text, std::string("Phase"));
  ASSERT_EQ(PlotSetup(), 1);

  const AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  EXPECT_EQ(x.low, 1);
  EXPECT_EQ(x.high, 5);
  EXPECT_EQ(x.divisions, 4);
  EXPECT_STREQ(x.unitName, "Hz");
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.unitName, "dB");
  EXPECT_STREQ(Plots().gPlots[1].leftAxis.unitName, "deg");
  // The resonance peaks about 10 dB up near 1.6 kHz; the phase ends near -180.
  EXPECT_GT(Plots().gPlots[0].leftAxis.dataMax, 8);
  // With the resonance at 1.59 kHz, the phase at 100 kHz comes to about -179.7 degrees.
  EXPECT_LT(Plots().gPlots[1].leftAxis.dataMin, -170);

  RecordingTarget r(DeviceInfo{DeviceKind::Bitmap, 1280, 800, 96, 96, false});
  RenderPlots(r, {0, 0, 1280, 800}, kDeviceBitmapExport);
  std::vector<std::string> texts = Texts(r);
  // Decades written as powers of ten with raised exponents.
  EXPECT_TRUE(Has(texts, "10"));
  // The digits are the exponents, recorded as texts apart from their base 10.
  for (const char* t : {"1", "2", "3", "4", "5", "FREQUENCY  (Hz)", "Magnitude  (dB)", "Phase  (deg)"})
    EXPECT_TRUE(Has(texts, t)) << t;
  std::vector<std::string> polylines = r.CallsOf("Polyline");
  ASSERT_EQ(polylines.size(), 2u);
  const std::size_t points = static_cast<std::size_t>(Plots().gTraces[0]->yVector->points);
  // 50 points a decade over 4 decades, plus the end point: 201. Unlike the transient, each trace
  // must keep them all.
  EXPECT_EQ(points, 201u);
  for (const std::string& p : polylines) EXPECT_EQ(PolylinePoints(p), points);
  SavePictures("plot_bode");
}

}  // namespace
}  // namespace qv::viewer
