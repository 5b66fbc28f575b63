// The Drawing Options window: it shows the settings' buttons and hands back
// what the user marked.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "schematic/drawing/ui/drawing_options_window.h"
#include "tests/support/gui_test_support.h"

namespace {

// Load copies the state into the controls and Store reads the controls back, so the choices are
// made on the controls between the two calls.
TEST(DrawingOptionsWindow, ShowsAndHandsBackTheButtons) {
  DrawingOptionsState state;
  state.Check(kOptBorderRuler, true);
  state.Check(kOptScale1, true);
  state.Check(kOptSheetFirst + 2, true);
  state.Check(kOptGrid, true);
  auto* window = new DrawingOptionsWindow(nullptr);
  window->Load(state);
  window->Show();
  qvtest::PumpEvents(100);
  qvtest::SaveWindowScreenshot(window, "schematic_drawing_options_dialog");
  // Controls are found by their option id, which doubles as the window id; the cast gives null if
  // the id belongs to another kind of control.
  auto radio = [&](int id) { return wxDynamicCast(window->FindWindow(id), wxRadioButton); };
  ASSERT_NE(radio(kOptBorderRuler), nullptr);
  EXPECT_TRUE(radio(kOptBorderRuler)->GetValue());
  EXPECT_TRUE(radio(kOptSheetFirst + 2)->GetValue());
  EXPECT_EQ(radio(kOptSheetFirst + 7)->GetLabel(), "B portrait");
  EXPECT_FALSE(wxDynamicCast(window->FindWindow(kOptTitleBlock), wxCheckBox)->GetValue());
  // Border, scale and sheet are separate radio groups: marking one button clears its neighbour in
  // the same group, which the false results below rely on.
  radio(kOptBorderBox)->SetValue(true);
  radio(kOptScale2)->SetValue(true);
  radio(kOptSheetFirst + 6)->SetValue(true);
  wxDynamicCast(window->FindWindow(kOptTitleBlock), wxCheckBox)->SetValue(true);
  // Starts empty, so the grid mark found in it later must have travelled through Load and Store.
  DrawingOptionsState out;
  window->Store(&out);
  EXPECT_TRUE(out.Checked(kOptBorderBox));
  EXPECT_FALSE(out.Checked(kOptBorderRuler));
  EXPECT_TRUE(out.Checked(kOptScale2));
  EXPECT_FALSE(out.Checked(kOptScale1));
  EXPECT_TRUE(out.Checked(kOptSheetFirst + 6));
  EXPECT_FALSE(out.Checked(kOptSheetFirst + 2));
  EXPECT_TRUE(out.Checked(kOptGrid));
  EXPECT_TRUE(out.Checked(kOptTitleBlock));
  // Destroy defers deleting a top-level window, so events are pumped once more to let it go.
  window->Destroy();
  qvtest::PumpEvents(50);
}

}  // namespace
