/*
 * Builds a toolbar that reads the format at the rich view's selection or caret and writes changes
 * back to it. A tool click goes through OnTool, which changes the text, gives it the focus and
 * calls SyncFromSelection to set the buttons from the text again. The two boxes apply on a choice,
 * on Enter or when they lose the focus; a flag for each box marks typed text that has not been
 * applied yet. The colour popup is a window of its own that reports through two callbacks, one for
 * a chosen row and one for its closing. While the plain text view shows, Rich() gives null and the
 * format actions change no text.
 */
#include "docbrowser/ui/format_bar.h"

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/popupwin.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "common/command_table.h"
#include "common/ui/wx_command_router.h"
#include "docbrowser/browser_options.h"
#include "docbrowser/colour_popup_entries.h"
#include "docbrowser/font_size_text.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/rich_text_binding.h"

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
  // The letter is measured in the font just set, so it sits in the middle of the 16 pixel face
  // whatever its width.
  const wxSize extent = dc.GetTextExtent(letter);
  dc.DrawText(letter, (16 - extent.x) / 2, (16 - extent.y) / 2);
  // The bitmap has to leave the device context before it is handed on: a bitmap still selected
  // into one must not be used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// Five lines stand 3 pixels apart at y = 2, 5, 8, 11 and 14, by turns 12 and 8 long. A short line
// starts at x = 2 when left aligned, at (16 - 8) / 2 = 4 when centred, and at 14 - 8 = 6 when
// right aligned. With bullets, align is ignored and each line is 9 long behind a small square.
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
  // The bar covers the bottom three pixel rows, 13 to 15, and is drawn over the finished letter.
  dc.DrawRectangle(1, 13, 14, 3);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// Automatic has no RGB value of its own here: it becomes the desktop's window text colour at the
// moment of the call. The popup's swatches and the colour given to the text both come from here,
// so they agree.
wxColour ColourOf(const RichColour& c) {
  return c.automatic ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT) : wxColour(c.red, c.green, c.blue);
}

// The colour popup: a row a colour, its swatch and its name, drawn here so
// that the swatches show whatever the desktop's menus do with pictures. A
// click on a row chooses it; a click elsewhere closes the popup.
class ColourPopupWindow : public wxPopupTransientWindow {
 public:
  ColourPopupWindow(wxWindow* parent, std::function<void(int)> chosen, std::function<void()> closed)
      : wxPopupTransientWindow(parent, wxBORDER_SIMPLE), chosen_(std::move(chosen)), closed_(std::move(closed)) {
    // OnPaint fills the whole window itself; this style keeps the system from erasing the
    // background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    int width = 0;
    // Each name is measured before the window gets its size, so that the widest name fits and all
    // rows share the height of the tallest.
    for (int i = 0; i < kColourEntries; ++i) {
      const wxSize extent = dc.GetTextExtent(ColourPopupEntry(i).name);
      rowHeight_ = std::max(rowHeight_, extent.y);
      width = std::max(width, extent.x + kTextLeft);
    }
    rowHeight_ += 4;
    // The width already holds the 50 pixels left of the text, so a widest name of 60 pixels gives
    // 50 + 60 + 8 = 118, the 8 being the right margin.
    SetClientSize(width + 8, rowHeight_ * kColourEntries);
    Bind(wxEVT_PAINT, &ColourPopupWindow::OnPaint, this);
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { Hover(RowAt(e.GetPosition())); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { Hover(-1); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { Choose(RowAt(e.GetPosition())); });
    Bind(wxEVT_KEY_DOWN, &ColourPopupWindow::OnKey, this);
  }

  // The row's rectangle in the popup.
  wxRect RowRect(int row) const { return wxRect(0, row * rowHeight_, GetClientSize().x, rowHeight_); }

 protected:
  // Runs for each way of closing, a click elsewhere as well as DismissAndNotify, so the owner's
  // pointer to the popup is cleared in this one place.
  void OnDismiss() override { closed_(); }

 private:
  static constexpr int kTextLeft = 50;

  // Gives -1 for a point on no row. A negative y needs its own test, because integer division
  // rounds towards zero: -3 / 20 is 0 and would pass for the first row.
  int RowAt(const wxPoint& p) const {
    if (p.x < 0 || p.x >= GetClientSize().x || p.y < 0) return -1;
    const int row = p.y / rowHeight_;
    return row < kColourEntries ? row : -1;
  }
  void Hover(int row) {
    // Mouse motion within one row ends here, so the popup repaints only when the highlight moves.
    if (row == hover_) return;
    hover_ = row;
    Refresh();
  }
  // The popup closes first and reports the choice second. That works because the owner's closed
  // callback puts off Destroy with CallAfter, so chosen_ still exists when it is called. A row of
  // -1, from a click off the rows or Enter with nothing highlighted, leaves the popup open.
  void Choose(int row) {
    if (row < 0) return;
    const int command = ColourPopupEntry(row).command;
    DismissAndNotify();
    chosen_(command);
  }
  void OnKey(wxKeyEvent& e) {
    switch (e.GetKeyCode()) {
      // The highlight wraps around: Up from the first row, or from no row (-1), goes to the last,
      // and Down from the last row or from none goes to the first.
      case WXK_UP: Hover(hover_ <= 0 ? kColourEntries - 1 : hover_ - 1); break;
      case WXK_DOWN: Hover(hover_ < 0 || hover_ >= kColourEntries - 1 ? 0 : hover_ + 1); break;
      case WXK_RETURN:
      case WXK_NUMPAD_ENTER: Choose(hover_); break;
      case WXK_ESCAPE: DismissAndNotify(); break;
      default: e.Skip(); break;
    }
  }
  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    for (int i = 0; i < kColourEntries; ++i) {
      const wxRect row = RowRect(i);
      const bool selected = i == hover_;
      if (selected) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(row);
      }
      const ColourEntry entry = ColourPopupEntry(i);
      dc.SetPen(*wxBLACK_PEN);
      dc.SetBrush(wxBrush(ColourOf(entry.colour)));
      // The swatch spans x = 5 to 44, both included, so it is 40 pixels wide and ends short of the
      // name at kTextLeft. It is drawn after the highlight, which therefore shows around it.
      dc.DrawRectangle(wxRect(wxPoint(row.x + 5, row.y + 2), wxPoint(row.x + 44, row.GetBottom() - 2)));
      dc.SetTextForeground(
          wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
      const wxSize extent = dc.GetTextExtent(entry.name);
      dc.DrawText(entry.name, row.x + kTextLeft, row.y + (row.height - extent.y) / 2);
    }
  }

  std::function<void(int)> chosen_;
  std::function<void()> closed_;
  // Stays 0 only until the constructor has measured the names; RowAt divides by it.
  int rowHeight_ = 0;
  // The highlighted row, moved by mouse and keys alike; -1 means none.
  int hover_ = -1;
};

// The bar's buttons, as the suite's command tables hold them: the bar's
// pictures are its own faces (FormatFace); the buttons' events reach OnTool.
enum FormatPicture { kFaceBold, kFaceItalic, kFaceUnderline, kFaceLeft, kFaceCenter, kFaceRight, kFaceBullets };

wxBitmapBundle FormatFace(int picture) {
  switch (picture) {
    case kFaceBold: return LetterFace("B", wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, false);
    case kFaceItalic: return LetterFace("I", wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC, false);
    case kFaceUnderline: return LetterFace("U", wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, true);
    case kFaceLeft: return LinesFace(0, false);
    case kFaceCenter: return LinesFace(1, false);
    case kFaceRight: return LinesFace(2, false);
    default: return LinesFace(0, true);
  }
}

// Built on the first call and kept for the life of the program. The alignments are radio items
// because SyncFromSelection only ever switches one of them on and leaves it to the group to
// release the others.
const CommandTable& FormatCommands() {
  using K = MenuItemKind;
  static const CommandTable table({
      {.id = kCmdBold, .kind = K::Check, .caption = "Bold", .picture = kFaceBold, .tip = "Bold"},
      {.id = kCmdItalic, .kind = K::Check, .caption = "Italic", .picture = kFaceItalic, .tip = "Italic"},
      {.id = kCmdUnderline, .kind = K::Check, .caption = "Underline", .picture = kFaceUnderline, .tip = "Underline"},
      {.id = kCmdAlignLeft,
       .kind = K::Radio,
       .caption = "Left",
       .picture = kFaceLeft,
       .tip = "Align Left",
       .toolLabel = "Left"},
      {.id = kCmdAlignCenter, .kind = K::Radio, .caption = "Center", .picture = kFaceCenter, .tip = "Center"},
      {.id = kCmdAlignRight,
       .kind = K::Radio,
       .caption = "Right",
       .picture = kFaceRight,
       .tip = "Align Right",
       .toolLabel = "Right"},
      {.id = kCmdBullets, .kind = K::Check, .caption = "Bullets", .picture = kFaceBullets, .tip = "Bullets"},
  });
  return table;
}

// With no selection this is an empty range at the caret, so styling it changes no existing
// character.
wxRichTextRange SelectionOrCaret(wxRichTextCtrl& rich) {
  if (rich.HasSelection()) return rich.GetSelectionRange();
  const long p = rich.GetInsertionPoint();
  return wxRichTextRange(p, p);
}

// The paragraph the bullet button acts on: the selection's first, or the
// caret's.
wxRichTextParagraph* ParagraphOfSelection(wxRichTextCtrl& rich) {
  const long at = rich.HasSelection() ? rich.GetSelectionRange().GetStart() : rich.GetInsertionPoint();
  // Null when no object has the focus in the control or no paragraph lies at the position; callers
  // have to test for it.
  return rich.GetFocusObject() ? rich.GetFocusObject()->GetParagraphAtPosition(at) : nullptr;
}

// Both tests are needed: switching bullets off in OnTool leaves the bullet attribute present with
// the value NONE, so its presence alone does not mean a bullet.
bool Bulleted(const wxRichTextAttr& attr) {
  return attr.HasBulletStyle() && attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE;
}

// The position whose format the bar shows: the selection's start, or the
// character before the caret.
long FormatPosition(wxRichTextCtrl& rich) {
  if (rich.HasSelection()) return rich.GetSelectionRange().GetStart();
  const long at = rich.GetInsertionPoint();
  // A caret at 7 reads character 6; at 0 there is nothing before it, so position 0 itself is read.
  return at > 0 ? at - 1 : at;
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
  // Wide enough to show a half-point size such as 10.5 beside its button.
  size_ = new wxComboBox(this, 166, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(90, -1)), sizes,
                         wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  AddControl(face_);
  AddControl(size_);
  AddSeparator();
  AddTools(this, FormatCommands(), {kCmdBold, kCmdItalic, kCmdUnderline}, FormatFace);
  // A button of its own, so that the popup can open at its edge.
  colour_ = new wxBitmapButton(this, kCmdColor, ColourFace(), wxDefaultPosition, wxDefaultSize,
                               wxBU_EXACTFIT | wxBORDER_NONE);
  colour_->SetToolTip("Color");
  // Keeps the button from taking the keyboard focus away from the text.
  colour_->SetCanFocus(false);
  AddControl(colour_);
  AddSeparator();
  AddTools(this, FormatCommands(), {kCmdAlignLeft, kCmdAlignCenter, kCmdAlignRight, 0, kCmdBullets}, FormatFace);
  // Realize lays out what has been added, so it comes after the last control and tool.
  Realize();

  Bind(wxEVT_TOOL, &FormatBar::OnTool, this);
  colour_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowColourPopup(); });
  face_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ApplyFace(); });
  face_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplyFace(); });
  size_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ApplySize(); });
  size_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplySize(); });
  // Only typing should set the flag. The bar's own updates use ChangeValue, which sends no text
  // event, so a box filled from the selection does not count as edited.
  face_->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
    faceEdited_ = true;
    e.Skip();
  });
  size_->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
    sizeEdited_ = true;
    e.Skip();
  });
  // What was typed applies when the box loses the focus too; after the
  // focus change, so that a message box does not open inside it.
  face_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    // The flag is tested now and again when the deferred call runs, since ShowSelectionFont or
    // another apply may have cleared it in between. The argument false leaves the focus where the
    // user has just put it.
    if (faceEdited_)
      CallAfter([this] {
        if (faceEdited_) ApplyFace(false);
      });
  });
  size_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    if (sizeEdited_)
      CallAfter([this] {
        if (sizeEdited_) ApplySize(false);
      });
  });
  face_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnBoxKey(e, face_); });
  size_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnBoxKey(e, size_); });
}

// Null while the plain text view shows; each caller tests it before touching the text.
wxRichTextCtrl* FormatBar::Rich() const { return view_.rich() ? view_.richCtrl() : nullptr; }

void FormatBar::OnTool(wxCommandEvent& event) {
  wxRichTextCtrl* rich = Rich();
  if (!rich) return;
  switch (event.GetId()) {
    case kCmdBold: rich->ApplyBoldToSelection(); break;
    case kCmdItalic: rich->ApplyItalicToSelection(); break;
    case kCmdUnderline: rich->ApplyUnderlineToSelection(); break;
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
      // Naming just these two attributes leaves the paragraph's alignment, tabs and spacing as
      // they are.
      attr.SetFlags(wxTEXT_ATTR_BULLET_STYLE | wxTEXT_ATTR_LEFT_INDENT);
      attr.SetBulletStyle(on ? wxTEXT_ATTR_BULLET_STYLE_STANDARD : wxTEXT_ATTR_BULLET_STYLE_NONE);
      // Indents are in tenths of a millimetre: the bullet stands 6 mm in and the text a further 6
      // mm. Switching off sets both to 0 and does not bring back an indent the paragraph had
      // before the bullet.
      attr.SetLeftIndent(on ? 60 : 0, on ? 60 : 0);
      // A selection over several paragraphs goes one way as a whole, the way chosen from its first
      // paragraph, so a mixed selection ends up uniform.
      rich->SetStyleEx(rich->HasSelection() ? rich->GetSelectionRange() : paragraph->GetRange(), attr,
                       wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
      break;
    }
    // Other commands travel on to the next handler, without the focus change and refresh below.
    default: event.Skip(); return;
  }
  rich->SetFocus();
  // The buttons show the text's style again at once.
  SyncFromSelection();
}

void FormatBar::OnBoxKey(wxKeyEvent& event, wxComboBox* box) {
  switch (event.GetKeyCode()) {
    case WXK_TAB:
      // The bar's two boxes take turns.
      (box == face_ ? size_ : face_)->SetFocus();
      return;
    case WXK_ESCAPE:
      // This has to come before the focus moves: it clears the edited flags, so the kill-focus
      // handler finds nothing to apply and the typed text is dropped.
      ShowSelectionFont();
      ReturnToView();
      return;
    case WXK_UP:
    case WXK_DOWN:
      // Plain Up and Down open the list instead of stepping through it, which would apply each
      // entry passed; with Alt or Ctrl the key goes on to the box.
      if (!event.AltDown() && !event.ControlDown()) {
        box->Popup();
        return;
      }
      break;
    default: break;
  }
  event.Skip();
}

void FormatBar::ReturnToView() {
  if (wxWindow* view = view_.ActiveControl()) view->SetFocus();
}

void FormatBar::ShowColourPopup() {
  // One popup at a time: popup_ stays set until the closed callback clears it.
  if (popup_) return;
  // The popup's rows carry command numbers 10000 above those ApplyColourCommand takes: 32782
  // arrives there as 22782, and it adds the 10000 again for the lookup.
  auto* popup = new ColourPopupWindow(
      this, [this](int command) { ApplyColourCommand(command - 10000); },
      [this] {
        // Closed: the window goes once its own handlers are done.
        wxPopupTransientWindow* closed = popup_;
        // Cleared at once, so the button can open a new popup before the old window is destroyed;
        // the local copy keeps the pointer for the deferred call.
        popup_ = nullptr;
        if (closed) CallAfter([closed] { closed->Destroy(); });
      });
  popup_ = popup;
  // Below the button, at its left edge.
  popup->Position(colour_->ClientToScreen(wxPoint(0, 0)), wxSize(0, colour_->GetSize().y));
  popup->Popup();
}

void FormatBar::ApplyColourCommand(int command) {
  wxRichTextCtrl* rich = Rich();
  RichColour c;
  // A number that stands for no colour changes nothing.
  if (!rich || !ColourOfCommand(command + 10000, &c)) return;
  wxRichTextAttr attr;
  attr.SetTextColour(ColourOf(c));
  rich->SetStyleEx(SelectionOrCaret(*rich), attr, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
  // With only a caret there is no text to recolour, so the colour becomes the default style, which
  // text typed next takes on.
  if (!rich->HasSelection()) rich->SetDefaultStyle(attr);
}

void FormatBar::ApplyFace(bool returnToView) {
  // Cleared before anything moves the focus: SetFocus below makes the box lose it, and a flag
  // still set would apply the face a second time.
  faceEdited_ = false;
  wxRichTextCtrl* rich = Rich();
  // Names are cut to 31 characters before use.
  const wxString face = face_->GetValue().Left(31);
  if (!rich || face.empty()) return;
  wxRichTextAttr attr;
  attr.SetFontFaceName(face);
  rich->SetStyleEx(SelectionOrCaret(*rich), attr, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
  if (returnToView) rich->SetFocus();
}

void FormatBar::ApplySize(bool returnToView) {
  sizeEdited_ = false;
  wxRichTextCtrl* rich = Rich();
  const int twips = AcceptFontSizeText(size_->GetValue().ToStdString());
  // Tested before the lower limit, so that an empty box is simply left as it is.
  if (twips == kFontSizeEmpty) return;
  // A point is 20 twips, so sizes under one point are refused.
  if (twips < 20) {
    // Refused (the message said why): the box shows the selection's size.
    ShowSelectionFont();
    return;
  }
  if (!rich) return;
  // Half points, as the documents keep sizes: 10.3 is taken as 10.5.
  ApplyCharacterSize(*rich, SelectionOrCaret(*rich), (twips + 5) / 10);
  size_->ChangeValue(wxString::FromUTF8(FormatFontSizeText(twips)));
  if (returnToView) rich->SetFocus();
}

void FormatBar::ShowSelectionFont() {
  faceEdited_ = false;
  sizeEdited_ = false;
  wxRichTextCtrl* rich = Rich();
  if (!rich) return;
  const long at = FormatPosition(*rich);
  wxRichTextAttr attr;
  // Where no style can be read, the boxes keep what they show.
  if (!rich->GetStyle(at, attr)) return;
  if (face_->GetValue() != attr.GetFontFaceName()) face_->ChangeValue(attr.GetFontFaceName());
  // Ten twips make a half point: 21 half points become 210 twips, shown as 10.5.
  const wxString size = wxString::FromUTF8(FormatFontSizeText(CharFormatAt(*rich, at).halfPoints * 10));
  if (size_->GetValue() != size) size_->ChangeValue(size);
}

void FormatBar::SyncFromSelection() {
  wxRichTextCtrl* rich = Rich();
  if (!rich) return;
  wxWindow* focus = FindFocus();
  // The focus may lie on a box or on a text field inside it, depending on the platform, so the
  // parent is compared as well. While the user types, the boxes are left alone, but the buttons
  // still follow the text.
  const bool typing =
      focus && (focus == face_ || focus == size_ || focus->GetParent() == face_ || focus->GetParent() == size_);
  if (!typing) ShowSelectionFont();
  wxRichTextAttr attr;
  if (!rich->GetStyle(FormatPosition(*rich), attr)) return;
  // Any weight from bold upwards shows as bold. ToggleTool sends no event, so OnTool does not run
  // from here.
  ToggleTool(kCmdBold, attr.GetFontWeight() >= wxFONTWEIGHT_BOLD);
  ToggleTool(kCmdItalic, attr.GetFontStyle() == wxFONTSTYLE_ITALIC);
  ToggleTool(kCmdUnderline, attr.GetFontUnderlined());
  switch (attr.GetAlignment()) {
    case wxTEXT_ALIGNMENT_CENTRE: ToggleTool(kCmdAlignCenter, true); break;
    case wxTEXT_ALIGNMENT_RIGHT: ToggleTool(kCmdAlignRight, true); break;
    // Justified text and text with no alignment set also show as left.
    default: ToggleTool(kCmdAlignLeft, true); break;
  }
  const wxRichTextParagraph* paragraph = ParagraphOfSelection(*rich);
  ToggleTool(kCmdBullets, paragraph && Bulleted(paragraph->GetAttributes()));
}

}  // namespace qv::docbrowser
