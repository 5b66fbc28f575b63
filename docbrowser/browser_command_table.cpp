/*
 * Builds the list of commands with their captions, keys, pictures, rules and handlers, and lays
 * out the menu bar and tool bar as ids that refer to that list. A chosen command runs its closure,
 * which calls back into the host window; only the help and about handlers bypass the host. The
 * enabled and checked rules are closures too, so they ask the host for its state at each call and
 * nothing is cached here. A command is tied together by its id alone, so a new one needs its enum
 * value, a row in the list and a place in the menu layout.
 */
#include "docbrowser/browser_command_table.h"

#include <functional>
#include <vector>

#include "docbrowser/browser_help.h"
#include "docbrowser/browser_messages.h"

namespace qv::docbrowser {

namespace {

using K = MenuItemKind;

// The line break splits the box text in two. The About handler passes it straight to
// BrowserMessage.
const char* const kAboutText = "Quorvane File Browser Ver. 3.20\nCopyright Morvek Development";

// A handler that does step on host.
std::function<void(const CommandCall&)> On(BrowserCommandHost& host, void (*step)(BrowserCommandHost&)) {
  // The lambda captures the host itself by reference and the step by value, so it stays valid
  // after On returns. Steps are plain function pointers, so a lambda passed as step must capture
  // nothing and gets the host as its argument.
  return [&host, step](const CommandCall&) { step(host); };
}

// A handler that edits the control showing the document.
std::function<void(const CommandCall&)> Edit(BrowserCommandHost& host, int id) {
  // The command id doubles as the operation code: kCmdUndo in a row reaches EditText as kCmdUndo.
  // Undo, redo, cut, copy, paste and select all go this way, while find and replace open a dialog
  // instead.
  return [&host, id](const CommandCall&) { host.EditText(id); };
}

// Designated initializers must follow the declaration order of Command's fields, so a row that
// names .run before .checked would not compile. A field left out takes its default. Only the
// format bar, ruler, paragraph and tabs rows set an enabled rule.
std::vector<Command> CommandList(BrowserCommandHost& host) {
  // The closures below outlive this call, so they copy this pointer. Capturing the local variable
  // by reference would leave them dangling once the list is returned.
  BrowserCommandHost* h = &host;
  // The format bar, the ruler, paragraphs and tabs belong to rich documents.
  auto rich = [h] { return h->ShowsRichText(); };
  // Makes the checked rule for one bar. The outer call fixes the id and the inner lambda does the
  // asking, so bar(kCmdToggleRuler) yields a rule that calls BarShown(kCmdToggleRuler) whenever it
  // is evaluated.
  auto bar = [h](int id) { return [h, id] { return h->BarShown(id); }; };
  // The handler only flips the bar and sets no check mark; the mark follows from the matching bar
  // rule. Both must therefore be given the id of their own row, or the mark would report a
  // different bar.
  auto toggle = [h](int id) { return [h, id](const CommandCall&) { h->ToggleBar(id); }; };
  return {
      // File
      {.id = kCmdNew, .caption = "&New...", .keys = {CtrlKey('N')}, .picture = kPicNew, .tip = "New",
       .run = On(host, [](BrowserCommandHost& b) { b.FileNew(); })},
      {.id = kCmdOpen, .caption = "&Open...", .keys = {CtrlKey('O')}, .picture = kPicOpen, .tip = "Open",
       .run = On(host, [](BrowserCommandHost& b) { b.FileOpen(); })},
      {.id = kCmdSave, .caption = "&Save", .keys = {CtrlKey('S')}, .picture = kPicSave, .tip = "Save",
       .run = On(host, [](BrowserCommandHost& b) { b.FileSave(); })},
      {.id = kCmdSaveAs, .caption = "Save &As...", .run = On(host, [](BrowserCommandHost& b) { b.FileSaveAs(true); })},
      {.id = kCmdSaveCopyAs,
       .caption = "Save Cop&y As...",
       .run = On(host, [](BrowserCommandHost& b) { b.FileSaveAs(false); })},
      {.id = kCmdPrint, .caption = "&Print...", .keys = {CtrlKey('P')},
       .run = On(host, [](BrowserCommandHost& b) { b.FilePrint(); })},
      {.id = kCmdPrintDirect, .caption = "Print &Direct", .picture = kPicPrint, .tip = "Print Direct",
       .run = On(host, [](BrowserCommandHost& b) { b.PrintDirect(); }), .toolLabel = "Print"},
      {.id = kCmdPreview, .caption = "Print Pre&view", .picture = kPicPreview, .tip = "Print Preview",
       .run = On(host, [](BrowserCommandHost& b) { b.PrintPreview(); }), .toolLabel = "Preview"},
      {.id = kCmdPageSetup, .caption = "Page Set&up...", .run = On(host, [](BrowserCommandHost& b) { b.PageSetup(); })},
      {.id = kCmdExit, .caption = "E&xit", .run = On(host, [](BrowserCommandHost& b) { b.CloseWindow(); })},
      // Edit
      {.id = kCmdUndo, .caption = "&Undo", .keys = {CtrlKey('Z')}, .picture = kPicUndo, .tip = "Undo",
       .run = Edit(host, kCmdUndo)},
      {.id = kCmdRedo, .caption = "&Redo", .keys = {CtrlKey('Y')}, .run = Edit(host, kCmdRedo)},
      {.id = kCmdCut, .caption = "Cu&t", .keys = {CtrlKey('X')}, .picture = kPicCut, .tip = "Cut",
       .run = Edit(host, kCmdCut)},
      {.id = kCmdCopy, .caption = "&Copy", .keys = {CtrlKey('C')}, .picture = kPicCopy, .tip = "Copy",
       .run = Edit(host, kCmdCopy)},
      {.id = kCmdPaste, .caption = "&Paste", .keys = {CtrlKey('V')}, .picture = kPicPaste, .tip = "Paste",
       .run = Edit(host, kCmdPaste)},
      {.id = kCmdSelectAll, .caption = "Select A&ll", .keys = {CtrlKey('A')}, .run = Edit(host, kCmdSelectAll)},
      {.id = kCmdFind, .caption = "&Find...", .keys = {CtrlKey('F')}, .picture = kPicFind, .tip = "Find",
       .run = On(host, [](BrowserCommandHost& b) { b.ShowFindDialog(false); })},
      {.id = kCmdReplace,
       .caption = "R&eplace...",
       .keys = {CtrlKey('H')},
       .run = On(host, [](BrowserCommandHost& b) { b.ShowFindDialog(true); })},
      // View
      {.id = kCmdToggleToolBar,
       .kind = K::Check,
       .caption = "&Toolbar",
       .checked = bar(kCmdToggleToolBar),
       .run = toggle(kCmdToggleToolBar)},
      {.id = kCmdToggleFormatBar,
       .kind = K::Check,
       .caption = "&Format Bar",
       .enabled = rich,
       .checked = bar(kCmdToggleFormatBar),
       .run = toggle(kCmdToggleFormatBar)},
      {.id = kCmdToggleRuler,
       .kind = K::Check,
       .caption = "&Ruler",
       .enabled = rich,
       .checked = bar(kCmdToggleRuler),
       .run = toggle(kCmdToggleRuler)},
      {.id = kCmdToggleStatusBar,
       .kind = K::Check,
       .caption = "&Status Bar",
       .checked = bar(kCmdToggleStatusBar),
       .run = toggle(kCmdToggleStatusBar)},
      {.id = kCmdViewOptions,
       .caption = "&Options...",
       .run = On(host, [](BrowserCommandHost& b) { b.ViewOptions(); })},
      // Insert, Format
      {.id = kCmdDateTime, .caption = "&Date and Time...", .picture = kPicDateTime, .tip = "Date/Time",
       .run = On(host, [](BrowserCommandHost& b) { b.InsertDateTime(); })},
      {.id = kCmdParagraph, .caption = "&Paragraph...", .enabled = rich,
       .run = On(host, [](BrowserCommandHost& b) { b.ParagraphFormat(); })},
      {.id = kCmdTabs, .caption = "&Tabs...", .enabled = rich,
       .run = On(host, [](BrowserCommandHost& b) { b.TabStops(); })},
      // Search. Top and End of file are shown with keys that belong to the
      // text controls themselves: there the keys move the caret, while these
      // commands only scroll.
      {.id = kCmdFindNextError,
       .caption = "Find Next &Error Message",
       .keys = {PlainKey(kKeyF9)},
       .picture = kPicError,
       .tip = "Find Next Error Message (F9)",
       .run = On(host, [](BrowserCommandHost& b) { b.FindNextError(); }),
       .toolLabel = "Error"},
      {.id = kCmdFindNextWarning,
       .caption = "Find Next &Warning Message",
       .keys = {PlainKey(kKeyF10)},
       .picture = kPicWarning,
       .tip = "Find Next Warning Message (F10)",
       .run = On(host, [](BrowserCommandHost& b) { b.FindNextWarning(); }),
       .toolLabel = "Warning"},
      {.id = kCmdTopOfFile,
       .caption = "&Top of file (Ctrl+Home)",
       .run = On(host, [](BrowserCommandHost& b) { b.TopOfFile(); })},
      {.id = kCmdEndOfFile,
       .caption = "E&nd of file (Ctrl+End)",
       .run = On(host, [](BrowserCommandHost& b) { b.EndOfFile(); })},
      // Help; F1 opens the help as the status bar says, and the menu shows it.
      {.id = kCmdHelpTopics,
       .caption = "&Help Topics",
       .keys = {PlainKey(kKeyF1)},
       .run = [](const CommandCall&) { OpenBrowserHelp(); }},
      {.id = kCmdAbout,
       .caption = "&About Quorvane File Browser...",
       .run = [](const CommandCall&) { BrowserMessage(kAboutText, BoxIcon::Information); }},
  };
}

}  // namespace

// The rules and handlers in the table keep pointing at this host, so a change of document type
// needs no new table: the next evaluation of a rule sees it.
CommandTable BrowserCommands(BrowserCommandHost& host) { return CommandTable(CommandList(host)); }

// Holds ids and submenu titles only. Each id here has a row in CommandList, and each row there
// appears here once, so the two must be changed together.
MenuLayout BrowserMenuLayout() {
  // The letters after the ampersands differ within each menu and along the bar, which is why
  // Format uses its o: File already has the F. The recent files submenu starts empty, as its
  // entries are not commands of the table.
  return {
      Submenu("&File", {MenuItem(kCmdNew), MenuItem(kCmdOpen), MenuItem(kCmdSave), MenuItem(kCmdSaveAs),
                        MenuItem(kCmdSaveCopyAs), MenuSeparator(), MenuItem(kCmdPrint), MenuItem(kCmdPrintDirect),
                        MenuItem(kCmdPreview), MenuItem(kCmdPageSetup), MenuSeparator(),
                        Submenu("Recent &Files", {}), MenuSeparator(), MenuItem(kCmdExit)}),
      Submenu("&Edit", {MenuItem(kCmdUndo), MenuItem(kCmdRedo), MenuSeparator(), MenuItem(kCmdCut),
                        MenuItem(kCmdCopy), MenuItem(kCmdPaste), MenuItem(kCmdSelectAll), MenuSeparator(),
                        MenuItem(kCmdFind), MenuItem(kCmdReplace)}),
      Submenu("&View", {MenuItem(kCmdToggleToolBar), MenuItem(kCmdToggleFormatBar), MenuItem(kCmdToggleRuler),
                        MenuItem(kCmdToggleStatusBar), MenuSeparator(), MenuItem(kCmdViewOptions)}),
      Submenu("&Insert", {MenuItem(kCmdDateTime)}),
      Submenu("F&ormat", {MenuItem(kCmdParagraph), MenuItem(kCmdTabs)}),
      Submenu("&Search", {MenuItem(kCmdFindNextError), MenuItem(kCmdFindNextWarning), MenuSeparator(),
                          MenuItem(kCmdTopOfFile), MenuItem(kCmdEndOfFile)}),
      Submenu("&Help", {MenuItem(kCmdHelpTopics), MenuSeparator(), MenuItem(kCmdAbout)}),
  };
}

// Each button's row in CommandList has a picture and a tip, so an id added here needs both there.
// The print button is the direct one; the command that opens the print dialog has no picture.
ToolbarOrder BrowserToolbar() {
  // The zeros are not command ids, which start at 5000; they stand between groups of buttons.
  // Without them the order is that of BrowserPicture, from kPicNew to kPicWarning.
  return {kCmdNew,  kCmdOpen,     kCmdSave, 0,        kCmdPrintDirect,   kCmdPreview,         0,
          kCmdFind, 0,            kCmdCut,  kCmdCopy, kCmdPaste,         kCmdUndo,            0,
          kCmdDateTime, 0,        kCmdFindNextError, kCmdFindNextWarning};
}

}  // namespace qv::docbrowser
