// The toolkit's save dialog, asking about the file that will be written.
//
// The toolkit asks before replacing only the name typed, while a name typed
// without an extension is written with the default one: "keep" typed beside
// an old keep.CSV would replace it unasked. The question is therefore asked
// here, after the name to write is known; No shows the dialog again, as
// the user's own Cancel of a replacement does elsewhere.
#pragma once

#include <functional>

#include <wx/filedlg.h>
#include <wx/string.h>

namespace qv {

// The file a choice of the dialog writes: the chosen path with whatever
// extension the caller adds to it.
using WrittenFileName = std::function<wxString(const wxString& chosen)>;

// Shows dialog (a wxFD_SAVE one without wxFD_OVERWRITE_PROMPT, which would ask
// about the typed name once more) until a name is chosen whose file is new or
// may be replaced; returns the path to write, or "" when the dialog was
// cancelled.
wxString ChooseFileToSave(wxFileDialog& dialog, const WrittenFileName& written);

// written for a name that takes extension (without its dot) when it has none.
WrittenFileName WithDefaultExtension(const wxString& extension);

}  // namespace qv
