#include "common/ui/wx_print_backend.h"

#include <wx/dcprint.h>
#include <wx/filename.h>
#include <wx/gtk/print.h>
#include <wx/log.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/stdpaths.h>

#include <cmath>

#include "common/ui/toolkit_functions.h"
#include "common/ui/wx_draw_target.h"

namespace qv {

namespace {

int OrientationOf(const wxPrintData& data) { return data.GetOrientation() == wxPORTRAIT ? 1 : 2; }

// On landscape paper the toolkit's page, as the printer draws it, starts
// some points right of the paper's corner (its origin moved by a margin the
// upright page would have), so the left margin grew by that much and the
// right edge of the page fell off the paper. Where the page is not turned
// on the paper, the point of the page that lands on the paper's corner is
// found through the drawing context the printer draws with; (0, 0) where
// it is the page's own corner or cannot be known.
wxPoint PaperCornerOnPage(wxDC& dc) {
  struct Matrix {
    double xx, yx, xy, yy, x0, y0;
  };
  static void (*getMatrix)(void*, Matrix*) = nullptr;
  static void (*deviceToUser)(void*, double*, double*) = nullptr;
  static const bool found = [] {
    FindToolkitFunction(&getMatrix, "cairo_get_matrix");
    FindToolkitFunction(&deviceToUser, "cairo_device_to_user");
    return getMatrix && deviceToUser;
  }();
  void* context = found ? dc.GetHandle() : nullptr;
  if (!context) return {0, 0};
  Matrix m{};
  getMatrix(context, &m);
  if (m.yx != 0 || m.xy != 0 || m.xx <= 0 || m.yy <= 0) return {0, 0};
  double x = 0, y = 0;
  deviceToUser(context, &x, &y);
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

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
    // The whole sheet of paper in device units, its top-left corner the
    // origin: the program keeps its own margins from the paper's edges.
    const wxRect paper = GetPaperRectPixels();
    int width = paper.width, height = paper.height;
    wxPoint corner = PaperCornerOnPage(*dc);
    if (width > 0 && height > 0) {
      corner += paper.GetTopLeft();
    } else {
      dc->GetSize(&width, &height);
    }
    WxDrawTarget target(*dc, {DeviceKind::Printer, false, true});
    target.SetMapping(corner.x, corner.y);
    page_(page - 1, &target, width, height);
    return true;
  }

 private:
  PrintRequest request_;
  PrintStartFunction start_;
  PrintPageFunction page_;
};

// The file a print to a file goes to, when the user has chosen none yet:
// "output.pdf" in the user's documents folder (the home folder where there
// is none). The toolkit's dialog would propose the working folder, which is
// wherever the program was started from.
void ProposeOutputFile(wxPrintData& data) {
  const wxFileName chosen(data.GetFilename());
  if (!data.GetFilename().empty() && chosen.IsAbsolute()) return;
  const wxString name = chosen.GetFullName().empty() ? wxString("output.pdf") : chosen.GetFullName();
  const wxString path = wxFileName(wxStandardPaths::Get().GetDocumentsDir(), name).GetFullPath();
  data.SetFilename(path);
  // The print dialog reads its file from the toolkit's own settings.
  data.ConvertToNative();
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  if (!native || !native->GetPrintConfig()) return;
  using SettingsSet = void (*)(GtkPrintSettings*, const char*, const char*);
  SettingsSet set = nullptr;
  FindToolkitFunction(&set, "gtk_print_settings_set");
  if (set) set(native->GetPrintConfig(), "output-uri", wxFileName::FileNameToURL(wxFileName(path)).utf8_str());
}

}  // namespace

PrintResult PrintWithToolkit(wxWindow* owner, wxPrintDialogData& setup, wxPrintout& printout, bool prompt) {
  ProposeOutputFile(setup.GetPrintData());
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
