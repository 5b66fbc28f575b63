#include "schematic/shell/printing.h"

#include <vector>

#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/view_types.h"
#include "schematic/shell/sheet_paint.h"

namespace {

PrintBackend* gPrintBackend = nullptr;
// The printer settings come into being at the first Print or Printer Setup.
bool gPrinterReady = false;
// The orientation in use: 1 portrait, 2 landscape.
int gPrintOrientation = 2;

constexpr int kFitPageZoom = 6;

void InitPrinterDefaults() {
  gPrintOrientation = Session().gPrinterPaperOrient != -1 ? Session().gPrinterPaperOrient : SheetOrientation();
  int orientation = 0;
  gPrintBackend->ReadDefaultPrinter(&orientation);
  gPrinterReady = true;
}

// The user's choice in the dialog holds for every later job of the run.
void ReadPrintOrientation(const PrintDialogAnswer& answer) {
  if (answer.orientation > 0 && answer.orientation != gPrintOrientation) {
    Session().gPrinterPaperOrient = answer.orientation;
    gPrintOrientation = answer.orientation;
  }
}

int PresetOrientation() {
  if (Session().gPrinterPaperOrient == -1) gPrintOrientation = SheetOrientation();
  return gPrintOrientation;
}

// A page that was never saved cannot be loaded and is left out.
bool PagePrintable(int page) { return page == Doc().gCurrentPage || Doc().gPageTable[page].used; }

}  // namespace

PrintBackend* SetPrintBackend(PrintBackend* backend) {
  PrintBackend* previous = gPrintBackend;
  gPrintBackend = backend;
  gPrinterReady = false;
  return previous;
}

int SheetOrientation() { return Doc().gSheetSize == 1 || Doc().gSheetSize == 7 ? 1 : 2; }

void PrintPage(qv::DrawTarget* dc, int left, int top, int right, int bottom) {
  if (!View().gPaintEnabled) return;
  const std::int16_t zoom = Doc().gZoomLevel;
  Doc().gZoomLevel = kFitPageZoom;
  PaintSheet(dc, left, top, right, bottom, kOutputPrinter);
  Doc().gZoomLevel = zoom;
}

void PrintSchematic(void* owner) {
  if (!gPrintBackend) {
    ShowDialogFailedBox();
    return;
  }
  if (!gPrinterReady) InitPrinterDefaults();
  PrintDialogRequest request;
  if (Doc().gPageCount >= 2) {
    request.pageRange = true;
    request.fromPage = request.toPage = Doc().gCurrentPage + 1;
    request.minPage = 1;
    request.maxPage = Doc().gPageCount;
  }
  request.orientation = PresetOrientation();
  const PrintDialogAnswer answer = gPrintBackend->RunPrintDialog(owner, request);
  if (!answer.ok) return;
  ReadPrintOrientation(answer);

  const int start = Doc().gCurrentPage;
  std::vector<int> pages;
  if (Doc().gPageCount < 2) {
    pages.push_back(start);
  } else {
    SavePageState(start);
    int first = 0;
    int last = Doc().gPageCount - 1;
    if (answer.pagesChosen) {
      first = answer.fromPage - 1;
      last = answer.toPage - 1;
    }
    if (first < 0) first = 0;
    if (last > Doc().gPageCount - 1) last = Doc().gPageCount - 1;
    for (int p = first; p <= last; ++p)
      if (PagePrintable(p)) pages.push_back(p);
  }
  if (pages.empty()) return;

  ShowWaitCursor(true);
  const int result = gPrintBackend->PrintJob(owner, kPrintDocumentName, static_cast<int>(pages.size()),
                                             [&pages](int index, qv::DrawTarget* dc, int w, int h) {
                                               if (index < 0 || index >= static_cast<int>(pages.size())) return;
                                               const int page = pages[index];
                                               if (page != Doc().gCurrentPage) {
                                                 SelectPage(page);
                                                 if (!LoadPageState(page)) return;
                                                 SetSheetSize();
                                               }
                                               PrintPage(dc, 0, 0, w, h);
                                             });
  if (result < 0) ErrorBox(0, "Unable to start print job. Error=%d", result);
  if (Doc().gCurrentPage != start) {
    SelectPage(start);
    LoadPageState(start);
    SetSheetSize();
    InvalidateSheet();
  }
  ShowWaitCursor(false);
}

void PrinterSetupCommand(void* owner) {
  if (!gPrintBackend) {
    ShowDialogFailedBox();
    return;
  }
  if (!gPrinterReady) InitPrinterDefaults();
  PrintDialogRequest request;
  request.setup = true;
  request.orientation = PresetOrientation();
  const PrintDialogAnswer answer = gPrintBackend->RunPrintDialog(owner, request);
  if (answer.ok) ReadPrintOrientation(answer);
}

void FreePrinterSettings() { gPrinterReady = false; }
