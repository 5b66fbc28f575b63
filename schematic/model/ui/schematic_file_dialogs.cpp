#include "schematic/model/ui/schematic_file_dialogs.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "schematic/model/schematic_file_dialogs.h"

namespace {

// File systems here tell case apart; schematics copied from Windows are
// often named in capitals, so each pattern is offered in both cases.
wxString BothCases(const std::string& patterns) {
  wxString lower(patterns);
  wxString upper = lower.Upper();
  if (upper == lower || lower == "*.*") return lower;
  return lower + ";" + upper;
}

SchematicFileChoice ShowDialog(void* owner, const FileDialogRequest& request, bool save) {
  wxString wildcard;
  for (const FileDialogFilter& f : request.filters) {
    if (!wildcard.empty()) wildcard += "|";
    wildcard += wxString(f.label) + "|" + BothCases(f.patterns);
  }
  wxFileName start(wxString::FromUTF8(request.initialPath));
  long style = wxFD_OPEN;
  if (save) style = request.confirmOverwrite ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : wxFD_SAVE;
  if (!save && request.fileMustExist) style |= wxFD_FILE_MUST_EXIST;
  wxFileDialog dialog(static_cast<wxWindow*>(owner), wxString(request.title), start.GetPath(), start.GetFullName(),
                      wildcard, style);
  SchematicFileChoice choice;
  if (dialog.ShowModal() != wxID_OK) return choice;
  wxFileName chosen(dialog.GetPath());
  // A name typed without an extension gets the default one, unless a file
  // of that very name exists.
  if (!chosen.HasExt() && !request.defaultExtension.empty() && !chosen.FileExists())
    chosen.SetExt(wxString(request.defaultExtension));
  choice.outcome = FileDialogResult::kChosen;
  choice.path = chosen.GetFullPath().utf8_string();
  choice.filterIndex = dialog.GetFilterIndex() + 1;
  return choice;
}

}  // namespace

void InstallSchematicFileDialogs() { SetSchematicFileDialogRunner(ShowDialog); }
