// pelrot32's windows under the test display: a circuit opened in suite mode
// with its colours, edited and saved with its line ends, run through the
// engine adapter; windows and panes on one document.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "common/command_line_token.h"
#include "common/ini_file.h"
#include "common/long_lines.h"
#include "common/message_box.h"
#include "common/program_start.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/full_disk.h"
#include "tests/common/temp_folder.h"
#include "tests/support/command_table_walk.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/menu_command_recorder.h"
#include "tests/support/program_process.h"
#include "tests/support/real_menus.h"
#include "tests/support/x_input.h"
#include "texteditor/editor_command_ids.h"
#include "texteditor/editor_state.h"
#include "texteditor/spice_colouring.h"
#include "texteditor/ui/editor_app.h"
#include "texteditor/ui/editor_menus.h"
#include "texteditor/ui/editor_pane.h"
#include "texteditor/ui/main_frame.h"
#include "texteditor/ui/sample_doc.h"
#include "texteditor/ui/sample_view.h"
#include "texteditor/ui/text_printout.h"
#include "texteditor/ui/unasked_end_save.h"
#include "texteditor/ui/wx_command_ids.h"

namespace {

using namespace qv::texteditor;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool AllLineEndsCrlf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
  }
  return true;
}

// One run of the editor: its own settings folders, scripted boxes and
// recorded program starts; everything closed again at the end.
class EditorSession : public ::testing::Test {
 protected:
  EditorSession()
      : xdg_("XDG_CONFIG_HOME", temp_.path() + "/config"),
        bin_("QV_BIN_DIR", QV_BIN_DIR),
        bus_("QV_BUS_DIR", temp_.path() + "/bus") {
    // The harness's loop runs the tests; closing the editor must not end it.
    wxTheApp->SetExitOnFrameDelete(false);
    ResetEditorState();
    std::string fixture = QV_TEST_DATA_DIR;
    fixture.append("/texteditor/rc_filter.cir");
    circuit_ = temp_.Write("rc_filter.cir", ReadBytes(fixture));
  }

  ~EditorSession() override { Stop(); }

  // The editor closed as at the end of a test, ready to start again.
  void Stop() {
    if (EditorDocManager()) {
      for (wxDocument* doc : EditorDocManager()->GetDocumentsVector()) doc->Modify(false);
      EditorDocManager()->CloseDocuments(true);
      qvtest::PumpEvents(100);
    }
    if (EditorMainFrame()) EditorMainFrame()->Destroy();
    qvtest::PumpEvents(100);
    ExitEditorInstance();
    delete wxConfigBase::Set(nullptr);
    ResetEditorState();
  }

  CMainFrame* Start(const std::string& commandLine) {
    CMainFrame* frame = InitEditorInstance(qv::CommandLineTokens(commandLine), QV_BIN_DIR);
    qvtest::PumpUntil([] { return EditorDocManager()->GetCurrentView() != nullptr; }, 5000);
    qvtest::PumpEvents(300);
    return frame;
  }

  CSampleView* View() const { return wxDynamicCast(EditorDocManager()->GetCurrentView(), CSampleView); }
  CSampleDoc* Doc() const { return View() ? View()->Document() : nullptr; }
  wxFrame* DocumentFrame() const { return View() ? wxDynamicCast(View()->GetFrame(), wxFrame) : nullptr; }

  // A menu command as the window's menu sends it.
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, WxId(id));
    wxWindow* frame = View() ? View()->GetFrame() : static_cast<wxWindow*>(EditorMainFrame());
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
    qvtest::PumpEvents(50);
  }

  bool Enabled(int id) {
    wxUpdateUIEvent event(WxId(id));
    wxWindow* frame = View() ? View()->GetFrame() : static_cast<wxWindow*>(EditorMainFrame());
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
    return event.GetSetEnabled() ? event.GetEnabled() : true;
  }

  qvtest::TempFolder temp_;
  qvtest::ScopedEnv xdg_, bin_, bus_;
  std::string circuit_;
  qv::ScopedScriptedMessages messages_;
  qv::ScopedRecordingStarter starts_;
};

using Pelrot32Frame = EditorSession;

TEST_F(Pelrot32Frame, OpensColoursEditsSavesAndRunsACircuit) {
  const std::string original = ReadBytes(circuit_);
  CMainFrame* frame = Start("-qvs \"" + circuit_ + "\"");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(View(), nullptr);
  EditorPane* pane = View()->ActivePane();
  ASSERT_NE(pane, nullptr);
  pane->SetFocus();
  qvtest::PumpUntil([] { return !gEditorState.circuitFile.empty(); }, 3000);

  // The focused circuit window names the current circuit and backs it up.
  EXPECT_EQ(gEditorState.circuitFile, circuit_);
  EXPECT_EQ(View()->CircuitState().circuitState, kCircuitDocument);
  EXPECT_EQ(ReadBytes(temp_ / "rc_filter.bac"), original);
  EXPECT_EQ(frame->GetTitle(), "Quorvane Circuit File Editor - rc_filter.cir");

  // Colours: the control asks for styles as it draws.
  qvtest::PumpUntil([pane] { return pane->GetEndStyled() >= pane->GetLength(); }, 5000);
  auto styleOf = [pane](const char* text) {
    const int at = pane->FindText(0, pane->GetLength(), text, wxSTC_FIND_MATCHCASE);
    return at < 0 ? -1 : pane->GetStyleAt(at);
  };
  EXPECT_EQ(styleOf("RC low-pass"), kColourNormal);
  EXPECT_EQ(styleOf("* First-order"), kColourComment);
  EXPECT_EQ(styleOf(".param"), kColourDotCommand);
  EXPECT_EQ(styleOf("{RVAL}"), kColourString);
  EXPECT_EQ(styleOf("; series"), kColourComment);
  EXPECT_EQ(styleOf("PULSE"), kColourKeyword);
  EXPECT_EQ(styleOf("RELTOL"), kColourKeyword);
  EXPECT_EQ(styleOf("$ load"), kColourComment);  // "$" comments after ".ends"
  EXPECT_EQ(styleOf("#AUTOPLOT"), kColourDirective);
  EXPECT_EQ(styleOf("10k"), kColourNormal);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame, "pelrot32_rc_filter").empty());

  // Status bar: caret and line ends.
  pane->GotoLine(2);
  qvtest::PumpEvents(100);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(kPaneCaret), "Ln 3, Col 1");
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(kPaneLineEnds), "DOS");

  // Edit and save: the new line gets the file's CR LF like all the others.
  pane->GotoLine(13);
  pane->LineEnd();
  pane->NewLine();
  pane->AddText(".op");
  EXPECT_TRUE(Doc()->IsModified());
  Command(kCmdFileSave);
  EXPECT_FALSE(Doc()->IsModified());
  const std::string saved = ReadBytes(circuit_);
  EXPECT_TRUE(AllLineEndsCrlf(saved));
  EXPECT_NE(saved.find(".ac dec 20 1 100k\r\n.op\r\n#AUTOPLOT"), std::string::npos);
  EXPECT_EQ(saved.size(), original.size() + 5);

  // Run saves the changed circuit, then starts the engine adapter on it.
  pane->DocumentEnd();
  pane->AddText("* after run\r\n");
  EXPECT_TRUE(Enabled(kCmdRunSimulation));
  Command(kCmdRunSimulation);
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_NE(ReadBytes(circuit_).find("* after run\r\n"), std::string::npos);
  ASSERT_EQ(starts_->Calls().size(), 1u);
  const qv::RecordingProgramStarter::Call& run = starts_->Calls()[0];
  EXPECT_EQ(run.program, "qvxspice");
  ASSERT_EQ(run.argv.size(), 3u);
  EXPECT_EQ(run.argv[1], circuit_);
  EXPECT_EQ(run.argv[2], "-QVS");
  EXPECT_EQ(run.options.workingDir, temp_.path() + "/");
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();

  // A save that fails keeps the changes and says so.
  pane->AddText("* unsaved\r\n");
  std::filesystem::remove(circuit_);
  std::filesystem::create_directory(circuit_);
  EXPECT_FALSE(Doc()->Save());
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(messages_->LastText().rfind("Failed to save document:\n" + circuit_, 0), 0u) << messages_->LastText();
  std::filesystem::remove(circuit_);

  // Restore Original File brings back the file as it was opened.
  messages_->QueueAnswer(qv::BoxAnswer::Ok);
  Command(kCmdRestoreOriginalFile);
  EXPECT_EQ(ReadBytes(circuit_), original);
  EXPECT_EQ(Doc()->Buffer().Text(), original);
  EXPECT_FALSE(Doc()->IsModified());

  // Closing the circuit makes it the last project of the suite.
  Command(kCmdFileClose);
  qvtest::PumpEvents(100);
  const std::string ini = temp_.path() + "/config/quorvane/QUORVANE.INI";
  EXPECT_EQ(qv::GetProfileString(ini, "JobStatus", "LastFile", ""), circuit_);
  EXPECT_EQ(qv::GetProfileString(ini, "JobStatus", "LastTitle", ""), "RC low-pass filter example");
  EXPECT_TRUE(gEditorState.circuitFile.empty());
  EXPECT_FALSE(Enabled(kCmdRunSimulation));
}

TEST_F(Pelrot32Frame, WindowsAndPanesShareOneDocument) {
  CMainFrame* frame = Start("-qvs \"" + circuit_ + "\"");
  ASSERT_NE(View(), nullptr);
  CSampleView* first = View();
  CSampleDoc* doc = Doc();

  Command(kCmdWindowSplit);
  Command(kCmdWindowSplitColumns);
  std::vector<EditorPane*> panes = first->Panes();
  ASSERT_EQ(panes.size(), 4u);
  panes[0]->DocumentStart();
  panes[0]->AddText("* typed in one pane\r\n");
  for (EditorPane* pane : panes) EXPECT_EQ(pane->GetLineText(0), "* typed in one pane");
  qvtest::PumpEvents(200);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame, "pelrot32_split_panes").empty());
  Command(kCmdWindowSplitColumns);
  panes = first->Panes();
  ASSERT_EQ(panes.size(), 2u);

  // A font command changes the pane it went to only.
  panes[1]->SetFocus();
  qvtest::PumpEvents(100);
  const int sizeBefore = panes[0]->StyleGetSize(kColourNormal);
  Command(kCmdFontSizeLarge);
  EXPECT_EQ(panes[0]->StyleGetSize(kColourNormal), sizeBefore);
  EXPECT_GT(panes[1]->StyleGetSize(kColourNormal), sizeBefore);
  EXPECT_EQ(gEditorState.fontSizeIndex, kFontLarge);

  // Find Next goes to the next match of the search text, round the end.
  EditorFindData().SetFindString(".TRAN");
  EditorFindData().SetFlags(wxFR_DOWN);
  panes[1]->DocumentEnd();
  Command(kCmdEditRepeat);
  EXPECT_EQ(panes[1]->GetSelectedText(), ".tran");
  EXPECT_EQ(panes[1]->GetCurrentLine(), 13);

  // Read Only holds for the document in every pane.
  Command(kCmdEditReadOnly);
  EXPECT_EQ(messages_->LastText(), "Document now read-only!");
  EXPECT_TRUE(panes[0]->GetReadOnly());
  const std::string before = doc->Buffer().Text();
  panes[0]->AddText("x");
  EXPECT_EQ(doc->Buffer().Text(), before);
  qvtest::PumpEvents(100);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(kPaneReadOnly), "Read");
  Command(kCmdEditReadOnly);
  EXPECT_FALSE(panes[1]->GetReadOnly());

  // A second window on the same document; closing it leaves the text.
  Command(kCmdWindowNew);
  qvtest::PumpEvents(200);
  ASSERT_EQ(doc->GetViewsVector().size(), 2u);
  CSampleView* second = wxDynamicCast(doc->GetViewsVector()[1], CSampleView);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ActivePane()->GetText(), first->ActivePane()->GetText());
  second->GetFrame()->Close();
  qvtest::PumpEvents(200);
  ASSERT_EQ(doc->GetViewsVector().size(), 1u);
  EXPECT_NE(doc->Buffer().Text().find("* typed in one pane"), std::string::npos);
  EXPECT_TRUE(doc->IsModified());
}

// The real engine adapter on the example circuit, started the way Run does
// it and not awaited: its listing turns up beside the circuit.
TEST_F(Pelrot32Frame, RunStartsTheEngineAdapterForReal) {
  if (qv::FindProgram("qvxspice").empty()) GTEST_SKIP() << "the engine adapter is not built";
  qv::SetProgramStarter(nullptr);
  Start("-qvs \"" + circuit_ + "\"");
  ASSERT_NE(View(), nullptr);
  View()->ActivePane()->SetFocus();
  qvtest::PumpUntil([] { return !gEditorState.circuitFile.empty(); }, 3000);
  Command(kCmdRunSimulation);
  const std::string listing = temp_ / "rc_filter.out";
  // The last line of the listing: the engine is done with the folder.
  const bool done = qvtest::PumpUntil(
      [&] { return ReadBytes(listing).find("TOTAL ELAPSED TIME") != std::string::npos; }, 60000);
  qv::SetProgramStarter(&starts_.starter());
  EXPECT_TRUE(done) << "engine listing:\n" << ReadBytes(listing);
  EXPECT_NE(ReadBytes(listing).find("Circuit: RC low-pass filter example"), std::string::npos) << ReadBytes(listing);
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
}

// Printing breaks a long circuit into pages and draws each in colour.
TEST_F(Pelrot32Frame, PrintsPageByPage) {
  std::string deck = "Long deck\r\n";
  for (int i = 0; i < 150; ++i) deck += "R" + std::to_string(i) + " n" + std::to_string(i) + " 0 1k ; load\r\n";
  deck += ".end\r\n";
  const std::string path = temp_.Write("long.cir", deck);
  Start("-qvs \"" + path + "\"");
  ASSERT_NE(View(), nullptr);
  TextPrintout printout(View()->ActivePane(), "long.cir");
  wxBitmap page(850, 1100);
  wxMemoryDC dc(page);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  printout.SetDC(&dc);
  printout.SetPPIScreen(96, 96);
  printout.SetPPIPrinter(100, 100);
  printout.SetPageSizePixels(850, 1100);
  printout.OnPreparePrinting();
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout.GetPageInfo(&minPage, &maxPage, &from, &to);
  EXPECT_GE(maxPage, 2);
  EXPECT_TRUE(printout.HasPage(maxPage));
  EXPECT_FALSE(printout.HasPage(maxPage + 1));
  EXPECT_TRUE(printout.OnPrintPage(1));
  dc.SelectObject(wxNullBitmap);
  EXPECT_FALSE(qvtest::SaveBitmap(page, "pelrot32_print_page1").empty());
}

// What xdotool printed ("" when it failed); it sends keys and clicks
// through the display as a user would.
std::string Xdo(const std::vector<std::string>& args, const std::string& folder) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return qvtest::RunDecoder(argv[0], {argv.begin() + 1, argv.end()}, folder + "/xdotool.txt");
}

// The clipboard is owned by a galder32 that copied a part and then stopped
// answering (as a program on its way out does). The tool bar's Paste button
// must not ask that clipboard on every idle pass: each ask waits for the
// owner's answer, which kept the editor busy for half a minute.
TEST_F(Pelrot32Frame, AClipboardOwnerThatDoesNotAnswerDoesNotStallIdleUpdates) {
  Start("");
  ASSERT_NE(View(), nullptr);
  const std::string schematic = temp_.path() + "/rc_lowpass.sch";
  std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/resources/examples/rc_lowpass.sch", schematic);
  qvtest::ProgramProcess owner;
  ASSERT_TRUE(owner.Start({std::string(QV_BIN_DIR) + "/galder32", schematic}, temp_.path() + "/galder32.out"));
  // Its main window, on the schematic: the process's other windows (its
  // status message box among them) take no clicks for the page.
  const std::string window = qvtest::WaitForReadyWindow(owner.pid(), "rc_lowpass", 30000);
  ASSERT_FALSE(window.empty()) << "no window of galder32 (is xdotool installed?)";
  const wxDataFormat schematicFormat("Quorvane Schematic");
  // R1 of the example at 100 %, on its zigzag in the window's client area; the click
  // selects it and Ctrl+C copies it, until galder32 owns the clipboard.
  ASSERT_TRUE(qvtest::PumpUntil(
      [&] {
        // Focus, not activation: activation needs a window manager.
        Xdo({"windowfocus", "--sync", window}, temp_.path());
        Xdo({"mousemove", "--window", window, "321", "355", "click", "1"}, temp_.path());
        Xdo({"key", "--clearmodifiers", "ctrl+c"}, temp_.path());
        qvtest::PumpEvents(200);
        bool held = false;
        if (wxTheClipboard->Open()) {
          held = wxTheClipboard->IsSupported(schematicFormat);
          wxTheClipboard->Close();
        }
        return held;
      },
      30000))
      << "galder32 copied nothing";
  ::kill(owner.pid(), SIGSTOP);
  const auto start = std::chrono::steady_clock::now();
  // Three idle passes' updates, as the toolkit makes them (the menus are
  // brought up to date when they open, not then).
  for (int i = 0; i < 3; ++i) {
    EditorMainFrame()->UpdateWindowUI(wxUPDATE_UI_RECURSE | wxUPDATE_UI_FROMIDLE);
    if (View()->GetFrame()) View()->GetFrame()->UpdateWindowUI(wxUPDATE_UI_RECURSE | wxUPDATE_UI_FROMIDLE);
    qvtest::PumpEvents(10);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  ::kill(owner.pid(), SIGCONT);
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_EQ(owner.End(20000), 0);
}

TEST_F(Pelrot32Frame, PlainModeHasNoSimulationMenu) {
  Start("");
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(Doc()->GetUserReadableName(), "Untitled1");
  auto* childFrame = wxDynamicCast(View()->GetFrame(), wxFrame);
  ASSERT_NE(childFrame, nullptr);
  ASSERT_NE(childFrame->GetMenuBar(), nullptr);
  EXPECT_EQ(childFrame->GetMenuBar()->FindMenu("Simulation"), wxNOT_FOUND);
  EXPECT_EQ(childFrame->GetMenuBar()->FindMenu("Tools"), wxNOT_FOUND);
  EXPECT_FALSE(Enabled(kCmdRunSimulation));
  EXPECT_TRUE(Enabled(kCmdFileOpen));
  View()->ActivePane()->SetFocus();
  qvtest::PumpEvents(100);
  EXPECT_EQ(View()->CircuitState().circuitState, kCircuitUndecided);

  // Exit closes the unchanged document and the main window.
  Command(kCmdAppExit);
  qvtest::PumpUntil([] { return EditorMainFrame() == nullptr; }, 3000);
  EXPECT_EQ(EditorMainFrame(), nullptr);
  EXPECT_TRUE(EditorDocManager()->GetDocumentsVector().empty());
}

// The check and radio items of a circuit window chosen with the X server's
// pointer through the real menus: each click on a check item switches what
// it marks once, and the item shows it when its menu opens again; a radio
// item marks the one chosen and takes the mark from the one before.
TEST_F(Pelrot32Frame, CheckAndRadioItemsThroughTheRealMenus) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  Start("-qvs \"" + circuit_ + "\"");
  ASSERT_NE(View(), nullptr);
  auto* frame = wxDynamicCast(View()->GetFrame(), wxFrame);
  ASSERT_NE(frame, nullptr);
  EditorMainFrame()->Raise();
  qvtest::PumpEvents(100);
  gEditorState.xspiceAvailable = 1;
  gEditorState.ltspiceAvailable = 1;
  gEditorState.simulationCommand = "othersim";
  struct Marked {
    int id;
    std::function<bool()> on;
  };
  auto shown = [](wxWindow* bar) { return bar && bar->IsShown(); };
  const Marked toggles[] = {
      {kCmdEditBackspaceAtStartOfLine, [&] { return View()->ViewInfo().backspaceAtStartOfLine; }},
      {kCmdEditDragAndDrop, [&] { return View()->ViewInfo().dragAndDrop; }},
      {kCmdEditReadOnly, [&] { return View()->ViewInfo().readOnly; }},
      {kCmdWindowSplit, [&] { return View()->ViewInfo().splitRows > 1; }},
      {kCmdWindowSplitColumns, [&] { return View()->ViewInfo().splitColumns > 1; }},
      {kCmdViewToolbar, [&] { return shown(EditorMainFrame()->GetToolBar()); }},
      {kCmdViewStatusBar, [&] { return shown(EditorMainFrame()->GetStatusBar()); }},
  };
  for (const Marked& m : toggles) {
    const bool before = m.on();
    for (bool after : {!before, before}) {
      const qvtest::ShownMenuItem item = qvtest::ChooseMenuItem(frame, WxId(m.id));
      ASSERT_TRUE(item.chosen) << m.id;
      EXPECT_EQ(item.checked, !after) << m.id << ": the mark before the click";
      EXPECT_EQ(m.on(), after) << m.id;
    }
    EXPECT_EQ(qvtest::ShowMenuItem(frame, WxId(m.id)).checked, before) << m.id;
  }

  struct Choice {
    int id;
    int before;  // the item that carried the mark
    std::function<bool()> chosen;
  };
  const Choice choices[] = {
      {kCmdFontCourier, kCmdFontSystemFixed, [] { return gEditorState.fontFaceIndex == kFontCourier; }},
      {kCmdFontCourierNew, kCmdFontCourier, [] { return gEditorState.fontFaceIndex == kFontCourierNew; }},
      {kCmdFontSizeLarge, kCmdFontSizeMedium, [] { return gEditorState.fontSizeIndex == kFontLarge; }},
      {kCmdFontSizeSmall, kCmdFontSizeLarge, [] { return gEditorState.fontSizeIndex == kFontSmall; }},
      {kCmdSelectXspiceSimulator, kCmdSelectDefaultSimulator, [] { return gEditorState.engineOption == kEngineXspice; }},
      {kCmdSelectOtherSimulator, kCmdSelectXspiceSimulator, [] { return gEditorState.engineOption == kEngineOther; }},
      {kCmdSelectLtspiceSimulator, kCmdSelectOtherSimulator, [] { return gEditorState.engineOption == kEngineLtspice; }},
      {kCmdSelectDefaultSimulator, kCmdSelectLtspiceSimulator, [] { return gEditorState.engineOption == kEngineSuite; }},
  };
  for (const Choice& c : choices) {
    const qvtest::ShownMenuItem item = qvtest::ChooseMenuItem(frame, WxId(c.id));
    ASSERT_TRUE(item.chosen) << c.id;
    EXPECT_FALSE(item.checked) << c.id;
    EXPECT_TRUE(c.chosen()) << c.id;
    EXPECT_TRUE(qvtest::ShowMenuItem(frame, WxId(c.id)).checked) << c.id;
    EXPECT_FALSE(qvtest::ShowMenuItem(frame, WxId(c.before)).checked) << c.before << " after " << c.id;
  }
}

}  // namespace

namespace {

using namespace qv::texteditor;

// Every edit command enabled: two edits (one undone) to undo and redo, a
// selection, something to paste and something to find.
void EnableEveryEditCommand(EditorPane* pane) {
  pane->InsertText(0, "* one\r\n");
  pane->AppendText("* two\r\n");
  pane->Undo();
  pane->SetSelection(0, 2);
  pane->Copy();
  EditorFindData().SetFindString("R1");
  qvtest::PumpEvents(200);
}

// The X window of this process's main editor window.
std::string OwnEditorWindow(const std::string& folder) {
  std::string window;
  qvtest::PumpUntil(
      [&] {
        std::istringstream ids(Xdo(
            {"search", "--onlyvisible", "--pid", std::to_string(::getpid()), "--name", "Quorvane Circuit File Editor"},
            folder));
        return static_cast<bool>(ids >> window);
      },
      10000);
  return window;
}

// Every key the menus of a circuit window show, and the window's other
// accelerators, pressed through the X server with the caret in the text:
// each brings its menu command, and none does something of the editing
// control's own to the text.
TEST_F(Pelrot32Frame, EveryMenuKeyRunsItsCommandAndLeavesTheTextAlone) {
  for (const bool suite : {true, false}) {
    Start(suite ? "-qvs \"" + circuit_ + "\"" : "\"" + circuit_ + "\"");
    ASSERT_NE(View(), nullptr);
    EditorPane* pane = View()->ActivePane();
    auto* frame = wxDynamicCast(View()->GetFrame(), wxFrame);
    ASSERT_NE(frame, nullptr);
    const std::string window = OwnEditorWindow(temp_.path());
    ASSERT_FALSE(window.empty()) << "no window of the editor (is xdotool installed?)";
    pane->SetFocus();
    EnableEveryEditCommand(pane);
    const std::string text = Doc()->Buffer().Text();

    qvtest::MenuCommandRecorder recorder;
    for (const wxAcceleratorEntry& key : DocumentWindowKeys(suite)) {
      // The frame's keys of commands a plain editor greys (the simulation's)
      // stay the control's, which has nothing of its own on them.
      if (!Enabled(CommandOf(key.GetCommand()))) continue;
      const std::string name = qvtest::XdoKeyName(key);
      frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
      qvtest::PumpEvents(50);
      Xdo({"windowfocus", "--sync", window}, temp_.path());
      Xdo({"key", "--clearmodifiers", name}, temp_.path());
      EXPECT_EQ(recorder.WaitForCommands(2000), std::vector<int>{key.GetCommand()})
          << name << (suite ? " (suite mode)" : " (plain mode)");
      EXPECT_EQ(Doc()->Buffer().Text(), text) << name;
      EXPECT_EQ(pane->GetSelectionStart(), 0) << name;
      EXPECT_EQ(pane->GetSelectionEnd(), 2) << name;
    }
    Stop();
  }
}

// Ctrl+L, the frame's key for Model Library Database, starts the model
// database browser and leaves the circuit as it is, whether the editor was
// started by the suite (its Tools menu shows the key) or as a user starts
// it (no Tools menu).
TEST_F(Pelrot32Frame, CtrlLStartsTheModelDatabaseAndLeavesTheCircuitAlone) {
  const std::string original = ReadBytes(circuit_);
  for (const bool suite : {true, false}) {
    Start(suite ? "-qvs \"" + circuit_ + "\"" : "\"" + circuit_ + "\"");
    ASSERT_NE(View(), nullptr);
    const std::string window = OwnEditorWindow(temp_.path());
    ASSERT_FALSE(window.empty()) << "no window of the editor (is xdotool installed?)";
    EditorPane* pane = View()->ActivePane();
    pane->SetFocus();
    pane->GotoLine(3);
    qvtest::PumpEvents(200);
    starts_->Clear();
    Xdo({"windowfocus", "--sync", window}, temp_.path());
    Xdo({"key", "--clearmodifiers", "ctrl+l"}, temp_.path());
    qvtest::PumpUntil([&] { return !starts_->Calls().empty(); }, 3000);
    ASSERT_EQ(starts_->Calls().size(), 1u) << (suite ? "suite mode" : "plain mode");
    EXPECT_EQ(starts_->Calls()[0].program, "quintabe");
    EXPECT_EQ(Doc()->Buffer().Text(), original);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(pane->GetCurrentLine(), 3);
    Stop();
  }
}

// The text control's own keys that cut, delete, swap, copy or recase whole
// lines or selections are gone: typed through the X server into the text,
// with the caret inside a line and a word selected, they leave it as it is.
TEST_F(Pelrot32Frame, TheControlsLineAndCaseKeysLeaveTheTextAlone) {
  const std::string original = ReadBytes(circuit_);
  Start("\"" + circuit_ + "\"");
  ASSERT_NE(View(), nullptr);
  const std::string window = OwnEditorWindow(temp_.path());
  ASSERT_FALSE(window.empty()) << "no window of the editor (is xdotool installed?)";
  EditorPane* pane = View()->ActivePane();
  pane->SetFocus();
  for (const char* key : {"ctrl+shift+l", "ctrl+shift+BackSpace", "ctrl+shift+Delete", "ctrl+t", "ctrl+d", "ctrl+u",
                          "ctrl+shift+u"}) {
    const int start = pane->PositionFromLine(3) + 2;
    pane->SetSelection(start, start + 2);
    qvtest::PumpEvents(100);
    Xdo({"windowfocus", "--sync", window}, temp_.path());
    Xdo({"key", "--clearmodifiers", key}, temp_.path());
    qvtest::PumpEvents(300);
    EXPECT_EQ(Doc()->Buffer().Text(), original) << key;
    EXPECT_FALSE(Doc()->IsModified()) << key;
  }
}

// A second circuit opened with Ctrl+O and its dialog, then F9 without a
// click into its text: the simulation runs on the circuit just opened, and
// its window stays in front.
TEST_F(Pelrot32Frame, F9RunsTheCircuitJustOpened) {
  ASSERT_TRUE(qvtest::XInputPresent());
  const std::string second = temp_.Write("second.cir", ReadBytes(circuit_));
  Start("-qvs \"" + circuit_ + "\"");
  ASSERT_NE(View(), nullptr);
  const std::string window = OwnEditorWindow(temp_.path());
  ASSERT_FALSE(window.empty()) << "no window of the editor (is xdotool installed?)";
  View()->ActivePane()->SetFocus();
  qvtest::PumpUntil([&] { return gEditorState.circuitFile == circuit_; }, 3000);
  starts_->Clear();
  qvtest::InputThread input;
  input.Start([&] {
    qvtest::PressKeys(window, {"ctrl+o"});
    const std::string dialog = qvtest::WaitForWindow("^Open$", 10000, ::getpid());
    if (dialog.empty()) return;
    qvtest::PressKeys(dialog, {"ctrl+l"});
    qvtest::TypeText(second);
    qvtest::PressKeys(dialog, {"Return"});
    qvtest::WaitForWindowGone("^Open$", 10000);
  });
  ASSERT_TRUE(input.Finish(20000));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Doc() && Doc()->DocumentPath() == second; }, 5000));
  qvtest::PumpEvents(300);
  Xdo({"windowfocus", "--sync", window}, temp_.path());
  Xdo({"key", "--clearmodifiers", "F9"}, temp_.path());
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !starts_->Calls().empty(); }, 5000)) << "F9 started nothing";
  const std::vector<std::string>& argv = starts_->Calls()[0].argv;
  EXPECT_NE(std::find(argv.begin(), argv.end(), second), argv.end()) << argv.back();
  EXPECT_EQ(Doc()->DocumentPath(), second);
}

// File > Close of the last document, chosen with the pointer: the caption
// names no document any more.
TEST_F(Pelrot32Frame, ClosingTheLastDocumentTakesItsNameFromTheCaption) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  Start("\"" + circuit_ + "\"");
  ASSERT_NE(View(), nullptr);
  auto* frame = wxDynamicCast(View()->GetFrame(), wxFrame);
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(EditorMainFrame()->GetTitle().Find("rc_filter.cir"), wxNOT_FOUND) << EditorMainFrame()->GetTitle();
  EXPECT_TRUE(qvtest::ChooseMenuItem(frame, WxId(kCmdFileClose)).chosen);
  ASSERT_TRUE(qvtest::PumpUntil([] { return EditorDocManager()->GetDocumentsVector().empty(); }, 5000));
  qvtest::PumpEvents(200);
  EXPECT_EQ(EditorMainFrame()->GetTitle(), "Quorvane Circuit File Editor");
}

// A circuit whose name holds double quotes and blanks, given as one
// argument: the editor opens that file, not the pieces of its name.
TEST_F(Pelrot32Frame, AnArgumentWithQuotesNamesItsFileWhole) {
  const std::string quoted = temp_.Write("my \"q\".cir", ReadBytes(circuit_));
  qvtest::ProgramProcess editor;
  ASSERT_TRUE(editor.Start({std::string(QV_BIN_DIR) + "/pelrot32", "-qvs", quoted}, temp_.path() + "/pelrot32.out"));
  const std::string window = qvtest::WaitForReadyWindow(editor.pid(), "my \"q\"\\.cir", 30000);
  EXPECT_FALSE(window.empty()) << "the title never named my \"q\".cir\n" << ReadBytes(temp_.path() + "/pelrot32.out");
  EXPECT_FALSE(std::filesystem::exists(temp_.path() + "/my "));
  EXPECT_EQ(editor.End(20000), 0);
}

// A backup copy that cannot be written is said at once, and Restore
// Original File, chosen in the real menu, does not put an older session's
// copy over the circuit.
TEST_F(Pelrot32Frame, AFailedBackupIsSaidAndRestoreRefusesAStaleCopy) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  const std::string stale = "* an older session's copy\r\n.end\r\n";
  temp_.Write("rc_filter.bac", stale);
  const std::string original = ReadBytes(circuit_);
  {
    qvtest::FileSizeLimit limit(original.size() / 2);
    Start("-qvs \"" + circuit_ + "\"");
    ASSERT_NE(View(), nullptr);
    View()->ActivePane()->SetFocus();
    qvtest::PumpUntil([] { return !gEditorState.circuitFile.empty(); }, 3000);
  }
  EXPECT_EQ(gEditorState.circuitFile, circuit_);
  ASSERT_FALSE(messages_->Shown().empty());
  EXPECT_EQ(
      messages_->Shown()[0].text.rfind("Cannot write the backup copy of the circuit:\n" + temp_ / "rc_filter.bac", 0),
      0u)
      << messages_->Shown()[0].text;
  EXPECT_EQ(ReadBytes(temp_ / "rc_filter.bac"), stale);

  View()->ActivePane()->AppendText("* an edit\r\n");
  messages_->Clear();
  messages_->QueueAnswer(qv::BoxAnswer::Ok);
  auto* frame = wxDynamicCast(View()->GetFrame(), wxFrame);
  ASSERT_TRUE(qvtest::ChooseMenuItem(frame, WxId(kCmdRestoreOriginalFile)).chosen);
  qvtest::PumpEvents(200);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->LastText().rfind("No backup copy of this file was written", 0), 0u) << messages_->LastText();
  EXPECT_EQ(ReadBytes(circuit_), original);
  EXPECT_EQ(Doc()->Buffer().Text(), original + "* an edit\r\n");
}

}  // namespace

namespace {

using namespace qv::texteditor;

// The editor's command table through its real windows in both modes: the
// document window's menu bar holds every place of the mode's layout with
// the table's text and kind, each menu opens, and every key of the table,
// typed into the text, brings its command, whether the mode's menus show the
// command or not (Ctrl+L, F9, F11 and F12 in plain mode). Only the commands a
// plain editor greys keep their keys from it.
TEST_F(Pelrot32Frame, TheCommandTableThroughTheRealMenusAndKeys) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  for (const bool suite : {true, false}) {
    const char* mode = suite ? "suite mode" : "plain mode";
    Start(suite ? "-qvs \"" + circuit_ + "\"" : "\"" + circuit_ + "\"");
    ASSERT_NE(View(), nullptr);
    auto* frame = wxDynamicCast(View()->GetFrame(), wxFrame);
    ASSERT_NE(frame, nullptr);
    const std::string window = OwnEditorWindow(temp_.path());
    ASSERT_FALSE(window.empty()) << "no window of the editor (is xdotool installed?)";
    EditorPane* pane = View()->ActivePane();
    EnableEveryEditCommand(pane);
    // (Paste asks the clipboard when a menu opens.)
    EXPECT_EQ(qvtest::MenuBarFaults(frame, EditorCommands(), DocumentMenuLayout(suite), EditorWxIds()),
              std::vector<std::string>{})
        << mode;
    const std::string text = Doc()->Buffer().Text();
    const qvtest::KeyWalk walk = qvtest::WalkKeys(frame, window, pane, EditorCommands(), EditorWxIds());
    EXPECT_EQ(walk.faults, std::vector<std::string>{}) << mode;
    for (int id : walk.greyed) {
      EXPECT_FALSE(suite) << id << " greyed in suite mode";
      EXPECT_TRUE(id == kCmdRunSimulation || id == kCmdPlotOutputData || id == kCmdBrowseOutputFile) << id;
    }
    EXPECT_EQ(Doc()->Buffer().Text(), text) << mode;
    EXPECT_EQ(qvtest::MenuMnemonicFaults(frame, window), std::vector<std::string>{}) << mode;
    Stop();
  }
}

// With no document open the main frame's menu bar is the frame layout's,
// and the table's keys reach its commands there too: the frame keeps the
// keyboard when its last document closes (Ctrl+L and F1, which no menu of
// the frame shows, did nothing then).
TEST_F(Pelrot32Frame, TheCommandTableWithoutADocument) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  CMainFrame* frame = Start("");
  ASSERT_NE(frame, nullptr);
  // The empty document a start without a file opens is closed.
  for (wxDocument* doc : EditorDocManager()->GetDocumentsVector()) doc->Modify(false);
  EditorDocManager()->CloseDocuments(true);
  qvtest::PumpEvents(300);
  ASSERT_EQ(View(), nullptr);
  EXPECT_EQ(qvtest::MenuBarFaults(frame, EditorCommands(), FrameMenuLayout(), EditorWxIds()),
            std::vector<std::string>{});
  const std::string window = OwnEditorWindow(temp_.path());
  ASSERT_FALSE(window.empty()) << "no window of the editor (is xdotool installed?)";
  const qvtest::KeyWalk walk = qvtest::WalkKeys(frame, window, nullptr, EditorCommands(), EditorWxIds());
  EXPECT_EQ(walk.faults, std::vector<std::string>{});
  for (int id : {kCmdFileNew, kCmdFileOpen, kCmdAppExit, kCmdHelpSimulatorReference})
    EXPECT_EQ(std::count(walk.greyed.begin(), walk.greyed.end(), id), 0) << id;
  EXPECT_EQ(qvtest::MenuMnemonicFaults(frame, window), std::vector<std::string>{});
}

}  // namespace

namespace {

using namespace qv::texteditor;

// Something on the clipboard that is no text, ours, and the editor told of
// it as a menu opens.
void OfferNoText(wxFrame* frame) {
  if (wxTheClipboard->Open()) {
    wxTheClipboard->SetData(new wxCustomDataObject(wxDataFormat("application/x-quorvane-test")));
    wxTheClipboard->Close();
  }
  qvtest::PumpEvents(300);
  qvtest::ShowMenuItem(frame, WxId(kCmdFileNew));
}

// Text the text control put on the clipboard itself (no command of the
// editor's heard of it) can be pasted as soon as a menu holding Paste opens:
// the Edit menu's item and the text's context menu are enabled the first
// time they open.
TEST_F(Pelrot32Frame, PasteIsOfferedTheFirstTimeAMenuOpensAfterTextWasCopied) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  Start("\"" + circuit_ + "\"");
  wxFrame* frame = DocumentFrame();
  ASSERT_NE(frame, nullptr);
  EditorPane* pane = View()->ActivePane();
  pane->SetFocus();

  OfferNoText(frame);
  EXPECT_FALSE(qvtest::ShowMenuItem(frame, WxId(kCmdEditPaste)).enabled);
  pane->SetSelection(0, 2);
  pane->Copy();
  qvtest::PumpEvents(300);
  EXPECT_TRUE(qvtest::ShowMenuItem(frame, WxId(kCmdEditPaste)).enabled);

  OfferNoText(frame);
  pane->SetSelection(0, 2);
  pane->Copy();
  pane->SetSelection(pane->GetLength(), pane->GetLength());
  qvtest::PumpEvents(300);
  const std::string before = Doc()->Buffer().Text();
  const bool chosen = qvtest::ChoosePopupItem(
      pane, [pane] { qvtest::ClickPointer(pane->ClientToScreen(wxPoint(60, 40)), 3); }, WxId(kCmdEditPaste));
  EXPECT_TRUE(chosen) << "the context menu's Paste was greyed";
  qvtest::PumpEvents(100);
  EXPECT_EQ(Doc()->Buffer().Text().size(), before.size() + 2);
}

// The main window's tool bar follows the document window: a click on Save
// saves the document; once the last document is closed its document
// buttons are greyed and New is not.
TEST_F(Pelrot32Frame, TheToolBarGreysTheDocumentButtonsOnceTheLastDocumentCloses) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  const int documentTools[] = {kCmdFileSave, kCmdFilePrint, kCmdEditFind, kCmdToggleBookmark};
  CMainFrame* frame = Start("\"" + circuit_ + "\"");
  ASSERT_NE(View(), nullptr);
  wxToolBar* bar = frame->GetToolBar();
  ASSERT_NE(bar, nullptr);
  View()->ActivePane()->DocumentEnd();
  View()->ActivePane()->AddText("R9 1 0 1k\r\n");
  qvtest::PumpEvents(100);
  for (int id : documentTools) EXPECT_TRUE(bar->GetToolEnabled(WxId(id))) << id;
  ASSERT_TRUE(qvtest::ClickToolbarTool(bar, WxId(kCmdFileSave)));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !Doc()->IsModified(); }, 3000));
  EXPECT_NE(ReadBytes(circuit_).find("R9 1 0 1k\r\n"), std::string::npos);

  Command(kCmdFileClose);
  ASSERT_TRUE(qvtest::PumpUntil([] { return EditorDocManager()->GetDocumentsVector().empty(); }, 3000));
  qvtest::PumpEvents(200);
  for (int id : documentTools) EXPECT_FALSE(bar->GetToolEnabled(WxId(id))) << id;
  for (int id : {kCmdFileNew, kCmdFileOpen, kCmdHelpSimulatorReference})
    EXPECT_TRUE(bar->GetToolEnabled(WxId(id))) << id;
}

// A file of the File menu's recent files, chosen with the pointer, opens
// again.
TEST_F(Pelrot32Frame, ARecentFileChosenInTheFileMenuOpens) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  const std::string second = temp_.Write("second.cir", ReadBytes(circuit_));
  Start("\"" + circuit_ + "\"");
  ASSERT_NE(EditorDocManager()->OpenDocumentFile(second), nullptr);
  qvtest::PumpEvents(200);
  wxDocument* first = EditorDocManager()->FindDocumentByPath(wxString::FromUTF8(circuit_));
  ASSERT_NE(first, nullptr);
  EditorDocManager()->CloseDocument(first, true);
  qvtest::PumpEvents(200);
  ASSERT_EQ(Doc()->DocumentPath(), second);
  int n = 0;
  while (n < kRecentFileCount && EditorDocManager()->GetHistoryFile(n).utf8_string() != circuit_) ++n;
  ASSERT_LT(n, kRecentFileCount) << "the circuit is not among the recent files";
  ASSERT_TRUE(qvtest::ChooseMenuItem(DocumentFrame(), WxId(kCmdFileMru1 + n)).chosen);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Doc() && Doc()->DocumentPath() == circuit_; }, 3000));
  EXPECT_EQ(EditorDocManager()->GetDocumentsVector().size(), 2u);
}

}  // namespace

namespace {

using namespace qv::texteditor;

// File > New, from the menu or with Ctrl+N: the new document takes the keys
// typed next at once, without a click into it.
TEST_F(Pelrot32Frame, TheNewDocumentTakesTheKeysTypedAfterFileNew) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  for (const bool byMenu : {true, false}) {
    const char* how = byMenu ? "File > New" : "Ctrl+N";
    Start("-qvs \"" + circuit_ + "\"");
    ASSERT_NE(View(), nullptr);
    wxDocument* circuit = Doc();
    auto* frame = wxDynamicCast(View()->GetFrame(), wxFrame);
    const std::string window = OwnEditorWindow(temp_.path());
    ASSERT_FALSE(window.empty()) << "no window of the editor (is xdotool installed?)";
    ASSERT_TRUE(qvtest::WaitForKeyboard(window, 3000));
    if (byMenu)
      ASSERT_TRUE(qvtest::ChooseMenuItem(frame, WxId(kCmdFileNew)).chosen);
    else
      qvtest::PressKeys(window, {"ctrl+n"});
    ASSERT_TRUE(qvtest::PumpUntil([&] { return Doc() && Doc() != circuit; }, 5000)) << how;
    qvtest::PumpEvents(300);
    CSampleDoc* fresh = Doc();
    qvtest::TypeText("R9 1 0 1k");
    EXPECT_TRUE(qvtest::PumpUntil([&] { return fresh->Buffer().Text() == "R9 1 0 1k"; }, 3000))
        << how << ": the new document holds \"" << fresh->Buffer().Text() << "\"";
    EXPECT_EQ(static_cast<CSampleDoc*>(circuit)->Buffer().Text(), ReadBytes(circuit_)) << how;
    Stop();
  }
}

// Document windows are tabs that each fill the main window: Cascade, Tile and
// Arrange Icons have nothing to arrange and show greyed. The suite has no flat
// netlist utility: its command shows only once the settings name one.
TEST_F(Pelrot32Frame, WindowArrangementsAreGreyedAndTheFlatNetlistNeedsAUtility) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  Start("-qvs \"" + circuit_ + "\"");
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(gEditorState.flatNetlistProgram.empty());
  auto* frame = wxDynamicCast(View()->GetFrame(), wxFrame);
  EditorMainFrame()->Raise();
  qvtest::PumpEvents(100);
  for (int id : {kCmdWindowCascade, kCmdWindowTile, kCmdWindowArrange}) {
    const qvtest::ShownMenuItem item = qvtest::ShowMenuItem(frame, WxId(id));
    EXPECT_TRUE(item.shown) << id;
    EXPECT_FALSE(item.enabled) << id;
  }
  EXPECT_TRUE(qvtest::ShowMenuItem(frame, WxId(kCmdWindowNew)).enabled);
  EXPECT_FALSE(qvtest::ShowMenuItem(frame, WxId(kCmdWriteFlatNetlist)).shown);
  EXPECT_TRUE(qvtest::ShowMenuItem(frame, WxId(kCmdCalculator)).enabled);

  // A window made once the settings name a utility has the command.
  gEditorState.flatNetlistProgram = "flatten";
  Command(kCmdWindowNew);
  qvtest::PumpEvents(300);
  auto* second = wxDynamicCast(View()->GetFrame(), wxFrame);
  ASSERT_NE(second, frame);
  const qvtest::ShownMenuItem flat = qvtest::ShowMenuItem(second, WxId(kCmdWriteFlatNetlist));
  EXPECT_TRUE(flat.shown);
  EXPECT_TRUE(flat.enabled);
}

// A deck of one line of a hundred million letters: it opens at once with a
// warning, shows the line cut, is read-only, answers keys through the X
// server within a second (on the long line too), and Save As writes the
// file as it was read, byte for byte.
TEST_F(Pelrot32Frame, AHundredMegabyteLineLeavesTheWindowAnsweringAndTheFileWhole) {
  const std::string deck = "* one long line\r\nR" + std::string(100000000, 'x') + " 1 0 1k\r\nR2 1 0 2k\r\n.end\r\n";
  const std::string path = temp_.Write("long.cir", deck);
  const auto start = std::chrono::steady_clock::now();
  Start("-qvs \"" + path + "\"");
  const double openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_NE(View(), nullptr);
  std::printf("100 MB line: window ready in %.2f s\n", openSeconds);
  EXPECT_LT(openSeconds, 15.0);
  ASSERT_FALSE(messages_->Shown().empty());
  EXPECT_EQ(messages_->Shown()[0].text.rfind("long.cir has 1 line(s) longer than 100000 characters (line 2 has ", 0), 0u)
      << messages_->Shown()[0].text;
  EXPECT_TRUE(Doc()->Buffer().IsReadOnly());
  EXPECT_EQ(Doc()->Buffer().Line(1), "R" + std::string(qv::kLongestShownLine - 1, 'x'));
  EXPECT_EQ(Doc()->Buffer().Line(2), "R2 1 0 2k");

  EditorPane* pane = View()->ActivePane();
  const std::string window = OwnEditorWindow(temp_.path());
  ASSERT_FALSE(window.empty()) << "no window of the editor (is xdotool installed?)";
  ASSERT_TRUE(qvtest::WaitForKeyboard(window, 3000));
  pane->SetFocus();
  qvtest::PumpEvents(200);
  struct Step {
    std::vector<std::string> keys;
    int line;  // where the caret must be
    int column;
  } steps[] = {
      {{"ctrl+Home"}, 0, 0},
      {{"Down"}, 1, 0},
      {{"End"}, 1, static_cast<int>(qv::kLongestShownLine)},
      {{"Down"}, 2, -1},
      {{"Up"}, 1, -1},
      {{"Right", "Right"}, 1, -1},
  };
  for (const Step& s : steps) {
    const auto pressed = std::chrono::steady_clock::now();
    qvtest::PressKeys(window, s.keys);
    const bool answered = qvtest::PumpUntil(
        [&] {
          const int at = pane->GetCurrentPos();
          return pane->LineFromPosition(at) == s.line && (s.column < 0 || pane->GetColumn(at) == s.column);
        },
        1000);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
    EXPECT_TRUE(answered) << s.keys[0] << ": caret on line " << pane->GetCurrentLine();
    EXPECT_LT(ms, 1000.0) << s.keys[0];
    // The window has painted what the key changed.
    pane->Update();
  }
  // A click on the line below the long one is answered as soon.
  const wxPoint inside = pane->ClientToScreen(pane->PointFromPosition(pane->PositionFromLine(2)) + wxPoint(40, 4));
  const auto clicked = std::chrono::steady_clock::now();
  qvtest::ClickPointer(inside);
  EXPECT_TRUE(qvtest::PumpUntil(
      [&] { return pane->GetCurrentLine() == 2 && pane->GetCurrentPos() > pane->PositionFromLine(2); }, 1000));
  const std::chrono::duration<double, std::milli> clickMs = std::chrono::steady_clock::now() - clicked;
  EXPECT_LT(clickMs.count(), 1000.0);

  // Typing changes nothing, and Read Only cannot be turned off.
  qvtest::TypeText("zz");
  qvtest::PumpEvents(200);
  EXPECT_FALSE(Doc()->IsModified());
  messages_->Clear();
  Command(kCmdEditReadOnly);
  EXPECT_TRUE(Doc()->Buffer().IsReadOnly());
  EXPECT_NE(messages_->LastText().find("read-only"), std::string::npos) << messages_->LastText();

  // Saved under another name: the file's own bytes, the long line whole.
  const std::string copy = temp_ / "copy.cir";
  ASSERT_TRUE(Doc()->OnSaveDocument(copy));
  EXPECT_TRUE(ReadBytes(copy) == deck);
  EXPECT_TRUE(ReadBytes(path) == deck);
}

// The note of an end nobody was asked about names no earlier file for a
// document that was never saved.
TEST_F(Pelrot32Frame, TheUnaskedSaveNoteOfAnUntitledTextNamesNoEarlierFile) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(temp_.path());
  Start("-qvs");
  ASSERT_NE(View(), nullptr);
  const std::string name(Doc()->GetUserReadableName().utf8_str());
  View()->ActivePane()->AddText("R1 1 0 1k\r\n");
  ASSERT_TRUE(Doc()->IsModified());
  EXPECT_TRUE(SaveTextsBeforeUnaskedEnd());
  messages_->Clear();
  ShowUnaskedSaveNote();
  std::filesystem::current_path(before);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  const std::string note = messages_->LastText();
  EXPECT_NE(note.find(temp_ / (name + ".cir")), std::string::npos) << note;
  EXPECT_EQ(note.find("not over"), std::string::npos) << note;
  EXPECT_NE(note.find("never been saved"), std::string::npos) << note;
  EXPECT_EQ(ReadBytes(temp_ / (name + ".cir")), "R1 1 0 1k\r\n");
}

}  // namespace
