// The Insert Part dialog in galder32's window under the display: it lists
// the default library's common part symbols, its User Part button brings in
// a user part file whose symbol shows in the preview (saved for review),
// and the part chosen there is dropped on the page with its symbol in use.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "common/ui/wx_draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/library_links.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/user_part_file.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/insert_part_model.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/ui/insert_part_window.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "schematic/shell/ui/select_symbol_window.h"
#include "schematic/shell/ui/sheet_window.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/schematic/shell/ui/editor_window.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace {

// What the test saw in the dialog.
struct Seen {
  int commonRows = 0;
  bool resistorListed = false;
  wxString name, modelLink, info, source;
  int previewInk = 0;
  std::string screenshot;
  bool accepted = false;
};
Seen gSeen;
std::string gPartPath;

// Dark pixels of the preview as the dialog paints it.
int PreviewInk(wxPanel* preview) {
  const wxSize size = preview->GetClientSize();
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    qv::WxDrawTarget target(dc, {qv::DeviceKind::Bitmap, false, true});
    PaintSymbolPreview(&target, size.x, size.y, 0);
  }
  const wxImage image = bitmap.ConvertToImage();
  int ink = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) < 128) ++ink;
  return ink;
}

// Insert Part chosen from galder32's menu; returns when its dialog has
// closed.
void ChooseInsertPart(MainFrame* frame) {
  wxCommandEvent insert(wxEVT_MENU, kCmdInsertPart);
  insert.SetEventObject(frame);
  frame->ProcessWindowEvent(insert);
}

// The part being placed dropped on the page with a real click (the pointer
// comes from beside the spot, so the sheet sees it move there), then the
// tool ended with a right click; waits for each to take effect.
void DropPendingPartOnTheSheet(SheetWindow* sheet) {
  wxUIActionSimulator mouse;
  int dx = 0, dy = 0;
  SchematicToDevice(View().gViewOrigin.x + 240, View().gViewOrigin.y + 160, &dx, &dy);
  const wxPoint at = sheet->ClientToScreen(wxPoint(dx, dy));
  mouse.MouseMove(at.x - 4, at.y - 4);
  qvtest::PumpEvents(80);
  mouse.MouseMove(at);
  qvtest::PumpEvents(150);
  mouse.MouseClick(wxMOUSE_BTN_LEFT);
  qvtest::PumpUntil([] { return Doc().gPartCount == 1; }, 2000);
  mouse.MouseClick(wxMOUSE_BTN_RIGHT);
  qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000);
}

// The dialog shown without its modal loop, so that the test can look at it
// and press its buttons between pumps of the event loop.
int DriveInsertPartWindow(void* owner, InsertPartModel& model) {
  InsertPartWindow window(static_cast<wxWindow*>(owner), model);
  window.Show();
  qvtest::PumpEvents(300);
  gSeen.commonRows = static_cast<int>(window.CommonList()->GetCount());
  gSeen.resistorListed = window.CommonList()->FindString("1k  ;Resistor") != wxNOT_FOUND;
  wxCommandEvent press(wxEVT_BUTTON, InsertPartWindow::kUserPart);
  press.SetEventObject(window.FindWindow(InsertPartWindow::kUserPart));
  window.ProcessWindowEvent(press);
  qvtest::PumpEvents(300);
  gSeen.name = window.Field(110);
  gSeen.modelLink = window.Field(111);
  gSeen.info = window.Field(112);
  gSeen.source = window.Field(113);
  gSeen.previewInk = PreviewInk(window.Preview());
  gSeen.screenshot = qvtest::SaveWindowScreenshot(&window, "schematic_insert_part_user_part");
  // Insert, as its button does.
  gSeen.accepted = model.Accept();
  window.Hide();
  return gSeen.accepted ? 1 : 0;
}

class InsertPartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGalderHome(env_, folder_.path(), kBinDir, "");
    SetPartChooser(nullptr);
    gSeen = Seen{};
  }
  void TearDown() override {
    SetInsertPartRunner(nullptr);
    SetUserPartFileChooser(nullptr);
    if (run_.frame) {
      Doc().gModifiedCount = 0;
      run_.frame->CloseWithoutQuestion();
      qvtest::PumpEvents(100);
    }
    EndSchematicRun(run_);
    ClearPart(&View().gPendingPart);
    FreePartList();
  }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  ScopedEnvironment env_;
  qv::ScopedScriptedMessages messages_;
  SchematicRun run_;
};

TEST_F(InsertPartWindowTest, UserPartChosenInTheDialogIsPlacedWithItsSymbolInUse) {
  MainFrame* frame = ShowEditorWindow(run_);
  ASSERT_NE(frame, nullptr);

  // A part of the project: a diode model carried in the file, with the
  // default library's diode embedded as its symbol.
  UserPart file;
  file.partNumber = "MYD";
  file.symbolName = "D";
  file.modelName = "MYD";
  file.description = "Diode of the project";
  file.hasModelText = true;
  file.modelText = ".MODEL MYD D(IS=1E-12)\r\n";
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  ASSERT_EQ(CopySymbolAtIndex(FindSymbolInIndex("D"), "D", file.symbol.get()), 1);
  file.embedded = true;
  const std::string path = folder_ / "MYD.qvp";
  ASSERT_TRUE(WriteUserPartFile(file, path));
  SetUserPartFileChooser([path](void*) { return path; });
  SetInsertPartRunner(DriveInsertPartWindow);

  frame->UpdateMenus();
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kCmdInsertPart));
  ChooseInsertPart(frame);
  qvtest::PumpEvents(100);

  EXPECT_EQ(gSeen.commonRows, Session().gDefaultLibrarySlot.record.count);
  EXPECT_GT(gSeen.commonRows, 30);
  EXPECT_TRUE(gSeen.resistorListed);
  EXPECT_EQ(gSeen.name, "MYD");
  EXPECT_EQ(gSeen.modelLink, wxString::FromUTF8(path));
  EXPECT_EQ(gSeen.info, "Diode of the project");
  EXPECT_EQ(gSeen.source, wxString::FromUTF8(path));
  EXPECT_GT(gSeen.previewInk, 50);
  EXPECT_FALSE(gSeen.screenshot.empty());
  ASSERT_TRUE(gSeen.accepted) << messages_->LastText();
  ASSERT_EQ(View().gEditState, EditPlacePart);

  SheetWindow* sheet = frame->Sheet();
  DropPendingPartOnTheSheet(sheet);

  ASSERT_EQ(Doc().gPartCount, 1);
  PartRecord* d1 = Doc().gPartListHead;
  EXPECT_STREQ(d1->reference, "D1");
  EXPECT_STREQ(d1->value, "MYD");
  ASSERT_NE(d1->symbol, nullptr);
  EXPECT_STREQ(d1->symbol->name, "D");
  SymbolTableMarkUsed();
  const int entry = SymbolTableIndexOf(d1->symbol);
  ASSERT_GE(entry, 0);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[entry].inUse, 1);
  EXPECT_STREQ(Doc().gSymbolsInUse.entries[entry].name, "MYD");
  ASSERT_NE(d1->modelLink, nullptr);
  EXPECT_STREQ(d1->modelLink->path, path.c_str());
  qvtest::PumpEvents(200);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet, "schematic_insert_part_placed").empty());
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
}

// Types into the modal Insert Part dialog's name field and presses Insert,
// as the user would, once the dialog is up.
class TypeAndInsert : public wxTimer {
 public:
  explicit TypeAndInsert(const char* name) : name_(name) {}
  void Notify() override {
    auto* dialog = dynamic_cast<InsertPartWindow*>(wxWindow::FindWindowByName("INSERT_PART_DLG"));
    if (!dialog || !dialog->IsModal()) return;
    Stop();
    static_cast<wxTextCtrl*>(dialog->FindWindow(InsertPartWindow::kNameField))->SetValue(name_);
    wxCommandEvent insert(wxEVT_BUTTON, wxID_OK);
    dialog->ProcessWindowEvent(insert);
    closed = !dialog->IsModal();
  }
  bool closed = false;

 private:
  const char* name_;
};

// Insert Part from the menu, with NAME typed into the dialog and its Insert
// button pressed; true when that closed the dialog.
bool InsertPartTypedInTheDialog(MainFrame* frame, const char* name) {
  TypeAndInsert driver(name);
  driver.Start(100);
  ChooseInsertPart(frame);
  driver.Stop();
  return driver.closed;
}

TEST_F(InsertPartWindowTest, TypedNameAndTheInsertButtonCloseTheDialogWithThePart) {
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  EXPECT_TRUE(InsertPartTypedInTheDialog(frame, "r"));
  EXPECT_EQ(View().gEditState, EditPlacePart);
  ASSERT_NE(View().gPendingPart.symbol, nullptr);
  EXPECT_STREQ(View().gPendingPart.symbol->name, "R");
  EXPECT_EQ(Session().gLastInsertPartChoice.state, kChoiceCommon);
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
}

// Watches the modal Insert Part dialog from the event loop: where the keys
// go when it opens, and what it shows of the name typed into it.
class WatchInsertPart : public wxTimer {
 public:
  void Notify() override {
    auto* dialog = dynamic_cast<InsertPartWindow*>(wxWindow::FindWindowByName("INSERT_PART_DLG"));
    if (!dialog || !dialog->IsModal()) return;
    auto* name = static_cast<wxTextCtrl*>(dialog->FindWindow(InsertPartWindow::kNameField));
    if (!opened) {
      opened = true;
      inUseShown = dialog->InUseList()->GetSelection() != wxNOT_FOUND;
    }
    // The keyboard's place once the dialog has it.
    if (wxWindow::FindFocus()) focusInName = wxWindow::FindFocus() == name;
    typed = name->GetValue().utf8_string();
    row = dialog->CommonList()->GetStringSelection().utf8_string();
    const SymbolRecord* shown = View().gSymbolPreview.part.symbol;
    preview = shown ? shown->name : "";
  }
  bool opened = false, inUseShown = false, focusInName = false;
  std::string typed, row, preview;
};

// Insert Part opened again after a resistor was placed: the resistor shows
// as the part in use, but the keys go to "Name:", as the manual says, and a
// name typed there selects its row of the common list and shows its symbol.
TEST_F(InsertPartWindowTest, ReopenedDialogTakesATypedNameAndShowsItsSymbol) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no xdotool";
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  InsertPartTypedInTheDialog(frame, "r");
  ASSERT_EQ(View().gEditState, EditPlacePart);
  // The resistor dropped on the page, then the tool ended.
  DropPendingPartOnTheSheet(frame->Sheet());
  ASSERT_EQ(Doc().gPartCount, 1);

  WatchInsertPart watch;
  watch.Start(50);
  qvtest::InputThread input;
  input.Start([] {
    const std::string window = qvtest::WaitForWindow("^Insert Part$", 10000);
    if (window.empty()) return;
    qvtest::PressKeys(window, {"d", "1", "n", "4"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    qvtest::PressKeys(window, {"Escape"});
  });
  ChooseInsertPart(frame);
  EXPECT_TRUE(input.Finish(15000));
  watch.Stop();
  ASSERT_TRUE(watch.opened);
  EXPECT_TRUE(watch.inUseShown) << "the resistor placed is offered again";
  EXPECT_TRUE(watch.focusInName);
  EXPECT_EQ(watch.typed, "d1n4");
  EXPECT_EQ(watch.row, "D1N4148  ;Diode (anode pin 1)");
  EXPECT_EQ(watch.preview, "D") << "the preview kept the symbol shown before";
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
}

// Where the common list's selected row is on the screen, read from the
// event loop while the modal dialog runs, for the input thread to click.
class WatchSelectedRow : public WatchInsertPart {
 public:
  void Notify() override {
    WatchInsertPart::Notify();
    auto* dialog = dynamic_cast<InsertPartWindow*>(wxWindow::FindWindowByName("INSERT_PART_DLG"));
    if (!dialog || !dialog->IsModal()) return;
    wxListBox* list = dialog->CommonList();
    const int selected = list->GetSelection();
    if (selected == wxNOT_FOUND) return;
    const int width = list->GetClientSize().x, height = list->GetClientSize().y;
    int first = -1, last = -1;
    for (int y = 0; y < height; ++y)
      if (list->HitTest(wxPoint(width / 3, y)) == selected) {
        if (first < 0) first = y;
        last = y;
      }
    if (first < 0) return;
    const wxPoint at = list->ClientToScreen(wxPoint(width / 3, (first + last) / 2));
    rowX = at.x;
    rowY = at.y;
  }
  std::atomic<int> rowX{-1}, rowY{-1};
};

// The beginning of a row's name typed into "Name:" highlights that row; a
// click on the highlighted row puts its name into the field, and Insert
// (Enter) takes the highlighted row instead of "Matching symbol not found".
TEST_F(InsertPartWindowTest, TheRowATypedBeginningHighlightsIsClickedAndInserted) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no xdotool";
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  for (bool click : {true, false}) {
    SCOPED_TRACE(click ? "the row clicked, then Insert" : "Insert at once");
    StartInsertPart(frame, kPlacementEnd, 0);
    ClearPart(&View().gPendingPart);
    WatchSelectedRow watch;
    watch.Start(50);
    std::string typedBeforeClick, typedAfterClick;
    qvtest::InputThread input;
    input.Start([&] {
      const std::string window = qvtest::WaitForWindow("^Insert Part$", 10000);
      if (window.empty()) return;
      qvtest::PressKeys(window, {"s", "i", "n", "parenleft"});
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      if (click) {
        typedBeforeClick = watch.typed;
        qvtest::Xdo({"mousemove", std::to_string(watch.rowX.load()), std::to_string(watch.rowY.load())});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        qvtest::Xdo({"click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        typedAfterClick = watch.typed;
      }
      qvtest::PressKeys(window, {"Return"});
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      // A message box or a dialog still open is closed, so the test ends.
      for (int i = 0; i < 3 && !qvtest::WaitForWindow("^(Insert Part|Galder.*|Information)$", 200).empty(); ++i)
        qvtest::Xdo({"key", "Escape"});
    });
    ChooseInsertPart(frame);
    EXPECT_TRUE(input.Finish(20000));
    watch.Stop();
    ASSERT_TRUE(watch.opened);
    EXPECT_EQ(watch.row, "SIN(0 1 1k)  ;Voltage source, sine (+ on pin 1)");
    if (click) {
      EXPECT_EQ(typedBeforeClick, "sin(");
      EXPECT_EQ(typedAfterClick, "SIN(0 1 1k)");
    }
    for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
    EXPECT_EQ(View().gEditState, EditPlacePart);
    ASSERT_NE(View().gPendingPart.symbol, nullptr);
    EXPECT_STREQ(View().gPendingPart.symbol->name, "VSIN");
  }
}

TEST(SelectSymbolWindowTest, FoundSymbolIsListedReadAndPreviewed) {
  ScopedSchematicState state;
  qv::ScopedScriptedMessages messages;
  qvtest::TempFolder user;
  std::snprintf(Session().gUserSymbolsFolder, sizeof Session().gUserSymbolsFolder, "%s", user.path().c_str());
  SymbolTableInit(0);
  {
    SelectSymbolModel model;
    model.Open();
    SelectSymbolWindow window(nullptr, "Select Part Symbol", model);
    window.Show();
    qvtest::PumpEvents(200);
    EXPECT_NE(window.Libraries()->FindString("default.sym"), wxNOT_FOUND);
    static_cast<wxTextCtrl*>(window.FindWindow(SelectSymbolWindow::kFindText))->ChangeValue("transistor");
    wxCommandEvent find(wxEVT_BUTTON, SelectSymbolWindow::kFind);
    window.ProcessWindowEvent(find);
    qvtest::PumpEvents(300);
    EXPECT_EQ(window.Libraries()->GetStringSelection(), "default.sym");
    EXPECT_EQ(window.Symbols()->GetStringSelection(), "2N2222  ;NPN bipolar transistor (C B E)");
    ASSERT_NE(model.Chosen(), nullptr);
    EXPECT_STREQ(model.Chosen()->name, "QNPN");
    EXPECT_GT(PreviewInk(window.Preview()), 50);
    EXPECT_FALSE(qvtest::SaveWindowScreenshot(&window, "schematic_select_symbol").empty());
    window.Hide();
    model.Finish(false, nullptr);
  }
  SymbolTableFree();
  ReleaseSymbolLibraries();
  for (const qv::BoxRequest& box : messages->Shown()) ADD_FAILURE() << box.text;
}

}  // namespace
