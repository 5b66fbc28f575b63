#include "common/ui/wx_text_limit.h"

#include <memory>

#include <wx/textctrl.h>

#include "common/text_limit.h"

namespace qv {

void LimitTextLength(wxTextCtrl* text, std::size_t limit) {
  if (!text) return;
  auto last = std::make_shared<std::wstring>();
  auto cut = [text, limit, last] {
    const std::wstring now = text->GetValue().ToStdWstring();
    if (now.size() <= limit) {
      *last = now;
      return;
    }
    const LimitedEdit edit = LimitEdit(*last, now, limit);
    // The cut keeps the field's edited state: a field the user changed still
    // reads as changed.
    const bool modified = text->IsModified();
    text->ChangeValue(wxString(edit.text));
    if (modified) text->MarkDirty();
    text->SetInsertionPoint(static_cast<long>(edit.caret));
    *last = edit.text;
  };
  cut();
  // Typing, pasting and SetValue come as text events.
  text->Bind(wxEVT_TEXT, [cut](wxCommandEvent& event) {
    cut();
    event.Skip();
  });
  // ChangeValue sends none: its value is cut when the window is next idle,
  // before the user sees it.
  text->Bind(wxEVT_UPDATE_UI, [cut](wxUpdateUIEvent& event) {
    cut();
    event.Skip();
  });
}

}  // namespace qv
