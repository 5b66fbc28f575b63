// Objects through the display's clipboard in galder32's window: a small
// circuit is copied, then pasted by a new schematic with an empty paste
// buffer (as another editor starts) and by a second galder32 process driven
// through the display's keyboard and mouse; the files, read back with
// schdump, hold the same objects (positions aside). The pasted pages are
// saved as pictures.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/ui/wx_clipboard_offer.h"
#include "common/ui/wx_clipboard_read.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/private_clipboard.h"
#include "schematic/shell/paste_placement.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "schematic/shell/ui/sheet_window.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/library_circuit.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/support/x_input.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/program_process.h"

namespace {

namespace fs = std::filesystem;

// The page's objects as schdump shows them, positions left out: every
// number of an object line masked, the lines sorted (the order of a kind's
// list follows the order of pasting). Symbols are compared without their
// table position and source.
std::string Objects(const std::string& dump) {
  std::istringstream in(dump);
  std::vector<std::string> lines;
  std::string line;
  bool page = false;
  static const std::regex number(R"(-?\d+)");
  static const std::regex kept(R"(^\s*(symbol |kind |prefix |commands|pins|pin |texts|[A-Z] align|label |part |wire |junction |text |line |attribute |orient ))");
  while (std::getline(in, line)) {
    if (line.rfind("page ", 0) == 0) page = true;
    if (!std::regex_search(line, kept)) continue;
    if (line.find("symbol ") != std::string::npos && line.find(" source ") != std::string::npos) {
      line = std::regex_replace(line, std::regex(R"(symbol \d+ )"), "symbol ");
      line = std::regex_replace(line, std::regex(R"( source \d+)"), "");
    }
    if (page) line = std::regex_replace(line, number, "#");
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// What a program printed ("" when it failed).
std::string Output(const std::vector<std::string>& argv, const std::string& folder) {
  return qvtest::RunDecoder(argv[0], {argv.begin() + 1, argv.end()}, folder + "/output.txt");
}

// A low-pass filter with a label, a dot and a note on the current page.
bool DrawLowPass() {
  if (!PlaceLibraryPart("VSIN", "V1", nullptr, 240, 400) || !PlaceLibraryPart("R", "R1", "2k2", 400, 320) ||
      !PlaceLibraryPart("CV", "C1", "10n", 480, 400) || !PlaceLibraryPart("GND", "0", nullptr, 240, 480))
    return false;
  AddWireBetween(240, 320, 240, 368);
  AddWireBetween(240, 320, 368, 320);
  AddWireBetween(432, 320, 560, 320);
  AddWireBetween(480, 320, 480, 376);
  AddWireBetween(240, 432, 240, 480);
  JunctionRecord* dot = NewJunction();
  dot->x = 480, dot->y = 320;
  dot->boxX1 = dot->boxY1 = -3;
  dot->boxX2 = dot->boxY2 = 3;
  NodeLabelRecord* label = NewNodeLabel();
  std::strcpy(label->name, "OUT");
  label->x = 504, label->y = 320, label->width = 24;
  TextRecord* note = NewTextObject();
  std::strcpy(note->text, "low-pass");
  note->x = 400, note->y = 240;
  return true;
}

class ClipboardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGalderHome(env_, folder_.path(), kBinDir, "");
    env_.Set("QV_BUS_DIR", folder_ / "bus");
  }
  void TearDown() override {
    if (run_.frame) {
      Doc().gModifiedCount = 0;
      run_.frame->CloseWithoutQuestion();
      qvtest::PumpEvents(100);
    }
    EndSchematicRun(run_);
  }

  // Pumps this editor's events (it serves the clipboard) while waiting.
  bool WaitFor(const std::function<bool()>& done, int ms) { return qvtest::PumpUntil(done, ms); }

  // The editor's window on the low-pass filter, saved as source; the whole
  // page selected as a group and copied: the clipboard is this process's.
  void CopyLowPass(const std::string& source) {
    run_ = StartSchematicEditor("");
    ASSERT_NE(run_.frame, nullptr);
    WaitFor([&] { return run_.frame->IsShown(); }, 2000);
    ASSERT_TRUE(DrawLowPass());
    ASSERT_EQ(SaveSchematicToPath(source.c_str()), 1);
    View().gSelectMode = kSelectGroup;
    MarkAllSelected();
    View().gSelectedCount = CountSelectedObjects();
    Command(kCmdCopy);
    ASSERT_TRUE(messages_->Shown().empty()) << messages_->LastText();
    ASSERT_EQ(PrivateClipboardAvailable(), 1);
  }

  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(run_.frame);
    run_.frame->ProcessWindowEvent(event);
    qvtest::PumpEvents(100);
  }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  ScopedEnvironment env_;
  qv::ScopedScriptedMessages messages_;
  SchematicRun run_;
};

TEST_F(ClipboardWindowTest, ObjectsCopiedPasteFromTheClipboardIntoANewSchematic) {
  const std::string source = folder_ / "project/source.sch";
  const std::string target = folder_ / "project/target.sch";

  ASSERT_NO_FATAL_FAILURE(CopyLowPass(source));

  // A new schematic with an empty paste buffer, as another editor would
  // start: Paste Clipboard takes the objects from the display's clipboard.
  NewSchematic();
  ClearPasteBuffer(Session().gPasteBuffer);
  ASSERT_EQ(Doc().gPartCount, 0);
  Command(kCmdPasteClipboard);
  ASSERT_EQ(View().gEditState, EditPasteGroup) << messages_->LastText();
  SheetMouse click;
  click.message = SheetMessage::LeftDown;
  SchematicToDevice(640, 480, &click.x, &click.y);
  EXPECT_EQ(PasteGroupClick(click), 1);
  qvtest::PumpEvents(300);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(run_.frame->Sheet(), "clipboard_pasted_from_the_clipboard").empty());
  ASSERT_EQ(SaveSchematicToPath(target.c_str()), 1);
  const std::string tools = folder_.path();
  const std::string copied = Output({kBinDir + "/schdump", source}, tools);
  const std::string pasted = Output({kBinDir + "/schdump", target}, tools);
  ASSERT_NE(copied.find("part \"R1\""), std::string::npos) << copied;
  EXPECT_NE(pasted.find("part \"R1\""), std::string::npos) << pasted;
  EXPECT_NE(pasted.find("text \"low-pass\""), std::string::npos) << pasted;
  EXPECT_EQ(Objects(pasted), Objects(copied));
}

// The circuit copied here is pasted by another galder32: Ctrl+V with its
// paste buffer empty takes the display's clipboard, which this process
// serves while it waits; a click places the group and Ctrl+S saves it.
TEST_F(ClipboardWindowTest, ObjectsCopiedPasteIntoASecondEditorProcess) {
  const std::string source = folder_ / "project/source.sch";
  const std::string target = folder_ / "project/second.sch";
  const std::string tools = folder_.path();

  ASSERT_NO_FATAL_FAILURE(CopyLowPass(source));

  qvtest::ProgramProcess second;
  const std::string secondOutput = folder_ / "second.out";
  ASSERT_TRUE(second.Start({kBinDir + "/galder32", target}, secondOutput));
  // Its main window, found by the process id the toolkit puts on it.
  const std::string window = qvtest::WaitForWindow(".", 30000, second.pid());
  ASSERT_FALSE(window.empty()) << "no window of the second galder32 (is xdotool installed?)";
  // Time to finish starting: key presses that come before its window takes
  // them are lost.
  qvtest::PumpEvents(2000);
  qvtest::Xdo({"windowraise", window});
  qvtest::Xdo({"windowfocus", "--sync", window});
  qvtest::PumpEvents(300);

  qvtest::Xdo({"key", "--clearmodifiers", "ctrl+v"});
  qvtest::PumpEvents(2500);
  qvtest::Xdo({"mousemove", "--window", window, "520", "400", "click", "1"});
  qvtest::PumpEvents(1000);
  qvtest::Xdo({"key", "--clearmodifiers", "ctrl+s"});
  std::string pasted;
  const bool saved = WaitFor(
      [&] {
        pasted = std::filesystem::exists(target) ? Output({kBinDir + "/schdump", target}, tools) : std::string();
        return pasted.find("part \"R1\"") != std::string::npos;
      },
      20000);
  Output({"import", "-window", window, qvtest::ScreenshotDir() + "/clipboard_pasted_by_a_second_editor.png"}, tools);
  EXPECT_EQ(second.End(20000), 0);
  ASSERT_TRUE(saved) << "the second galder32 saved no pasted circuit\n" << qvtest::ReadWholeFile(secondOutput);

  const std::string copied = Output({kBinDir + "/schdump", source}, tools);
  EXPECT_NE(pasted.find("text \"low-pass\""), std::string::npos) << pasted;
  EXPECT_EQ(Objects(pasted), Objects(copied));
}

// The program that copied is stopped (kill -STOP) while it owns the
// clipboard: Paste Clipboard gives up after about two seconds with its
// message, and the window paints while it waits. The owner here is xclip
// serving the copied objects.
TEST_F(ClipboardWindowTest, PasteFromAStoppedProgramGivesUpSoonAndKeepsPainting) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no xdotool";
  const std::string xclip = "/usr/bin/xclip";
  ASSERT_TRUE(std::filesystem::exists(xclip)) << "xclip is not installed (tools/ensure_deps.sh)";
  ASSERT_NO_FATAL_FAILURE(CopyLowPass(folder_ / "project/source.sch"));
  std::vector<std::uint8_t> copied;
  ASSERT_TRUE(qv::ReadClipboardFormat("Quorvane Schematic", &copied));
  const std::string file = folder_ / "copied.bin";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(copied.data()), static_cast<std::streamsize>(copied.size()));
  }
  qvtest::ProgramProcess owner;
  ASSERT_TRUE(owner.Start({xclip, "-quiet", "-selection", "clipboard", "-t", "Quorvane Schematic", "-i", file},
                          folder_ / "xclip.out"));
  // xclip takes the clipboard over and offers the format; this editor hears
  // it as the clipboard changes hands.
  qvtest::PumpEvents(1500);
  ASSERT_TRUE(qv::ClipboardOffersFormat("Quorvane Schematic"));
  ASSERT_EQ(::kill(owner.pid(), SIGSTOP), 0);

  NewSchematic();
  ClearPasteBuffer(Session().gPasteBuffer);
  int paints = 0;
  SheetWindow* sheet = run_.frame->Sheet();
  sheet->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
    ++paints;
    event.Skip();
  });
  sheet->Refresh();
  const auto start = std::chrono::steady_clock::now();
  wxCommandEvent paste(wxEVT_MENU, kCmdPasteClipboard);
  paste.SetEventObject(run_.frame);
  run_.frame->ProcessWindowEvent(paste);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::kill(owner.pid(), SIGCONT);
  EXPECT_LT(seconds, 3.0);
  EXPECT_GT(seconds, 1.5) << "the paste did not wait for the owner at all";
  EXPECT_GT(paints, 0) << "the window did not paint while the paste waited";
  EXPECT_EQ(messages_->LastText(), "Cannot retrieve clipboard paste data");
  EXPECT_NE(View().gEditState, EditPasteGroup);
}

}  // namespace
