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
#include "docbrowser/options_sheet_model.h"
#include "docbrowser/ui/browser_dialogs.h"
#include "docbrowser/ui/browser_frame.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/options_sheet.h"
#include "docbrowser/ui/rich_text_binding.h"

namespace qv::docbrowser {

namespace {
constexpr bool Same(int ours, int toolkits) { return ours == toolkits; }
}  // namespace

// The toolkit's text controls take their edit commands by its own numbers,
// and its menus treat its standard commands as theirs.
static_assert(Same(kCmdOpen, wxID_OPEN) && Same(kCmdNew, wxID_NEW) && Same(kCmdSave, wxID_SAVE) &&
              Same(kCmdSaveAs, wxID_SAVEAS) && Same(kCmdExit, wxID_EXIT) && Same(kCmdUndo, wxID_UNDO) &&
              Same(kCmdRedo, wxID_REDO) && Same(kCmdPrint, wxID_PRINT) && Same(kCmdPreview, wxID_PREVIEW) &&
              Same(kCmdAbout, wxID_ABOUT) && Same(kCmdCut, wxID_CUT) && Same(kCmdCopy, wxID_COPY) &&
              Same(kCmdPaste, wxID_PASTE) && Same(kCmdFind, wxID_FIND) && Same(kCmdSelectAll, wxID_SELECTALL) &&
              Same(kCmdReplace, wxID_REPLACE));

namespace {

wxString PrintTitle(BrowserFrame& frame) { return wxString::FromUTF8(frame.document().Title()); }

// An edit of the control that shows the document, plain or rich: edit takes
// either.
template <typename Edit>
void EditShown(BrowserView& view, Edit edit) {
  if (view.rich())
    edit(view.richCtrl());
  else
    edit(view.textCtrl());
}

}  // namespace

// The frame as the table's host (browser_command_table.h).

bool BrowserFrame::ShowsRichText() const { return view_->rich(); }

void BrowserFrame::FileSave() {
  document().Save();
  UpdateTitle();
}

void BrowserFrame::FileSaveAs(bool becomesDocument) { document().DoSave("", becomesDocument); }

void BrowserFrame::FilePrint() { printing().Print(this, view(), gBrowserOptions.pageMargins, PrintTitle(*this), true); }

void BrowserFrame::PrintPreview() { printing().Preview(this, view(), gBrowserOptions.pageMargins, PrintTitle(*this)); }

void BrowserFrame::EditText(int id) {
  switch (id) {
    case kCmdUndo: EditShown(view(), [](auto* c) { c->Undo(); }); break;
    case kCmdRedo: EditShown(view(), [](auto* c) { c->Redo(); }); break;
    case kCmdCut: EditShown(view(), [](auto* c) { c->Cut(); }); break;
    case kCmdCopy: EditShown(view(), [](auto* c) { c->Copy(); }); break;
    case kCmdPaste: EditShown(view(), [](auto* c) { c->Paste(); }); break;
    case kCmdSelectAll: EditShown(view(), [](auto* c) { c->SelectAll(); }); break;
    default: break;
  }
}

void BrowserFrame::FindNextError() { view().FindNextError(); }
void BrowserFrame::FindNextWarning() { view().FindNextWarning(); }
void BrowserFrame::TopOfFile() { view().TopOfFile(); }
void BrowserFrame::EndOfFile() { view().EndOfFile(); }

void BrowserFrame::PageSetup() {
  Rect32 margins = gBrowserOptions.pageMargins;
  if (printing().PageSetup(this, margins)) gBrowserOptions.pageMargins = margins;
}

void BrowserFrame::ViewOptions() {
  BrowserDocument& doc = document();
  const int type = doc.OptionsTypeFor(doc.type());
  doc.SaveBarLayout(type);
  OptionsSheetModel model = OptionsSheetFrom(gBrowserOptions);
  if (RunOptionsSheet(this, model, StartPageFor(type))) {
    ApplyOptionsSheet(model, gBrowserOptions);
    doc.RestoreBarLayout(type);
  }
}

void BrowserFrame::InsertDateTime() {
  std::optional<std::string> chosen = RunDateTimeDialog(this);
  if (chosen) view().ReplaceSelection(*chosen);
}

void BrowserFrame::ParagraphFormat() {
  wxRichTextCtrl* rich = view().rich() ? view().richCtrl() : nullptr;
  if (!rich) return;
  std::optional<ParagraphSelection> change =
      RunParagraphDialog(this, CombineSelection(SelectedParagraphFormats(*rich)), view().WrapMode());
  if (change) ApplyParagraphChange(*rich, *change);
}

void BrowserFrame::TabStops() {
  wxRichTextCtrl* rich = view().rich() ? view().richCtrl() : nullptr;
  if (!rich) return;
  ParagraphSelection current = CombineSelection(SelectedParagraphFormats(*rich));
  std::vector<int> tabs = (current.mask & kPfTabStops) ? current.tabs : std::vector<int>{};
  std::optional<std::vector<int>> chosen = RunTabStopsDialog(this, tabs);
  if (chosen) {
    ParagraphSelection change;
    change.mask = kPfTabStops;
    change.tabs = *chosen;
    ApplyParagraphChange(*rich, change);
  }
}

wxBitmap BrowserToolPicture(int picture) {
  static const std::array<wxArtID, kPicCount> kArt = {
      wxART_NEW,  wxART_FILE_OPEN, wxART_FILE_SAVE, wxART_PRINT,     wxART_REPORT_VIEW, wxART_FIND,    wxART_CUT,
      wxART_COPY, wxART_PASTE,     wxART_UNDO,      wxART_LIST_VIEW, wxART_ERROR,       wxART_WARNING,
  };
  if (picture < 0 || picture >= kPicCount) return wxBitmap();
  return wxArtProvider::GetBitmap(kArt[picture], wxART_TOOLBAR, wxSize(16, 16));
}

}  // namespace qv::docbrowser
