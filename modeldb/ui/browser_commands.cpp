#include "modeldb/ui/browser_commands.h"

#include <array>

#include <wx/artprov.h>

namespace qv::modeldb {

namespace {

using K = MenuItemKind;

// The tool bar's pictures, by their numbers in the table.
enum ModelBrowserPicture : int { kPicSave, kPicFind, kPicFindNext, kPicCut, kPicCopy, kPicPaste, kPicCount };

std::vector<Command> CommandList() {
  return {
      // File
      {.id = wxID_SAVE, .caption = "&Save", .keys = {CtrlKey('S')}, .picture = kPicSave, .tip = "Save model",
       .toolLabel = "Save"},
      {.id = wxID_SAVEAS, .caption = "Save &As..."},
      {.id = kIdExportUserPart, .caption = "&Export As User Part"},
      {.id = wxID_PRINT, .caption = "&Print...", .keys = {CtrlKey('P')}},
      {.id = wxID_PRINT_SETUP, .caption = "P&rint Setup..."},
      {.id = wxID_CLOSE, .caption = "&Close", .keys = {AltKey('X')}},
      // Edit: the model text's
      {.id = wxID_CUT, .caption = "Cu&t", .keys = {CtrlKey('X')}, .picture = kPicCut, .tip = "Cut"},
      {.id = wxID_COPY, .caption = "&Copy", .keys = {CtrlKey('C')}, .picture = kPicCopy, .tip = "Copy"},
      {.id = wxID_PASTE, .caption = "&Paste", .keys = {CtrlKey('V')}, .picture = kPicPaste, .tip = "Paste"},
      // View
      {.id = kIdViewToolbar, .kind = K::Check, .caption = "&Toolbar"},
      {.id = kIdViewStatusBar, .kind = K::Check, .caption = "&Status Bar"},
      // Tools
      {.id = kIdFindModel, .caption = "&Find model...", .keys = {CtrlKey('F')}, .picture = kPicFind,
       .tip = "Find model", .toolLabel = "Find"},
      {.id = kIdFindNextModel, .caption = "Find &next model", .keys = {CtrlKey('N')}, .picture = kPicFindNext,
       .tip = "Find next model", .toolLabel = "Find next"},
      // Help
      {.id = wxID_ABOUT, .caption = "&About"},
  };
}

}  // namespace

const CommandTable& ModelBrowserCommands() {
  static const CommandTable table(CommandList());
  return table;
}

MenuLayout ModelBrowserMenuLayout() {
  return {
      Submenu("&File", {MenuItem(wxID_SAVE), MenuItem(wxID_SAVEAS), MenuItem(kIdExportUserPart), MenuSeparator(),
                        MenuItem(wxID_PRINT), MenuItem(wxID_PRINT_SETUP), MenuSeparator(), MenuItem(wxID_CLOSE)}),
      Submenu("&Edit", {MenuItem(wxID_CUT), MenuItem(wxID_COPY), MenuItem(wxID_PASTE)}),
      Submenu("&View", {MenuItem(kIdViewToolbar), MenuItem(kIdViewStatusBar)}),
      Submenu("&Tools", {MenuItem(kIdFindModel), MenuItem(kIdFindNextModel)}),
      Submenu("&Help", {MenuItem(wxID_ABOUT)}),
  };
}

ToolbarOrder ModelBrowserToolbar() {
  return {wxID_SAVE, 0, kIdFindModel, kIdFindNextModel, 0, wxID_CUT, wxID_COPY, wxID_PASTE};
}

wxBitmap ModelBrowserToolPicture(int picture, const wxSize& size) {
  static const std::array<wxArtID, kPicCount> kArt = {wxART_FILE_SAVE, wxART_FIND, wxART_GO_FORWARD,
                                                      wxART_CUT,       wxART_COPY, wxART_PASTE};
  if (picture < 0 || picture >= kPicCount) return wxBitmap();
  return wxArtProvider::GetBitmap(kArt[picture], wxART_TOOLBAR, size);
}

}  // namespace qv::modeldb
