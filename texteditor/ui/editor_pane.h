// One pane of a document window: the editing control on the document's
// shared text, coloured by the SPICE rules, with the bookmark margin, the
// context menu and the editing options of its window.
#pragma once

#include <wx/stc/stc.h>

namespace qv::texteditor {

class CSampleView;

// Markers: 0 to 9 the numbered bookmarks, 10 the plain ones.
constexpr int kPlainBookmarkMarker = 10;
constexpr int kBookmarkMargin = 1;

class EditorPane : public wxStyledTextCtrl {
 public:
  EditorPane(wxWindow* parent, CSampleView* owner, void* document, const wxFont& font);

  // The window is closing: no more calls into it.
  void Detach() { owner_ = nullptr; }
  void SetEditorFont(const wxFont& font);

 private:
  void OnStyleNeeded(wxStyledTextEvent& event);
  void OnFocus(wxFocusEvent& event);
  void OnUpdateUi(wxStyledTextEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnStartDrag(wxStyledTextEvent& event);
  void OnDragOver(wxStyledTextEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);

  CSampleView* owner_;
};

}  // namespace qv::texteditor
