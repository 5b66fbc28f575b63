#include "texteditor/ui/editor_pane.h"

#include <memory>
#include <utility>

#include "common/ui/wx_text_keys.h"
#include "texteditor/ui/editor_menus.h"
#include "texteditor/ui/sample_view.h"
#include "texteditor/ui/spice_lexer.h"

namespace qv::texteditor {

EditorPane::EditorPane(wxWindow* parent, CSampleView* owner, void* document, const wxFont& font)
    // A pane starts at a real size: its scroll bars cannot be laid out in
    // nothing before the grid places it.
    : wxStyledTextCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 300), wxBORDER_SUNKEN), owner_(owner) {
  if (document) SetDocPointer(document);
  UsePopUp(wxSTC_POPUP_NEVER);
  SetMarginWidth(0, 0);
  SetMarginType(kBookmarkMargin, wxSTC_MARGIN_SYMBOL);
  SetMarginWidth(kBookmarkMargin, 16);
  SetMarginMask(kBookmarkMargin, (1 << (kPlainBookmarkMarker + 1)) - 1);
  SetMarginWidth(2, 0);
  for (int n = 0; n < 10; ++n) {
    MarkerDefine(n, wxSTC_MARK_CHARACTER + '0' + n, wxColour(0, 0, 128), wxColour(255, 255, 255));
  }
  MarkerDefine(kPlainBookmarkMarker, wxSTC_MARK_BOOKMARK, wxColour(0, 0, 128), wxColour(40, 95, 190));
  SetTabWidth(8);
  SetUseTabs(true);
  SetEditorFont(font);
  // The control keeps its editing keys; its own commands that change the
  // text in ways no menu offers (cut, delete, swap or copy a whole line,
  // change case) are not the editor's and would only surprise.
  qv::ClearLineAndCaseKeys(*this);

  Bind(wxEVT_STC_STYLENEEDED, &EditorPane::OnStyleNeeded, this);
  Bind(wxEVT_SET_FOCUS, &EditorPane::OnFocus, this);
  Bind(wxEVT_STC_UPDATEUI, &EditorPane::OnUpdateUi, this);
  Bind(wxEVT_KEY_DOWN, &EditorPane::OnKeyDown, this);
  Bind(wxEVT_STC_START_DRAG, &EditorPane::OnStartDrag, this);
  Bind(wxEVT_STC_DRAG_OVER, &EditorPane::OnDragOver, this);
  Bind(wxEVT_CONTEXT_MENU, &EditorPane::OnContextMenu, this);
}

void EditorPane::SetEditorFont(const wxFont& font) {
  // The style numbers stay the same, so the colouring already done holds.
  ApplyEditorStyles(*this, font);
  Refresh();
}

void EditorPane::OnStyleNeeded(wxStyledTextEvent& event) { StyleSpiceText(*this, event.GetPosition()); }

void EditorPane::OnFocus(wxFocusEvent& event) {
  if (owner_) owner_->OnPaneFocus(this);
  event.Skip();
}

void EditorPane::OnUpdateUi(wxStyledTextEvent& event) {
  if (owner_) owner_->OnPaneChanged(this);
  event.Skip();
}

void EditorPane::OnKeyDown(wxKeyEvent& event) {
  // With Backspace at Start of Line off, Backspace does not join a line to
  // the one above.
  if (owner_ && !owner_->BackspaceAtStartOfLine() && event.GetKeyCode() == WXK_BACK && !event.HasAnyModifiers() &&
      GetSelectionStart() == GetSelectionEnd()) {
    const int pos = GetCurrentPos();
    if (pos == PositionFromLine(LineFromPosition(pos))) return;
  }
  event.Skip();
}

void EditorPane::OnStartDrag(wxStyledTextEvent& event) {
  if (owner_ && !owner_->DragAndDrop()) event.SetString(wxString());
}

void EditorPane::OnDragOver(wxStyledTextEvent& event) {
  if (owner_ && !owner_->DragAndDrop()) event.SetDragResult(wxDragNone);
}

void EditorPane::OnContextMenu(wxContextMenuEvent& event) {
  wxPoint point = event.GetPosition();
  point = point == wxDefaultPosition ? PointFromPosition(GetCurrentPos()) : ScreenToClient(point);
  std::unique_ptr<wxMenu> menu(BuildContextMenu());
  PopupMenu(menu.get(), point);
}

}  // namespace qv::texteditor
