/*
 * Finds and ends other programs' windows by running X command-line tools and reading their text
 * output, and cuts pictures of them from a screen capture. WindowsTitled supplies the
 * ForeignWindow that the screenshot and ending helpers take; its position and size are those at
 * the time of the search.
 */
#include "tests/support/foreign_windows.h"

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/gdicmn.h>

#include "common/program_start.h"
#include "tests/support/gui_test_support.h"

namespace qvtest {

namespace {

// Output goes through files with fixed names, so two calls must not share a folder at the same
// time. A tool that did not start gives an empty text, which callers read as no match.
std::string CommandOutput(const std::vector<std::string>& argv, const std::string& folder) {
  qv::StartOptions options;
  options.stdoutPath = folder + "/command.txt";
  options.stderrPath = folder + "/command.err";
  if (!qv::RunProgramAndWait(argv, options).started) return std::string();
  std::ifstream in(options.stdoutPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool ForeignWindowToolsPresent() {
  return std::getenv("DISPLAY") != nullptr && !qv::FindProgram("xwininfo").empty() && !qv::FindProgram("xprop").empty();
}

std::vector<ForeignWindow> WindowsTitled(const std::string& titleStart, const std::string& folder) {
  std::vector<ForeignWindow> out;
  std::istringstream tree(CommandOutput({"xwininfo", "-root", "-tree"}, folder));
  // In '0x1a "Plot": () 640x480+0+0 +100+50' the size is 640 by 480 and the position is the last
  // pair, 100 and 50.
  static const std::regex line(
      R"re(^\s*(0x[0-9a-f]+) "([^"]*)".*?\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))re");
  std::string text;
  while (std::getline(tree, text)) {
    std::smatch m;
    if (!std::regex_search(text, m, line) || m[2].str().rfind(titleStart, 0) != 0) continue;
    ForeignWindow w{m[1], m[2], std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[3]), std::stoi(m[4])};
    // Both sides must exceed 50 pixels, so tiny helper windows with a fitting title drop out.
    if (w.width > 50 && w.height > 50) out.push_back(w);
  }
  return out;
}

wxBitmap CaptureScreen() {
  int width = 0, height = 0;
  wxDisplaySize(&width, &height);
  wxBitmap bitmap(width, height, 24);
  wxScreenDC screen;
  wxMemoryDC memory(bitmap);
  memory.Blit(0, 0, width, height, &screen, 0, 0);
  // Lets go of the bitmap, so its pixels can be used outside the DC.
  memory.SelectObject(wxNullBitmap);
  return bitmap;
}

std::string SaveForeignScreenshot(const wxBitmap& screen, const ForeignWindow& w, const std::string& name) {
  // A sub-bitmap must lie inside its source: a window at x -20, 100 wide, is cut to 80 from x 0.
  const wxRect box = wxRect(w.x, w.y, w.width, w.height).Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
  if (box.IsEmpty()) return std::string();
  return SaveBitmap(screen.GetSubBitmap(box), name);
}

void EndWindowProgram(const ForeignWindow& w, const std::string& folder) {
  const std::string text = CommandOutput({"xprop", "-id", w.id, "_NET_WM_PID"}, folder);
  std::smatch m;
  // Ids 0 and 1 are refused, as kill with 0 would signal the test's own process group. No id in
  // the reply means no signal.
  if (std::regex_search(text, m, std::regex(R"(= (\d+))")) && std::stoi(m[1]) > 1) ::kill(std::stoi(m[1]), SIGTERM);
}

}  // namespace qvtest
