#include "viewer/shell/plot_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <tuple>

#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/viewer/plot/plot_fixture.h"
#include "tests/viewer/shell/scripted_export_dialogs.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

// Pixels of a fixed pattern, and the display mode each render saw.
class FakePictureBackend : public PlotPictureBackend {
 public:
  qv::RgbImage RenderPlotsImage(int width, int height) override {
    modes.push_back(Plots().gGraphInfo.displayMode);
    qv::RgbImage image{width, height, {}};
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3, 255);
    for (int y = 0; y < height; ++y) image.rgb[(y * width + y % width) * 3] = 0;  // a diagonal of cyan
    return image;
  }
  qv::RgbImage CaptureScreen(int) override { return RenderPlotsImage(64, 48); }
  bool WriteImage(const qv::RgbImage&, const std::string&, PlotPicture) override { return false; }
  bool CopyToClipboard(const qv::RgbImage&, const std::vector<std::uint8_t>& metafile, bool) override {
    copied = metafile;
    return true;
  }
  std::vector<int> modes;
  std::vector<std::uint8_t> copied;
};

class PictureTest : public testing::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    previous_ = SetPlotPictureBackend(&backend_);
  }
  void TearDown() override {
    SetPlotPictureBackend(previous_);
    PlotTest::TearDown();
  }
  void ShowTransient() {
    Data().gCurrentAnalysis = kAnalysisTransient;
    std::vector<double> t = Ramp(101, 1e-5), out(101);
    for (int i = 0; i < 101; ++i) out[i] = std::sin(i * 0.1);
    DataVector* time = AddReal("TIME", t);
    AddReal("V(OUT)", out, time);
    ASSERT_EQ(Load({"V(OUT)"}, 0), 1);
    AssignTraceStyle(0, false);
    ASSERT_EQ(PlotSetup(), 1);
  }

  FakePictureBackend backend_;
  PlotPictureBackend* previous_ = nullptr;
  qvtest::TempFolder folder_;
};

// A monochrome picture is always drawn in a monochrome mode: from the white
// background too (it is not the graph file colour mode then).
TEST(PictureDisplayMode, MonochromeAlwaysGivesAMonochromeMode) {
  struct Case {
    int shown;
    bool monochrome;
    int rendered;
  };
  const Case cases[] = {{0, false, 1}, {1, false, 1}, {3, false, 1}, {0, true, 2},
                        {1, true, 2},  {2, true, 2},  {3, true, 4},  {4, true, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(BitmapPictureDisplayMode(c.shown, c.monochrome), c.rendered) << c.shown << " " << c.monochrome;
}

// A bitmap file of the graph in the type the options ask for (RLE4 always
// 4 bits), rendered in the picture's mode with the shown mode kept.
TEST_F(PictureTest, ABitmapFileIsWrittenInTheTypeOfTheOptionsAndDecodes) {
  ShowTransient();
  Plots().gGraphInfo.displayMode = 1;
  Session().gBitmapPicture = {.width = 40, .height = 30, .monochrome = true, .type = 2, .bits = 24};
  const std::string path = folder_ / "graph.bmp";
  ASSERT_TRUE(ExportPlotPicture(PlotPicture::kBmp, false, path)) << boxes_->LastText();
  EXPECT_EQ(backend_.modes, std::vector<int>{2});
  EXPECT_EQ(Plots().gGraphInfo.displayMode, 1);
  const std::string bytes = qvtest::ReadWholeFile(path);
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(bytes[28], 4);  // bits per pixel
  EXPECT_EQ(bytes[30], 2);  // RLE4
  if (const std::string missing = qvtest::MissingDecoders({"identify"}); !missing.empty()) GTEST_SKIP() << missing;
  EXPECT_EQ(qvtest::RunDecoder("identify", {"-format", "%w %h", path}, folder_ / "id.txt"), "40 30");
}

// Both metafiles of the plots decode in the system's converters and hold the
// trace and the axis texts.
TEST_F(PictureTest, MetafilesOfThePlotsDecode) {
  ShowTransient();
  if (const std::string missing = qvtest::MissingDecoders({"wmf2svg", "emf2svg-conv"}); !missing.empty())
    GTEST_SKIP() << missing;
  struct Case {
    PlotPicture format;
    const char* name;
    bool enhanced;
  };
  for (const Case& c : {Case{PlotPicture::kWmf, "plots.wmf", false}, Case{PlotPicture::kEmf, "plots.emf", true}}) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_ / c.name;
    ASSERT_TRUE(ExportPlotPicture(c.format, false, path)) << boxes_->LastText();
    const std::string svg = qvtest::MetafileAsSvg(path, c.enhanced, path + ".svg");
    ASSERT_FALSE(svg.empty());
    EXPECT_NE(svg.find("TIME"), std::string::npos);
    EXPECT_NE(svg.find("V(OUT)"), std::string::npos);
    EXPECT_TRUE(svg.find("<polyline") != std::string::npos || svg.find("<path") != std::string::npos);
  }
  EXPECT_TRUE(boxes_->Shown().empty());
}

TEST_F(PictureTest, AFailedPictureIsReportedAndLeavesNothing) {
  ShowTransient();
  const std::string path = folder_ / "missing/plots.wmf";
  EXPECT_FALSE(ExportPlotPicture(PlotPicture::kWmf, false, path));
  EXPECT_EQ(boxes_->LastText(), "Error writing WFM file:\n" + path + "\n\nNo such file or directory.");
  EXPECT_FALSE(fs::exists(path));
  // A backend that cannot write: the format's own message.
  EXPECT_FALSE(ExportPlotPicture(PlotPicture::kTiff, false, folder_ / "plots.tiff"));
  EXPECT_EQ(boxes_->LastText(), "Error creating TIFF file:\n" + folder_ / "plots.tiff");
  EXPECT_FALSE(fs::exists(folder_ / "plots.tiff"));
}

// The menu command: the save dialog of the format, then its options (the
// enhanced metafile's in centimetres), then the file.
TEST_F(PictureTest, TheCommandAsksForTheFileAndTheOptions) {
  ShowTransient();
  testing::ScriptedExportDialogs dialogs;
  const std::string path = folder_ / "plots.emf";
  dialogs.paths = {path};
  dialogs.edits = {[](OptionsForm& f) {
    EXPECT_EQ(f.fields[1].text, "15");
    f.fields[1].text = "10";
    f.fields[3].checked = true;
  }};
  SavePlotPictureCommand(PlotPicture::kEmf, false);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].title, "Save As EMF Picture File");
  EXPECT_EQ(dialogs.requests[0].defaultExtension, "emf");
  EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Enhanced Metafile Options"});
  EXPECT_EQ(Session().gViewerConfig.emfMetaFileW, 10000);
  EXPECT_EQ(Session().gViewerConfig.emfMetaFileMono, 1);
  EXPECT_TRUE(fs::exists(path));

  // Cancelled options write nothing, and the metafile commands say so.
  for (const auto& [format, name, message] :
       {std::tuple{PlotPicture::kEmf, "other.emf", "Error writing EMF file:\n"},
        std::tuple{PlotPicture::kWmf, "other.wmf", "Error writing WFM file:\n"}}) {
    boxes_->Clear();
    dialogs.paths = {folder_ / name};
    SavePlotPictureCommand(format, false);
    EXPECT_FALSE(fs::exists(folder_ / name));
    EXPECT_EQ(boxes_->LastText(), message + (folder_ / name));
  }
  // The bitmap options' cancel: nothing written, nothing said.
  boxes_->Clear();
  dialogs.paths = {folder_ / "other.png"};
  SavePlotPictureCommand(PlotPicture::kPng, false);
  EXPECT_FALSE(fs::exists(folder_ / "other.png"));
  EXPECT_TRUE(boxes_->Shown().empty());
}

TEST_F(PictureTest, TheGraphGoesToTheClipboardAsAMetafileWithItsBitmap) {
  ShowTransient();
  testing::ScriptedExportDialogs dialogs;
  dialogs.edits = {testing::KeepAsShown};
  Session().gViewerConfig.copyClipboardMetafileFormat = 2;
  CopyPlotToClipboard(136);
  EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Enhanced Metafile Options"});
  ASSERT_GT(backend_.copied.size(), 8u);
  EXPECT_EQ(backend_.copied[0], 1);  // the enhanced metafile's header record
  EXPECT_EQ(backend_.modes.size(), 1u);
  EXPECT_TRUE(boxes_->Shown().empty());
}

// The forms' own rules while they are open: RLE4 and RLE8 fix the depth and
// turn the bits buttons off, a switch of units converts the shown sides,
// and Reset All shows 150 x 105 mm unscaled in colour without closing.
TEST_F(PictureTest, TheOptionFormsFollowTheirRulesAndResetAll) {
  testing::ScriptedExportDialogs dialogs;
  dialogs.edits = {[](OptionsForm& f) {
    // Pixels are whole numbers.
    EXPECT_EQ(f.fields[0].text, "1600");
    EXPECT_EQ(f.fields[1].text, "1200");
    ASSERT_TRUE(f.changed);
    EXPECT_FALSE(f.reset);
    f.fields[3].choice = 2;  // RLE8
    f.changed(f, 3);
    EXPECT_EQ(f.fields[4].choice, 2);
    EXPECT_FALSE(f.fields[4].enabled);
    f.fields[3].choice = 1;  // RLE4
    f.changed(f, 3);
    EXPECT_EQ(f.fields[4].choice, 1);
    f.fields[3].choice = 3;  // OS2 PM: the depth is the user's again
    f.changed(f, 3);
    EXPECT_TRUE(f.fields[4].enabled);
    f.fields[4].choice = 3;
  }};
  ASSERT_TRUE(AskBitmapPictureOptions());
  EXPECT_EQ(Session().gBitmapPicture.type, 3);
  EXPECT_EQ(Session().gBitmapPicture.bits, 24);

  dialogs.edits = {[](OptionsForm& f) {
    f.fields[1].choice = 1;  // RLE4 in the screen capture form
    f.changed(f, 1);
    EXPECT_FALSE(f.fields[2].enabled);
  }};
  ASSERT_TRUE(AskScreenCaptureOptions());
  EXPECT_EQ(Session().gScreenCapture.bits, 4);

  Session().gViewerConfig.emfMetaFileW = 20000;
  Session().gViewerConfig.emfMetaFileMono = 1;
  dialogs.edits = {[](OptionsForm& f) {
    EXPECT_EQ(f.fields[1].text, "20");
    ASSERT_TRUE(f.reset);
    f.reset(f);
    EXPECT_EQ(f.fields[1].text, "15");
    EXPECT_EQ(f.fields[2].text, "10.5");
    EXPECT_FALSE(f.fields[3].checked);
    f.fields[0].choice = 1;
    f.changed(f, 0);
    EXPECT_EQ(f.fields[1].text, "5.91");
    EXPECT_EQ(f.fields[2].text, "4.13");
  }};
  ASSERT_TRUE(AskEmfOptions());
  EXPECT_EQ(Session().gViewerConfig.emfMetaFileMode, 1);
  EXPECT_EQ(Session().gViewerConfig.emfMetaFileW, 15011);  // 5.91 inches
  EXPECT_EQ(Session().gViewerConfig.emfMetaFileMono, 0);

  Session().gViewerConfig.wmfMetaFileMode = 1;
  dialogs.edits = {[](OptionsForm& f) {
    ASSERT_TRUE(f.reset);
    f.reset(f);
    EXPECT_EQ(f.fields[0].choice, 0);
    EXPECT_EQ(f.fields[1].text, "15000");
    EXPECT_EQ(f.fields[2].text, "10500");
  }};
  ASSERT_TRUE(AskWmfOptions());
  EXPECT_EQ(Session().gViewerConfig.wmfMetaFileMode, 0);
  EXPECT_EQ(Session().gViewerConfig.wmfMetaFileW, 15000);
  EXPECT_EQ(Session().gViewerConfig.wmfMetaFileH, 10500);
}

}  // namespace
}  // namespace qv::viewer
