#include "common/ui/wx_print_backend.h"

#include <wx/dcprint.h>
#include <wx/log.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "common/ui/wx_draw_target.h"

namespace qv {

namespace {

int OrientationOf(const wxPrintData& data) { return data.GetOrientation() == wxPORTRAIT ? 1 : 2; }

// The pages of one job. wxPrinter shows the print dialog with the range the
// printout proposes, then asks for the pages the user chose.
class JobPrintout : public wxPrintout {
 public:
  JobPrintout(const PrintRequest& request, const PrintStartFunction& start, const PrintPageFunction& page)
      : wxPrintout(wxString::FromUTF8(request.documentName)), request_(request), start_(start), page_(page) {}

  bool HasPage(int page) override { return page >= 1 && page <= request_.pageCount; }
  void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override {
    *minPage = 1;
    *maxPage = request_.pageCount;
    *fromPage = request_.pageRange ? request_.fromPage : 1;
    *toPage = request_.pageRange ? request_.toPage : request_.pageCount;
  }
  // The dialog was answered with Print: the pages chosen and the paper's
  // orientation are known now.
  bool OnBeginDocument(int startPage, int endPage) override {
    if (!wxPrintout::OnBeginDocument(startPage, endPage)) return false;
    PrintDialogAnswer answer;
    answer.ok = true;
    answer.fromPage = startPage;
    answer.toPage = endPage;
    answer.pagesChosen = startPage != 1 || endPage != request_.pageCount;
    int widthMm = 0, heightMm = 0;
    GetPageSizeMM(&widthMm, &heightMm);
    answer.orientation = widthMm > heightMm ? 2 : 1;
    if (start_) start_(answer);
    return true;
  }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (!dc) return false;
    // The whole sheet of paper in device units, its corner the origin: the
    // toolkit's origin is the corner of the printer's printable area,
    // which would shift the page's own margins right and down and push its
    // right edge off the paper.
    const wxRect paper = GetPaperRectPixels();
    int width = paper.width, height = paper.height;
    if (width > 0 && height > 0) {
      dc->SetDeviceOrigin(paper.x, paper.y);
    } else {
      dc->GetSize(&width, &height);
    }
    WxDrawTarget target(*dc, {DeviceKind::Printer, false, true});
    page_(page - 1, &target, width, height);
    return true;
  }

 private:
  PrintRequest request_;
  PrintStartFunction start_;
  PrintPageFunction page_;
};

}  // namespace

PrintResult PrintWithToolkit(wxWindow* owner, wxPrintDialogData& setup, wxPrintout& printout, bool prompt) {
  wxPrinter printer(&setup);
  bool printed = false;
  {
    // The toolkit would log its own note of a failure besides the caller's.
    wxLogNull quiet;
    printed = printer.Print(owner, &printout, prompt);
  }
  if (printed) {
    setup = printer.GetPrintDialogData();
    return kPrinted;
  }
  return wxPrinter::GetLastError() == wxPRINTER_ERROR ? kPrintFailed : kPrintCancelled;
}

bool WxPrintBackend::ReadDefaultPrinter(int* orientation) {
  // The print set-up starts as the default printer's settings.
  *orientation = OrientationOf(setup_.GetPrintData());
  return setup_.GetPrintData().IsOk();
}

PrintDialogAnswer WxPrintBackend::RunPrinterSetup(void* owner, int orientation) {
  if (orientation > 0) setup_.GetPrintData().SetOrientation(orientation == 1 ? wxPORTRAIT : wxLANDSCAPE);
  // Printer and paper: the page set-up dialog over the kept print data.
  wxPageSetupDialogData pageSetup(setup_.GetPrintData());
  wxPageSetupDialog dialog(static_cast<wxWindow*>(owner), &pageSetup);
  PrintDialogAnswer answer;
  if (dialog.ShowModal() != wxID_OK) return answer;
  setup_.SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
  answer.ok = true;
  answer.orientation = OrientationOf(setup_.GetPrintData());
  return answer;
}

PrintResult WxPrintBackend::Print(void* owner, const PrintRequest& request, const PrintStartFunction& start,
                                  const PrintPageFunction& page) {
  if (request.orientation > 0)
    setup_.GetPrintData().SetOrientation(request.orientation == 1 ? wxPORTRAIT : wxLANDSCAPE);
  setup_.EnablePageNumbers(request.pageRange);
  setup_.EnableSelection(false);
  JobPrintout printout(request, start, page);
  return PrintWithToolkit(static_cast<wxWindow*>(owner), setup_, printout);
}

}  // namespace qv
