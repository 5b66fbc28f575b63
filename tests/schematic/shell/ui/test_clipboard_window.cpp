// Objects copied in one galder32 and pasted in another, through the
// display's clipboard: this process runs one editor with a small circuit and
// copies it; a second galder32 process opens an empty schematic, is given
// Ctrl+V, a click where the group should land and Ctrl+S through the
// display's input, and saves. Both files, read back with schdump, must hold
// the same objects (positions aside). The second editor is saved as a
// picture after the paste.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/uiaction.h>

#include "common/program_start.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/library_circuit.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/support/foreign_windows.h"
#include "tests/support/gui_test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kBinDir = QV_BIN_DIR;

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

std::string Dump(const std::string& path, const std::string& folder) {
  qv::StartOptions options;
  options.stdoutPath = folder + "/dump.txt";
  options.stderrPath = folder + "/dump.err";
  if (!qv::RunProgramAndWait({kBinDir + "/schdump", path}, options).started) return std::string();
  std::ifstream in(options.stdoutPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class ClipboardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGalderHome(env_, folder_.path(), kBinDir, "");
    env_.Set("QV_BUS_DIR", folder_ / "bus");
  }
  void TearDown() override {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (run_.frame) {
      Doc().gModifiedCount = 0;
      run_.frame->CloseWithoutQuestion();
      qvtest::PumpEvents(100);
    }
    EndSchematicRun(run_);
  }

  // Pumps this editor's events (it serves the clipboard) while waiting.
  bool WaitFor(const std::function<bool()>& done, int ms) { return qvtest::PumpUntil(done, ms); }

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
  pid_t child_ = 0;
};

TEST_F(ClipboardWindowTest, ObjectsCopiedInOneEditorPasteInAnother) {
  if (!qvtest::ForeignWindowToolsPresent()) GTEST_SKIP() << "no X tools on this display";
  const std::string program = kBinDir + "/galder32";
  ASSERT_TRUE(fs::exists(program)) << program;
  const std::string source = folder_ / "project/source.sch";
  const std::string target = folder_ / "project/target.sch";

  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  WaitFor([&] { return run_.frame->IsShown(); }, 2000);
  // The empty schematic the second editor opens.
  ASSERT_EQ(SaveSchematicToPath(target.c_str()), 1);

  ASSERT_NE(PlaceLibraryPart("VSIN", "V1", nullptr, 240, 400), nullptr);
  ASSERT_NE(PlaceLibraryPart("R", "R1", "2k2", 400, 320), nullptr);
  ASSERT_NE(PlaceLibraryPart("CV", "C1", "10n", 480, 400), nullptr);
  ASSERT_NE(PlaceLibraryPart("GND", "0", nullptr, 240, 480), nullptr);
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
  ASSERT_EQ(SaveSchematicToPath(source.c_str()), 1);

  // Everything selected as a group, copied: the clipboard is this process's.
  View().gSelectMode = kSelectGroup;
  MarkAllSelected();
  View().gSelectedCount = CountSelectedObjects();
  Command(kCmdCopy);
  ASSERT_TRUE(messages_->Shown().empty()) << messages_->LastText();

  // The second editor's window is the one that was not there before.
  const std::string tools = folder_.path();
  std::vector<std::string> before;
  for (const auto& w : qvtest::WindowsTitled("", tools)) before.push_back(w.id);
  std::string argument = target;
  char* argv[] = {const_cast<char*>(program.c_str()), argument.data(), nullptr};
  ASSERT_EQ(posix_spawn(&child_, program.c_str(), nullptr, nullptr, argv, environ), 0);
  std::vector<qvtest::ForeignWindow> windows;
  WaitFor(
      [&] {
        windows.clear();
        for (const auto& w : qvtest::WindowsTitled("", tools))
          if (Upper(w.title).find("TARGET") != std::string::npos &&
              std::find(before.begin(), before.end(), w.id) == before.end())
            windows.push_back(w);
        return !windows.empty();
      },
      30000);
  ASSERT_FALSE(windows.empty()) << "the second editor shows no window";
  const qvtest::ForeignWindow second = windows.front();
  qvtest::PumpEvents(1500);

  // Into the second editor's page, by the display's input only.
  wxUIActionSimulator input;
  const int cx = second.x + second.width / 2, cy = second.y + second.height / 2;
  input.MouseMove(cx - 10, cy - 10);
  qvtest::PumpEvents(100);
  input.MouseMove(cx, cy);
  qvtest::PumpEvents(200);
  input.MouseClick();
  qvtest::PumpEvents(300);
  input.Char('v', wxMOD_CONTROL);
  qvtest::PumpEvents(1500);
  input.MouseMove(cx + 16, cy + 16);
  qvtest::PumpEvents(300);
  input.MouseMove(cx + 24, cy + 24);
  qvtest::PumpEvents(500);
  input.MouseClick();
  qvtest::PumpEvents(800);
  const wxBitmap screen = qvtest::CaptureScreen();
  EXPECT_FALSE(qvtest::SaveForeignScreenshot(screen, second, "clipboard_paste_in_second_editor").empty());

  const auto saved = fs::last_write_time(target);
  input.Char('s', wxMOD_CONTROL);
  WaitFor([&] { return fs::last_write_time(target) != saved; }, 10000);
  qvtest::PumpEvents(500);
  ASSERT_NE(fs::last_write_time(target), saved) << "the second editor did not save";

  ::kill(child_, SIGTERM);
  int status = -1;
  WaitFor([&] { return ::waitpid(child_, &status, WNOHANG) == child_; }, 20000);
  child_ = 0;

  const std::string copied = Dump(source, tools);
  const std::string pasted = Dump(target, tools);
  ASSERT_NE(copied.find("part \"R1\""), std::string::npos) << copied;
  EXPECT_NE(pasted.find("part \"R1\""), std::string::npos) << pasted;
  EXPECT_NE(pasted.find("text \"low-pass\""), std::string::npos) << pasted;
  EXPECT_EQ(Objects(pasted), Objects(copied));
}

}  // namespace
