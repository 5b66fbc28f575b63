#include "docbrowser/ui/format_bar.h"

#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>

#include "docbrowser/browser_options.h"
#include "docbrowser/colour_popup_entries.h"
#include "docbrowser/font_size_text.h"
#include "docbrowser/ui/browser_view.h"

namespace qv::docbrowser {

namespace {

// The bar's button faces: a letter in its style, or alignment lines.
wxBitmap LetterFace(const wxString& letter, wxFontWeight weight, wxFontStyle style, bool underline) {
  wxBitmap bitmap(16, 16);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_ROMAN).Underlined(underline));
  font.SetWeight(weight);
  font.SetStyle(style);
  dc.SetFont(font);
  dc.SetTextForeground(*wxBLACK);
  const wxSize extent = dc.GetTextExtent(letter);
  dc.DrawText(letter, (16 - extent.x) / 2, (16 - extent.y) / 2);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxBitmap LinesFace(int align, bool bullets) {
  wxBitmap bitmap(16, 16);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(*wxBLACK_PEN);
  for (int i = 0; i < 5; ++i) {
    const int y = 2 + i * 3;
    const int length = i % 2 == 0 ? 12 : 8;
    int x = 2;
    if (bullets) {
      dc.DrawRectangle(1, y - 1, 2, 2);
      x = 5;
    } else if (align == 1) {
      x = (16 - length) / 2;
    } else if (align == 2) {
      x = 14 - length;
    }
    dc.DrawLine(x, y, x + (bullets ? 9 : length), y);
  }
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxBitmap ColourFace() {
  wxBitmap bitmap = LetterFace("A", wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, false);
  wxMemoryDC dc(bitmap);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxRED_BRUSH);
  dc.DrawRectangle(1, 13, 14, 3);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxBitmap Swatch(const RichColour& c) {
  wxBitmap bitmap(40, 12);
  wxMemoryDC dc(bitmap);
  const wxColour colour =
      c.automatic ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT) : wxColour(c.red, c.green, c.blue);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(colour));
  dc.DrawRectangle(0, 0, 40, 12);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxRichTextRange SelectionOrCaret(wxRichTextCtrl& rich) {
  if (rich.HasSelection()) return rich.GetSelectionRange();
  const long p = rich.GetInsertionPoint();
  return wxRichTextRange(p, p);
}

// The paragraph the bullet button acts on: the selection's first, or the
// caret's.
wxRichTextParagraph* ParagraphOfSelection(wxRichTextCtrl& rich) {
  const long at = rich.HasSelection() ? rich.GetSelectionRange().GetStart() : rich.GetInsertionPoint();
  return rich.GetFocusObject() ? rich.GetFocusObject()->GetParagraphAtPosition(at) : nullptr;
}

bool Bulleted(const wxRichTextAttr& attr) {
  return attr.HasBulletStyle() && attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE;
}

}  // namespace

FormatBar::FormatBar(wxWindow* parent, BrowserView& view)
    : wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER),
      view_(view) {
  wxArrayString faces = wxFontEnumerator::GetFacenames();
  faces.Sort();
  face_ = new wxComboBox(this, 165, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(220, -1)), faces,
                         wxCB_DROPDOWN | wxCB_SORT | wxTE_PROCESS_ENTER);
  wxArrayString sizes;
  int count = 0;
  const int* list = ScalableFontSizes(&count);
  for (int i = 0; i < count; ++i) sizes.Add(wxString::Format("%d", list[i]));
  size_ = new wxComboBox(this, 166, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(70, -1)), sizes,
                         wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  AddControl(face_);
  AddControl(size_);
  AddSeparator();
  AddCheckTool(kCmdBold, "Bold", LetterFace("B", wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, false), wxNullBitmap, "Bold");
  AddCheckTool(kCmdItalic, "Italic", LetterFace("I", wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC, false), wxNullBitmap,
               "Italic");
  AddCheckTool(kCmdUnderline, "Underline", LetterFace("U", wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, true), wxNullBitmap,
               "Underline");
  AddTool(kCmdColor, "Color", ColourFace(), "Color");
  AddSeparator();
  AddRadioTool(kCmdAlignLeft, "Left", LinesFace(0, false), wxNullBitmap, "Align Left");
  AddRadioTool(kCmdAlignCenter, "Center", LinesFace(1, false), wxNullBitmap, "Center");
  AddRadioTool(kCmdAlignRight, "Right", LinesFace(2, false), wxNullBitmap, "Align Right");
  AddSeparator();
  AddCheckTool(kCmdBullets, "Bullets", LinesFace(0, true), wxNullBitmap, "Bullets");
  Realize();

  Bind(wxEVT_TOOL, &FormatBar::OnTool, this);
  face_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ApplyFace(); });
  face_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplyFace(); });
  size_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ApplySize(); });
  size_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplySize(); });
  Bind(
      wxEVT_MENU, [this](wxCommandEvent& e) { ApplyColourCommand(e.GetId()); }, kCmdFirstColour,
      kCmdFirstColour + kColourEntries - 1);
}

wxRichTextCtrl* FormatBar::Rich() const { return view_.rich() ? view_.richCtrl() : nullptr; }

void FormatBar::OnTool(wxCommandEvent& event) {
  wxRichTextCtrl* rich = Rich();
  if (!rich) return;
  switch (event.GetId()) {
    case kCmdBold: rich->ApplyBoldToSelection(); break;
    case kCmdItalic: rich->ApplyItalicToSelection(); break;
    case kCmdUnderline: rich->ApplyUnderlineToSelection(); break;
    case kCmdColor: ShowColourPopup(); return;
    case kCmdAlignLeft: rich->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_LEFT); break;
    case kCmdAlignCenter: rich->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_CENTRE); break;
    case kCmdAlignRight: rich->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_RIGHT); break;
    case kCmdBullets: {
      // The paragraph's own style says which way to switch: the toolkit
      // has already flipped the button, which may not have shown the
      // paragraph the caret just moved into.
      wxRichTextParagraph* paragraph = ParagraphOfSelection(*rich);
      if (!paragraph) break;
      const bool on = !Bulleted(paragraph->GetAttributes());
      wxRichTextAttr attr;
      attr.SetFlags(wxTEXT_ATTR_BULLET_STYLE | wxTEXT_ATTR_LEFT_INDENT);
      attr.SetBulletStyle(on ? wxTEXT_ATTR_BULLET_STYLE_STANDARD : wxTEXT_ATTR_BULLET_STYLE_NONE);
      attr.SetLeftIndent(on ? 60 : 0, on ? 60 : 0);
      rich->SetStyleEx(rich->HasSelection() ? rich->GetSelectionRange() : paragraph->GetRange(), attr,
                       wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
      break;
    }
    default: event.Skip(); return;
  }
  rich->SetFocus();
  // The buttons show the text's style again at once.
  SyncFromSelection();
}

void FormatBar::ShowColourPopup() {
  wxMenu menu;
  for (int i = 0; i < kColourEntries; ++i) {
    const ColourEntry e = ColourPopupEntry(i);
    auto* item = new wxMenuItem(&menu, e.command - 10000, e.name);
    item->SetBitmap(Swatch(e.colour));
    menu.Append(item);
  }
  // Below the button, at its left edge.
  int x = 0;
  for (size_t i = 0; i < GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = GetToolByPos(static_cast<int>(i));
    if (tool->GetId() == kCmdColor) break;
    x += tool->IsControl() ? tool->GetControl()->GetSize().x : (tool->IsSeparator() ? 8 : GetToolSize().x);
  }
  PopupMenu(&menu, x, GetSize().y);
}

void FormatBar::ApplyColourCommand(int command) {
  wxRichTextCtrl* rich = Rich();
  RichColour c;
  if (!rich || !ColourOfCommand(command + 10000, &c)) return;
  wxRichTextAttr attr;
  attr.SetTextColour(c.automatic ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)
                                 : wxColour(c.red, c.green, c.blue));
  rich->SetStyleEx(SelectionOrCaret(*rich), attr, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
  if (!rich->HasSelection()) rich->SetDefaultStyle(attr);
}

void FormatBar::ApplyFace() {
  wxRichTextCtrl* rich = Rich();
  const wxString face = face_->GetValue().Left(31);
  if (!rich || face.empty()) return;
  wxRichTextAttr attr;
  attr.SetFontFaceName(face);
  rich->SetStyleEx(SelectionOrCaret(*rich), attr, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
  rich->SetFocus();
}

void FormatBar::ApplySize() {
  wxRichTextCtrl* rich = Rich();
  const int twips = AcceptFontSizeText(size_->GetValue().ToStdString());
  if (twips < 20) {
    // The last accepted size stays.
    size_->ChangeValue(wxString::FromUTF8(FormatFontSizeText(lastSize_)));
    return;
  }
  lastSize_ = twips;
  if (!rich) return;
  wxRichTextAttr attr;
  attr.SetFontPointSize(std::max(1, (twips + 10) / 20));
  rich->SetStyleEx(SelectionOrCaret(*rich), attr, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
  rich->SetFocus();
}

void FormatBar::SyncFromSelection() {
  wxRichTextCtrl* rich = Rich();
  if (!rich) return;
  wxWindow* focus = FindFocus();
  if (focus && (focus == face_ || focus == size_ || focus->GetParent() == face_ || focus->GetParent() == size_)) return;
  wxRichTextAttr attr;
  const long at = rich->HasSelection() ? rich->GetSelectionRange().GetStart() : rich->GetInsertionPoint();
  if (!rich->GetStyle(at > 0 && !rich->HasSelection() ? at - 1 : at, attr)) return;
  if (face_->GetValue() != attr.GetFontFaceName()) face_->ChangeValue(attr.GetFontFaceName());
  const wxString size = wxString::FromUTF8(FormatFontSizeText(attr.GetFontSize() * 20));
  if (size_->GetValue() != size) size_->ChangeValue(size);
  ToggleTool(kCmdBold, attr.GetFontWeight() >= wxFONTWEIGHT_BOLD);
  ToggleTool(kCmdItalic, attr.GetFontStyle() == wxFONTSTYLE_ITALIC);
  ToggleTool(kCmdUnderline, attr.GetFontUnderlined());
  switch (attr.GetAlignment()) {
    case wxTEXT_ALIGNMENT_CENTRE: ToggleTool(kCmdAlignCenter, true); break;
    case wxTEXT_ALIGNMENT_RIGHT: ToggleTool(kCmdAlignRight, true); break;
    default: ToggleTool(kCmdAlignLeft, true); break;
  }
  const wxRichTextParagraph* paragraph = ParagraphOfSelection(*rich);
  ToggleTool(kCmdBullets, paragraph && Bulleted(paragraph->GetAttributes()));
}

}  // namespace qv::docbrowser
