// A saved plot arrangement drawn before the viewer closes and after it is
// recalled: the two pictures are the same. The Format and History dialog
// windows over their models. Screenshots for review.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cstring>

#include "../format_fixture.h"
#include "tests/support/gui_test_support.h"
#include "viewer/plot/format_dialogs.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/trace_history.h"
#include "viewer/plot/ui/wx_format_dialogs.h"
#include "viewer/plot/ui/wx_history_dialogs.h"
#include "viewer/plot/ui/wx_plot_view.h"

namespace qv::viewer {
namespace {

// Drives the format and history dialogs without a modal loop: each test builds a model, creates a
// window over it, shows it and pumps events before looking controls up by numeric id. Clicks are
// synthesised, and the result is then read from the model or the session state, so a model has to
// outlive its window. The picture test uses no dialog; it renders the plots off screen on both
// sides of a save, reopen and recall.
class FormatWindowTest : public testing::FormatTest {
 protected:
  // The event starts at the button and, being a command event, travels up to the dialog, so a
  // handler bound on either one gets it. A missing button ends only this helper: the failure is
  // recorded, but the calling test goes on.
  static void Click(wxDialog* d, int id) {
    wxWindow* button = d->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
    qvtest::PumpEvents(20);
  }
  // The fixed size and the export device keep the result independent of any window. The check is
  // an EXPECT because a fatal assertion can't be used in a function that returns a value.
  static wxImage Picture(const std::string& name) {
    wxBitmap bitmap;
    EXPECT_TRUE(RenderPlotsToBitmap(&bitmap, 1000, 700, kDeviceBitmapExport));
    qvtest::SaveBitmap(bitmap, name);
    return bitmap.ConvertToImage();
  }
};

TEST_F(FormatWindowTest, RecalledPlotsLookTheSameAsTheSavedOnes) {
  AddTransient();
  ShowArrangedPlots();
  // Has to be taken before Reopen(), while the arrangement that gets saved is still the one on
  // screen.
  const wxImage saved = Picture("viewer_format_saved");
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(1), "pictures"), 1);

  Reopen();
  ASSERT_EQ(Load({"V(OUT)"}, 0), 1);
  ASSERT_EQ(PlotSetup(), 1);
  AllRecallOptions();
  ASSERT_EQ(ReadFormatFile(FormatSlotPath(1), kRecallOntoAnalysis), 1);
  // Set up again after the recall, so that the second picture is drawn from the recalled settings
  // and not from the plain V(OUT) plot above.
  ASSERT_EQ(PlotSetup(), 1);
  const wxImage recalled = Picture("viewer_format_recalled");
  ASSERT_EQ(saved.GetSize(), recalled.GetSize());
  // wxImage keeps three bytes per pixel, here 1000 * 700 * 3 = 2100000. The length comes from the
  // saved image alone, so the sizes must be compared first.
  const std::size_t bytes = static_cast<std::size_t>(saved.GetWidth()) * saved.GetHeight() * 3;
  EXPECT_EQ(std::memcmp(saved.GetData(), recalled.GetData(), bytes), 0);
}

TEST_F(FormatWindowTest, RecallWindowShowsTheFilesAndTakesTheCheckBoxes) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(2), "two plots"), 1);
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(0), "Last session"), 1);
  RecallFormatDialog model;
  wxDialog* window = CreateRecallFormatWindow(nullptr, model);
  window->Show();
  qvtest::PumpEvents(100);
  auto* list = dynamic_cast<wxListBox*>(window->FindWindow(102));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2u);
  // Slot 2 was saved first yet comes second: the list doesn't follow the order of saving.
  EXPECT_EQ(list->GetString(1), "02: two plots");
  auto* title = dynamic_cast<wxCheckBox*>(window->FindWindow(110));
  auto* traces = dynamic_cast<wxCheckBox*>(window->FindWindow(111));
  ASSERT_TRUE(title && traces);
  EXPECT_FALSE(title->GetValue());
  EXPECT_TRUE(traces->GetValue());
  qvtest::SaveWindowScreenshot(window, "viewer_recall_format_dialog");
  // Both boxes are flipped from the states checked above, so untouched defaults can't satisfy the
  // checks after OK.
  title->SetValue(true);
  traces->SetValue(false);
  list->SetSelection(1);
  Click(window, wxID_OK);
  EXPECT_EQ(model.selection, 1);
  EXPECT_TRUE(model.options.On(kRecallTitle));
  EXPECT_FALSE(model.options.On(kRecallTraces));
  window->Destroy();
}

TEST_F(FormatWindowTest, SaveAndOptionsWindowsReachTheirModels) {
  AddTransient();
  ShowArrangedPlots();
  SaveFormatDialog save;
  wxDialog* window = CreateSaveFormatWindow(nullptr, save);
  window->Show();
  qvtest::PumpEvents(100);
  auto* description = dynamic_cast<wxTextCtrl*>(window->FindWindow(103));
  ASSERT_NE(description, nullptr);
  // Compares just the first 22 characters, the length of the expected text; whatever follows is
  // left open.
  EXPECT_EQ(description->GetValue().substr(0, 22), "Volts at the amplifier");
  qvtest::SaveWindowScreenshot(window, "viewer_save_format_dialog");
  description->SetValue("typed");
  Click(window, wxID_OK);
  EXPECT_EQ(save.description, "typed");
  window->Destroy();

  FormatOptionsDialog options;
  window = CreateFormatOptionsWindow(nullptr, options);
  window->Show();
  qvtest::PumpEvents(100);
  qvtest::SaveWindowScreenshot(window, "viewer_format_options_dialog");
  // The model is read straight after this click, with no OK in between: Reset acts on it at once.
  Click(window, 114);  // Reset
  EXPECT_TRUE(options.changed);
  EXPECT_EQ(options.grid, 2);
  EXPECT_EQ(options.plotArea, 0);
  window->Destroy();
}

TEST_F(FormatWindowTest, HistoryWindowsListTheRuns) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveTraceHistoryFile(), 1);
  ASSERT_EQ(SaveTraceHistoryFile(), 1);
  ScanHistoryFiles();
  HistoryAddDialog add;
  wxDialog* window = CreateHistoryAddWindow(nullptr, add);
  window->Show();
  qvtest::PumpEvents(100);
  auto* list = dynamic_cast<wxListBox*>(window->FindWindow(101));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2u);
  // The later of the two saves heads the list, and its number is also what the id field starts
  // with.
  EXPECT_EQ(list->GetString(0).substr(0, 11), "Last: Run#2");
  auto* id = dynamic_cast<wxTextCtrl*>(window->FindWindow(103));
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->GetValue(), "#2");
  qvtest::SaveWindowScreenshot(window, "viewer_history_add_dialog");
  Click(window, 105);  // Add all
  EXPECT_EQ(Session().gHistory.marked, 2);
  window->Destroy();

  HistoryOptionsDialog options(true);
  window = CreateHistoryOptionsWindow(nullptr, options);
  window->Show();
  qvtest::PumpEvents(100);
  EXPECT_EQ(window->GetTitle(), "Save Traces History Options");
  qvtest::SaveWindowScreenshot(window, "viewer_history_options_dialog");
  window->Destroy();
}

}  // namespace
}  // namespace qv::viewer
