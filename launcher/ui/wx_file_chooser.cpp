#include "launcher/ui/wx_file_chooser.h"

#include <unistd.h>

#include <cctype>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "common/ascii_text.h"

namespace qv::launcher {

namespace {

bool IsReadOnlyFile(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

std::string FileDialogWildcard(const std::vector<FileFilterSpec>& filters) {
  std::string wildcard;
  for (const FileFilterSpec& f : filters) {
    std::string patterns = f.patterns;
    const std::string upper = Upper(f.patterns);
    if (upper != f.patterns) patterns += ";" + upper;
    if (!wildcard.empty()) wildcard += '|';
    wildcard += f.label + "|" + patterns;
  }
  return wildcard;
}

FileChoice WxFileChooser::Choose(const OpenFileRequest& request) {
  // A new project may name a file that is not there yet, which only the save
  // form of the dialog lets the user type.
  const long style = request.fileMustExist ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE;
  wxFileDialog dialog(owner_, wxString::FromUTF8(request.title), wxString::FromUTF8(request.initialFolder), wxString(),
                      wxString::FromUTF8(FileDialogWildcard(request.filters)), style);
  for (;;) {
    if (dialog.ShowModal() != wxID_OK) return {};
    const std::string path = dialog.GetPath().ToStdString(wxConvUTF8);
    // The editors must be able to save the project they open.
    if (!request.fileMustExist && IsReadOnlyFile(path)) {
      wxMessageBox(wxString::FromUTF8(path + "\nThis file is read-only.\nChoose another file name."),
                   dialog.GetTitle(), wxOK | wxICON_WARNING, owner_);
      continue;
    }
    return {FileChoice::kChosen, path, 0};
  }
}

}  // namespace qv::launcher
