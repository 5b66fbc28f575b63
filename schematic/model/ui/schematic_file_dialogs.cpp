#include "schematic/model/ui/schematic_file_dialogs.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include "common/ui/wx_save_dialog.h"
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

// The first filter whose patterns take name, from 0; -1 for none.
int FilterShowing(const std::vector<FileDialogFilter>& filters, const wxString& name) {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < filters.size(); ++i) {
    wxStringTokenizer patterns(wxString(filters[i].patterns), ";");
    while (patterns.HasMoreTokens())
      if (wxMatchWild(patterns.GetNextToken().Lower(), name.Lower(), false)) return static_cast<int>(i);
  }
  return -1;
}

SchematicFileChoice ShowDialog(void* owner, const FileDialogRequest& request, bool save) {
  wxString wildcard;
  for (const FileDialogFilter& f : request.filters) {
    if (!wildcard.empty()) wildcard += "|";
    wildcard += wxString(f.label) + "|" + BothCases(f.patterns);
  }
  wxFileName start(wxString::FromUTF8(request.initialPath));
  long style = wxFD_OPEN;
  if (save) style = wxFD_SAVE;
  if (!save && request.fileMustExist) style |= wxFD_FILE_MUST_EXIST;
  wxFileDialog dialog(static_cast<wxWindow*>(owner), wxString(request.title), start.GetPath(), start.GetFullName(),
                      wildcard, style);
  // The toolkit drops the filter to show a starting file that the first
  // filter hides (a .hsc under "*.sch"), leaving no filter at all: the
  // filter that shows the file is chosen instead.
  const int shown = FilterShowing(request.filters, start.GetFullName());
  if (shown > 0) dialog.SetFilterIndex(shown);
  SchematicFileChoice choice;
  // A name typed without an extension gets the default one, unless a file
  // of that very name exists.
  const auto written = [&request](const wxString& path) {
    wxFileName chosen(path);
    if (!chosen.HasExt() && !request.defaultExtension.empty() && !chosen.FileExists())
      chosen.SetExt(wxString(request.defaultExtension));
    return chosen.GetFullPath();
  };
  wxString path;
  if (save && request.confirmOverwrite) {
    path = qv::ChooseFileToSave(dialog, written);
  } else if (dialog.ShowModal() == wxID_OK) {
    path = written(dialog.GetPath());
  }
  if (path.empty()) return choice;
  choice.outcome = FileDialogResult::kChosen;
  choice.path = path.utf8_string();
  choice.filterIndex = dialog.GetFilterIndex() + 1;
  return choice;
}

}  // namespace

void InstallSchematicFileDialogs() { SetSchematicFileDialogRunner(ShowDialog); }
