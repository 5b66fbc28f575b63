#include "docbrowser/ui/browser_commands.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <wx/artprov.h>
#include <wx/defs.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stc/stc.h>

#include "docbrowser/browser_globals.h"
#include "docbrowser/browser_help.h"
#include "docbrowser/browser_messages.h"
#include "docbrowser/options_sheet_model.h"
#include "docbrowser/ui/browser_dialogs.h"
#include "docbrowser/ui/browser_frame.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/options_sheet.h"
#include "docbrowser/ui/rich_text_binding.h"

namespace qv::docbrowser {

namespace {

using K = MenuItemKind;

// The tool bar's pictures, by their numbers in the table.
enum BrowserPicture : int {
  kPicNew,
  kPicOpen,
  kPicSave,
  kPicPrint,
  kPicPreview,
  kPicFind,
  kPicCut,
  kPicCopy,
  kPicPaste,
  kPicUndo,
  kPicDateTime,
  kPicError,
  kPicWarning,
  kPicCount
};

const char* const kAboutText = "Quorvane File Browser Ver. 3.20\nCopyright Morvek Development";

// A handler that does step on frame.
std::function<void(const CommandCall&)> On(BrowserFrame& frame, void (*step)(BrowserFrame&)) {
  return [&frame, step](const CommandCall&) { step(frame); };
}

// An edit of the control that shows the document, plain or rich: edit takes
// either.
template <typename Edit>
std::function<void(const CommandCall&)> OnText(BrowserFrame& frame, Edit edit) {
  return [&frame, edit](const CommandCall&) {
    BrowserView& view = frame.view();
    if (view.rich())
      edit(view.richCtrl());
    else
      edit(view.textCtrl());
  };
}

wxString PrintTitle(BrowserFrame& frame) { return wxString::FromUTF8(frame.document().Title()); }

void PageSetup(BrowserFrame& frame) {
  Rect32 margins = gBrowserOptions.pageMargins;
  if (frame.printing().PageSetup(&frame, margins)) gBrowserOptions.pageMargins = margins;
}

void ViewOptions(BrowserFrame& frame) {
  BrowserDocument& doc = frame.document();
  const int type = doc.OptionsTypeFor(doc.type());
  doc.SaveBarLayout(type);
  OptionsSheetModel model = OptionsSheetFrom(gBrowserOptions);
  if (RunOptionsSheet(&frame, model, StartPageFor(type))) {
    ApplyOptionsSheet(model, gBrowserOptions);
    doc.RestoreBarLayout(type);
  }
}

void InsertDateTime(BrowserFrame& frame) {
  std::optional<std::string> chosen = RunDateTimeDialog(&frame);
  if (chosen) frame.view().ReplaceSelection(*chosen);
}

void ParagraphFormat(BrowserFrame& frame) {
  wxRichTextCtrl* rich = frame.view().rich() ? frame.view().richCtrl() : nullptr;
  if (!rich) return;
  std::optional<ParagraphSelection> change =
      RunParagraphDialog(&frame, CombineSelection(SelectedParagraphFormats(*rich)), frame.view().WrapMode());
  if (change) ApplyParagraphChange(*rich, *change);
}

void TabStops(BrowserFrame& frame) {
  wxRichTextCtrl* rich = frame.view().rich() ? frame.view().richCtrl() : nullptr;
  if (!rich) return;
  ParagraphSelection current = CombineSelection(SelectedParagraphFormats(*rich));
  std::vector<int> tabs = (current.mask & kPfTabStops) ? current.tabs : std::vector<int>{};
  std::optional<std::vector<int>> chosen = RunTabStopsDialog(&frame, tabs);
  if (chosen) {
    ParagraphSelection change;
    change.mask = kPfTabStops;
    change.tabs = *chosen;
    ApplyParagraphChange(*rich, change);
  }
}

std::vector<Command> CommandList(BrowserFrame& frame) {
  BrowserFrame* f = &frame;
  // The format bar, the ruler, paragraphs and tabs belong to rich documents.
  auto rich = [f] { return f->view().rich(); };
  auto bar = [f](int id) { return [f, id] { return f->BarShown(id); }; };
  auto toggle = [f](int id) { return [f, id](const CommandCall&) { f->ToggleBar(id); }; };
  return {
      // File
      {.id = wxID_NEW, .caption = "&New...", .keys = {CtrlKey('N')}, .picture = kPicNew, .tip = "New",
       .run = On(frame, [](BrowserFrame& b) { b.FileNew(); })},
      {.id = wxID_OPEN, .caption = "&Open...", .keys = {CtrlKey('O')}, .picture = kPicOpen, .tip = "Open",
       .run = On(frame, [](BrowserFrame& b) { b.FileOpen(); })},
      {.id = wxID_SAVE, .caption = "&Save", .keys = {CtrlKey('S')}, .picture = kPicSave, .tip = "Save",
       .run = On(frame, [](BrowserFrame& b) {
         b.document().Save();
         b.UpdateTitle();
       })},
      {.id = wxID_SAVEAS, .caption = "Save &As...", .run = On(frame, [](BrowserFrame& b) { b.document().DoSave("", true); })},
      {.id = kCmdSaveCopyAs,
       .caption = "Save Cop&y As...",
       .run = On(frame, [](BrowserFrame& b) { b.document().DoSave("", false); })},
      {.id = wxID_PRINT, .caption = "&Print...", .keys = {CtrlKey('P')}, .run = On(frame, [](BrowserFrame& b) {
         b.printing().Print(&b, b.view(), gBrowserOptions.pageMargins, PrintTitle(b), true);
       })},
      {.id = kCmdPrintDirect, .caption = "Print &Direct", .picture = kPicPrint, .tip = "Print Direct",
       .run = On(frame, [](BrowserFrame& b) { b.PrintDirect(); }), .toolLabel = "Print"},
      {.id = wxID_PREVIEW, .caption = "Print Pre&view", .picture = kPicPreview, .tip = "Print Preview",
       .run = On(frame,
                 [](BrowserFrame& b) { b.printing().Preview(&b, b.view(), gBrowserOptions.pageMargins, PrintTitle(b)); }),
       .toolLabel = "Preview"},
      {.id = kCmdPageSetup, .caption = "Page Set&up...", .run = On(frame, PageSetup)},
      {.id = wxID_EXIT, .caption = "E&xit", .run = On(frame, [](BrowserFrame& b) { b.Close(); })},
      // Edit
      {.id = wxID_UNDO, .caption = "&Undo", .keys = {CtrlKey('Z')}, .picture = kPicUndo, .tip = "Undo",
       .run = OnText(frame, [](auto* c) { c->Undo(); })},
      {.id = wxID_REDO, .caption = "&Redo", .keys = {CtrlKey('Y')}, .run = OnText(frame, [](auto* c) { c->Redo(); })},
      {.id = wxID_CUT, .caption = "Cu&t", .keys = {CtrlKey('X')}, .picture = kPicCut, .tip = "Cut",
       .run = OnText(frame, [](auto* c) { c->Cut(); })},
      {.id = wxID_COPY, .caption = "&Copy", .keys = {CtrlKey('C')}, .picture = kPicCopy, .tip = "Copy",
       .run = OnText(frame, [](auto* c) { c->Copy(); })},
      {.id = wxID_PASTE, .caption = "&Paste", .keys = {CtrlKey('V')}, .picture = kPicPaste, .tip = "Paste",
       .run = OnText(frame, [](auto* c) { c->Paste(); })},
      {.id = wxID_SELECTALL,
       .caption = "Select A&ll",
       .keys = {CtrlKey('A')},
       .run = OnText(frame, [](auto* c) { c->SelectAll(); })},
      {.id = wxID_FIND, .caption = "&Find...", .keys = {CtrlKey('F')}, .picture = kPicFind, .tip = "Find",
       .run = On(frame, [](BrowserFrame& b) { b.ShowFindDialog(false); })},
      {.id = wxID_REPLACE,
       .caption = "R&eplace...",
       .keys = {CtrlKey('H')},
       .run = On(frame, [](BrowserFrame& b) { b.ShowFindDialog(true); })},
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
      {.id = kCmdViewOptions, .caption = "&Options...", .run = On(frame, ViewOptions)},
      // Insert, Format
      {.id = kCmdDateTime, .caption = "&Date and Time...", .picture = kPicDateTime, .tip = "Date/Time",
       .run = On(frame, InsertDateTime)},
      {.id = kCmdParagraph, .caption = "&Paragraph...", .enabled = rich, .run = On(frame, ParagraphFormat)},
      {.id = kCmdTabs, .caption = "&Tabs...", .enabled = rich, .run = On(frame, TabStops)},
      // Search. Top and End of file are shown with keys that belong to the
      // text controls themselves: there the keys move the caret, while these
      // commands only scroll.
      {.id = kCmdFindNextError,
       .caption = "Find Next &Error Message",
       .keys = {PlainKey(kKeyF9)},
       .picture = kPicError,
       .tip = "Find Next Error Message (F9)",
       .run = On(frame, [](BrowserFrame& b) { b.view().FindNextError(); }),
       .toolLabel = "Error"},
      {.id = kCmdFindNextWarning,
       .caption = "Find Next &Warning Message",
       .keys = {PlainKey(kKeyF10)},
       .picture = kPicWarning,
       .tip = "Find Next Warning Message (F10)",
       .run = On(frame, [](BrowserFrame& b) { b.view().FindNextWarning(); }),
       .toolLabel = "Warning"},
      {.id = kCmdTopOfFile,
       .caption = "&Top of file (Ctrl+Home)",
       .run = On(frame, [](BrowserFrame& b) { b.view().TopOfFile(); })},
      {.id = kCmdEndOfFile,
       .caption = "E&nd of file (Ctrl+End)",
       .run = On(frame, [](BrowserFrame& b) { b.view().EndOfFile(); })},
      // Help; F1 opens the help as the status bar says, and the menu shows it.
      {.id = kCmdHelpTopics,
       .caption = "&Help Topics",
       .keys = {PlainKey(kKeyF1)},
       .run = On(frame, [](BrowserFrame&) { OpenBrowserHelp(); })},
      {.id = wxID_ABOUT,
       .caption = "&About Quorvane File Browser...",
       .run = On(frame, [](BrowserFrame&) { BrowserMessage(kAboutText, BoxIcon::Information); })},
  };
}

}  // namespace

CommandTable BrowserCommands(BrowserFrame& frame) { return CommandTable(CommandList(frame)); }

MenuLayout BrowserMenuLayout() {
  return {
      Submenu("&File", {MenuItem(wxID_NEW), MenuItem(wxID_OPEN), MenuItem(wxID_SAVE), MenuItem(wxID_SAVEAS),
                        MenuItem(kCmdSaveCopyAs), MenuSeparator(), MenuItem(wxID_PRINT), MenuItem(kCmdPrintDirect),
                        MenuItem(wxID_PREVIEW), MenuItem(kCmdPageSetup), MenuSeparator(),
                        Submenu("Recent &Files", {}), MenuSeparator(), MenuItem(wxID_EXIT)}),
      Submenu("&Edit", {MenuItem(wxID_UNDO), MenuItem(wxID_REDO), MenuSeparator(), MenuItem(wxID_CUT),
                        MenuItem(wxID_COPY), MenuItem(wxID_PASTE), MenuItem(wxID_SELECTALL), MenuSeparator(),
                        MenuItem(wxID_FIND), MenuItem(wxID_REPLACE)}),
      Submenu("&View", {MenuItem(kCmdToggleToolBar), MenuItem(kCmdToggleFormatBar), MenuItem(kCmdToggleRuler),
                        MenuItem(kCmdToggleStatusBar), MenuSeparator(), MenuItem(kCmdViewOptions)}),
      Submenu("&Insert", {MenuItem(kCmdDateTime)}),
      Submenu("F&ormat", {MenuItem(kCmdParagraph), MenuItem(kCmdTabs)}),
      Submenu("&Search", {MenuItem(kCmdFindNextError), MenuItem(kCmdFindNextWarning), MenuSeparator(),
                          MenuItem(kCmdTopOfFile), MenuItem(kCmdEndOfFile)}),
      Submenu("&Help", {MenuItem(kCmdHelpTopics), MenuSeparator(), MenuItem(wxID_ABOUT)}),
  };
}

ToolbarOrder BrowserToolbar() {
  return {wxID_NEW, wxID_OPEN, wxID_SAVE, 0, kCmdPrintDirect, wxID_PREVIEW, 0,
          wxID_FIND, 0,        wxID_CUT,  wxID_COPY, wxID_PASTE, wxID_UNDO, 0,
          kCmdDateTime, 0,     kCmdFindNextError, kCmdFindNextWarning};
}

wxBitmap BrowserToolPicture(int picture) {
  static const std::array<wxArtID, kPicCount> kArt = {
      wxART_NEW,  wxART_FILE_OPEN, wxART_FILE_SAVE, wxART_PRINT, wxART_REPORT_VIEW, wxART_FIND,    wxART_CUT,
      wxART_COPY, wxART_PASTE,     wxART_UNDO,      wxART_LIST_VIEW, wxART_ERROR,   wxART_WARNING,
  };
  if (picture < 0 || picture >= kPicCount) return wxBitmap();
  return wxArtProvider::GetBitmap(kArt[picture], wxART_TOOLBAR, wxSize(16, 16));
}

}  // namespace qv::docbrowser
