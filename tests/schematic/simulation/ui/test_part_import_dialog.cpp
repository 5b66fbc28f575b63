// The "User Part Import Model" window: what it shows of the chosen
// definition, what it hands back, and a part name with a blank refused.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "common/message_box.h"
#include "schematic/simulation/ui/part_import_dialog.h"
#include "tests/support/gui_test_support.h"

namespace {

// Gives null when no child has the id or the child is of another class. Callers use the result
// unchecked, so id and type must both match the window's control.
template <typename T>
T* Control(wxWindow* dialog, int id) {
  return wxDynamicCast(dialog->FindWindow(id), T);
}

TEST(PartImportDialog, ShowsTheChosenDefinitionAndRefusesBlanksInTheName) {
  PartImportRequest request;
  request.modelPath = "/models/acme_analog.lib";
  ImportDefinition opamp;
  opamp.name = "ACA2001";
  opamp.type = "SUBCIRCUIT";
  opamp.letter = "X";
  for (const char* node : {"1", "2", "3", "4", "5"}) opamp.pins.push_back({node, ""});
  ImportDefinition npn;
  // This definition gets no pins, which is why choosing it later must empty the node list.
  npn.kind = 2;
  npn.name = "ACQ1";
  npn.type = "NPN";
  npn.letter = "Q";
  request.definitions = {opamp, npn};
  // The starting options are derived from the definitions, so the list has to be filled first.
  request.options = InitialImportOptions(request.definitions);

  // In place before the window exists, so that the refusal at the end is recorded as text instead
  // of waiting for an answer.
  qv::ScopedScriptedMessages ui;
  auto* dialog = new PartImportWindow(nullptr, request);
  dialog->Show();
  qvtest::PumpEvents(100);
  qvtest::SaveWindowScreenshot(dialog, "schematic_part_import_dialog");
  EXPECT_EQ(Control<wxTextCtrl>(dialog, 162)->GetValue(), "SUBCIRCUIT (5 pins)");
  EXPECT_EQ(Control<wxTextCtrl>(dialog, 161)->GetValue(), "X");
  wxListBox* nodes = Control<wxListBox>(dialog, 168);
  ASSERT_EQ(nodes->GetCount(), 5u);
  // Index 4 is the fifth pin: the label counts from one, then gives the node's name.
  EXPECT_EQ(nodes->GetString(4), "#5: 5");
  EXPECT_TRUE(Control<wxCheckBox>(dialog, 169)->IsChecked());
  EXPECT_TRUE(Control<wxCheckBox>(dialog, 158)->IsEnabled()) << "two definitions: the whole file is a choice";

  wxListBox* models = Control<wxListBox>(dialog, 159);
  // SetSelection sends no event of its own, so the handler that refreshes the other fields runs
  // only through the event built here, which carries the index and the list as a user's click
  // would.
  models->SetSelection(1);
  wxCommandEvent select(wxEVT_LISTBOX, 159);
  select.SetInt(1);
  select.SetEventObject(models);
  models->GetEventHandler()->ProcessEvent(select);
  EXPECT_EQ(Control<wxTextCtrl>(dialog, 162)->GetValue(), ".MODEL NPN");
  EXPECT_EQ(Control<wxTextCtrl>(dialog, 167)->GetValue(), "ACQ1");
  EXPECT_EQ(nodes->GetCount(), 0u);
  EXPECT_FALSE(Control<wxCheckBox>(dialog, 169)->IsEnabled());
  PartImportOptions options = dialog->Options();
  EXPECT_EQ(options.selected, 1);
  EXPECT_EQ(options.partName, "ACQ1");
  EXPECT_EQ(options.linkMode, 0);
  // The box was checked for the first definition; with no pins to name it must read as off.
  EXPECT_FALSE(options.usePinNames);

  Control<wxTextCtrl>(dialog, 167)->SetValue("MY PART");
  wxCommandEvent create(wxEVT_BUTTON, wxID_OK);
  dialog->GetEventHandler()->ProcessEvent(create);
  EXPECT_EQ(ui->LastText(), "Spaces not allowed in part name");
  // A refused name must leave the window open for correction.
  EXPECT_TRUE(dialog->IsShown());
  // wxWidgets windows are ended with Destroy, not delete, so that pending events are handled
  // first.
  dialog->Destroy();
}

}  // namespace
