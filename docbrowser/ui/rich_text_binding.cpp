#include "docbrowser/ui/rich_text_binding.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/tokenzr.h>

namespace qv::docbrowser {
namespace {

const wxString kPropLeft = "qv-li";
const wxString kPropFirst = "qv-fi";
const wxString kPropRight = "qv-ri";
const wxString kPropTabs = "qv-tabs";
const wxString kPropHalfPoints = "qv-hp";

// The exact value kept in a property, when the control still shows it.
int ExactTwips(const wxRichTextProperties& props, const wxString& name, int tenths) {
  if (props.HasProperty(name)) {
    long exact = props.GetPropertyLong(name);
    if (TwipsToTenthsMm(static_cast<int>(exact)) == tenths) return static_cast<int>(exact);
  }
  return TenthsMmToTwips(tenths);
}

wxRichTextAttr ParagraphAttr(const ParaFormat& p) {
  wxRichTextAttr a;
  switch (p.align) {
    case ParaAlign::kLeft: a.SetAlignment(wxTEXT_ALIGNMENT_LEFT); break;
    case ParaAlign::kRight: a.SetAlignment(wxTEXT_ALIGNMENT_RIGHT); break;
    case ParaAlign::kCenter: a.SetAlignment(wxTEXT_ALIGNMENT_CENTRE); break;
    case ParaAlign::kJustify: a.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED); break;
  }
  // The control's left indent is the first line's; the other lines are
  // relative to it.
  a.SetLeftIndent(TwipsToTenthsMm(p.leftIndent + p.firstIndent), TwipsToTenthsMm(-p.firstIndent));
  a.SetRightIndent(TwipsToTenthsMm(p.rightIndent));
  wxArrayInt tabs;
  for (int t : p.tabs) tabs.Add(TwipsToTenthsMm(t));
  a.SetTabs(tabs);
  return a;
}

void KeepExactParagraph(wxRichTextProperties& props, const ParaFormat& p) {
  props.SetProperty(kPropLeft, static_cast<long>(p.leftIndent + p.firstIndent));
  props.SetProperty(kPropFirst, static_cast<long>(-p.firstIndent));
  props.SetProperty(kPropRight, static_cast<long>(p.rightIndent));
  wxString tabs;
  for (int t : p.tabs) tabs << t << ' ';
  props.SetProperty(kPropTabs, tabs);
}

ParaFormat ParagraphFormatOf(const wxRichTextParagraph& para) {
  const wxRichTextAttr& a = para.GetAttributes();
  const wxRichTextProperties& props = para.GetProperties();
  ParaFormat p;
  if (a.HasAlignment()) {
    switch (a.GetAlignment()) {
      case wxTEXT_ALIGNMENT_RIGHT: p.align = ParaAlign::kRight; break;
      case wxTEXT_ALIGNMENT_CENTRE: p.align = ParaAlign::kCenter; break;
      case wxTEXT_ALIGNMENT_JUSTIFIED: p.align = ParaAlign::kJustify; break;
      default: p.align = ParaAlign::kLeft; break;
    }
  }
  int start = 0, sub = 0;
  if (a.HasLeftIndent()) {
    start = ExactTwips(props, kPropLeft, a.GetLeftIndent());
    sub = ExactTwips(props, kPropFirst, a.GetLeftSubIndent());
  }
  p.firstIndent = -sub;
  p.leftIndent = start + sub;
  if (a.HasRightIndent()) p.rightIndent = ExactTwips(props, kPropRight, a.GetRightIndent());
  if (a.HasTabs()) {
    std::vector<int> exact;
    if (props.HasProperty(kPropTabs)) {
      wxStringTokenizer tok(props.GetPropertyString(kPropTabs), " ");
      while (tok.HasMoreTokens()) {
        long v = 0;
        if (tok.GetNextToken().ToLong(&v)) exact.push_back(static_cast<int>(v));
      }
    }
    const wxArrayInt& tabs = a.GetTabs();
    bool same = exact.size() == tabs.size();
    for (std::size_t i = 0; same && i < exact.size(); ++i) same = TwipsToTenthsMm(exact[i]) == tabs[i];
    if (same) {
      p.tabs = exact;
    } else {
      for (int t : tabs) p.tabs.push_back(TenthsMmToTwips(t));
    }
  }
  return p;
}

wxRichTextAttr CharAttr(const CharFormat& f, const std::string& defaultFace) {
  wxRichTextAttr a;
  a.SetFontFaceName(wxString::FromUTF8(f.face.empty() ? defaultFace : f.face));
  a.SetFontPointSize(std::max(1, (f.halfPoints + 1) / 2));
  a.SetFontWeight(f.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  a.SetFontStyle(f.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
  a.SetFontUnderlined(f.underline);
  if (!f.colour.automatic) a.SetTextColour(wxColour(f.colour.red, f.colour.green, f.colour.blue));
  return a;
}

CharFormat CharFormatOf(const wxRichTextAttr& a, const wxRichTextProperties& props) {
  CharFormat f;
  f.face = a.GetFontFaceName().ToStdString(wxConvUTF8);
  int points = a.HasFontSize() ? a.GetFontSize() : 10;
  f.halfPoints = points * 2;
  if (props.HasProperty(kPropHalfPoints)) {
    long hp = props.GetPropertyLong(kPropHalfPoints);
    if ((hp + 1) / 2 == points) f.halfPoints = static_cast<int>(hp);
  }
  f.bold = a.HasFontWeight() && a.GetFontWeight() >= wxFONTWEIGHT_BOLD;
  f.italic = a.HasFontItalic() && a.GetFontStyle() == wxFONTSTYLE_ITALIC;
  f.underline = a.HasFontUnderlined() && a.GetFontUnderlined();
  if (a.HasTextColour() && a.GetTextColour().IsOk()) {
    const wxColour& c = a.GetTextColour();
    f.colour = {false, c.Red(), c.Green(), c.Blue()};
  }
  return f;
}

// The pixels of a DC's inch. A window's DC asks the display server for it
// each time, which the control does for every tab it measures: a window's
// answer is kept (its display does not change while a document loads).
int PixelsPerInch(wxDC& dc) {
  static const wxWindow* lastWindow = nullptr;
  static int lastPpi = 0;
  const wxWindow* window = dc.GetWindow();
  if (!window) return dc.GetPPI().x;
  if (window != lastWindow || lastPpi <= 0) {
    lastPpi = dc.GetPPI().x;
    lastWindow = window;
  }
  return lastPpi;
}

// The fill under way with a progress watcher. The control lays out a
// document inside one call, measuring the runs one after the other: the
// measure is where the progress shows and a stop is asked for.
struct FillWatch {
  FillProgress* progress = nullptr;
  std::size_t total = 0;     // characters of the document
  std::size_t measured = 0;  // characters whose extents the layout took
  bool stopped = false;
  std::chrono::steady_clock::time_point next;

  void Measured(std::size_t characters) {
    measured += characters;
    const auto now = std::chrono::steady_clock::now();
    if (stopped || now < next) return;
    next = now + std::chrono::milliseconds(50);
    const int percent = total ? static_cast<int>(std::min<std::size_t>(measured * 100 / total, 99)) : 99;
    stopped = progress->Formatting(percent);
  }
};
FillWatch* gFillWatch = nullptr;

// A run too long to measure between two looks at the progress is shown as
// several runs of the same format, cut after a blank where there is one.
constexpr std::size_t kMaxRunPiece = 4096;

// A run's text in the control, measured in time that grows with its length.
// The control's own measure copies what is left of the text at every tab and
// asks the display server for its resolution at every tab past the last tab
// stop, so a paragraph of many tabs took time growing with the square of
// their count. Tabs advance to the next tab stop, or by the default tab
// width past the last one, as the control draws them.
class TabbedText : public wxRichTextPlainText {
 public:
  TabbedText(const wxString& text, wxRichTextObject* parent, wxRichTextAttr* style)
      : wxRichTextPlainText(text, parent, style) {}

  // The control joins runs of one format before it lays them out: pieces
  // stay no longer than a piece, so that no measure takes long.
  bool CanMerge(wxRichTextObject* object, wxRichTextDrawingContext& context) const override {
    auto* other = wxDynamicCast(object, wxRichTextPlainText);
    if (other && GetText().length() + other->GetText().length() > kMaxRunPiece) return false;
    return wxRichTextPlainText::CanMerge(object, context);
  }

  bool GetRangeSize(const wxRichTextRange& range, wxSize& size, int& descent, wxDC& dc,
                    wxRichTextDrawingContext& context, int flags, const wxPoint& position, const wxSize& parentSize,
                    wxArrayInt* partialExtents) const override {
    if (!range.IsWithin(GetRange())) return false;
    if (gFillWatch) {
      // The layout takes a run's extents once; the lines' sizes after that
      // cost little.
      if (partialExtents) gFillWatch->Measured(static_cast<std::size_t>(range.GetLength()));
      if (gFillWatch->stopped) return RoughSize(range, size, descent, dc, partialExtents);
    }
    return MeasureRange(range, size, descent, dc, context, flags, position, parentSize, partialExtents);
  }

 private:
  // After a stop the text is about to go: every character one average
  // width, so the rest of the layout costs nothing.
  static bool RoughSize(const wxRichTextRange& range, wxSize& size, int& descent, wxDC& dc,
                        wxArrayInt* partialExtents) {
    const int w = std::max(1, dc.GetCharWidth());
    const int n = static_cast<int>(range.GetLength());
    if (partialExtents)
      for (int i = 1; i <= n; ++i) partialExtents->Add(i * w);
    size = wxSize(n * w, dc.GetCharHeight());
    descent = 0;
    return true;
  }

  bool MeasureRange(const wxRichTextRange& range, wxSize& size, int& descent, wxDC& dc,
                    wxRichTextDrawingContext& context, int flags, const wxPoint& position, const wxSize& parentSize,
                    wxArrayInt* partialExtents) const {
    const wxString& text = GetText();
    const std::size_t from = static_cast<std::size_t>(range.GetStart() - GetRange().GetStart());
    const std::size_t end = std::min(text.length(), from + static_cast<std::size_t>(range.GetLength()));
    const std::size_t firstTab = text.find('\t', from);
    auto* para = wxDynamicCast(GetParent(), wxRichTextParagraph);
    if (firstTab == wxString::npos || firstTab >= end || !para || !GetBuffer() || context.HasVirtualText(this)) {
      return wxRichTextPlainText::GetRangeSize(range, size, descent, dc, context, flags, position, parentSize,
                                               partialExtents);
    }
    wxRichTextAttr attr(para->GetCombinedAttributes(GetAttributes()));
    const_cast<TabbedText*>(this)->AdjustAttributes(attr, context);
    if (attr.HasTextEffects() && attr.GetTextEffects() != 0) {
      return wxRichTextPlainText::GetRangeSize(range, size, descent, dc, context, flags, position, parentSize,
                                               partialExtents);
    }
    const wxFont font = GetBuffer()->GetFontTable().FindFont(attr);
    if (font.IsOk()) dc.SetFont(font);

    const int ppi = PixelsPerInch(dc);
    const double scale = GetBuffer()->GetScale() / GetBuffer()->GetDimensionScale();
    const wxArrayInt& tenths = attr.GetTabs().IsEmpty() ? wxRichTextParagraph::GetDefaultTabs() : attr.GetTabs();
    std::vector<int> stops;
    for (int t : tenths) stops.push_back(ConvertTenthsMMToPixels(ppi, t, scale));
    const int defaultTab = ConvertTenthsMMToPixels(ppi, kDefaultTabTenthsMm, scale);
    const int relativeX = position.x - GetParent()->GetPosition().x;

    auto shown = [&](std::size_t a, std::size_t b) {
      wxString piece = text.substr(a, b - a);
      piece.Replace(wxString(wxRichTextLineBreakChar), " ");
      return piece;
    };
    auto lastExtent = [&] { return partialExtents->IsEmpty() ? 0 : partialExtents->Last(); };
    int width = 0;
    bool haveDescent = false;
    std::size_t at = from;
    for (std::size_t tab = firstTab; tab != wxString::npos && tab < end; tab = text.find('\t', at)) {
      int absolute = 0;
      if (partialExtents) {
        if (tab > at) {
          const int before = lastExtent();
          wxArrayInt parts;
          dc.GetPartialTextExtents(shown(at, tab), parts);
          for (int p : parts) partialExtents->Add(before + p);
        }
        absolute = lastExtent() + relativeX;
      } else {
        if (tab > at) {
          wxCoord w = 0, h = 0;
          dc.GetTextExtent(shown(at, tab), &w, &h);
          width += w;
        }
        absolute = width + relativeX;
        haveDescent = true;
      }
      if (!stops.empty()) {
        int next = absolute + defaultTab;
        for (int stop : stops) {
          if (stop > absolute) {
            next = stop;
            break;
          }
        }
        width = next - relativeX;
        if (partialExtents) partialExtents->Add(width);
      }
      at = tab + 1;
    }
    if (at < end) {
      if (partialExtents) {
        const int before = lastExtent();
        wxArrayInt parts;
        dc.GetPartialTextExtents(shown(at, end), parts);
        for (int p : parts) partialExtents->Add(before + p);
      } else {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(shown(at, end), &w, &h, &descent);
        width += w;
        haveDescent = true;
      }
    }
    size = wxSize(partialExtents ? lastExtent() : width, dc.GetCharHeight());
    if (!haveDescent) {
      wxCoord w = 0, h = 0;
      dc.GetTextExtent("X", &w, &h, &descent);
    }
    return true;
  }

  // The control's default tab width past the last tab stop (tenths of a
  // millimetre).
  static constexpr int kDefaultTabTenthsMm = 50;
};

wxString ControlText(const std::string& text) {
  wxString s = wxString::FromUTF8(text);
  s.Replace("\v", wxString(wxRichTextLineBreakChar));
  return s;
}

std::string DocumentText(const wxString& text) {
  wxString s = text;
  s.Replace(wxString(wxRichTextLineBreakChar), "\v");
  return s.ToStdString(wxConvUTF8);
}

}  // namespace

int TwipsToTenthsMm(int twips) { return static_cast<int>(std::lround(twips * 254.0 / 1440.0)); }
int TenthsMmToTwips(int tenths) { return static_cast<int>(std::lround(tenths * 1440.0 / 254.0)); }

bool FillRichTextCtrl(wxRichTextCtrl& ctrl, const RichDocument& document, const std::string& defaultFace,
                      FillProgress* progress) {
  ctrl.Freeze();
  ctrl.Clear();
  wxRichTextBuffer& buffer = ctrl.GetBuffer();
  buffer.DeleteChildren();
  for (const RichParagraph& p : document.paragraphs) {
    wxRichTextAttr paraAttr = ParagraphAttr(p.format);
    CharFormat first = p.runs.empty() ? CharFormat{} : p.runs.front().format;
    wxRichTextAttr firstAttr = CharAttr(first, defaultFace);
    auto* para = new wxRichTextParagraph(wxEmptyString, &buffer, &paraAttr, &firstAttr);
    KeepExactParagraph(para->GetProperties(), p.format);
    para->DeleteChildren();
    if (p.runs.empty()) {
      para->AppendChild(new wxRichTextPlainText(wxEmptyString, para, &firstAttr));
    }
    for (const RichRun& r : p.runs) {
      wxRichTextAttr attr = CharAttr(r.format, defaultFace);
      const wxString whole = ControlText(r.text);
      for (std::size_t at = 0; at < whole.length() || at == 0;) {
        std::size_t end = whole.length();
        if (end - at > kMaxRunPiece) {
          end = at + kMaxRunPiece;
          const std::size_t blank = whole.find_last_of(" \t", end - 1);
          if (blank != wxString::npos && blank > at) end = blank + 1;
        }
        auto* text = new TabbedText(whole.substr(at, end - at), para, &attr);
        if (r.format.halfPoints % 2)
          text->GetProperties().SetProperty(kPropHalfPoints, static_cast<long>(r.format.halfPoints));
        para->AppendChild(text);
        if (end == at) break;
        at = end;
      }
    }
    buffer.AppendChild(para);
  }
  if (buffer.GetChildCount() == 0) buffer.AddParagraph(wxEmptyString);
  buffer.UpdateRanges();
  buffer.Invalidate(wxRICHTEXT_ALL);
  ctrl.GetCommandProcessor()->ClearCommands();
  ctrl.SetInsertionPoint(0);
  ctrl.SelectNone();
  // Laid out while still frozen, so that what the watcher lets through
  // (the status bar drawn) never paints a half laid-out control.
  bool stopped = false;
  if (progress) {
    FillWatch watch;
    watch.progress = progress;
    for (const RichParagraph& p : document.paragraphs)
      for (const RichRun& r : p.runs) watch.total += r.text.size();
    gFillWatch = &watch;
    ctrl.LayoutContent();
    gFillWatch = nullptr;
    stopped = watch.stopped;
    if (stopped) {
      ctrl.Clear();
      buffer.Invalidate(wxRICHTEXT_ALL);
    }
  }
  ctrl.Thaw();
  ctrl.LayoutContent();
  ctrl.DiscardEdits();
  ctrl.Refresh();
  return !stopped;
}

RichDocument ReadRichTextCtrl(wxRichTextCtrl& ctrl) {
  RichDocument doc;
  wxRichTextBuffer& buffer = ctrl.GetBuffer();
  for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
       node = node->GetNext()) {
    auto* para = wxDynamicCast(node->GetData(), wxRichTextParagraph);
    if (!para) continue;
    RichParagraph p;
    p.format = ParagraphFormatOf(*para);
    for (wxRichTextObjectList::compatibility_iterator child = para->GetChildren().GetFirst(); child;
         child = child->GetNext()) {
      auto* text = wxDynamicCast(child->GetData(), wxRichTextPlainText);
      if (!text || text->GetText().empty()) continue;
      wxRichTextAttr combined = para->GetCombinedAttributes(text->GetAttributes());
      p.runs.push_back({CharFormatOf(combined, text->GetProperties()), DocumentText(text->GetText())});
    }
    doc.paragraphs.push_back(std::move(p));
  }
  doc.Normalize();
  return doc;
}

namespace {

template <typename F>
void ForSelectedParagraphs(wxRichTextCtrl& ctrl, F f) {
  wxRichTextBuffer& buffer = ctrl.GetBuffer();
  long from = ctrl.GetInsertionPoint(), to = from;
  if (ctrl.HasSelection()) {
    wxRichTextRange r = ctrl.GetSelectionRange();
    from = r.GetStart();
    to = r.GetEnd();
  }
  for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
       node = node->GetNext()) {
    auto* para = wxDynamicCast(node->GetData(), wxRichTextParagraph);
    if (!para) continue;
    wxRichTextRange range = para->GetRange();
    if (range.GetEnd() < from || range.GetStart() > to) continue;
    f(*para);
  }
}

}  // namespace

CharFormat CharFormatAt(wxRichTextCtrl& ctrl, long position) {
  wxRichTextAttr attr;
  ctrl.GetStyle(position, attr);
  const wxRichTextObject* leaf = ctrl.GetBuffer().GetLeafObjectAtPosition(position);
  return CharFormatOf(attr, leaf ? leaf->GetProperties() : wxRichTextProperties());
}

void ApplyCharacterSize(wxRichTextCtrl& ctrl, const wxRichTextRange& range, int halfPoints) {
  wxRichTextAttr attr;
  attr.SetFontPointSize(std::max(1, (halfPoints + 1) / 2));
  ctrl.SetStyleEx(range, attr, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
  // The style split the runs at the ends of the range: the runs inside it
  // take the exact size, or drop an old one.
  wxRichTextBuffer& buffer = ctrl.GetBuffer();
  for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
       node = node->GetNext()) {
    auto* para = wxDynamicCast(node->GetData(), wxRichTextParagraph);
    if (!para || para->GetRange().IsOutside(range)) continue;
    for (wxRichTextObjectList::compatibility_iterator child = para->GetChildren().GetFirst(); child;
         child = child->GetNext()) {
      auto* text = wxDynamicCast(child->GetData(), wxRichTextPlainText);
      if (!text || !text->GetRange().IsWithin(range)) continue;
      if (halfPoints % 2)
        text->GetProperties().SetProperty(kPropHalfPoints, static_cast<long>(halfPoints));
      else
        text->GetProperties().Remove(kPropHalfPoints);
    }
  }
}

std::vector<ParaFormat> SelectedParagraphFormats(wxRichTextCtrl& ctrl) {
  std::vector<ParaFormat> out;
  ForSelectedParagraphs(ctrl, [&out](wxRichTextParagraph& p) { out.push_back(ParagraphFormatOf(p)); });
  return out;
}

void ApplyParagraphChange(wxRichTextCtrl& ctrl, const ParagraphSelection& change) {
  ForSelectedParagraphs(ctrl, [&](wxRichTextParagraph& p) {
    ParaFormat next = ApplySelection(ParagraphFormatOf(p), change);
    wxRichTextAttr attr = p.GetAttributes();
    wxRichTextAttr a = ParagraphAttr(next);
    attr.SetAlignment(a.GetAlignment());
    attr.SetLeftIndent(a.GetLeftIndent(), a.GetLeftSubIndent());
    attr.SetRightIndent(a.GetRightIndent());
    attr.SetTabs(a.GetTabs());
    p.SetAttributes(attr);
    KeepExactParagraph(p.GetProperties(), next);
  });
  ctrl.GetBuffer().Invalidate(wxRICHTEXT_ALL);
  ctrl.MarkDirty();
  ctrl.LayoutContent();
  ctrl.Refresh();
}

}  // namespace qv::docbrowser
