// The Netlist Options window: what it shows of the state and what it hands
// back after the user typed.
#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include "schematic/simulation/ui/netlist_dialogs.h"
#include "tests/support/gui_test_support.h"

namespace {

TEST(NetlistDialogs, OptionsWindowShowsAndHandsBackTheStartNode) {
  auto* dialog = new NetlistOptionsWindow(nullptr);
  dialog->Load({"100", false});
  dialog->Show();
  qvtest::PumpEvents(100);
  qvtest::SaveWindowScreenshot(dialog, "schematic_netlist_options_dialog");
  NetlistOptionsState state;
  dialog->Store(&state);
  EXPECT_FALSE(state.modified);
  EXPECT_EQ(state.startNode, "100");
  auto* field = wxDynamicCast(dialog->FindWindow(101), wxTextCtrl);
  ASSERT_NE(field, nullptr);
  field->SetValue("");
  field->WriteText("250");
  field->MarkDirty();  // as typing does
  dialog->Store(&state);
  EXPECT_TRUE(state.modified);
  EXPECT_EQ(state.startNode, "250");
  dialog->Destroy();
}

}  // namespace
