// The model database browser's window on the suite's starter database: a
// library picked in the tree, a model in the list, its text shown and handed
// to the schematic editor; Find All in the list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "common/byte_codec.h"
#include "common/message_box.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "modeldb/browser_command_line.h"
#include "modeldb/browser_document.h"
#include "modeldb/model_database_folder.h"
#include "modeldb/model_scramble.h"
#include "modeldb/model_selection_file.h"
#include "modeldb/ui/browser_app.h"
#include "modeldb/ui/browser_frame.h"
#include "modeldb/ui/browser_views.h"
#include "modeldb/ui/model_printout.h"
#include "tests/common/temp_folder.h"
#include "modeldb/ui/browser_commands.h"
#include "tests/support/command_table_walk.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/program_process.h"
#include "tests/support/real_menus.h"
#include "tests/support/save_dialog_steps.h"
#include "tests/support/x_input.h"

namespace qv::modeldb {
namespace {

class BrowserWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gModelDatabaseFolder = QV_SOURCE_DIR;
    gModelDatabaseFolder += "/resources/models";
    SetModelScrambleText(kDefaultModelScrambleText);
    ASSERT_TRUE(StartModelDatabaseBrowser(doc_, save_.path() + "/"));
    frame_ = new BrowserFrame(doc_, false);
    frame_->SetSize(frame_->FromDIP(wxSize(1100, 860)));
    frame_->Show();
    qvtest::PumpEvents(300);
  }
  // The tool bar, the panes and the status bar, one below the other.
  void Shot(const std::string& name) {
    EXPECT_FALSE(
        qvtest::SaveStackedScreenshot({frame_->GetToolBar(), frame_->Panes(), frame_->GetStatusBar()}, name).empty());
  }
  void TearDown() override {
    frame_->Destroy();
    qvtest::PumpEvents(50);
    gModelDatabaseFolder.clear();
    SetProtectedBannerMode(0);
    ClearModelDatabaseState();
  }

  // The library opened and its second model's row activated.
  void ShowSecondModelOf(const char* libraryFile) {
    const int library = FindLibraryByFileName(libraryFile);
    ASSERT_EQ(doc_.OpenLibrary(library, 1), 1);
    doc_.UpdateAllViews(kHintLibraryOpened);
    ModelListView* list = frame_->List();
    ASSERT_GE(list->GetItemCount(), 2);
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    activated.SetEventObject(list);
    activated.m_itemIndex = 1;
    list->GetEventHandler()->ProcessEvent(activated);
  }

  qv::ScopedScriptedMessages messages_;
  qvtest::TempFolder save_;
  SpiceLibDoc doc_;
  BrowserFrame* frame_ = nullptr;
};

TEST_F(BrowserWindowTest, StarterDatabaseShownAndAModelHandedOff) {
  LibraryTreeView* tree = frame_->Tree();
  // Every main index entry is in the tree under its level.
  EXPECT_EQ(tree->GetCount(), 1 + gModelDatabase.libraries.size());
  const int library = FindLibraryByFileName("SIGBJT");
  ASSERT_GE(library, 0);
  const wxTreeItemId item = tree->ItemOf(library);
  ASSERT_TRUE(item.IsOk());
  EXPECT_EQ(tree->GetItemText(item), "Small-signal bipolar transistors");
  tree->SelectItem(item);
  qvtest::PumpEvents(100);
  ASSERT_EQ(doc_.currentLibrary, library);
  ModelListView* list = frame_->List();
  ASSERT_EQ(list->GetItemCount(), 8);  // with the common parts 2N2222 and 2N2907
  EXPECT_EQ(list->GetItemText(0, 1), "2N3904");
  EXPECT_EQ(list->GetItemText(0, 2), "Q  (NPN)");

  list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  qvtest::PumpEvents(200);
  EXPECT_EQ(doc_.modelName, "2N3904");
  const wxString text = frame_->Text()->GetValue();
  EXPECT_TRUE(text.Contains("*MODEL NAME:  2N3904")) << text;
  EXPECT_TRUE(text.Contains(".MODEL 2N3904 NPN (")) << text;
  Shot("quintabe_starter_database");

  // The hand-off for the schematic editor.
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(qv::ReadWholeFile(save_ / "MDBSELMODEL.INF", &bytes));
  qv::ByteReader r(bytes);
  EXPECT_EQ(r.I32At(0), library);
  EXPECT_EQ(r.I32At(4), 0);
  EXPECT_EQ(r.FixedTextAt(8, 128), "2N3904");
  EXPECT_EQ(r.FixedTextAt(136, 128), "SIGBJT");
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(BrowserWindowTest, FindAllFillsTheListAndAClickShowsAResult) {
  FindState find;
  find.text = "1N4";
  doc_.OnFindModel(find, SpiceLibDoc::FindAction::FindAll);
  qvtest::PumpEvents(100);
  ModelListView* list = frame_->List();
  ASSERT_EQ(list->GetItemCount(), doc_.resultCount);
  ASSERT_GE(doc_.resultCount, 5);
  EXPECT_EQ(list->GetItemText(0, 1), "1N4148");
  list->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  qvtest::PumpEvents(100);
  EXPECT_EQ(doc_.modelName, doc_.results[3].entry.modelName);
  // The list still shows the results.
  EXPECT_EQ(list->GetItemCount(), doc_.resultCount);
  EXPECT_TRUE(frame_->Text()->GetValue().Contains(wxString::FromUTF8(doc_.modelName.c_str())));
  Shot("quintabe_find_all");
}

// The text pane starts with a quarter of the panes' height, also after the
// window was resized before it was shown (the pane once started 8 pixels
// high, with no room for a model's text).
TEST_F(BrowserWindowTest, TextPaneStartsWithAQuarterOfTheHeight) {
  // This test's window, resized before it was shown, and one shown as the
  // program shows it.
  BrowserFrame* started = OpenBrowserWindow(doc_, ParseBrowserCommandLine({}));
  qvtest::PumpEvents(300);
  for (BrowserFrame* frame : {frame_, started}) {
    const int panes = frame->Panes()->GetClientSize().y;
    const int text = frame->Text()->GetSize().y;
    EXPECT_GT(text, panes / 5) << "text pane " << text << " of " << panes;
    EXPECT_LT(text, panes / 3) << "text pane " << text << " of " << panes;
  }
  started->Destroy();
  qvtest::PumpEvents(50);
}

// A double click (or Enter) on a row shows its model as a click does.
TEST_F(BrowserWindowTest, ActivatedRowShowsItsModel) {
  ASSERT_NO_FATAL_FAILURE(ShowSecondModelOf("SIGBJT"));
  ModelListView* list = frame_->List();
  qvtest::PumpEvents(100);
  EXPECT_EQ(doc_.modelName, list->GetItemText(1, 1).ToStdString());
  EXPECT_TRUE(frame_->Text()->GetValue().Contains("*MODEL NAME:  " + list->GetItemText(1, 1)));
}

// The text pane's edits are what Save writes and what the exported user
// part carries; the commands wait for a model.
TEST_F(BrowserWindowTest, EditedModelIsSavedAndExportedFromTheMenu) {
  auto enabled = [this](int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(frame_);
    frame_->ProcessWindowEvent(update);
    return update.GetEnabled();
  };
  EXPECT_FALSE(enabled(wxID_SAVE));
  const int library = FindLibraryByFileName("SIGBJT");
  ASSERT_EQ(doc_.OpenLibrary(library, 1), 1);
  ASSERT_EQ(doc_.SelectModel(0, kHintModelPicked), 1);
  qvtest::PumpEvents(100);
  EXPECT_TRUE(enabled(wxID_SAVE));
  frame_->Text()->AppendText("* my note\n");
  EXPECT_TRUE(doc_.modified);

  frame_->chooseSavePath = [this](const std::string& name, const std::string& extension) {
    EXPECT_EQ(extension, "TXT");
    EXPECT_EQ(name, "2N3904.TXT");
    return save_ / "bjts.lib";
  };
  wxCommandEvent saveAs(wxEVT_MENU, wxID_SAVEAS);
  frame_->ProcessWindowEvent(saveAs);
  const std::string saved = save_.Read("bjts.lib");
  EXPECT_NE(saved.find(".MODEL 2N3904 NPN ("), std::string::npos);
  EXPECT_NE(saved.find("* my note\r\n"), std::string::npos);
  EXPECT_FALSE(doc_.modified);
  EXPECT_EQ(frame_->GetTitle(), "Quorvane Model Database - bjts.lib");

  frame_->chooseUserPartPath = [this](const std::string& proposed) { return save_ / proposed; };
  frame_->Text()->AppendText("* exported\n");
  wxCommandEvent exportPart(wxEVT_MENU, wxID_HIGHEST + 5);
  frame_->ProcessWindowEvent(exportPart);
  const std::string part = save_.Read("2N3904.MDB.QVP");
  EXPECT_NE(part.find("*$STARTSYMBOL"), std::string::npos);
  EXPECT_NE(part.find("* exported\r\n*$ENDNETLIST"), std::string::npos) << part;
  EXPECT_EQ(messages_->LastText(), "Model 2N3904 successfully saved to user part file:\n" + (save_ / "2N3904.MDB.QVP"));
  // The delivered database stays as it was delivered.
  EXPECT_FALSE(std::filesystem::exists(gModelDatabaseFolder + "/QUINTABE.IDX"));
}

// Export As User Part through the toolkit's save dialog with a name typed
// without its extension while the user part of that name is there: the
// browser asks before replacing it, No brings the dialog back and keeps the
// file, Yes replaces it.
TEST_F(BrowserWindowTest, UserPartNameTypedWithoutItsExtensionAsksBeforeReplacingTheFileWithIt) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
  ASSERT_EQ(doc_.OpenLibrary(FindLibraryByFileName("SIGBJT"), 1), 1);
  ASSERT_EQ(doc_.SelectModel(0, kHintModelPicked), 1);
  qvtest::PumpEvents(100);
  const std::string kept = save_.Write("keep.QVP", "old");
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "Yes" : "No");
    qvtest::SaveDialogRun run;
    qvtest::InputThread input;
    input.Start([&] { run = qvtest::TypeNameInSaveDialog("^Save User Part File$", save_ / "keep", replace); });
    wxCommandEvent exportPart(wxEVT_MENU, wxID_HIGHEST + 5);
    frame_->ProcessWindowEvent(exportPart);
    ASSERT_TRUE(input.Finish(40000));
    qvtest::PumpEvents(200);
    EXPECT_TRUE(run.dialogShown);
    EXPECT_TRUE(run.asked) << "replaced unasked";
    EXPECT_FALSE(std::filesystem::exists(save_ / "keep"));
    if (replace) {
      EXPECT_NE(save_.Read("keep.QVP").find("*$STARTSYMBOL"), std::string::npos);
    } else {
      EXPECT_TRUE(run.shownAgain);
      EXPECT_EQ(save_.Read("keep.QVP"), "old");
    }
  }
}

// Print puts the shown text on pages (here a bitmap stands for the
// printer), and the status bar carries the lock-key panes.
TEST_F(BrowserWindowTest, ShownTextPrintsAndLockKeyPanesAreThere) {
  EXPECT_EQ(frame_->GetStatusBar()->GetFieldsCount(), 4);
  const int library = FindLibraryByFileName("SIGBJT");
  ASSERT_EQ(doc_.OpenLibrary(library, 1), 1);
  ASSERT_EQ(doc_.SelectModel(0, kHintModelPicked), 1);
  std::string text;
  for (int i = 0; i < 120; ++i) text += "* line " + std::to_string(i) + "\r\n";
  ModelTextPrintout printout(doc_.shownText + text, "2N3904");
  wxBitmap page(850, 1100);
  wxMemoryDC dc(page);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  printout.SetDC(&dc);
  printout.SetPPIPrinter(100, 100);
  printout.SetPPIScreen(100, 100);
  printout.SetPageSizePixels(850, 1100);
  printout.OnPreparePrinting();
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout.GetPageInfo(&minPage, &maxPage, &from, &to);
  // Ten-point lines on a page of 10 inches less the margins.
  EXPECT_GT(printout.LinesPerPage(), 40);
  EXPECT_LT(printout.LinesPerPage(), 100);
  EXPECT_EQ(maxPage,
            static_cast<int>((qv::SplitLines(doc_.shownText + text).size() - 1) / printout.LinesPerPage() + 1));
  EXPECT_GE(maxPage, 2);
  ASSERT_TRUE(printout.OnPrintPage(1));
  EXPECT_TRUE(printout.HasPage(maxPage));
  EXPECT_FALSE(printout.HasPage(maxPage + 1));
  dc.SelectObject(wxNullBitmap);
  const wxImage image = page.ConvertToImage();
  int dark = 0;
  for (int y = 0; y < 1100; ++y)
    for (int x = 0; x < 850; ++x)
      if (image.GetRed(x, y) < 128) {
        ++dark;
        // Nothing inside the half-inch margin.
        EXPECT_TRUE(x >= 50 && y >= 50 && x < 800 && y < 1050) << x << "," << y;
        if (x < 50 || y < 50) return;
      }
  EXPECT_GT(dark, 1000);
}

// The file named on the command line names the window.
TEST(BrowserWindowStart, StartFileIsTheTitle) {
  qv::ScopedScriptedMessages messages;
  qvtest::TempFolder save;
  gModelDatabaseFolder = std::string(QV_SOURCE_DIR) + "/resources/models";
  SetModelScrambleText(kDefaultModelScrambleText);
  SpiceLibDoc doc;
  ASSERT_TRUE(StartModelDatabaseBrowser(doc, save.path() + "/"));
  BrowserFrame* frame = OpenBrowserWindow(doc, ParseBrowserCommandLine({"-na", save.path() + "/my models.lib"}));
  qvtest::PumpEvents(100);
  EXPECT_EQ(frame->GetTitle(), "Quorvane Model Database - my models.lib");
  EXPECT_EQ(doc.savePath, save.path() + "/my models.lib");
  frame->Destroy();
  qvtest::PumpEvents(50);
  gModelDatabaseFolder.clear();
  SetProtectedBannerMode(0);
  ClearModelDatabaseState();
}

// The program itself starts without GTK's complaints about panes too small
// for their scroll bars, and without -savepath writes nothing beside itself.
TEST(BrowserProgram, StartsWithoutGtkWarnings) {
  const std::string program = std::string(QV_BIN_DIR) + "/quintabe";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "quintabe is not built";
  qvtest::TempFolder folder;
  qvtest::ScopedEnv data("XDG_DATA_HOME", folder.path() + "/data");
  qvtest::ProgramProcess browser;
  ASSERT_TRUE(browser.Start({program}, folder / "err.txt"));
  // The panes have their sizes once the window is shown.
  EXPECT_FALSE(qvtest::WaitForWindow(".", 30000, browser.pid()).empty()) << "quintabe showed no window";
  EXPECT_EQ(browser.End(30000), 0);
  const std::string err = folder.Read("err.txt");
  EXPECT_EQ(err.find("CRITICAL"), std::string::npos) << err.substr(0, 2000);
  EXPECT_FALSE(std::filesystem::exists(std::string(QV_BIN_DIR) + "/MDBSELMODEL.INF"));
}

// View > Toolbar and Status Bar chosen with the X server's pointer through
// the real menu: each click shows or hides its bar once, and the item shows
// the bar's state when the menu opens again.
TEST_F(BrowserWindowTest, BarItemsSwitchTheirBarOncePerClick) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  frame_->Raise();
  qvtest::PumpEvents(100);
  wxMenuBar* menus = frame_->GetMenuBar();
  for (const char* name : {"Toolbar", "Status Bar"}) {
    const int id = menus->FindMenuItem("View", name);
    ASSERT_NE(id, wxNOT_FOUND) << name;
    wxWindow* bar = std::string(name) == "Toolbar" ? static_cast<wxWindow*>(frame_->GetToolBar()) : frame_->GetStatusBar();
    ASSERT_NE(bar, nullptr) << name;
    for (bool after : {false, true}) {
      const qvtest::ShownMenuItem item = qvtest::ChooseMenuItem(frame_, id);
      ASSERT_TRUE(item.chosen) << name;
      EXPECT_EQ(item.checked, !after) << name << ": the mark before the click";
      EXPECT_EQ(bar->IsShown(), after) << name;
    }
    EXPECT_TRUE(qvtest::ShowMenuItem(frame_, id).checked) << name;
  }
}

}  // namespace
}  // namespace qv::modeldb

namespace qv::modeldb {
namespace {

// The browser's command table through its real window: the menu bar holds
// every place of the layout with the table's text and kind, each menu
// opens, and every key of the table, typed with the library tree, the model
// list or the model text holding the keyboard, brings its command (the
// tree's own Ctrl+F search and the text's own keys among them).
TEST_F(BrowserWindowTest, TheCommandTableThroughTheRealMenusAndKeys) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  frame_->Raise();
  qvtest::PumpEvents(100);
  EXPECT_EQ(qvtest::MenuBarFaults(frame_, frame_->Commands(), ModelBrowserMenuLayout()),
            std::vector<std::string>{});
  // Every command enabled: a model shown and a text to find again.
  ASSERT_NO_FATAL_FAILURE(ShowSecondModelOf("SIGBJT"));
  doc_.find.text = "2N";
  qvtest::PumpEvents(100);
  const std::string window = qvtest::WaitForWindow("Quorvane Model Database", 10000, ::getpid());
  ASSERT_FALSE(window.empty());
  for (wxWindow* focus : {static_cast<wxWindow*>(frame_->Tree()), static_cast<wxWindow*>(frame_->List()),
                          static_cast<wxWindow*>(frame_->Text())}) {
    const qvtest::KeyWalk walk = qvtest::WalkKeys(frame_, window, focus, frame_->Commands());
    EXPECT_EQ(walk.faults, std::vector<std::string>{}) << focus->GetClassInfo()->GetClassName();
    EXPECT_EQ(walk.greyed, std::vector<int>{}) << focus->GetClassInfo()->GetClassName();
  }
  EXPECT_EQ(qvtest::MenuMnemonicFaults(frame_, window), std::vector<std::string>{});
}

}  // namespace
}  // namespace qv::modeldb
