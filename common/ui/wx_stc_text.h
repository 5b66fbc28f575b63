// Replacing the whole text of a styled text control with raw bytes.
#pragma once

#include <wx/stc/stc.h>

#include <string_view>

namespace qv {

// Puts bytes in place of the control's text, outside its undo history. The
// control reports every change to the toolkit with a wide copy of the text
// changed, which for a listing of tens of megabytes cost seconds (once for
// the old text, once for the new); nothing listens for those reports while
// the text is replaced, so they are switched off meanwhile.
inline void ReplaceTextRaw(wxStyledTextCtrl& text, std::string_view bytes) {
  const int mask = text.GetModEventMask();
  text.SetModEventMask(0);
  text.SetUndoCollection(false);
  text.ClearAll();
  if (!bytes.empty()) text.AppendTextRaw(bytes.data(), static_cast<int>(bytes.size()));
  text.SetUndoCollection(true);
  text.EmptyUndoBuffer();
  text.SetModEventMask(mask);
}

}  // namespace qv
