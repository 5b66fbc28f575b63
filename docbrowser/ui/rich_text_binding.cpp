#include "docbrowser/ui/rich_text_binding.h"

#include <algorithm>
#include <cmath>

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

void FillRichTextCtrl(wxRichTextCtrl& ctrl, const RichDocument& document, const std::string& defaultFace) {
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
      auto* text = new wxRichTextPlainText(ControlText(r.text), para, &attr);
      if (r.format.halfPoints % 2) text->GetProperties().SetProperty(kPropHalfPoints, static_cast<long>(r.format.halfPoints));
      para->AppendChild(text);
    }
    buffer.AppendChild(para);
  }
  if (buffer.GetChildCount() == 0) buffer.AddParagraph(wxEmptyString);
  buffer.UpdateRanges();
  buffer.Invalidate(wxRICHTEXT_ALL);
  ctrl.GetCommandProcessor()->ClearCommands();
  ctrl.SetInsertionPoint(0);
  ctrl.SelectNone();
  ctrl.Thaw();
  ctrl.LayoutContent();
  ctrl.DiscardEdits();
  ctrl.Refresh();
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
