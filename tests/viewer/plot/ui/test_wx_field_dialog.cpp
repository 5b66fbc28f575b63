// Number fields over real wx text controls: showing a value leaves the box
// unedited, an edit is seen once and then forgotten.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "tests/support/gui_test_support.h"
#include "viewer/plot/ui/wx_field_dialog.h"

namespace qv::viewer {
namespace {

TEST(WxFieldDialog, ShowEditAndReadThroughTextControls) {
  auto* dialog = new wxDialog(nullptr, wxID_ANY, "Axis limits", wxPoint(60, 60), wxSize(300, 140));
  auto* minBox = new wxTextCtrl(dialog, 1001);
  auto* maxBox = new wxTextCtrl(dialog, 1002);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(minBox, 0, wxALL | wxEXPAND, 6);
  sizer->Add(maxBox, 0, wxALL | wxEXPAND, 6);
  dialog->SetSizer(sizer);
  dialog->Show();
  qvtest::PumpEvents(100);

  WxFieldDialog fields(dialog);
  NumberField low{1001, 5, 20, 0, 0.0015};
  NumberField high{1002, 5, 20, 0, 9.99e299};
  ShowNumberField(fields, &low);
  ShowNumberField(fields, &high);
  EXPECT_EQ(minBox->GetValue(), "1.5m");
  EXPECT_EQ(maxBox->GetValue(), "");
  EXPECT_FALSE(minBox->IsModified());

  // The user types into the upper box only.
  maxBox->SetFocus();
  maxBox->WriteText("10k");
  maxBox->MarkDirty();
  qvtest::PumpEvents(50);
  qvtest::SaveWindowScreenshot(dialog, "viewer_number_fields");

  EXPECT_EQ(ReadNumberField(fields, &low), 0);
  EXPECT_EQ(ReadNumberField(fields, &high), 1);
  EXPECT_DOUBLE_EQ(high.value, 10000.0);
  EXPECT_EQ(high.changed, 1);
  EXPECT_FALSE(maxBox->IsModified());
  EXPECT_EQ(ReadNumberField(fields, &high), 0);  // read once, then unedited

  // An id without a text control is an empty, unedited box.
  NumberField missing{4711, 5, 20, 0, 3.0};
  EXPECT_EQ(ReadNumberField(fields, &missing), 0);
  dialog->Destroy();
}

}  // namespace
}  // namespace qv::viewer
