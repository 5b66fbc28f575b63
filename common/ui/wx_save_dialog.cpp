/*
 * Loops over the save dialog, turning each choice into the path to write through a callback, and
 * asks before returning one that already exists.
 */
#include "common/ui/wx_save_dialog.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace qv {

wxString ChooseFileToSave(wxFileDialog& dialog, const WrittenFileName& written) {
  wxASSERT(!dialog.HasFlag(wxFD_OVERWRITE_PROMPT));
  for (;;) {
    if (dialog.ShowModal() != wxID_OK) return wxString();
    // An empty written leaves the dialog's path as it is.
    const wxString path = written ? written(dialog.GetPath()) : dialog.GetPath();
    if (!wxFileName::Exists(path)) return path;
    wxMessageDialog question(dialog.GetParent(), path + " already exists.\nDo you want to replace it?",
                             "Confirm Save As", wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    if (question.ShowModal() == wxID_YES) return path;
    // The dialog comes back on the name the user typed.
    dialog.SetPath(dialog.GetPath());
  }
}

WrittenFileName WithDefaultExtension(const wxString& extension) {
  return [extension](const wxString& chosen) {
    wxFileName name(chosen);
    // With extension "csv", "keep" becomes "keep.csv" while "keep.txt" stays unchanged; an empty
    // extension adds nothing.
    if (!name.HasExt() && !extension.empty()) name.SetExt(extension);
    return name.GetFullPath();
  };
}

}  // namespace qv
