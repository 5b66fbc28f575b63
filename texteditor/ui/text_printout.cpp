/*
 * Lays the text out in pages, then prints or previews them. OnPreparePrinting measures the whole
 * text once and records in pageStarts_ where each page begins; the page count and OnPrintPage rely
 * on that list, so it has to be filled first. Measuring and drawing both go through PrepareDc,
 * since the recorded breaks fit only the scale and rectangles they were measured with.
 */
#include "texteditor/ui/text_printout.h"

#include <wx/docview.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <memory>

#include "common/ui/wx_print_backend.h"
#include "texteditor/editor_messages.h"
#include "texteditor/ui/editor_app.h"
#include "texteditor/ui/main_frame.h"
#include "texteditor/ui/sample_view.h"

namespace qv::texteditor {

namespace {

constexpr int kMarginMm = 15;

wxPrintData& EditorPrintData() { return EditorDocManager()->GetPageSetupDialogData().GetPrintData(); }

}  // namespace

TextPrintout::TextPrintout(wxStyledTextCtrl* text, const wxString& title) : wxPrintout(title), text_(text) {}

bool TextPrintout::PrepareDc(wxRect& printRect, wxRect& pageRect) {
  wxDC* dc = GetDC();
  if (!dc || !text_) return false;
  // Screen size on paper: scale from screen pixels to printer pixels.
  int screenX, screenY, printerX, printerY;
  GetPPIScreen(&screenX, &screenY);
  GetPPIPrinter(&printerX, &printerY);
  if (screenX <= 0 || printerX <= 0) return false;
  const double scale = static_cast<double>(printerX) / screenX;
  int pageW, pageH;
  GetPageSizePixels(&pageW, &pageH);
  int dcW, dcH;
  dc->GetSize(&dcW, &dcH);
  // With a 96 dpi screen and a 600 dpi printer, scale is 6.25. A preview DC 2480 pixels wide for a
  // 4960 pixel page halves that to 3.125, and both come to 793 logical units across, so the lines
  // wrap alike.
  const double overall = scale * (pageW > 0 ? static_cast<double>(dcW) / pageW : 1.0);
  dc->SetUserScale(overall, overall);
  // The margin is in screen pixels because the DC is already scaled: 15 mm at 96 dpi gives 56.
  const int margin = static_cast<int>(kMarginMm / 25.4 * screenX);
  const int width = static_cast<int>(dcW / overall);
  const int height = static_cast<int>(dcH / overall);
  pageRect = wxRect(0, 0, width, height);
  printRect = wxRect(margin, margin, std::max(1, width - 2 * margin), std::max(1, height - 2 * margin));
  return true;
}

void TextPrintout::OnPreparePrinting() {
  pageStarts_.clear();
  wxRect printRect, pageRect;
  if (!PrepareDc(printRect, pageRect)) return;
  const int length = text_->GetLength();
  int position = 0;
  // The body runs before the test, so an empty text still gets one page. Passing false to
  // FormatRange only measures; it returns where the next page starts.
  do {
    pageStarts_.push_back(position);
    const int next = text_->FormatRange(false, position, length, GetDC(), GetDC(), printRect, pageRect);
    // Stops when not even one character fits, which would otherwise loop forever.
    if (next <= position) break;
    position = next;
  } while (position < length);
}

bool TextPrintout::HasPage(int page) { return page >= 1 && page <= static_cast<int>(pageStarts_.size()); }

void TextPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = 1;
  *maxPage = std::max(1, static_cast<int>(pageStarts_.size()));
  *pageFrom = 1;
  *pageTo = *maxPage;
}

bool TextPrintout::OnPrintPage(int page) {
  if (!HasPage(page)) return false;
  wxRect printRect, pageRect;
  if (!PrepareDc(printRect, pageRect)) return false;
  text_->FormatRange(true, pageStarts_[static_cast<std::size_t>(page - 1)], text_->GetLength(), GetDC(), GetDC(),
                     printRect, pageRect);
  return true;
}

void PrintView(CSampleView& view, bool prompt) {
  std::unique_ptr<wxPrintout> printout(view.OnCreatePrintout());
  if (!printout) return;
  wxPrintDialogData data(EditorPrintData());
  const qv::PrintResult result = qv::PrintWithToolkit(view.GetFrame(), data, *printout, prompt);
  // The chosen settings are kept for the next job only after a successful print; a cancelled or
  // failed one leaves them as they were.
  if (result == qv::kPrinted) EditorPrintData() = data.GetPrintData();
  if (result == qv::kPrintFailed) ErrorBox(0, "Printing failed.");
}

void PreviewView(CSampleView& view) {
  wxPrintout* shown = view.OnCreatePrintout();
  wxPrintout* printed = view.OnCreatePrintout();
  if (!shown) return;
  wxPrintDialogData data(EditorPrintData());
  // The preview takes ownership of both printouts, one to show and one to print from its window,
  // so deleting the preview on failure frees them too.
  auto* preview = new wxPrintPreview(shown, printed, &data);
  if (!preview->IsOk()) {
    delete preview;
    ErrorBox(0, "Print preview failed.");
    return;
  }
  auto* frame = new wxPreviewFrame(preview, EditorMainFrame(), "Print Preview", wxDefaultPosition, wxSize(800, 700));
  frame->Centre(wxBOTH);
  frame->Initialize();
  frame->Show();
}

}  // namespace qv::texteditor
