// galder32 under the display: the main window with its menus, toolbar and
// status bar painting a page (saved for review at 100 % and fit page), the
// close protocol, the dialog fields over real text controls, and the end of
// the program heard by another program of the suite.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "schematic/drawing/part_drawing.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/menu_layout.h"
#include "schematic/shell/ui/menu_builder.h"
#include "schematic/shell/dialog_fields.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "schematic/shell/ui/sheet_window.h"
#include "schematic/shell/ui/toolbar_icons.h"
#include "schematic/shell/ui/wx_dialog_fields.h"
#include "tests/common/bus_peer_process.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/library_circuit.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/support/command_table_walk.h"
#include "tests/support/menu_command_recorder.h"
#include "tests/support/real_menus.h"
#include "tests/support/save_dialog_steps.h"
#include "tests/support/x_input.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/program_process.h"

namespace {

// A small RC circuit placed through the part, wire, junction, label and
// text records of the current page.
bool BuildCircuit() {
  bool ok = PlaceLibraryPart("VSIN", "V1", nullptr, 240, 400) && PlaceLibraryPart("R", "R1", nullptr, 400, 320) &&
            PlaceLibraryPart("CV", "C1", nullptr, 480, 400) && PlaceLibraryPart("RV", "R2", nullptr, 560, 400) &&
            PlaceLibraryPart("GND", "0", nullptr, 240, 480) && PlaceLibraryPart("GND", "0", nullptr, 480, 480) &&
            PlaceLibraryPart("GND", "0", nullptr, 560, 480);
  AddWireBetween(240, 320, 240, 368);
  AddWireBetween(240, 320, 368, 320);
  AddWireBetween(432, 320, 560, 320);
  AddWireBetween(560, 320, 560, 368);
  AddWireBetween(480, 320, 480, 376);
  AddWireBetween(240, 432, 240, 480);
  AddWireBetween(480, 424, 480, 480);
  AddWireBetween(560, 432, 560, 480);
  JunctionRecord* dot = NewJunction();
  dot->x = 480;
  dot->y = 320;
  dot->boxX1 = dot->boxY1 = -3;
  dot->boxX2 = dot->boxY2 = 3;
  NodeLabelRecord* label = NewNodeLabel();
  std::strcpy(label->name, "OUT");
  label->x = 496;
  label->y = 316;
  label->width = 24;
  TextRecord* text = NewTextObject();
  std::strcpy(text->text, "RC low-pass with load");
  text->x = 240;
  text->y = 240;
  return ok;
}

int Ink(const wxBitmap& bitmap, const wxRect& area) {
  wxImage image = bitmap.ConvertToImage();
  int n = 0;
  for (int y = area.y; y < area.GetBottom() && y < image.GetHeight(); ++y)
    for (int x = area.x; x < area.GetRight() && x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100) ++n;
  return n;
}

// The whole main window as the screen shows it, menu bar, toolbar and
// status bar included: cut out of the root window by ImageMagick's import
// when it is there (the window's own device context shows only its client
// area under GTK), else the window's own picture.
std::string SaveFrameScreenshot(wxFrame* frame, const std::string& name) {
  frame->Raise();
  frame->Refresh();
  frame->Update();
  qvtest::PumpEvents(300);
  wxRect r = frame->GetScreenRect();
  std::string path = qvtest::ScreenshotDir() + "/" + name + ".png";
  std::string command = "import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                        "+" + std::to_string(r.x) + "+" + std::to_string(r.y) + " " + path;
  if (std::filesystem::exists("/usr/bin/import") && std::system((command + " 2>/dev/null").c_str()) == 0 &&
      std::filesystem::exists(path))
    return path;
  return qvtest::SaveWindowScreenshot(frame, name);
}

void Command(MainFrame* frame, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  frame->ProcessWindowEvent(event);
}

class GalderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGalderHome(env_, folder_.path(), kBinDir, "[Orlenta]\nAutoClose=1\n");
  }
  void TearDown() override {
    if (run_.frame) {
      Doc().gModifiedCount = 0;
      run_.frame->CloseWithoutQuestion();
      qvtest::PumpEvents(100);
    }
    EndSchematicRun(run_);
    FreePartList();
  }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  ScopedEnvironment env_;
  qv::ScopedScriptedMessages messages_;
  SchematicRun run_;
};

TEST_F(GalderWindowTest, PaintsThePageAtFullSizeAndFitPage) {
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  ASSERT_TRUE(run_.started);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
  EXPECT_EQ(frame->GetSize(), wxSize(1000, 720));
  EXPECT_TRUE(frame->GetTitle().Contains("untitled.sch")) << frame->GetTitle();
  EXPECT_EQ(std::string(Doc().gSchematicPath), folder_ / "project/untitled.sch");

  ASSERT_TRUE(BuildCircuit()) << "the default symbols were not found";
  InvalidateSheet();
  qvtest::PumpEvents(300);

  wxStatusBar* bar = frame->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetFieldsCount(), 5);
  EXPECT_EQ(bar->GetStatusText(1), "100%");
  EXPECT_EQ(bar->GetStatusText(2), " Page 1 of 1");
  EXPECT_EQ(bar->GetStatusText(3), " Edit");

  wxToolBar* toolbar = frame->Toolbar();
  ASSERT_NE(toolbar, nullptr);
  int tools = 0;
  for (int id : SchematicToolbar()) {
    if (!id) continue;
    ++tools;
    EXPECT_EQ(toolbar->GetToolShortHelp(id), wxString(FindCommand(id)->tip));
    // The insert tools start a drawing mode and stay push buttons: a toggle
    // button would stay down after the mode ended.
    ASSERT_NE(toolbar->FindById(id), nullptr);
    EXPECT_EQ(toolbar->FindById(id)->GetKind(), wxITEM_NORMAL) << id;
  }
  EXPECT_EQ(tools, 20);

  frame->UpdateMenus();
  wxMenuBar* menus = frame->GetMenuBar();
  EXPECT_EQ(menus->GetMenuCount(), 9u);
  EXPECT_EQ(menus->GetMenuLabelText(6), "Simulation");
  EXPECT_TRUE(menus->IsChecked(kCmdSelectObject));
  EXPECT_TRUE(menus->IsChecked(kCmdEngineSuite));
  EXPECT_FALSE(menus->IsEnabled(kCmdFlatNetlist));
  EXPECT_TRUE(menus->IsEnabled(kCmdSave));

  std::string full = SaveFrameScreenshot(frame, "galder_window_100");
  EXPECT_FALSE(full.empty());
  SheetWindow* sheet = frame->Sheet();
  // At 100 % the sheet is larger than the view: both bars scroll.
  EXPECT_GT(sheet->GetScrollRange(wxHORIZONTAL), 1);
  EXPECT_GT(sheet->GetScrollRange(wxVERTICAL), 1);
  // The circuit's corner at 100 %: parts, wires and texts left ink there.
  EXPECT_GT(Ink(sheet->PagePicture(), wxRect(200, 200, 420, 320)), 400);

  Command(frame, kCmdFitPage);
  qvtest::PumpEvents(300);
  EXPECT_EQ(bar->GetStatusText(1), "Page");
  EXPECT_LE(sheet->GetScrollRange(wxHORIZONTAL), 1);
  EXPECT_LE(sheet->GetScrollRange(wxVERTICAL), 1);
  std::string fit = SaveFrameScreenshot(frame, "galder_window_fit_page");
  EXPECT_FALSE(fit.empty());
  EXPECT_GT(Ink(sheet->PagePicture(), wxRect(0, 0, sheet->GetClientSize().x, sheet->GetClientSize().y)), 400);

  Command(frame, kCmdZoomIn);
  qvtest::PumpEvents(200);
  EXPECT_EQ(bar->GetStatusText(1), "80%");
}

TEST_F(GalderWindowTest, CancelAtTheSaveQuestionKeepsTheWindow) {
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  MainFrame* frame = run_.frame;
  bool destroyed = false;
  frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == frame) destroyed = true;
    e.Skip();
  });
  qvtest::PumpEvents(100);
  Doc().gModifiedCount = 1;
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  frame->Close();
  qvtest::PumpEvents(100);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(messages_->LastText(), "Schematic has been modified. Do you want to save?");

  messages_->QueueAnswer(qv::BoxAnswer::No);
  frame->Close();
  qvtest::PumpUntil([&] { return destroyed; }, 2000);
  EXPECT_TRUE(destroyed);
  run_.frame = nullptr;
  // The close wrote the editor's keys and kept the other program's section.
  std::string ini = folder_.Read("config/quorvane/QUORVANE.INI");
  EXPECT_NE(ini.find("[Orlenta]\nAutoClose=1\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("LastFile=" + folder_ / "project/untitled.sch"), std::string::npos) << ini;
  EXPECT_NE(ini.find("WindowShowMode=1\nWindowShowPos=20 20 1020 740"), std::string::npos) << ini;
  Doc().gModifiedCount = 0;
}

// Keys typed into the drawing window: the shortcut table, each command run
// once (the menu's own shortcuts must not run it a second time), Esc kept
// for the drawing window.
TEST_F(GalderWindowTest, ShortcutKeysRunTheirCommandOnce) {
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  MainFrame* frame = run_.frame;
  qvtest::PumpEvents(300);
  frame->Raise();
  frame->Sheet()->SetFocus();
  qvtest::PumpEvents(200);
  wxUIActionSimulator keys;
  keys.Char('N', wxMOD_ALT);
  qvtest::PumpUntil([] { return View().gNodeNumbersShown != 0; }, 2000);
  qvtest::PumpEvents(200);
  EXPECT_EQ(View().gNodeNumbersShown, 1);
  frame->UpdateMenus();
  EXPECT_TRUE(frame->GetMenuBar()->IsChecked(kCmdNodeNumbers));

  keys.Char(WXK_NUMPAD_ADD);
  qvtest::PumpEvents(300);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "150%");
  keys.Char('-');
  qvtest::PumpEvents(300);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "100%");
  keys.Char(WXK_ESCAPE);
  keys.Char(WXK_PAGEDOWN);
  qvtest::PumpEvents(300);
  EXPECT_EQ(View().gScrollState[kScrollVertical].position, 4);
  EXPECT_TRUE(frame->IsShown());
}

// Keys typed through the display into the drawing window: "+" of the main
// keyboard (Shift with "=") zooms as the keypad's does; the key of a command
// greyed now brings no command and is no key of the drawing window either
// (Ctrl+PageUp is Previous page, greyed on the first page, and Alt+PageUp
// Up, greyed at the top level; PageUp alone scrolls).
TEST_F(GalderWindowTest, MainKeyboardSignsZoomAndGreyedKeysAreUsedUp) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  MainFrame* frame = run_.frame;
  qvtest::PumpEvents(300);
  frame->Raise();
  const std::string window = qvtest::FrameXWindow(frame);
  ASSERT_FALSE(window.empty());
  frame->Sheet()->SetFocus();
  qvtest::PumpEvents(200);
  qvtest::PressKeys(window, {"plus"});
  EXPECT_TRUE(qvtest::PumpUntil([&] { return frame->GetStatusBar()->GetStatusText(1) == "150%"; }, 2000))
      << frame->GetStatusBar()->GetStatusText(1);
  qvtest::PressKeys(window, {"minus"});
  EXPECT_TRUE(qvtest::PumpUntil([&] { return frame->GetStatusBar()->GetStatusText(1) == "100%"; }, 2000))
      << frame->GetStatusBar()->GetStatusText(1);

  const int top = View().gScrollState[kScrollVertical].position;
  qvtest::PressKeys(window, {"Page_Down"});
  qvtest::PumpUntil([top] { return View().gScrollState[kScrollVertical].position != top; }, 2000);
  const int scrolled = View().gScrollState[kScrollVertical].position;
  ASSERT_NE(scrolled, top);
  frame->UpdateMenus();
  ASSERT_FALSE(frame->GetMenuBar()->IsEnabled(kCmdPagePrevious));
  ASSERT_FALSE(frame->GetMenuBar()->IsEnabled(kCmdHierarchyUp));
  {
    qvtest::MenuCommandRecorder recorder;
    qvtest::PressKeys(window, {"ctrl+Page_Up", "alt+Page_Up"});
    EXPECT_EQ(recorder.WaitForCommands(500), std::vector<int>{});
  }
  qvtest::PumpEvents(200);
  EXPECT_EQ(View().gScrollState[kScrollVertical].position, scrolled);
  qvtest::PressKeys(window, {"Page_Up"});
  EXPECT_TRUE(qvtest::PumpUntil([top] { return View().gScrollState[kScrollVertical].position == top; }, 2000));
  EXPECT_TRUE(frame->IsShown());
}

// The command table through the real window: the menu bar holds every
// place of its layout with the table's text (in the toolkit's spelling of
// the key) and kind, each menu opens under the pointer, and every key of a
// command that may run now, typed through the X server into the drawing
// window, brings its command, whether or not a menu shows the key. The
// commands are kept from running.
TEST_F(GalderWindowTest, MenusAndKeysAreTheCommandTables) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  MainFrame* frame = run_.frame;
  qvtest::PumpEvents(300);
  frame->Raise();
  const qvtest::PlaceLabel shown = [](const qv::MenuNode& place) {
    return WxMenuLabel(place.id, SchematicCommands().MenuLabel(place).c_str()).utf8_string();
  };
  EXPECT_EQ(qvtest::MenuBarFaults(frame, SchematicCommands(), MainMenuLayout(), {}, shown), std::vector<std::string>{});
  // The context menu marks only the commands whose rules run on it.
  std::unique_ptr<wxMenu> context(BuildContextMenu());
  for (int id : qv::MenuIds(ContextMenuPlaces())) {
    const bool check = RunsOnEveryMenu(id) && FindCommand(id)->kind == MenuItemKind::Check;
    EXPECT_EQ(context->FindItem(id)->GetKind(), check ? wxITEM_CHECK : wxITEM_NORMAL) << id;
  }
  EXPECT_EQ(context->FindItem(kCmdInsertPart)->GetItemLabel(), "&Part...\tInsert");

  // The commands a new schematic greys (the editing ones) do nothing at
  // their keys; the others' keys are walked.
  frame->UpdateMenus();
  std::vector<qv::Command> runnable;
  for (const qv::Command& c : Commands())
    if (!c.keys.empty() && frame->GetMenuBar()->IsEnabled(c.id)) runnable.push_back(c);
  EXPECT_GT(runnable.size(), 20u);
  const std::string window = qvtest::FrameXWindow(frame);
  ASSERT_FALSE(window.empty());
  const qvtest::KeyWalk walk = qvtest::WalkKeys(frame, window, frame->Sheet(), qv::CommandTable(runnable));
  EXPECT_EQ(walk.faults, std::vector<std::string>{});
  EXPECT_EQ(qvtest::MenuMnemonicFaults(frame, window), std::vector<std::string>{});
  EXPECT_TRUE(frame->IsShown());
}

// A part whose symbol is gone is named in one box after the paint that met
// it, and not again at the next paint.
TEST_F(GalderWindowTest, PartWithoutSymbolReportedOnceAfterThePaint) {
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  qvtest::PumpEvents(300);
  std::size_t before = messages_->Shown().size();
  PartRecord* part = NewPart();
  std::snprintf(part->reference, sizeof part->reference, "%s", "R9");
  part->x = 320;
  part->y = 320;
  part->owner = Doc().gCurrentCircuit;
  InvalidateSheet();
  qvtest::PumpUntil([&] { return messages_->Shown().size() > before; }, 2000);
  qvtest::PumpEvents(200);
  ASSERT_EQ(messages_->Shown().size(), before + 1);
  EXPECT_EQ(messages_->LastText(), "Part R9 symbol pointer NULL");
  EXPECT_TRUE(PendingMissingPartSymbols().empty());

  InvalidateSheet();
  qvtest::PumpEvents(300);
  EXPECT_EQ(messages_->Shown().size(), before + 1);
}

TEST(GalderToolbarIcons, BothSizesDrawnForReview) {
  std::vector<ToolbarPicture> pictures;
  for (int id : SchematicToolbar())
    if (id) pictures.push_back(static_cast<ToolbarPicture>(FindCommand(id)->picture));
  const int cell = 32;
  wxBitmap sheet(static_cast<int>(pictures.size()) * cell + 8, 2 * cell + 8, 24);
  {
    wxMemoryDC dc(sheet);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      wxBitmap small = DrawToolbarIcon(pictures[i], 16);
      wxBitmap large = DrawToolbarIcon(pictures[i], 24);
      ASSERT_TRUE(small.IsOk() && large.IsOk()) << static_cast<int>(pictures[i]);
      EXPECT_EQ(small.GetWidth(), 16);
      EXPECT_EQ(large.GetWidth(), 24);
      int x = 4 + static_cast<int>(i) * cell;
      dc.DrawBitmap(small, x + 8, 12, true);
      dc.DrawBitmap(large, x + 4, cell + 8, true);
    }
  }
  EXPECT_FALSE(qvtest::SaveBitmap(sheet, "galder_toolbar_icons").empty());
}

TEST(GalderDialogFields, NumberAndIntegerFieldsOverTextControls) {
  wxDialog dialog(nullptr, wxID_ANY, "Fields");
  auto* number = new wxTextCtrl(&dialog, 1000, "");
  auto* integer = new wxTextCtrl(&dialog, 1001, "");
  WxDialogControls controls(&dialog);
  NumberField field{1000, 6, 0, 10000.0};
  ShowNumberField(controls, &field);
  EXPECT_EQ(number->GetValue(), "10K");
  EXPECT_FALSE(number->IsModified());
  EXPECT_EQ(ReadNumberField(controls, &field), 0);
  number->ChangeValue("1meg");
  number->MarkDirty();
  EXPECT_EQ(ReadNumberField(controls, &field), 1);
  EXPECT_DOUBLE_EQ(field.value, 1e6);
  EXPECT_FALSE(number->IsModified());
  number->ChangeValue("abc");
  number->MarkDirty();
  EXPECT_EQ(ReadNumberField(controls, &field), -1);
  EXPECT_DOUBLE_EQ(field.value, 1e6);
  number->ChangeValue("");
  number->MarkDirty();
  EXPECT_EQ(ReadNumberField(controls, &field), 1);
  EXPECT_DOUBLE_EQ(field.value, 9.99e299);

  IntField count{1001, 0, 0, 0};
  ShowIntField(controls, &count);
  EXPECT_EQ(integer->GetValue(), "");
  integer->ChangeValue("5");
  integer->MarkDirty();
  EXPECT_EQ(ReadIntField(controls, &count), 1);
  EXPECT_EQ(count.hasValue, 1);
  EXPECT_EQ(count.value, 5);
}

// The real program: started with a bus folder of the test's own, closed the
// way a session end closes it, heard ending by a listener.
TEST(GalderProgram, ClosingBroadcastsTaskDoneOnce) {
  const std::string program = kBinDir + "/galder32";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  qvtest::TempFolder folder;
  ScopedEnvironment env;
  env.Set("QV_BUS_DIR", folder / "bus");
  env.Set("XDG_CONFIG_HOME", folder / "config");
  env.Set("XDG_DATA_HOME", folder / "data");
  env.Set("HOME", folder / "home");
  std::filesystem::create_directories(folder / "home");

  qvtest::BusPeerProcess listener;
  ASSERT_TRUE(listener.StartListener({"quorvane"}));

  qvtest::ProgramProcess galder;
  ASSERT_TRUE(galder.Start({program, "-qvs"}, folder / "galder32.out"));
  const pid_t pid = galder.pid();
  const std::string endpoint = folder / ("bus/galder32." + std::to_string(pid) + ".sock");
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(endpoint) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(endpoint)) << "galder32 did not join the bus";
  // Ended once its window is up, as a session end finds it.
  ASSERT_FALSE(qvtest::WaitForWindow(".", 30000, pid).empty()) << "galder32 showed no window";

  // It ends by itself, with exit status 0.
  ASSERT_EQ(galder.End(30000), 0) << "galder32 did not end well\n" << folder.Read("galder32.out");

  std::string line;
  ASSERT_TRUE(listener.WaitForLine("message QV_TASKDONENOTIFY", 10000, &line)) << listener.Output();
  EXPECT_EQ(line.rfind("message QV_TASKDONENOTIFY 100 galder32 " + std::to_string(pid), 0), 0u) << line;
  EXPECT_FALSE(listener.WaitForLine("message QV_TASKDONENOTIFY", 1000)) << listener.Output();
  listener.CloseInput();

  std::string text = folder.Read("config/quorvane/QUORVANE.INI");
  EXPECT_NE(text.find("[JobStatus]"), std::string::npos) << text;
  EXPECT_NE(text.find("LastFile=" + folder / "home/untitled.sch"), std::string::npos) << text;
}

// A session end (SIGTERM) while the Auto Save Setup dialog is open: the
// dialog is cancelled and the editor ends the usual way, with status 0 and
// its settings written. Nobody could be asked about the ground placed before,
// so it is saved in the schematic, the file read kept as the backup.
TEST(GalderProgram, SessionEndWithADialogOpenEndsCleanlyAndKeepsTheChanges) {
  const std::string program = kBinDir + "/galder32";
  qvtest::TempFolder folder;
  ScopedEnvironment env;
  UseGalderHome(env, folder.path(), kBinDir, "");
  env.Set("QV_BUS_DIR", folder / "bus");
  const std::string circuit = folder / "project/circuit.sch";
  std::filesystem::copy_file(std::string(QV_TEST_DATA_DIR) + "/schematic/rc_filter.sch", circuit);
  auto parts = [&] {
    const std::string dump = qvtest::RunDecoder(kBinDir + "/schdump", {circuit}, folder / "dump.txt");
    std::istringstream lines(dump);
    int n = 0;
    for (std::string line; std::getline(lines, line);)
      if (line.find_first_not_of(' ') != std::string::npos && line.compare(line.find_first_not_of(' '), 6, "part \"") == 0)
        ++n;
    return n;
  };
  const int partsBefore = parts();
  ASSERT_GT(partsBefore, 0);

  qvtest::ProgramProcess galder;
  ASSERT_TRUE(galder.Start({program, circuit}, folder / "galder32.out"));
  const std::string window = qvtest::WaitForReadyWindow(galder.pid(), "circuit.sch", 30000);
  ASSERT_FALSE(window.empty()) << "no window of galder32 on its schematic";
  // G hangs a ground on the pointer, a click drops it, Esc ends the tool.
  qvtest::Xdo({"mousemove", "--window", window, "600", "420"});
  qvtest::PressKeys(window, {"g"});
  qvtest::Xdo({"mousemove", "--window", window, "620", "440", "click", "1"});
  // Options > Auto Save by its keys, given again should a busy editor miss
  // them.
  std::string dialog;
  for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
    qvtest::PressKeys(window, {"Escape", "alt+o", "s"});
    dialog = qvtest::WaitForWindow("^Auto Save Setup$", 8000);
  }
  ASSERT_FALSE(dialog.empty()) << "the Auto Save dialog did not open\n" << folder.Read("galder32.out");

  EXPECT_EQ(galder.End(30000), 0) << folder.Read("galder32.out");
  EXPECT_EQ(folder.Read("galder32.out").find("free()"), std::string::npos) << folder.Read("galder32.out");
  EXPECT_EQ(parts(), partsBefore + 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "project/circuit.bks"));
  EXPECT_NE(folder.Read("config/quorvane/QUORVANE.INI").find("LastFile=" + circuit), std::string::npos)
      << folder.Read("config/quorvane/QUORVANE.INI");
}

// Save As through the toolkit's save dialog with a name typed without its
// extension while the schematic of that name is there: the editor asks
// before replacing it (the toolkit asks only about the name typed), No
// brings the dialog back and leaves the file alone (no backup made of it
// either), Yes replaces it and the document takes its name.
TEST_F(GalderWindowTest, ANameTypedWithoutItsExtensionAsksBeforeReplacingTheSchematicWithIt) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  const std::string kept = folder_.Write("keep.sch", "old");
  const std::string backup = folder_ / "keep.bks";
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "Yes" : "No");
    qvtest::SaveDialogRun run;
    qvtest::InputThread input;
    input.Start([&] { run = qvtest::TypeNameInSaveDialog("^Save Schematic As$", folder_ / "keep", replace); });
    Command(frame, kCmdSaveAs);
    ASSERT_TRUE(input.Finish(40000));
    qvtest::PumpEvents(200);
    EXPECT_TRUE(run.dialogShown);
    EXPECT_TRUE(run.asked) << "replaced unasked";
    EXPECT_FALSE(std::filesystem::exists(folder_ / "keep"));
    if (replace) {
      EXPECT_NE(folder_.Read("keep.sch"), "old");
      EXPECT_EQ(std::string(Doc().gSchematicPath), kept);
    } else {
      EXPECT_TRUE(run.shownAgain);
      EXPECT_EQ(folder_.Read("keep.sch"), "old");
      EXPECT_FALSE(std::filesystem::exists(backup));
    }
  }
}

}  // namespace
