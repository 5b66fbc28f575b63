/*
 * Builds the browser's commands as one list of entries and arranges their ids into a menu bar and
 * a tool bar. An entry ties an id to its caption and handler, and the handlers only forward to the
 * host interface, so no window code is needed here. The layouts name commands by id alone: a new
 * command needs an entry in the list and its id in a layout.
 */
#include "modeldb/browser_command_table.h"

#include <vector>

namespace qv::modeldb {

namespace {

using K = MenuItemKind;

std::vector<Command> CommandList(ModelBrowserCommandHost& host) {
  // The lambdas below copy this pointer, so they stay usable after the function returns, for as
  // long as the host lives.
  ModelBrowserCommandHost* h = &host;
  // Asked anew at each call, so the rule shared by Save, Save As, export and Print follows the
  // host's present state.
  auto modelShown = [h] { return h->ModelShown(); };
  // Adapts a step without arguments to the handler's signature by dropping the CommandCall.
  auto act = [](auto step) { return [step](const CommandCall&) { step(); }; };
  // Designated initialisers must keep the order in which Command declares its members: .enabled
  // stands before .run, and .toolLabel after it.
  return {
      // File
      {.id = kCmdSave, .caption = "&Save", .keys = {CtrlKey('S')}, .picture = kPicSave, .tip = "Save model",
       .enabled = modelShown, .run = act([h] { h->Save(); }), .toolLabel = "Save"},
      {.id = kCmdSaveAs, .caption = "Save &As...", .enabled = modelShown, .run = act([h] { h->SaveAs(); })},
      {.id = kIdExportUserPart,
       .caption = "&Export As User Part",
       .enabled = modelShown,
       .run = act([h] { h->ExportUserPart(); })},
      {.id = kCmdPrint,
       .caption = "&Print...",
       .keys = {CtrlKey('P')},
       .enabled = modelShown,
       .run = act([h] { h->Print(); })},
      {.id = kCmdPrintSetup, .caption = "P&rint Setup...", .run = act([h] { h->PrintSetup(); })},
      {.id = kCmdClose, .caption = "&Close", .keys = {AltKey('X')}, .run = act([h] { h->CloseWindow(); })},
      // Edit: the model text's
      {.id = kCmdCut, .caption = "Cu&t", .keys = {CtrlKey('X')}, .picture = kPicCut, .tip = "Cut",
       .run = act([h] { h->EditText(kCmdCut); })},
      {.id = kCmdCopy, .caption = "&Copy", .keys = {CtrlKey('C')}, .picture = kPicCopy, .tip = "Copy",
       .run = act([h] { h->EditText(kCmdCopy); })},
      {.id = kCmdPaste, .caption = "&Paste", .keys = {CtrlKey('V')}, .picture = kPicPaste, .tip = "Paste",
       .run = act([h] { h->EditText(kCmdPaste); })},
      // View
      {.id = kIdViewToolbar,
       .kind = K::Check,
       .caption = "&Toolbar",
       .checked = [h] { return h->BarShown(kIdViewToolbar); },
       .run = act([h] { h->ToggleBar(kIdViewToolbar); })},
      {.id = kIdViewStatusBar,
       .kind = K::Check,
       .caption = "&Status Bar",
       .checked = [h] { return h->BarShown(kIdViewStatusBar); },
       .run = act([h] { h->ToggleBar(kIdViewStatusBar); })},
      // Tools
      {.id = kIdFindModel, .caption = "&Find model...", .keys = {CtrlKey('F')}, .picture = kPicFind,
       .tip = "Find model", .run = act([h] { h->FindModel(); }), .toolLabel = "Find"},
      {.id = kIdFindNextModel, .caption = "Find &next model", .keys = {CtrlKey('N')}, .picture = kPicFindNext,
       .tip = "Find next model",
       .enabled = [h] { return h->CanFindNextModel(); }, .run = act([h] { h->FindNextModel(); }),
       .toolLabel = "Find next"},
      // Help
      {.id = kCmdAbout, .caption = "&About", .run = act([h] { h->About(); })},
  };
}

}  // namespace

CommandTable ModelBrowserCommands(ModelBrowserCommandHost& host) { return CommandTable(CommandList(host)); }

// Each command of the table stands in exactly one submenu.
MenuLayout ModelBrowserMenuLayout() {
  return {
      Submenu("&File", {MenuItem(kCmdSave), MenuItem(kCmdSaveAs), MenuItem(kIdExportUserPart), MenuSeparator(),
                        MenuItem(kCmdPrint), MenuItem(kCmdPrintSetup), MenuSeparator(), MenuItem(kCmdClose)}),
      Submenu("&Edit", {MenuItem(kCmdCut), MenuItem(kCmdCopy), MenuItem(kCmdPaste)}),
      Submenu("&View", {MenuItem(kIdViewToolbar), MenuItem(kIdViewStatusBar)}),
      Submenu("&Tools", {MenuItem(kIdFindModel), MenuItem(kIdFindNextModel)}),
      Submenu("&Help", {MenuItem(kCmdAbout)}),
  };
}

// No command has the id 0; the zeros part the save, find and text groups. The six commands here
// are the ones whose entries have a picture.
ToolbarOrder ModelBrowserToolbar() {
  return {kCmdSave, 0, kIdFindModel, kIdFindNextModel, 0, kCmdCut, kCmdCopy, kCmdPaste};
}

}  // namespace qv::modeldb
