/*
 * Drives the print dialog with xdotool input, then reads the PDF that comes out. The window id
 * from OpenPrintDialog goes to PrintToFile, then to PrintAllPages; WaitForPdf polls the path that
 * was typed. Failure shows as an empty id, false or 0.
 */
#include "tests/support/print_dialog_steps.h"

#include <filesystem>
#include <regex>

#include "tests/common/decoder_tools.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace qvtest {

// Anchored at both ends, so a title such as "Print Preview" does not match.
const char* const kPrintDialogTitle = "^Print$";
const char* const kPrintFileChooserTitle = "^Select a filename$";

std::string OpenPrintDialog(const std::string& window) {
  std::string dialog;
  for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
    PressKeys(window, {"ctrl+p"});
    dialog = WaitForWindow(kPrintDialogTitle, 8000);
  }
  return dialog;
}

bool PrintToFile(const std::string& dialog, const std::string& path) {
  std::string chooser;
  for (int attempt = 0; attempt < 5 && chooser.empty(); ++attempt) {
    Xdo({"mousemove", "--window", dialog, "82", "86", "click", "1"});
    Xdo({"mousemove", "--window", dialog, "134", "294", "click", "1"});
    chooser = WaitForWindow(kPrintFileChooserTitle, 3000);
  }
  if (chooser.empty()) return false;
  // Selects the proposed name, so that the typed path replaces it.
  PressKeys(chooser, {"ctrl+a"});
  TypeText(path);
  PressKeys(chooser, {"Return"});
  return WaitForWindowGone(kPrintFileChooserTitle, 10000);
}

bool PrintAllPages(const std::string& dialog) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Keys only for the dialog itself: with a question of its own over it
    // (a file that is there already) or without the keyboard they would
    // land in another window.
    if (HasVisibleTransient(dialog) || !WaitForKeyboard(dialog, 5000)) break;
    if (!PressKeysWhileFocused(dialog, {"alt+a", "alt+p"})) continue;
    if (WaitForWindowGone(kPrintDialogTitle, 8000)) return true;
  }
  // One look without waiting: a dialog that closed just after the last wait ran out fails
  // WaitForKeyboard and breaks the loop, yet counts as gone.
  return WaitForWindowGone(kPrintDialogTitle, 0);
}

int PdfPages(const std::string& pdf, const std::string& folder) {
  const std::string info = RunDecoder("pdfinfo", {pdf}, folder + "/pdfinfo.txt");
  std::smatch m;
  return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : 0;
}

int WaitForPdf(const std::string& pdf, const std::string& folder) {
  int pages = 0;
  // A half-written file may exist without a readable page count, so 0 means look again.
  PumpUntil([&] { return std::filesystem::exists(pdf) && (pages = PdfPages(pdf, folder)) > 0; }, 30000);
  return pages;
}

}  // namespace qvtest
