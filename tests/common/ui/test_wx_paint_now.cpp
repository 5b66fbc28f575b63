// Painting a window at once while the program stays busy: a child put up
// just after the toolkit drew a frame shows before the event loop runs
// again, and keeps its place once the toolkit lays the window out.
#include "common/ui/wx_paint_now.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "tests/support/gui_test_support.h"

namespace {

class PaintNowProbe : public wxWindow {
 public:
  PaintNowProbe(wxWindow* parent, wxPoint at, wxSize size) : wxWindow(parent, wxID_ANY, at, size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      dc.SetBackground(*wxRED_BRUSH);
      dc.Clear();
      ++paints;
    });
  }
  int paints = 0;
};

int RedPixels(const wxImage& image) {
  int red = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0) ++red;
  return red;
}

TEST(PaintWindowNow, NewChildShowsBeforeTheEventLoopRunsAgain) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Paint now", wxPoint(30, 30), wxSize(500, 360));
  frame->SetBackgroundColour(*wxWHITE);
  frame->Show();
  ASSERT_TRUE(qvtest::PumpUntil([&] { return frame->IsShownOnScreen(); }, 3000));
  qvtest::PumpEvents(200);

  // Two boxes one after the other, as the steps of a load put them up.
  for (const wxPoint at : {wxPoint(100, 100), wxPoint(60, 140)}) {
    auto* box = new PaintNowProbe(frame, at, wxSize(150, 70));
    qv::PaintWindowNow(box);
    EXPECT_GE(box->paints, 1) << "the box waited for the toolkit's next frame";
    EXPECT_GT(RedPixels(qvtest::CaptureWindowNow(box)), 150 * 70 / 2);
    EXPECT_EQ(box->GetScreenPosition(), frame->ClientToScreen(at)) << "placed elsewhere than asked";

    qvtest::PumpEvents(100);
    EXPECT_EQ(box->GetScreenPosition(), frame->ClientToScreen(at)) << "the toolkit's layout moved it";
    EXPECT_EQ(box->GetSize(), wxSize(150, 70));
    box->Destroy();
  }
  frame->Destroy();
  qvtest::PumpEvents(100);
}

}  // namespace
