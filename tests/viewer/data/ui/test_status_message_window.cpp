#include "viewer/data/ui/status_message_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include "tests/support/gui_test_support.h"
#include "viewer/data/status_message.h"
#include "viewer/plot/plot_state.h"

namespace {

using namespace qv::viewer;

// Keeps the GUI thread busy without touching the event loop, as a long load
// does between two progress texts.
void BusyFor(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  volatile double sink = 0;
  while (std::chrono::steady_clock::now() < end) {
    for (int i = 0; i < 10000; ++i) sink = sink + i * 0.5;
  }
}

struct Counts {
  int grey = 0;
  int dark = 0;
};

Counts CountPixels(const wxImage& img) {
  Counts c;
  for (int y = 0; y < img.GetHeight(); ++y) {
    for (int x = 0; x < img.GetWidth(); ++x) {
      int r = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
      if (r == 192 && g == 192 && b == 192) ++c.grey;
      if (r < 80 && g < 80 && b < 80) ++c.dark;
    }
  }
  return c;
}

TEST(StatusMessageWindow, PaintsWhileTheGuiThreadIsBusy) {
  ScopedViewerState state;  // the window's count and text
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Orlenta", wxPoint(20, 20), wxSize(640, 420));
  frame->SetBackgroundColour(*wxWHITE);
  frame->Show();
  qvtest::PumpUntil([&] { return frame->IsShownOnScreen(); }, 3000);
  qvtest::PumpEvents(300);
  ASSERT_TRUE(RegisterStatusMessageClass(frame));

  // From here on nothing pumps events: every pixel must come from the
  // progress window's own painting.
  ShowStatusMessage("Reading file...");
  BusyFor(200);
  wxWindow* w = StatusMessageWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetPosition(), wxPoint(100, 100));
  EXPECT_EQ(w->GetSize(), wxSize(250, 90));
  wxImage first = qvtest::CaptureWindowNow(w);
  qvtest::SaveBitmap(wxBitmap(first), "status_message_busy_first");
  Counts a = CountPixels(first);
  EXPECT_GT(a.grey, 250 * 90 / 2) << "the grey background was not painted";
  EXPECT_GT(a.dark, 20) << "no text was painted";
  // A raised dialog frame round it: light above and left, dark below and
  // right.
  auto grey = [&](int x, int y) { return first.GetRed(x, y) == first.GetGreen(x, y) ? first.GetRed(x, y) : -1; };
  EXPECT_EQ(grey(0, 0), 224);
  EXPECT_EQ(grey(1, 40), 255);
  EXPECT_EQ(grey(249, 89), 96);
  EXPECT_EQ(grey(248, 40), 128);
  EXPECT_EQ(grey(2, 2), 192);

  UpdateStatusText("Reading PROBE data file...\nData block %d  Vars=%d  %d%% done\nTotal count %lu", 3, 1200, 45,
                   123456ul);
  BusyFor(200);
  wxImage second = qvtest::CaptureWindowNow(w);
  qvtest::SaveBitmap(wxBitmap(second), "status_message_busy_update");
  Counts b = CountPixels(second);
  EXPECT_GT(b.dark, a.dark) << "the longer text did not replace the first one";

  ShowStatusMessageSized(300, 120, "Reading SPICE3 RAW file...\nVars=%d  Data points=%lu\nLoad data %d%%", 5,
                         2000000ul, 80);
  BusyFor(200);
  w = StatusMessageWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetSize(), wxSize(300, 120));
  qvtest::SaveBitmap(wxBitmap(qvtest::CaptureWindowNow(w)), "status_message_busy_sized");

  ReleaseStatusMessage();
  EXPECT_NE(StatusMessageWindow(), nullptr);  // the sized window took a second reference
  ReleaseStatusMessage();
  EXPECT_EQ(StatusMessageWindow(), nullptr);
  frame->Destroy();
  qvtest::PumpEvents(100);
}

// The steps of a start (read the file, load the autoplot data, set the
// plots up) each close their box and open the next without the event loop
// running between them: the next text goes into the box still on the
// screen, and the box goes once the loop runs.
TEST(StatusMessageWindow, NextStepsTextReusesTheClosedBox) {
  ScopedViewerState state;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Orlenta", wxPoint(20, 20), wxSize(640, 420));
  frame->Show();
  qvtest::PumpUntil([&] { return frame->IsShownOnScreen(); }, 3000);
  ASSERT_TRUE(RegisterStatusMessageClass(frame));

  ShowStatusMessage("Reading file...");
  wxWeakRef<wxWindow> first = StatusMessageWindow();
  ASSERT_TRUE(first);
  CloseStatusWindow();
  EXPECT_EQ(StatusMessageWindow(), nullptr);  // closed, though still on the screen
  ShowStatusMessageSized(300, 120, "Loading autoplot data...");
  EXPECT_EQ(StatusMessageWindow(), first.get());
  EXPECT_EQ(first->GetSize(), wxSize(300, 120));
  qvtest::PumpEvents(100);
  ASSERT_TRUE(first);  // shown again: the loop leaves it
  BusyFor(150);
  EXPECT_GT(CountPixels(qvtest::CaptureWindowNow(first)).dark, 20) << "the second text was not painted";

  CloseStatusWindow();
  EXPECT_TRUE(qvtest::PumpUntil([&] { return !first; }, 3000)) << "the closed box stayed";
  ShowStatusMessage("Plot setup...");
  EXPECT_NE(StatusMessageWindow(), nullptr);
  CloseStatusWindow();
  frame->Destroy();
  qvtest::PumpEvents(100);
}

}  // namespace
