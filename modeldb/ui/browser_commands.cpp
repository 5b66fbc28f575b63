#include "modeldb/ui/browser_commands.h"

#include <array>

#include <wx/artprov.h>

#include "modeldb/ui/browser_frame.h"

namespace qv::modeldb {

namespace {

using K = MenuItemKind;

// The tool bar's pictures, by their numbers in the table.
enum ModelBrowserPicture : int { kPicSave, kPicFind, kPicFindNext, kPicCut, kPicCopy, kPicPaste, kPicCount };

std::vector<Command> CommandList(BrowserFrame& frame) {
  BrowserFrame* f = &frame;
  auto modelShown = [f] { return f->ModelShown(); };
  auto act = [](auto step) { return [step](const CommandCall&) { step(); }; };
  return {
      // File
      {.id = wxID_SAVE, .caption = "&Save", .keys = {CtrlKey('S')}, .picture = kPicSave, .tip = "Save model",
       .enabled = modelShown, .run = act([f] { f->Save(); }), .toolLabel = "Save"},
      {.id = wxID_SAVEAS, .caption = "Save &As...", .enabled = modelShown, .run = act([f] { f->SaveAs(); })},
      {.id = kIdExportUserPart,
       .caption = "&Export As User Part",
       .enabled = modelShown,
       .run = act([f] { f->ExportUserPart(); })},
      {.id = wxID_PRINT,
       .caption = "&Print...",
       .keys = {CtrlKey('P')},
       .enabled = modelShown,
       .run = act([f] { f->Print(); })},
      {.id = wxID_PRINT_SETUP, .caption = "P&rint Setup...", .run = act([f] { f->PrintSetup(); })},
      {.id = wxID_CLOSE, .caption = "&Close", .keys = {AltKey('X')}, .run = act([f] { f->Close(); })},
      // Edit: the model text's
      {.id = wxID_CUT, .caption = "Cu&t", .keys = {CtrlKey('X')}, .picture = kPicCut, .tip = "Cut",
       .run = act([f] { f->EditText(wxID_CUT); })},
      {.id = wxID_COPY, .caption = "&Copy", .keys = {CtrlKey('C')}, .picture = kPicCopy, .tip = "Copy",
       .run = act([f] { f->EditText(wxID_COPY); })},
      {.id = wxID_PASTE, .caption = "&Paste", .keys = {CtrlKey('V')}, .picture = kPicPaste, .tip = "Paste",
       .run = act([f] { f->EditText(wxID_PASTE); })},
      // View
      {.id = kIdViewToolbar,
       .kind = K::Check,
       .caption = "&Toolbar",
       .checked = [f] { return f->BarShown(kIdViewToolbar); },
       .run = act([f] { f->ToggleBar(kIdViewToolbar); })},
      {.id = kIdViewStatusBar,
       .kind = K::Check,
       .caption = "&Status Bar",
       .checked = [f] { return f->BarShown(kIdViewStatusBar); },
       .run = act([f] { f->ToggleBar(kIdViewStatusBar); })},
      // Tools
      {.id = kIdFindModel, .caption = "&Find model...", .keys = {CtrlKey('F')}, .picture = kPicFind,
       .tip = "Find model", .run = act([f] { f->FindModel(); }), .toolLabel = "Find"},
      {.id = kIdFindNextModel, .caption = "Find &next model", .keys = {CtrlKey('N')}, .picture = kPicFindNext,
       .tip = "Find next model",
       .enabled = [f] { return f->CanFindNextModel(); }, .run = act([f] { f->FindNextModel(); }),
       .toolLabel = "Find next"},
      // Help
      {.id = wxID_ABOUT, .caption = "&About", .run = act([f] { f->About(); })},
  };
}

}  // namespace

CommandTable ModelBrowserCommands(BrowserFrame& frame) { return CommandTable(CommandList(frame)); }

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
