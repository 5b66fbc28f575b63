#include "modeldb/ui/browser_commands.h"

#include <array>

#include <wx/artprov.h>

namespace qv::modeldb {

// The toolkit's text controls take their edit commands by its own numbers,
// and its menus treat its standard commands as theirs.
static_assert(kCmdSave == wxID_SAVE && kCmdSaveAs == wxID_SAVEAS && kCmdPrint == wxID_PRINT &&
              kCmdPrintSetup == wxID_PRINT_SETUP && kCmdClose == wxID_CLOSE && kCmdCut == wxID_CUT &&
              kCmdCopy == wxID_COPY && kCmdPaste == wxID_PASTE && kCmdAbout == wxID_ABOUT);
static_assert(kIdFindModel == wxID_HIGHEST + 1 && kIdExportUserPart == wxID_HIGHEST + 5);

wxBitmap ModelBrowserToolPicture(int picture, const wxSize& size) {
  static const std::array<wxArtID, kPicCount> kArt = {wxART_FILE_SAVE, wxART_FIND, wxART_GO_FORWARD,
                                                      wxART_CUT,       wxART_COPY, wxART_PASTE};
  if (picture < 0 || picture >= kPicCount) return wxBitmap();
  return wxArtProvider::GetBitmap(kArt[picture], wxART_TOOLBAR, size);
}

}  // namespace qv::modeldb
