// The Save Symbol window over its logic: the controls show the state, the
// Browse buttons go through the file dialog runner, and State() reads back
// what the controls hold.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <string>

#include "schematic/drawing/ui/symbol_library_dialogs.h"
#include "schematic/model/library_file_dialogs.h"
#include "tests/schematic/drawing/library_fixture.h"
#include "tests/support/dialog_events.h"
#include "tests/support/gui_test_support.h"

namespace {

class SymbolSaveDlgTest : public LibraryFixture {
 protected:
  void TearDown() override {
    SetFileDialogRunner(nullptr);
    LibraryFixture::TearDown();
  }
};

using qvtest::Press;

TEST_F(SymbolSaveDlgTest, ControlsFollowTheStateAndTheBrowseButtons) {
  std::string library = WriteFile("mine.sym", ".LIB \"transistors.lib\"\n[A]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n");
  SetFileDialogRunner([&](void*, const FileDialogRequest& r) {
    if (r.title == "Symbol Library Files") return FileDialogResult{FileDialogResult::kChosen, library, 0};
    return FileDialogResult{};  // the model library browse is cancelled
  });
  SymbolSaveDialogState state{"OPAMP.SYM", "", false};
  auto* dialog = new SymbolSaveDlg(nullptr, state);
  dialog->Show();
  qvtest::PumpEvents(200);
  EXPECT_EQ(dialog->GetTitle(), "Save Symbol");
  auto* path = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(kSymbolSavePathEdit));
  auto* model = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(kSymbolSaveModelEdit));
  auto* link = dynamic_cast<wxCheckBox*>(dialog->FindWindow(kSymbolSaveLinkBox));
  ASSERT_TRUE(path && model && link);
  EXPECT_EQ(path->GetValue(), "OPAMP.SYM");
  EXPECT_FALSE(link->GetValue());
  EXPECT_EQ(link->GetLabel(), "Save simulation model library file link");
  // Browse for the library: its own model library comes with it.
  Press(dialog, kSymbolSavePathBrowse);
  EXPECT_EQ(path->GetValue().utf8_string(), library);
  EXPECT_EQ(model->GetValue(), "transistors.lib");
  EXPECT_TRUE(link->GetValue());
  qvtest::PumpEvents(100);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(dialog, "schematic_symbols_save_symbol_dialog").empty());
  // A cancelled model browse leaves the edit as it was.
  Press(dialog, kSymbolSaveModelBrowse);
  EXPECT_EQ(model->GetValue(), "transistors.lib");
  model->ChangeValue("other.lib");
  SymbolSaveDialogState read = dialog->State();
  EXPECT_EQ(read.libraryPath, library);
  EXPECT_EQ(read.modelLibrary, "other.lib");
  EXPECT_TRUE(read.linkChecked);
  dialog->Destroy();
  qvtest::PumpEvents(50);
}

}  // namespace
