#include "modeldb/ui/browser_commands.h"

#include <array>

#include <wx/artprov.h>

namespace qv::modeldb {

namespace {
constexpr bool Same(int ours, int toolkits) { return ours == toolkits; }
}  // namespace

// The toolkit's text controls take their edit commands by its own numbers,
// and its menus treat its standard commands as theirs.
static_assert(Same(kCmdSave, wxID_SAVE) && Same(kCmdSaveAs, wxID_SAVEAS) && Same(kCmdPrint, wxID_PRINT) &&
              Same(kCmdPrintSetup, wxID_PRINT_SETUP) && Same(kCmdClose, wxID_CLOSE) && Same(kCmdCut, wxID_CUT) &&
              Same(kCmdCopy, wxID_COPY) && Same(kCmdPaste, wxID_PASTE) && Same(kCmdAbout, wxID_ABOUT));
static_assert(Same(kIdFindModel, wxID_HIGHEST + 1) && Same(kIdExportUserPart, wxID_HIGHEST + 5));

wxBitmap ModelBrowserToolPicture(int picture, const wxSize& size) {
  static const std::array<wxArtID, kPicCount> kArt = {wxART_FILE_SAVE, wxART_FIND, wxART_GO_FORWARD,
                                                      wxART_CUT,       wxART_COPY, wxART_PASTE};
  if (picture < 0 || picture >= kPicCount) return wxBitmap();
  return wxArtProvider::GetBitmap(kArt[picture], wxART_TOOLBAR, size);
}

}  // namespace qv::modeldb
