#include "docbrowser/ui/browser_view.h"

#include <algorithm>
#include <utility>

#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include "common/long_lines.h"
#include "common/ui/wx_stc_text.h"
#include "common/ui/wx_text_keys.h"
#include "docbrowser/browser_options.h"
#include "docbrowser/ui/rich_text_binding.h"

namespace qv::docbrowser {

const char* const kRichFontFace = "Times New Roman";
const char* const kTextFontFace = "Courier New";

namespace {

// Lines the end-of-file and top-of-file commands keep in view.
constexpr int kScrollKeepLines = 20;

class TextSearchView : public SearchView {
 public:
  explicit TextSearchView(wxStyledTextCtrl* ctrl) : ctrl_(ctrl) {}
  long SelectionStart() const override { return ctrl_->GetSelectionStart(); }
  long SelectionEnd() const override { return ctrl_->GetSelectionEnd(); }
  void SetSelection(long start, long end) override {
    ctrl_->SetSelection(static_cast<int>(start), static_cast<int>(end));
    ctrl_->EnsureVisible(ctrl_->LineFromPosition(static_cast<int>(start)));
    ctrl_->EnsureCaretVisible();
  }
  long FindForward(const std::string& text, long from) override {
    int length = ctrl_->GetLength();
    if (from > length) return -1;
    return ctrl_->FindText(static_cast<int>(from), length, wxString::FromUTF8(text), wxSTC_FIND_MATCHCASE);
  }

 private:
  wxStyledTextCtrl* ctrl_;
};

class RichSearchView : public SearchView {
 public:
  explicit RichSearchView(wxRichTextCtrl* ctrl) : ctrl_(ctrl) {}
  long SelectionStart() const override {
    return ctrl_->HasSelection() ? ctrl_->GetSelectionRange().GetStart() : ctrl_->GetInsertionPoint();
  }
  long SelectionEnd() const override {
    // The control's ranges include their last character.
    return ctrl_->HasSelection() ? ctrl_->GetSelectionRange().GetEnd() + 1 : ctrl_->GetInsertionPoint();
  }
  void SetSelection(long start, long end) override {
    if (start == end) {
      ctrl_->SelectNone();
      ctrl_->SetInsertionPoint(start);
    } else {
      ctrl_->SetSelection(start, end);
    }
    ctrl_->ShowPosition(start);
  }
  long FindForward(const std::string& text, long from) override {
    // Positions count characters, one for each paragraph end: the control's
    // plain value has the same numbering.
    wxString value = ctrl_->GetValue();
    if (from < 0 || static_cast<std::size_t>(from) > value.length()) return -1;
    std::size_t at = value.find(wxString::FromUTF8(text), static_cast<std::size_t>(from));
    return at == wxString::npos ? -1 : static_cast<long>(at);
  }

 private:
  wxRichTextCtrl* ctrl_;
};

}  // namespace

BrowserView::BrowserView(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  text_ = new wxStyledTextCtrl(this, wxID_ANY);
  text_->SetCodePage(wxSTC_CP_UTF8);
  text_->StyleSetFaceName(wxSTC_STYLE_DEFAULT, kTextFontFace);
  text_->StyleSetSize(wxSTC_STYLE_DEFAULT, 10);
  text_->StyleClearAll();
  for (int m = 0; m < 5; ++m) text_->SetMarginWidth(m, 0);
  // Text starts a little in from the edge, where the selection margin was.
  text_->SetMarginLeft(15);
  text_->SetLayoutCache(wxSTC_CACHE_PAGE);
  text_->SetScrollWidth(1);
  text_->SetScrollWidthTracking(true);
  text_->SetSelBackground(true, wxColour(0x33, 0x66, 0xCC));
  text_->SetSelForeground(true, *wxWHITE);
  text_->SetWrapMode(wxSTC_WRAP_NONE);
  // A line found by a search shows with a few lines of context around it.
  text_->SetYCaretPolicy(wxSTC_CARET_SLOP | wxSTC_CARET_EVEN, 6);
  // Its keys beyond the editing keys (whole lines cut, swapped or copied,
  // case changed) are no command of the browser.
  qv::ClearLineAndCaseKeys(*text_);

  richCtrl_ = new wxRichTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxRE_MULTILINE | wxVSCROLL | wxHSCROLL | wxWANTS_CHARS);
  wxRichTextAttr basic;
  basic.SetFontFaceName(kRichFontFace);
  basic.SetFontPointSize(10);
  richCtrl_->SetBasicStyle(basic);
  // Text starts 15 pixels in from the left and 5 down from the top.
  richCtrl_->SetMargins(15, 5);
  richCtrl_->Hide();

  textSearch_ = std::make_unique<TextSearchView>(text_);
  richSearch_ = std::make_unique<RichSearchView>(richCtrl_);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(text_, 1, wxEXPAND);
  sizer->Add(richCtrl_, 1, wxEXPAND);
  SetSizer(sizer);
}

BrowserView::~BrowserView() = default;

wxWindow* BrowserView::ActiveControl() const {
  return rich_ ? static_cast<wxWindow*>(richCtrl_) : static_cast<wxWindow*>(text_);
}

SearchView& BrowserView::Search() { return rich_ ? *richSearch_ : *textSearch_; }

void BrowserView::ShowControl() {
  text_->Show(!rich_);
  richCtrl_->Show(rich_);
  Layout();
}

void BrowserView::ClearContents(bool) {
  // Both controls are emptied, whichever shows: a new document of the other
  // kind converts what the hidden one holds when it takes its place.
  text_->SetReadOnly(false);
  std::string().swap(fileText_);
  ReplaceTextRaw(*text_, std::string_view());
  text_->SetSavePoint();
  richCtrl_->Clear();
  richCtrl_->DiscardEdits();
  forcedModified_ = false;
}

void BrowserView::ShowText(std::string text) {
  rich_ = false;
  ShowControl();
  wxBusyCursor busy;
  text_->Freeze();
  text_->SetReadOnly(false);
  std::string().swap(fileText_);
  // The raw bytes go straight into the control: no wide copy of a listing
  // of tens of megabytes. Lines too long for the control to lay out on each
  // paint are shown cut; the text is kept whole for saving, and the view
  // takes no edits that a save would write without them.
  if (FindLongLines(text).count == 0) {
    ReplaceTextRaw(*text_, text);
  } else {
    ReplaceTextRaw(*text_, CutLongLines(text));
    fileText_ = std::move(text);
    text_->SetReadOnly(true);
  }
  text_->SetSavePoint();
  text_->GotoPos(0);
  text_->Thaw();
  forcedModified_ = false;
}

bool BrowserView::ShowRich(const RichDocument& document, FillProgress* progress) {
  rich_ = true;
  ShowControl();
  const bool filled = FillRichTextCtrl(*richCtrl_, document, kRichFontFace, progress);
  forcedModified_ = false;
  return filled;
}

std::string BrowserView::ContentsAsText() {
  if (rich_) return ReadRichTextCtrl(*richCtrl_).PlainText();
  if (HoldsCutLines()) return fileText_;
  int length = text_->GetLength();
  wxCharBuffer bytes = text_->GetTextRangeRaw(0, length);
  return std::string(bytes.data(), std::min<std::size_t>(bytes.length(), static_cast<std::size_t>(length)));
}

RichDocument BrowserView::ContentsAsRich() {
  if (rich_) return ReadRichTextCtrl(*richCtrl_);
  CharFormat f;
  f.face = kTextFontFace;
  return RichDocumentFromText(ContentsAsText(), f);
}

void BrowserView::SetRichMode(bool rich) {
  if (rich == rich_) return;
  // Laid out as rich text the long lines would stall the window the cut
  // keeps responsive: such a text stays plain.
  if (HoldsCutLines()) return;
  bool modified = IsModified();
  if (rich) {
    ShowRich(ContentsAsRich());
  } else {
    ShowText(ContentsAsText());
  }
  SetModified(modified);
}

void BrowserView::SetWrapMode(int mode) {
  wrap_ = mode;
  // The styled-text control wraps to its window; wrapping to the ruler's
  // width is shown as wrapping to the window. The rich-text control always
  // wraps to its window.
  text_->SetWrapMode(mode == kWrapNone ? wxSTC_WRAP_NONE : wxSTC_WRAP_WORD);
}

bool BrowserView::IsModified() const {
  if (forcedModified_) return true;
  return rich_ ? richCtrl_->IsModified() : text_->GetModify();
}

void BrowserView::SetModified(bool modified) {
  forcedModified_ = modified;
  if (!modified) {
    text_->SetSavePoint();
    richCtrl_->DiscardEdits();
  }
}

bool BrowserView::FindNextError() { return search_.FindNextError(Search()); }
bool BrowserView::FindNextWarning() { return search_.FindNextWarning(Search()); }
void BrowserView::SelectFirstError() { search_.SelectFirstError(Search()); }

void BrowserView::EndOfFile() {
  if (rich_) {
    int n = std::max(0, richCtrl_->GetNumberOfLines() - kScrollKeepLines);
    int x = 0, y = 0, ppuX = 0, ppuY = 0;
    richCtrl_->GetViewStart(&x, &y);
    richCtrl_->GetScrollPixelsPerUnit(&ppuX, &ppuY);
    if (ppuY > 0) richCtrl_->Scroll(x, y + n * richCtrl_->GetCharHeight() / ppuY);
    return;
  }
  text_->LineScroll(0, std::max(0, text_->GetLineCount() - kScrollKeepLines));
}

void BrowserView::TopOfFile() {
  if (rich_) {
    int n = std::max(0, richCtrl_->GetNumberOfLines() - kScrollKeepLines);
    int x = 0, y = 0, ppuX = 0, ppuY = 0;
    richCtrl_->GetViewStart(&x, &y);
    richCtrl_->GetScrollPixelsPerUnit(&ppuX, &ppuY);
    if (ppuY > 0) richCtrl_->Scroll(x, std::max(0, y - n * richCtrl_->GetCharHeight() / ppuY));
    return;
  }
  text_->LineScroll(0, -std::max(0, text_->GetLineCount() - kScrollKeepLines));
}

int BrowserView::SelectionLine() const {
  if (!rich_) return text_->LineFromPosition(text_->GetSelectionStart());
  long x = 0, y = 0;
  richCtrl_->PositionToXY(richSearch_->SelectionStart(), &x, &y);
  return static_cast<int>(y);
}

std::string BrowserView::SelectedText() const {
  if (!rich_) {
    int start = text_->GetSelectionStart(), end = text_->GetSelectionEnd();
    if (end <= start) return std::string();
    wxCharBuffer b = text_->GetTextRangeRaw(start, end);
    return std::string(b.data(), std::min<std::size_t>(b.length(), static_cast<std::size_t>(end - start)));
  }
  return richCtrl_->GetStringSelection().ToStdString(wxConvUTF8);
}

void BrowserView::ReplaceSelection(const std::string& text) {
  if (!rich_) {
    text_->ReplaceSelection(wxString::FromUTF8(text));
    return;
  }
  if (richCtrl_->HasSelection()) richCtrl_->DeleteSelection();
  richCtrl_->WriteText(wxString::FromUTF8(text));
}

namespace {

bool IsWordChar(wxUniChar c) { return wxIsalnum(c) || c == '_'; }

// A search over the text of a control, as a wide string; positions are the
// control's for the rich view. The text view searches with its own engine.
long FindInString(const wxString& text, const wxString& what, long from, bool down, bool matchCase,
                  bool wholeWord) {
  if (what.empty()) return -1;
  wxString hay = matchCase ? text : text.Lower();
  wxString needle = matchCase ? what : what.Lower();
  long pos = from;
  for (;;) {
    std::size_t at;
    if (down) {
      if (pos > static_cast<long>(hay.length())) return -1;
      at = hay.find(needle, static_cast<std::size_t>(pos));
    } else {
      if (pos < 0) return -1;
      at = hay.rfind(needle, static_cast<std::size_t>(pos));
    }
    if (at == wxString::npos) return -1;
    bool startOk = at == 0 || !IsWordChar(hay[at - 1]);
    bool endOk = at + needle.length() >= hay.length() || !IsWordChar(hay[at + needle.length()]);
    if (!wholeWord || (startOk && endOk)) return static_cast<long>(at);
    pos = down ? static_cast<long>(at) + 1 : static_cast<long>(at) - 1;
  }
}

}  // namespace

bool BrowserView::FindAndSelect(const std::string& whatUtf8, bool down, bool matchCase, bool wholeWord) {
  wxString what = wxString::FromUTF8(whatUtf8);
  if (what.empty()) return false;
  if (!rich_) {
    int flags = (matchCase ? wxSTC_FIND_MATCHCASE : 0) | (wholeWord ? wxSTC_FIND_WHOLEWORD : 0);
    int start = down ? text_->GetSelectionEnd() : text_->GetSelectionStart();
    int end = down ? text_->GetLength() : 0;
    int findEnd = 0;
    int hit = text_->FindText(start, end, what, flags, &findEnd);
    if (hit < 0) return false;
    textSearch_->SetSelection(hit, findEnd);
    return true;
  }
  long from = down ? richSearch_->SelectionEnd() : richSearch_->SelectionStart() - 1;
  long hit = FindInString(richCtrl_->GetValue(), what, from, down, matchCase, wholeWord);
  if (hit < 0) return false;
  richSearch_->SetSelection(hit, hit + static_cast<long>(what.length()));
  return true;
}

bool BrowserView::ReplaceAndFind(const std::string& what, const std::string& with, bool down, bool matchCase,
                                 bool wholeWord) {
  wxString selected = wxString::FromUTF8(SelectedText());
  wxString w = wxString::FromUTF8(what);
  if (!selected.empty() && (matchCase ? selected == w : selected.CmpNoCase(w) == 0)) ReplaceSelection(with);
  return FindAndSelect(what, down, matchCase, wholeWord);
}

int BrowserView::ReplaceAll(const std::string& what, const std::string& with, bool matchCase, bool wholeWord) {
  Search().SetSelection(0, 0);
  int count = 0;
  while (FindAndSelect(what, true, matchCase, wholeWord)) {
    ReplaceSelection(with);
    ++count;
  }
  return count;
}

}  // namespace qv::docbrowser
