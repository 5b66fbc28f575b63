// The plot window shows the off-screen picture of the plots, in the direct
// and in the bitmap render mode, and draws the cursor marks and the zoom
// rectangle over the copy: the picture itself never holds them.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include <cmath>

#include "../plot_fixture.h"
#include "tests/support/gui_test_support.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/message_pump.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/ui/wx_plot_view.h"
#include "viewer/shell/viewer_config.h"

namespace qv::viewer {
namespace {

class PlotCanvasTest : public testing::PlotTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    testing::PlotTest::SetUp();
    Session().gRenderMode = GetParam();
    frame_ = new wxFrame(nullptr, wxID_ANY, "plots", wxDefaultPosition, wxSize(900, 600));
    canvas_ = new PlotCanvas(frame_);
    frame_->Show();
    qvtest::PumpEvents(100);
  }
  void TearDown() override {
    frame_->Destroy();
    qvtest::PumpEvents(50);
    testing::PlotTest::TearDown();
  }
  static wxColour Pixel(const wxImage& image, wxPoint p) {
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
  }
  static std::string Mode() { return GetParam() == 1 ? "_bitmap" : "_direct"; }
  // The bitmap mode has the picture at once, the direct mode once the
  // event loop has run.
  bool PictureReady() const {
    return qvtest::PumpUntil([this] { return !canvas_->PictureOutOfDate(); }, 3000);
  }
  void PlotOscillation() {
    Data().gCurrentAnalysis = kAnalysisTransient;
    std::vector<double> t = Ramp(400, 1e-6), v(400);
    for (int i = 0; i < 400; ++i) v[i] = std::sin(i * 0.05);
    DataVector* time = AddReal("TIME", t);
    AddReal("V(OSC)", v, time);
    ASSERT_EQ(Load({"V(OSC)"}), 1);
    AssignTraceStyle(0, false);
    ASSERT_EQ(PlotSetup(), 1);
    if (GetParam() == 1) {
      EXPECT_FALSE(canvas_->PictureOutOfDate());
    }
    ASSERT_TRUE(PictureReady());
  }

  wxFrame* frame_ = nullptr;
  PlotCanvas* canvas_ = nullptr;
};

TEST_P(PlotCanvasTest, MarksGoOverTheCopyOfThePicture) {
  PlotOscillation();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(canvas_->PlotBitmap().IsOk());
  EXPECT_EQ(canvas_->PlotBitmap().GetSize(), canvas_->GetClientSize());

  // A cursor cross in the middle of the plot area, and a zoom rectangle.
  const GraphInfo& g = Plots().gGraphInfo;
  CursorMark& c = Plots().gGraphInfo.cursors[0];
  c.shown = 1;
  c.plot = -1;
  c.shape = 4;  // both lines through the plot area
  c.pageX = g.areaLeft + g.areaWidth / 3;
  c.pageY = g.areaTop + g.areaHeight / 3;
  canvas_->SetZoomRect(wxRect(100, 100, 200, 120));
  std::string path = qvtest::SaveWindowScreenshot(canvas_, "plot_canvas_marks" + Mode());
  ASSERT_FALSE(path.empty());

  wxImage shown(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
  wxImage picture = canvas_->PlotBitmap().ConvertToImage();
  ASSERT_TRUE(shown.IsOk());
  DevicePoint d = PageToDevice(c.pageX, g.areaTop + g.areaHeight / 5);  // on the vertical cursor line
  const DrawColour cursor = kPalette[g.roleColours[kRoleCursor]];
  EXPECT_EQ(Pixel(shown, {d.x, d.y}), wxColour(cursor.r, cursor.g, cursor.b));
  EXPECT_NE(Pixel(picture, {d.x, d.y}), wxColour(cursor.r, cursor.g, cursor.b));
  // Hiding the mark shows the picture again, without drawing the plots.
  c.shown = 0;
  canvas_->SetZoomRect(std::nullopt);
  path = qvtest::SaveWindowScreenshot(canvas_, "plot_canvas_clean" + Mode());
  wxImage clean(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
  EXPECT_EQ(Pixel(clean, {d.x, d.y}), Pixel(picture, {d.x, d.y}));
}

// A new display mode and a new window size give a new picture.
TEST_P(PlotCanvasTest, PictureFollowsTheDisplayAndTheWindowSize) {
  PlotOscillation();
  ASSERT_FALSE(HasFailure());
  wxImage black = canvas_->PlotBitmap().ConvertToImage();
  EXPECT_EQ(Pixel(black, {5, 5}), *wxBLACK);

  Session().gViewerSettings.displayMode = 1;
  Plots().gGraphInfo.displayMode = 1;
  if (GetParam() == 1) canvas_->RecreatePlotBitmap();
  canvas_->InvalidatePlotWindow();
  ASSERT_TRUE(PictureReady());
  EXPECT_EQ(Pixel(canvas_->PlotBitmap().ConvertToImage(), {5, 5}), *wxWHITE);
  std::string path = qvtest::SaveWindowScreenshot(canvas_, "plot_canvas_white" + Mode());
  wxImage shown(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(shown.IsOk());
  EXPECT_EQ(Pixel(shown, {5, 5}), *wxWHITE);

  frame_->SetSize(700, 500);
  qvtest::PumpEvents(100);
  ASSERT_TRUE(PictureReady());
  EXPECT_EQ(canvas_->PlotBitmap().GetSize(), canvas_->GetClientSize());
}

// A bitmap made ahead serves the first picture, which is the picture a new
// bitmap would have held; made for another size, it is not used.
TEST_P(PlotCanvasTest, BitmapMadeAheadServesTheFirstPicture) {
  canvas_->PrepareNextBitmap();
  PlotOscillation();
  ASSERT_FALSE(HasFailure());
  const wxSize size = canvas_->GetClientSize();
  ASSERT_EQ(canvas_->PlotBitmap().GetSize(), size);
  wxBitmap fresh;
  ASSERT_TRUE(RenderPlotsToBitmap(&fresh, size.x, size.y, kDeviceScreen));
  const wxImage ahead = canvas_->PlotBitmap().ConvertToImage();
  const wxImage expected = fresh.ConvertToImage();
  int differing = 0;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x)
      if (Pixel(ahead, {x, y}) != Pixel(expected, {x, y})) ++differing;
  EXPECT_EQ(differing, 0);

  canvas_->PrepareNextBitmap();
  frame_->SetSize(700, 500);
  qvtest::PumpEvents(100);
  canvas_->InvalidatePlotWindow();
  if (GetParam() == 1) canvas_->RecreatePlotBitmap();
  ASSERT_TRUE(PictureReady());
  EXPECT_EQ(canvas_->PlotBitmap().GetSize(), canvas_->GetClientSize());
}

// A paint that comes while the picture is being made (the direct mode's
// render lets events through) finds the picture out of date; the render
// under way is the picture it asks for, and the plots are not drawn a
// second time once it is done (a start's first picture of a big file was
// drawn twice so).
// Only the direct mode lets events through while it draws.
class DirectPlotCanvasTest : public PlotCanvasTest {};

TEST_P(DirectPlotCanvasTest, PaintDuringTheRenderDrawsThePlotsOnce) {
  // Lets the paint through as the main window's pump does.
  // A render starts its count of points drawn afresh: a count lower than
  // at the pump before is a second render.
  struct PaintingPump : MessagePump {
    wxWindow* window = nullptr;
    int pumps = 0;
    int renders = 1;
    long long drawn = 0;
    void Pump(int) override {
      ++pumps;
      if (Plots().gRender.pointsDrawn < drawn) ++renders;
      drawn = Plots().gRender.pointsDrawn;
      window->Refresh(false);
      window->Update();
      wxTheApp->ProcessPendingEvents();
    }
  } pump;
  pump.window = canvas_;
  MessagePump* previous = SetMessagePump(&pump);
  Data().gCurrentAnalysis = kAnalysisTransient;
  constexpr int kPoints = 3000000;  // the render pumps every 1.2 million
  std::vector<double> t = Ramp(kPoints, 1e-9), v(kPoints);
  for (int i = 0; i < kPoints; ++i) v[i] = std::sin(i * 1e-5);
  DataVector* time = AddReal("TIME", t);
  AddReal("V(OSC)", v, time);
  ASSERT_EQ(Load({"V(OSC)"}), 1);
  AssignTraceStyle(0, false);
  ASSERT_EQ(PlotSetup(), 1);
  ASSERT_TRUE(PictureReady());
  qvtest::PumpEvents(300);
  SetMessagePump(previous);
  EXPECT_GT(pump.pumps, 0);
  EXPECT_EQ(pump.renders, 1) << "the plots were drawn again";
  EXPECT_FALSE(canvas_->PictureOutOfDate());
}

INSTANTIATE_TEST_SUITE_P(RenderModes, PlotCanvasTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 1 ? "Bitmap" : "Direct");
                         });
INSTANTIATE_TEST_SUITE_P(DirectMode, DirectPlotCanvasTest, ::testing::Values(0),
                         [](const ::testing::TestParamInfo<int>&) { return std::string("Direct"); });

}  // namespace
}  // namespace qv::viewer
