// The GUI test harness itself: a frame opens under the test display, a button
// is driven by an event, and what the window shows is captured.
#include <set>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tests/support/gui_test_support.h"

namespace {

// Counts distinct colours in a coarse sample: a captured window with text,
// a button and an edit field has many, a black or blank capture has one.
int DistinctColours(const wxImage& image) {
  std::set<unsigned> colours;
  for (int y = 0; y < image.GetHeight(); y += 2)
    for (int x = 0; x < image.GetWidth(); x += 2)
      colours.insert((unsigned(image.GetRed(x, y)) << 16) | (unsigned(image.GetGreen(x, y)) << 8) |
                     image.GetBlue(x, y));
  return int(colours.size());
}

}  // namespace

TEST(GuiHarness, FrameWithControlsIsDrivenByEventsAndCaptured) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Harness check", wxPoint(40, 40), wxSize(360, 200));
  auto* panel = new wxPanel(frame);
  auto* label = new wxStaticText(panel, wxID_ANY, "Clicks: 0");
  auto* edit = new wxTextCtrl(panel, wxID_ANY, "R1 1 2 10k");
  auto* button = new wxButton(panel, wxID_ANY, "Count");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(label, 0, wxALL, 8);
  sizer->Add(edit, 0, wxALL | wxEXPAND, 8);
  sizer->Add(button, 0, wxALL, 8);
  panel->SetSizer(sizer);

  int clicks = 0;
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
    ++clicks;
    label->SetLabel(wxString::Format("Clicks: %d", clicks));
  });

  frame->Show();
  ASSERT_TRUE(qvtest::PumpUntil([&] { return frame->IsShownOnScreen(); }, 3000));

  for (int i = 0; i < 3; ++i) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(label->GetLabel(), "Clicks: 3");

  std::string path = qvtest::SaveWindowScreenshot(frame, "harness_frame");
  ASSERT_FALSE(path.empty());
  wxImage shot;
  ASSERT_TRUE(shot.LoadFile(path, wxBITMAP_TYPE_PNG));
  EXPECT_EQ(shot.GetSize(), frame->GetSize());
  EXPECT_GT(DistinctColours(shot), 4) << "the capture looks blank: " << path;

  frame->Destroy();
  qvtest::PumpEvents(50);
}
