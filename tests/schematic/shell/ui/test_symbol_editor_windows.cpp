// The symbol dialogs in real windows: a default-library symbol open in the
// symbol editor beside its drawn preview, a twelve-pin shape made in the New
// Symbol dialog, and the symbol utilities (screenshots of each for review).
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <deque>
#include <functional>
#include <string>

#include "schematic/model/app_symbols.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_value.h"
#include "schematic/shell/new_symbol_dialog.h"
#include "schematic/shell/symbol_edit_dialog.h"
#include "schematic/shell/symbol_pin_defs_dialog.h"
#include "schematic/shell/symbol_utilities_dialog.h"
#include "schematic/shell/ui/setup_form_window.h"
#include "tests/schematic/shell/setup_form_fixture.h"
#include "tests/support/dialog_events.h"
#include "tests/support/gui_test_support.h"

namespace {

using qvtest::Type;

using qvtest::Pick;

using qvtest::Press;

// Counts the pixels of the preview area that are not white: a drawn symbol
// leaves many.
int InkedPixels(wxWindow* preview) {
  // The result is -1 when there is no window, no area or no picture, so a check for more than some
  // number of pixels fails in these cases as well.
  if (!preview) return -1;
  // Refresh only marks the area and Update paints it at once; the pump lets the picture settle
  // before it is read back from the window.
  preview->Refresh();
  preview->Update();
  qvtest::PumpEvents(100);
  const wxSize size = preview->GetClientSize();
  if (size.x <= 0 || size.y <= 0) return -1;
  wxBitmap shot(size.x, size.y, 24);
  {
    wxClientDC source(preview);
    // The memory DC holds the bitmap while it is selected, so the block ends before the bitmap is
    // converted.
    wxMemoryDC mem(shot);
    if (!mem.Blit(0, 0, size.x, size.y, &source, 0, 0)) return -1;
  }
  const wxImage image = shot.ConvertToImage();
  int inked = 0;
  // One channel under 200 is enough: pure red (255, 0, 0) counts as ink, a light grey of 200 in
  // all three does not.
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) < 200 || image.GetGreen(x, y) < 200 || image.GetBlue(x, y) < 200) ++inked;
  return inked;
}

// Runs the symbol dialogs against the default library with scripted steps. The runner gives each
// opened dialog the front step, lets it act, and only then takes the screenshot and presses OK, so
// the pictures show the edited state. A step may queue and open a further dialog while its own is
// up.
class SymbolEditorWindowsTest : public SetupDialogFixture {
 protected:
  struct Step {
    std::string shot;
    std::function<void(SetupFormWindow&)> act;
  };
  void SetUp() override {
    SetupDialogFixture::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test starts without the
    // library.
    ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
    SetSetupDialogRunner([this](void* owner, SetupDialogModel& model) {
      if (steps_.empty()) {
        ADD_FAILURE() << "unexpected dialog " << model.Layout().title;
        return 0;
      }
      // Moved into a local variable first, so the running step is untouched when its action adds
      // to the queue.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      auto* window = new SetupFormWindow(static_cast<wxWindow*>(owner), model);
      window->Show();
      qvtest::PumpEvents(100);
      step.act(*window);
      qvtest::PumpEvents(150);
      EXPECT_FALSE(qvtest::SaveWindowScreenshot(window, "schematic_" + step.shot).empty());
      // The dialog must accept the values; a refusal fails the test under the step's name and
      // gives the caller 0.
      const bool ok = window->PressOk();
      EXPECT_TRUE(ok) << step.shot;
      window->Destroy();
      qvtest::PumpEvents(20);
      return ok ? 1 : 0;
    });
  }
  void Expect(const std::string& shot, std::function<void(SetupFormWindow&)> act) {
    steps_.push_back({shot, std::move(act)});
  }
  std::deque<Step> steps_;
};

TEST_F(SymbolEditorWindowsTest, EditorShowsADefaultLibrarySymbolWithItsPreview) {
  SymbolValue symbol;
  // The editor works on this copy, which the test reads again after the dialog.
  ASSERT_EQ(CopySymbolAtIndex(FindSymbolInIndex("QNPN"), "QNPN", symbol.get()), 1);
  Expect("symbol_editor", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(kSymEditName), "QNPN");
    EXPECT_NE(w.Text(kSymEditCommands).find("\n"), std::string::npos);
    wxWindow* preview = w.FindWindow(kSymEditPreview);
    // In a step, ASSERT leaves only the lambda; the runner still takes the picture and presses OK.
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(InkedPixels(preview), 200);
    Type(&w, kSymEditDescription, "NPN transistor, edited");
    // The description is typed before Update is pressed, and the runner's OK then ends the dialog.
    Press(&w, kSymEditUpdate);
  });
  EXPECT_EQ(EditSymbolDialog(nullptr, symbol.get(), nullptr, "Edit Symbol"), 1);
  EXPECT_STREQ(symbol->description, "NPN transistor, edited");
  EXPECT_TRUE(steps_.empty());
}

TEST_F(SymbolEditorWindowsTest, NewSymbolWithTwelvePinsFromAShape) {
  Expect("new_symbol", [this](SetupFormWindow& w) {
    Pick(&w, kNewSymShapes, "Rectangle");
    // Queued from inside the running step. That step has already left the queue, so this one is in
    // front when the button below opens the pin dialog.
    Expect("symbol_shape_pins", [](SetupFormWindow& p) {
      Type(&p, kPinDefCount, "12");
      Press(&p, kPinDefUpdate);
    });
    Press(&w, kNewSymShapePins);
    Type(&w, kNewSymName, "XTWELVE");
    wxCheckBox* names = wxDynamicCast(w.FindWindow(kNewSymShowNames), wxCheckBox);
    ASSERT_NE(names, nullptr);
    // SetValue changes the box without an event, so the event a user's click would send is made by
    // hand.
    names->SetValue(true);
    wxCommandEvent event(wxEVT_CHECKBOX, kNewSymShowNames);
    event.SetEventObject(names);
    names->GetEventHandler()->ProcessEvent(event);
    // The shape is picked again after the pin dialog, and the form then counts 12 pins.
    Pick(&w, kNewSymShapes, "Rectangle");
    EXPECT_EQ(w.Text(kNewSymPinCount), "12");
    EXPECT_GT(InkedPixels(w.FindWindow(kNewSymPreview)), 200);
  });
  SymbolRecord* made = NewPartSymbolDialog(nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->pinCount, 12);
  EXPECT_STREQ(made->name, "XTWELVE");
  // A result of 0 means that the check found nothing wrong with the new symbol.
  EXPECT_EQ(SymbolValidate(made), 0);
  // The dialog hands the new symbol over to its caller, who must free it.
  SymbolFree(made);
}

TEST_F(SymbolEditorWindowsTest, UtilitiesListTheLibraryAndShowTheChosenSymbol) {
  Expect("symbol_utilities", [](SetupFormWindow& w) {
    // The row is found by its full text, name and description, so a new wording in the library
    // needs a change here.
    Pick(&w, kUtilLibraryList, "E  ;Voltage-controlled voltage source (out+ out- c+ c-)");
    EXPECT_GT(InkedPixels(w.FindWindow(kUtilPreview)), 100);
    EXPECT_TRUE(w.FindWindow(kUtilEdit)->IsEnabled());
  });
  EXPECT_EQ(SymbolUtilitiesDialog(nullptr), 1);
}

}  // namespace
