#include "common/ui/wx_print_backend.h"

#include <wx/dcprint.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "common/ui/wx_draw_target.h"

namespace qv {

namespace {

int OrientationOf(const wxPrintData& data) { return data.GetOrientation() == wxPORTRAIT ? 1 : 2; }

// The pages of one job; wxPrinter asks for them one by one.
class JobPrintout : public wxPrintout {
 public:
  JobPrintout(const std::string& name, int pageCount, const PrintPageFunction& page)
      : wxPrintout(wxString::FromUTF8(name)), pageCount_(pageCount), page_(page) {}

  bool HasPage(int page) override { return page >= 1 && page <= pageCount_; }
  void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override {
    *minPage = *fromPage = 1;
    *maxPage = *toPage = pageCount_;
  }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (!dc) return false;
    // The printable area in device units, as the page's resolution gives it.
    int width = 0, height = 0;
    dc->GetSize(&width, &height);
    WxDrawTarget target(*dc, {DeviceKind::Printer, false, true});
    page_(page - 1, &target, width, height);
    return true;
  }

 private:
  int pageCount_;
  PrintPageFunction page_;
};

}  // namespace

bool WxPrintBackend::ReadDefaultPrinter(int* orientation) {
  // The print set-up starts as the default printer's settings.
  *orientation = OrientationOf(setup_.GetPrintData());
  return setup_.GetPrintData().IsOk();
}

PrintDialogAnswer WxPrintBackend::RunPrintDialog(void* owner, const PrintDialogRequest& request) {
  if (request.orientation > 0)
    setup_.GetPrintData().SetOrientation(request.orientation == 1 ? wxPORTRAIT : wxLANDSCAPE);
  setup_.EnablePageNumbers(request.pageRange);
  setup_.EnableSelection(false);
  if (request.pageRange) {
    setup_.SetMinPage(request.minPage);
    setup_.SetMaxPage(request.maxPage);
    setup_.SetFromPage(request.fromPage);
    setup_.SetToPage(request.toPage);
    setup_.SetAllPages(false);
  } else {
    setup_.SetAllPages(true);
  }
  PrintDialogAnswer answer;
  if (request.setup) {
    // Printer and paper: the page set-up dialog over the kept print data.
    wxPageSetupDialogData pageSetup(setup_.GetPrintData());
    wxPageSetupDialog dialog(static_cast<wxWindow*>(owner), &pageSetup);
    if (dialog.ShowModal() != wxID_OK) return answer;
    setup_.SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
    answer.ok = true;
    answer.orientation = OrientationOf(setup_.GetPrintData());
    return answer;
  }
  wxPrintDialog dialog(static_cast<wxWindow*>(owner), &setup_);
  if (dialog.ShowModal() != wxID_OK) return answer;
  setup_ = dialog.GetPrintDialogData();
  answer.ok = true;
  answer.pagesChosen = request.pageRange && !setup_.GetAllPages();
  answer.fromPage = setup_.GetFromPage();
  answer.toPage = setup_.GetToPage();
  answer.orientation = OrientationOf(setup_.GetPrintData());
  return answer;
}

int WxPrintBackend::PrintJob(void* owner, const std::string& documentName, int pageCount,
                             const PrintPageFunction& page) {
  wxPrintDialogData job(setup_);
  job.SetAllPages(true);
  job.SetMinPage(1);
  job.SetMaxPage(pageCount);
  job.SetFromPage(1);
  job.SetToPage(pageCount);
  wxPrinter printer(&job);
  JobPrintout printout(documentName, pageCount, page);
  // The dialog ran already: the job goes to the printer it chose.
  if (printer.Print(static_cast<wxWindow*>(owner), &printout, false)) return 1;
  return wxPrinter::GetLastError() == wxPRINTER_CANCELLED ? 0 : -1;
}

}  // namespace qv
