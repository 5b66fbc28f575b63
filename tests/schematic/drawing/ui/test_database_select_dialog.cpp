// The database part selection dialog on the suite's starter database: a
// found model shows its information and its symbol in the preview.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/panel.h>

#include "common/ui/wx_draw_target.h"
#include "modeldb/model_database.h"
#include "modeldb/model_database_folder.h"
#include "modeldb/model_scramble.h"
#include "schematic/drawing/symbol_preview.h"
#include "schematic/drawing/ui/database_select_dialog.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/simulation/database_part_selection.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/schematic_fixture.h"
#include "tests/support/gui_test_support.h"

namespace {

class DatabaseSelectDialogTest : public SchematicFixture {
 protected:
  void SetUp() override {
    SchematicFixture::SetUp();
    // A copy of the delivered database: opening its symbol library writes
    // an index beside it, which must not land in the source tree.
    std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/resources/models", database_.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(database_ / "QUINTABE.IDX");
    gModelDatabaseFolder = database_.path();
    SetModelScrambleText(kDefaultModelScrambleText);
    ClearModelDatabaseState();
  }
  void TearDown() override {
    ClearSymbolPreview();
    ResetModelSelectionState();  // frees the preview symbol
    CloseSymbolLibrary();
    gModelDatabaseFolder.clear();
    ClearModelDatabaseState();
    SchematicFixture::TearDown();
  }
  qvtest::TempFolder database_;
};

TEST_F(DatabaseSelectDialogTest, FoundModelShowsItsInformationAndSymbol) {
  const std::string folder = EditorModelDatabaseFolder();
  ASSERT_GT(ReadAllModelsIndex(folder), 0);
  ASSERT_EQ(EnsureMainIndex(folder), 1);
  SetSymbolLibraryPath((folder + gModelDatabase.allModels.symbolLibraryName).c_str(), nullptr);
  ASSERT_EQ(OpenSymbolLibrary(), 1);

  qv::schematic::DatabaseSelectDialog dialog(nullptr);
  InitModelSelectDialog();
  ASSERT_EQ(FindModelByName("ua741", 1), 1) << messages_->LastText();
  dialog.ShowState();
  dialog.Show();
  qvtest::PumpEvents(300);
  EXPECT_EQ(dialog.Models()->GetStringSelection(), "UA741");
  EXPECT_EQ(Session().gModelSelection.deviceText, "X  (OPAMP)");
  EXPECT_EQ(Session().gModelSelection.libraryName, "OPAMPS");
  // The preview shows the op-amp's small body, which marks its inputs
  // itself: no subcircuit pin names are drawn over it.
  ASSERT_NE(View().gSymbolPreview.part.symbol, nullptr);
  EXPECT_STREQ(View().gSymbolPreview.symbol.name, "OPAMP5");
  EXPECT_STREQ(View().gSymbolPreview.symbol.pins[0].name, "");

  // The preview drawn into a bitmap as the dialog paints it: ink inside.
  const wxSize size = dialog.Preview()->GetClientSize();
  wxBitmap bmp(size.x, size.y, 24);
  {
    wxMemoryDC dc(bmp);
    qv::WxDrawTarget target(dc, {qv::DeviceKind::Bitmap, false, true});
    PaintSymbolPreview(&target, size.x, size.y, 0);
  }
  const wxImage image = bmp.ConvertToImage();
  int ink = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) < 128) ++ink;
  EXPECT_GT(ink, 50);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(&dialog, "schematic_database_select_dialog").empty());
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
  dialog.Hide();
}

}  // namespace
