#include "schematic/shell/printing.h"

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
  PrintRequest request;
  request.documentName = kPrintDocumentName;
  if (Doc().gPageCount >= 2) {
    request.pageCount = Doc().gPageCount;
    request.pageRange = true;
    request.fromPage = request.toPage = Doc().gCurrentPage + 1;
  }
  request.orientation = PresetOrientation();

  // The print dialog is part of the job: the pages the user chose there
  // come one by one, and the page shown before printing comes back after.
  const int start = Doc().gCurrentPage;
  bool waiting = false;
  const PrintResult result = gPrintBackend->Print(
      owner, request,
      [&waiting, start](const PrintDialogAnswer& answer) {
        ReadPrintOrientation(answer);
        if (Doc().gPageCount >= 2) SavePageState(start);
        ShowWaitCursor(true);
        waiting = true;
      },
      [](int page, qv::DrawTarget* dc, int w, int h) {
        if (page < 0 || page >= Doc().gPageCount) return;
        if (page != Doc().gCurrentPage) {
          // A page that was never saved cannot be loaded and prints empty.
          if (!PagePrintable(page)) return;
          SelectPage(page);
          if (!LoadPageState(page)) return;
          SetSheetSize();
        }
        PrintPage(dc, 0, 0, w, h);
      });
  if (result == qv::kPrintFailed) ErrorBox(0, "Unable to start print job. Error=%d", static_cast<int>(result));
  if (Doc().gCurrentPage != start) {
    SelectPage(start);
    LoadPageState(start);
    SetSheetSize();
    InvalidateSheet();
  }
  if (waiting) ShowWaitCursor(false);
}

void PrinterSetupCommand(void* owner) {
  if (!gPrintBackend) {
    ShowDialogFailedBox();
    return;
  }
  if (!gPrinterReady) InitPrinterDefaults();
  const PrintDialogAnswer answer = gPrintBackend->RunPrinterSetup(owner, PresetOrientation());
  if (answer.ok) ReadPrintOrientation(answer);
}

void FreePrinterSettings() { gPrinterReady = false; }
