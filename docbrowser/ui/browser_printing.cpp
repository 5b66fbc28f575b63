/*
 * Turns what the view shows into pages for the printer, the preview window or a test. MakePrintout
 * picks the printout by the view's mode: plain text is paged here through the styled-text control,
 * rich text by the toolkit's own printout. Print, Preview and PageSetup all start from the same
 * kept print data, which a successful print or an accepted page setup replaces. Margins arrive in
 * twips, 1440 to the inch, and are converted to whatever unit each receiver takes.
 */
#include "docbrowser/ui/browser_printing.h"

#include <cmath>
#include <vector>

#include <wx/dc.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>
#include <wx/print.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextprint.h>
#include <wx/stc/stc.h>

#include "common/ui/wx_print_backend.h"
#include "docbrowser/browser_messages.h"
#include "docbrowser/ui/browser_dialogs.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/rich_text_binding.h"

namespace qv::docbrowser {
namespace {

// Whole millimetres are coarser than twips, so a round trip can shift a value: 1000 twips give 18
// mm, and 18 mm give 1020 twips.
int TwipsToMm(int twips) { return static_cast<int>(std::lround(twips * 25.4 / 1440.0)); }
int MmToTwips(int mm) { return static_cast<int>(std::lround(mm * 1440.0 / 25.4)); }

// How many device pixels of the printout's DC make one pixel of the page:
// 1 on the printer, less on a preview page, which is drawn small.
void PageToDevice(wxPrintout& printout, double& x, double& y) {
  // A size reported as zero leaves its factor at 1. The printout must already have its DC, which
  // both callers check first.
  x = y = 1.0;
  int w = 0, h = 0, pw = 0, ph = 0;
  printout.GetDC()->GetSize(&w, &h);
  printout.GetPageSizePixels(&pw, &ph);
  if (w > 0 && pw > 0) x = static_cast<double>(w) / pw;
  if (h > 0 && ph > 0) y = static_cast<double>(h) / ph;
}

// The margins as dotted lines across a preview page, so the page's
// printable area shows.
void DrawPageFrame(wxPrintout& printout, const Rect32& margins) {
  wxDC* dc = printout.GetDC();
  if (!dc || !printout.IsPreview()) return;
  int ppiX = 0, ppiY = 0, w = 0, h = 0;
  printout.GetPPIPrinter(&ppiX, &ppiY);
  printout.GetPageSizePixels(&w, &h);
  // The page's pixels as the DC's pixels, where the dots stay dots.
  double sx = 1.0, sy = 1.0;
  PageToDevice(printout, sx, sy);
  auto dx = [sx](long long pagePixels) { return static_cast<int>(std::lround(pagePixels * sx)); };
  auto dy = [sy](long long pagePixels) { return static_cast<int>(std::lround(pagePixels * sy)); };
  // Widened before the multiplication so the product cannot overflow an int. At 600 dots per inch,
  // 1440 twips are 600 page pixels.
  auto twipsX = [ppiX](int twips) { return static_cast<long long>(twips) * ppiX / 1440; };
  auto twipsY = [ppiY](int twips) { return static_cast<long long>(twips) * ppiY / 1440; };
  // The text printout leaves its own scale on this DC. Without the reset, the lines, already in
  // device pixels, would be scaled a second time. The frame therefore has to be drawn after the
  // page's text.
  dc->SetUserScale(1.0, 1.0);
  dc->SetDeviceOrigin(0, 0);
  dc->SetLogicalOrigin(0, 0);
  dc->SetPen(wxPen(dc->GetTextForeground(), 1, wxPENSTYLE_DOT));
  const int right = dx(w), bottom = dy(h);
  dc->DrawLine(0, dy(twipsY(margins.top)), right, dy(twipsY(margins.top)));
  dc->DrawLine(0, dy(h - twipsY(margins.bottom)), right, dy(h - twipsY(margins.bottom)));
  dc->DrawLine(dx(twipsX(margins.left)), 0, dx(twipsX(margins.left)), bottom);
  dc->DrawLine(dx(w - twipsX(margins.right)), 0, dx(w - twipsX(margins.right)), bottom);
}

// Plain text through the styled-text control's own page formatting.
class TextPrintout : public wxPrintout {
 public:
  // The control is borrowed, not copied, and must outlive the printout.
  TextPrintout(wxStyledTextCtrl* ctrl, const Rect32& margins, const wxString& title)
      : wxPrintout(title), ctrl_(ctrl), margins_(margins) {}

  // Runs the formatting without drawing to find where each page starts; the page count and
  // OnPrintPage depend on the result. If a text of 5000 bytes breaks at 2100 and 4300, starts_
  // becomes 0, 2100, 4300: three pages. An empty text still gets one page, starting at 0.
  void OnPreparePrinting() override {
    wxDC* dc = GetDC();
    if (!dc) return;
    Scale(*dc);
    starts_.clear();
    int length = ctrl_->GetLength();
    int pos = 0;
    // Every page at least one character on: a page too small to hold a line
    // cannot loop for ever.
    while (pos < length || starts_.empty()) {
      starts_.push_back(pos);
      int next = ctrl_->FormatRange(false, pos, length, dc, dc, printRect_, pageRect_);
      if (next <= pos) break;
      pos = next;
    }
  }
  bool HasPage(int page) override { return page >= 1 && page <= static_cast<int>(starts_.size()); }
  void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
    *minPage = *from = 1;
    *maxPage = *to = static_cast<int>(starts_.size());
  }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page)) return false;
    // Scaled again for each page, because DrawPageFrame resets the DC's scale on a preview.
    Scale(*dc);
    // The range runs to the end of the text, and the control stops when the page is full. It
    // breaks where the measuring pass did as long as the rectangles are the same.
    ctrl_->FormatRange(true, starts_[page - 1], ctrl_->GetLength(), dc, dc, printRect_, pageRect_);
    DrawPageFrame(*this, margins_);
    return true;
  }

 private:
  // Logical units are screen pixels, so the text prints at its screen size.
  void Scale(wxDC& dc) {
    int ppiScrX = 0, ppiScrY = 0, ppiPrtX = 0, ppiPrtY = 0;
    GetPPIScreen(&ppiScrX, &ppiScrY);
    GetPPIPrinter(&ppiPrtX, &ppiPrtY);
    // Without all four resolutions there is no ratio to compute, and a zero would be divided by
    // below.
    if (ppiScrX <= 0 || ppiScrY <= 0 || ppiPrtX <= 0 || ppiPrtY <= 0) return;
    double sx = static_cast<double>(ppiPrtX) / ppiScrX;
    double sy = static_cast<double>(ppiPrtY) / ppiScrY;
    // A preview page is drawn into a DC smaller than the paper's pixels.
    double deviceX = 1.0, deviceY = 1.0;
    PageToDevice(*this, deviceX, deviceY);
    dc.SetUserScale(sx * deviceX, sy * deviceY);
    int w = 0, h = 0;
    GetPageSizePixels(&w, &h);
    // Divided by the printer-to-screen ratio alone, not by the preview's shrinking, so a preview
    // page holds as much text as the printed one. With 600 dots per inch on paper and 96 on screen
    // the ratio is 6.25, and a page 5100 pixels wide becomes 816 units.
    int pw = static_cast<int>(w / sx), ph = static_cast<int>(h / sy);
    pageRect_ = wxRect(0, 0, pw, ph);
    int l = margins_.left * ppiScrX / 1440, r = margins_.right * ppiScrX / 1440;
    int t = margins_.top * ppiScrY / 1440, b = margins_.bottom * ppiScrY / 1440;
    // Margins wider than the page would make the size negative, so at least 10 units remain. On
    // the 816-unit page, side margins of 1440 twips take 96 units each and leave 624.
    printRect_ = wxRect(l, t, std::max(10, pw - l - r), std::max(10, ph - t - b));
  }

  wxStyledTextCtrl* ctrl_;
  Rect32 margins_;
  wxRect pageRect_, printRect_;
  // Start position of each page; page n is at index n - 1.
  std::vector<int> starts_;
};

// The base class lays out and draws the page; the dotted frame comes afterwards, since it resets
// the DC's scale and origin.
class RichPrintout : public wxRichTextPrintout {
 public:
  RichPrintout(const wxString& title, const Rect32& margins) : wxRichTextPrintout(title), margins_(margins) {}
  bool OnPrintPage(int page) override {
    bool ok = wxRichTextPrintout::OnPrintPage(page);
    DrawPageFrame(*this, margins_);
    return ok;
  }

 private:
  // Used for the dotted lines only. The base class gets its margins separately in MakePrintout,
  // and the two must agree.
  Rect32 margins_;
};

}  // namespace

BrowserPrinting::BrowserPrinting() = default;

std::unique_ptr<wxPrintout> BrowserPrinting::MakePrintout(BrowserView& view, const Rect32& margins,
                                                          const wxString& title) {
  if (!view.rich()) return std::make_unique<TextPrintout>(view.textCtrl(), margins, title);
  auto printout = std::make_unique<RichPrintout>(title, margins);
  // The printout works on the control's live buffer and does not own it, so the control must
  // outlive the printout.
  printout->SetRichTextBuffer(&view.richCtrl()->GetBuffer());
  // The toolkit takes tenths of a millimetre, in the order top, bottom, left, right.
  printout->SetMargins(TwipsToTenthsMm(margins.top), TwipsToTenthsMm(margins.bottom),
                       TwipsToTenthsMm(margins.left), TwipsToTenthsMm(margins.right));
  return printout;
}

bool BrowserPrinting::Print(wxWindow* parent, BrowserView& view, const Rect32& margins, const wxString& title,
                            bool prompt) {
  // Without a printer chosen before (in the print dialog or on the command
  // line) the toolkit would wait for a default printer that may never come:
  // the dialog asks instead.
  if (!prompt && printData_.GetPrinterName().empty()) prompt = true;
  // The dialog works on a copy, so a cancelled or failed print leaves the kept settings alone.
  wxPrintDialogData data(printData_);
  std::unique_ptr<wxPrintout> printout = MakePrintout(view, margins, title);
  const PrintResult result = PrintWithToolkit(parent, data, *printout, prompt);
  // Keeps the printer just used, so a later call without a prompt finds its name.
  if (result == kPrinted) printData_ = data.GetPrintData();
  if (result == kPrintFailed) BrowserMessage("Printing failed.", BoxIcon::Error);
  return result == kPrinted;
}

void BrowserPrinting::Preview(wxWindow* parent, BrowserView& view, const Rect32& margins, const wxString& title) {
  wxPrintDialogData data(printData_);
  // The first printout draws the preview pages, the second prints from the preview window. The
  // preview deletes both, hence the release calls.
  auto* preview = new wxPrintPreview(MakePrintout(view, margins, title).release(),
                                     MakePrintout(view, margins, title).release(), &data);
  // Until a frame takes the preview over, it has to be deleted here, and both printouts go with
  // it.
  if (!preview->IsOk()) {
    delete preview;
    return;
  }
  auto* frame = new wxPreviewFrame(preview, parent, "Print Preview", wxDefaultPosition, wxSize(800, 700));
  frame->Centre();
  // Builds the frame's canvas and buttons, so it must come before Show. The frame then outlives
  // this call and deletes the preview when it closes.
  frame->Initialize();
  frame->Show();
}

bool BrowserPrinting::PageSetup(wxWindow* parent, Rect32& margins) {
  wxPageSetupDialogData data(printData_);
  data.EnableMargins(true);
  const wxPoint topLeft(TwipsToMm(margins.left), TwipsToMm(margins.top));
  const wxPoint bottomRight(TwipsToMm(margins.right), TwipsToMm(margins.bottom));
  data.SetMarginTopLeft(topLeft);
  data.SetMarginBottomRight(bottomRight);
  wxPageSetupDialog dialog(parent, &data);
  int result = dialog.ShowModal();
  if (result == wxID_CANCEL) return false;
  // Neither OK nor Cancel means the toolkit's dialog did not run. The replacement dialog changes
  // the margins only; the print data stays as it was.
  if (result != wxID_OK) {
    std::optional<Rect32> own = RunPageMarginsDialog(parent, margins);
    if (!own) return false;
    margins = *own;
    return true;
  }
  wxPageSetupDialogData& out = dialog.GetPageSetupDialogData();
  printData_ = out.GetPrintData();
  // A margin the dialog shows unchanged keeps its exact twips.
  wxPoint tl = out.GetMarginTopLeft(), br = out.GetMarginBottomRight();
  // With 1000 twips shown as 18 mm, an untouched 18 keeps 1000 instead of becoming 1020, while a
  // new 20 gives 1134. Each side is compared on its own.
  if (tl.x != topLeft.x) margins.left = MmToTwips(tl.x);
  if (tl.y != topLeft.y) margins.top = MmToTwips(tl.y);
  if (br.x != bottomRight.x) margins.right = MmToTwips(br.x);
  if (br.y != bottomRight.y) margins.bottom = MmToTwips(br.y);
  return true;
}

}  // namespace qv::docbrowser
