// File > Print through wxPrinter into a file: every page of a schematic
// arrives, each drawn, and the page shown before comes back.
#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/print.h>
#include <wx/prntbase.h>

#include <filesystem>
#include <string>
#include <vector>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/printing.h"
#include "schematic/shell/ui/wx_printing.h"
#include "tests/common/temp_folder.h"
#include "tests/support/gui_test_support.h"

namespace {

// The program's printer with the dialog answered: all pages.
class AnsweredPrinter : public WxPrintBackend {
 public:
  PrintDialogAnswer RunPrintDialog(void*, const PrintDialogRequest& request) override {
    requests.push_back(request);
    PrintDialogAnswer answer;
    answer.ok = true;
    answer.orientation = request.orientation;
    return answer;
  }
  std::vector<PrintDialogRequest> requests;
};

// The pages of a PostScript file, each as its text.
std::vector<std::string> PostScriptPages(const std::string& text) {
  std::vector<std::string> pages;
  std::size_t at = text.find("%%Page:");
  while (at != std::string::npos) {
    const std::size_t next = text.find("%%Page:", at + 7);
    pages.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return pages;
}

std::size_t Count(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST(PrintingWindow, EveryPageOfTheTwoPageExampleIsPrintedIntoTheFile) {
  qvtest::TempFolder folder;
  ScopedSchematicState state;
  SetDrawingDefaults();
  SymbolTableInit(0);
  NewTopLevelCircuit();
  const std::string example = std::string(QV_SOURCE_DIR) + "/resources/examples/two_page.sch";
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(example.c_str(), kReadDocument)), 1);
  ASSERT_EQ(Doc().gPageCount, 2);
  SavePageState(0);
  GoToPage(1);
  View().gPaintEnabled = 1;

  // wxPrinter on its PostScript printer, which writes the job into the file
  // of the print set-up without a printer or a dialog.
  wxPrintFactory::SetPrintFactory(new wxNativePrintFactory);
  AnsweredPrinter printer;
  const std::string output = folder.path() + "/two_page.ps";
  printer.Setup().GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
  printer.Setup().GetPrintData().SetFilename(wxString::FromUTF8(output));
  PrintBackend* previous = SetPrintBackend(&printer);
  {
    wxLogNull quiet;  // the PostScript printer's notes on its font metrics
    PrintSchematic(nullptr);
  }
  SetPrintBackend(previous);

  ASSERT_EQ(printer.requests.size(), 1u);
  EXPECT_EQ(printer.requests[0].fromPage, 2);
  EXPECT_EQ(printer.requests[0].maxPage, 2);
  const std::string text = folder.Read("two_page.ps");
  const std::vector<std::string> pages = PostScriptPages(text);
  ASSERT_EQ(pages.size(), 2u) << text.substr(0, 400);
  for (const std::string& page : pages) {
    EXPECT_GT(Count(page, "lineto"), 50u);  // the sheet frame, the parts and the wires
    EXPECT_GT(Count(page, "show"), 5u);     // their texts
  }
  EXPECT_NE(pages[0], pages[1]);
  EXPECT_EQ(Doc().gCurrentPage, 1);

  ClearSchematic();
  SymbolTableFree();
  FreeSimulationSetup();
}

}  // namespace
