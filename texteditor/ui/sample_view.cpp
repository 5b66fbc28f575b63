/*
 * Joins a document's text buffer to the panes of one window and turns menu commands into calls on
 * the pane last used. Each pane is created on the buffer's document pointer, so the panes show one
 * text, while the caret and selection are the pane's own. OnCreate() builds frame, grid and first
 * pane in that order, and SetSplit() later adds or drops panes. Focus in a pane and activation of
 * the view both end in PublishCircuit() and ShowStatus(), which keep the current circuit and the
 * status bar in step. The find data and the paste answer are shared by all views.
 */
#include "texteditor/ui/sample_view.h"

#include <wx/menu.h>
#include <wx/print.h>
#include <wx/stc/stc.h>

#include "common/ui/wx_clipboard_offer.h"
#include "texteditor/editor_command_ids.h"
#include "texteditor/editor_messages.h"
#include "texteditor/editor_state.h"
#include "texteditor/ui/child_frame.h"
#include "texteditor/ui/editor_app.h"
#include "texteditor/ui/wx_command_ids.h"
#include "texteditor/ui/editor_pane.h"
#include "texteditor/ui/main_frame.h"
#include "texteditor/ui/pane_grid.h"
#include "texteditor/ui/sample_doc.h"
#include "texteditor/ui/spice_lexer.h"
#include "texteditor/ui/text_printout.h"

namespace qv::texteditor {

namespace {

// The direction flag is not carried over: the callers give the direction by the order of the two
// ends of the target range.
int StcSearchFlags(int findFlags) {
  int flags = 0;
  if (findFlags & wxFR_MATCHCASE) flags |= wxSTC_FIND_MATCHCASE;
  if (findFlags & wxFR_WHOLEWORD) flags |= wxSTC_FIND_WHOLEWORD;
  return flags;
}

}  // namespace

// One object for all views, so the search text and options carry over from window to window. A
// find dialog keeps a pointer to it, which is why it has to outlive them.
wxFindReplaceData& EditorFindData() {
  static wxFindReplaceData data(wxFR_DOWN);
  return data;
}

wxIMPLEMENT_DYNAMIC_CLASS(CSampleView, wxView);

CSampleView::CSampleView() {
  // The command table's rules set the items (editor_menus.cpp); Paste's
  // reads the clipboard's answer asked as a menu opens.
  Bind(wxEVT_MENU_OPEN, &CSampleView::OnMenuOpen, this);
  // A Bind with two ids takes every id between them, so the numbering of the commands matters: one
  // inserted inside a range arrives at that range's handler.
  Bind(wxEVT_MENU, &CSampleView::OnEditCommand, this, WxId(kCmdEditCopy), WxId(kCmdEditRedo));
  Bind(wxEVT_MENU, &CSampleView::OnEditCommand, this, WxId(kCmdEditDelete));
  Bind(wxEVT_MENU, &CSampleView::OnEditCommand, this, WxId(kCmdEditFindPrevious));
  Bind(wxEVT_MENU, &CSampleView::OnEditCommand, this, WxId(kCmdEditBackspaceAtStartOfLine));
  Bind(wxEVT_MENU, &CSampleView::OnEditCommand, this, WxId(kCmdEditDragAndDrop));
  Bind(wxEVT_MENU, &CSampleView::OnBookmarkCommand, this, WxId(kCmdBookmark0), WxId(kCmdClearAllBookmarks));
  Bind(wxEVT_MENU, &CSampleView::OnFontCommand, this, WxId(kCmdFontCourier), WxId(kCmdFontCourierNew));
  Bind(wxEVT_MENU, &CSampleView::OnWindowCommand, this, WxId(kCmdWindowNew), WxId(kCmdWindowSplitColumns));
  Bind(wxEVT_MENU, &CSampleView::OnWindowCommand, this, WxId(kCmdNextPane), WxId(kCmdPreviousPane));
  Bind(wxEVT_MENU, &CSampleView::OnFileCommand, this, WxId(kCmdFileClose), WxId(kCmdFileSaveAs));
  Bind(wxEVT_MENU, &CSampleView::OnFileCommand, this, WxId(kCmdFilePrint), WxId(kCmdFilePrintPreview));
  Bind(wxEVT_MENU, &CSampleView::OnRestoreOriginalFile, this, WxId(kCmdRestoreOriginalFile));
}

namespace {

// Whether a window of any document other than view stays open. The
// manager's current view is still the one going while it is destroyed.
bool OtherViewOpen(const wxView* view) {
  if (!EditorDocManager()) return false;
  for (wxDocument* doc : EditorDocManager()->GetDocumentsVector())
    for (wxView* other : doc->GetViewsVector())
      if (other != view) return true;
  return false;
}

}  // namespace

CSampleView::~CSampleView() {
  // The panes were given this view's address and are child windows of the grid, so they are
  // detached before the view is gone.
  for (auto& pane : panes_)
    if (pane) pane->Detach();
  if (findDialog_) findDialog_->Destroy();
  // The last window gone: the caption names no document any more.
  if (EditorMainFrame() && !OtherViewOpen(this)) EditorMainFrame()->ShowDocumentTitle(wxString());
}

// Null when there is no document or it is of another class, so callers test the result.
CSampleDoc* CSampleView::Document() const { return wxDynamicCast(GetDocument(), CSampleDoc); }

// SetSplit() does nothing without a grid, so the grid comes first; Activate() comes after the
// split because OnActivateView() asks about the active pane and shows its caret position.
bool CSampleView::OnCreate(wxDocument* doc, long flags) {
  if (!wxView::OnCreate(doc, flags) || !EditorMainFrame()) return false;
  auto* frame = new CChildFrame(doc, this, EditorMainFrame());
  grid_ = new PaneGrid(frame);
  SetSplit(1, 1);
  frame->SetTitle(doc->GetUserReadableName());
  frame->Show(true);
  frame->Maximize(true);
  Activate(true);
  if (EditorPane* pane = ActivePane()) pane->SetFocus();
  // The document area selects the new tab and gives the keyboard to it only
  // once control is back in the event loop: the text takes it after that,
  // or keys typed into a new window went nowhere until a click.
  CallAfter([this] {
    // The active pane is looked up again here, as it may have changed since the call was queued. A
    // view destroyed before then drops its pending calls, so the captured pointer is not used
    // after it.
    if (EditorPane* pane = ActivePane(); pane && wxWindow::FindFocus() != pane) pane->SetFocus();
  });
  return true;
}

// Every pane repaints, but the circuit and the status bar belong to the whole program, so only the
// current view may set them.
void CSampleView::OnUpdate(wxView*, wxObject*) {
  for (auto& pane : panes_)
    if (pane) pane->Refresh();
  if (EditorDocManager() && EditorDocManager()->GetCurrentView() == this) {
    // A document just read has its name from now on.
    PublishCircuit();
    ShowStatus();
  }
}

// The closing view still counts in the document's list. With two windows the size is 2 and this
// one goes without a save question; with one, the base class closes the document, which may ask
// and be refused, and then the result is false.
bool CSampleView::OnClose(bool deleteWindow) {
  if (findDialog_) findDialog_->Destroy();
  // Other windows keep the document open; the last one closes it.
  if (GetDocument() && GetDocument()->GetViewsVector().size() > 1) {
    Activate(false);
    return true;
  }
  return wxView::OnClose(deleteWindow);
}

namespace {

// Whether the clipboard holds something to paste, as last asked. The text
// control's own check waits in the event loop until the clipboard's owner
// answers (a menu then never opened while that program was stopped); the
// answer kept since the clipboard last changed hands is taken instead. It
// is read when a menu opens and when a view becomes active.
bool gPasteAvailable = false;

// A read-only pane, or none, gives false even when the clipboard holds text. The flag is shared,
// so it speaks for the pane last asked about.
void AskClipboard(EditorPane* pane) { gPasteAvailable = pane && !pane->GetReadOnly() && qv::ClipboardOffersText(); }

}  // namespace

void CSampleView::OnMenuOpen(wxMenuEvent& event) {
  AskClipboard(ActivePane());
  // Skipped so that the other handlers of an opening menu still run, now with a fresh answer.
  event.Skip();
}

void CSampleView::OnActivateView(bool activate, wxView*, wxView*) {
  if (activate) AskClipboard(ActivePane());
  // Losing activation changes nothing here: the caption and status stay until another view becomes
  // active, or until the destructor of the last view clears the caption.
  if (!activate || !EditorMainFrame() || !GetDocument()) return;
  EditorMainFrame()->ShowDocumentTitle(GetDocument()->GetUserReadableName());
  // The window made active names the current circuit, as a click into its
  // text does: a window just opened may get no focus event of its own
  // before a key runs a command on the current circuit.
  PublishCircuit();
  ShowStatus();
}

// The base call retitles the view's own frame. The main caption follows the current view alone, so
// a document renamed in the background does not take it over.
void CSampleView::OnChangeFilename() {
  wxView::OnChangeFilename();
  if (EditorMainFrame() && GetDocument() && EditorDocManager() && EditorDocManager()->GetCurrentView() == this) {
    EditorMainFrame()->ShowDocumentTitle(GetDocument()->GetUserReadableName());
  }
}

// Falls back to the first live pane when activePane_ is empty. Null means no pane is left, and
// callers test for it.
EditorPane* CSampleView::ActivePane() const {
  if (activePane_) return activePane_.get();
  for (const auto& pane : panes_)
    if (pane) return pane.get();
  return nullptr;
}

// Keeps the row order of panes_, which stepping to the next or previous pane relies on.
std::vector<EditorPane*> CSampleView::Panes() const {
  std::vector<EditorPane*> live;
  for (const auto& pane : panes_)
    if (pane) live.push_back(pane.get());
  return live;
}

// Existing panes are kept from the front and refilled in row order. Going from 2 x 1 to 2 x 2 adds
// two panes, and the one that was the lower row becomes the upper right. The product must be at
// least 1, as live.front() is used below.
void CSampleView::SetSplit(int rows, int columns) {
  CSampleDoc* doc = Document();
  if (!grid_ || !doc) return;
  const std::size_t wanted = static_cast<std::size_t>(rows * columns);
  std::vector<EditorPane*> live = Panes();
  // A new pane starts in the document's font, like a new window.
  const wxFont font = MakeScreenFont(doc->DocumentFont());
  while (live.size() < wanted) live.push_back(new EditorPane(grid_.get(), this, doc->Buffer().DocPointer(), font));
  // Surplus panes go from the back. From 2 x 2 to 1 x 2, wanted is 2 and the last two are removed;
  // if one of them was active, the first pane takes over before it is destroyed.
  while (live.size() > wanted) {
    EditorPane* pane = live.back();
    live.pop_back();
    pane->Detach();
    if (activePane_.get() == pane) activePane_ = live.front();
    pane->Destroy();
  }
  // Both lists are replaced after the removals, so neither the view nor the grid goes on with a
  // destroyed pane.
  panes_.assign(live.begin(), live.end());
  std::vector<wxWindow*> windows(live.begin(), live.end());
  grid_->SetPanes(windows, rows, columns);
  if (!activePane_) activePane_ = live.front();
}

void CSampleView::OnPaneFocus(EditorPane* pane) {
  // Set before Activate(), because that leads to OnActivateView(), which works on the active pane.
  // Moving between panes of the current view skips Activate(), so the circuit and status are also
  // brought up to date here.
  activePane_ = pane;
  if (EditorDocManager() && EditorDocManager()->GetCurrentView() != this) Activate(true);
  PublishCircuit();
  ShowStatus();
}

// A new document that was never saved is ready as well, and is published with an empty path.
void CSampleView::PublishCircuit() {
  // A document still being opened has no name yet: it decides once it has.
  if (CSampleDoc* doc = Document(); doc && doc->Ready()) OnCircuitViewFocus(circuit_, doc->DocumentPath());
}

void CSampleView::OnPaneChanged(EditorPane* pane) {
  // The control reports changes while it paints; the status bar repaints
  // itself when its text changes, so it is told once control is back in
  // the event loop.
  if (pane != ActivePane() || statusPending_) return;
  // Any number of changes before the event loop runs are folded into one refresh.
  statusPending_ = true;
  CallAfter([this] {
    // Cleared before the refresh, so that a change reported during it queues another one.
    statusPending_ = false;
    ShowStatus();
  });
}

void CSampleView::ShowStatus() const {
  EditorPane* pane = ActivePane();
  CSampleDoc* doc = Document();
  if (!pane || !doc || !EditorMainFrame()) return;
  // The control counts from 0 and the status bar from 1. The column counts tabs at their width:
  // with a width of 8, a caret just after one leading tab has column 8 and shows as 9.
  const int pos = pane->GetCurrentPos();
  EditorMainFrame()->ShowEditStatus(pane->LineFromPosition(pos) + 1, pane->GetColumn(pos) + 1,
                                     LineEndStyleName(doc->Buffer().Style()), pane->GetOvertype(),
                                     doc->Buffer().IsReadOnly());
}

// Without a pane the undo, redo, selection and paste fields keep their defaults. Paste comes from
// the kept answer, so filling this in never waits for the clipboard's owner.
ActiveViewInfo CSampleView::ViewInfo() const {
  ActiveViewInfo info;
  info.present = true;
  info.circuitState = circuit_.circuitState;
  CSampleDoc* doc = Document();
  info.readOnly = doc && doc->Buffer().IsReadOnly();
  if (EditorPane* pane = ActivePane()) {
    info.canUndo = pane->CanUndo();
    info.canRedo = pane->CanRedo();
    info.hasSelection = pane->GetSelectionStart() != pane->GetSelectionEnd();
    info.canPaste = gPasteAvailable;
  }
  info.hasFindText = !EditorFindData().GetFindString().empty();
  info.backspaceAtStartOfLine = backspaceAtStartOfLine_;
  info.dragAndDrop = dragAndDrop_;
  if (grid_) {
    info.splitRows = grid_->Rows();
    info.splitColumns = grid_->Columns();
  }
  return info;
}

void CSampleView::OnEditCommand(wxCommandEvent& event) {
  EditorPane* pane = ActivePane();
  if (!pane) return;
  switch (CommandOf(event.GetId())) {
    case kCmdEditUndo: pane->Undo(); break;
    case kCmdEditRedo: pane->Redo(); break;
    case kCmdEditCut:
    case kCmdEditCopy: {
      // Text taken counts at once, before the clipboard's answer comes.
      const bool selected = pane->GetSelectionStart() != pane->GetSelectionEnd();
      // The selection was read above because a cut empties it. The note has to come before
      // AskClipboard(), so that the answer already counts the text just taken.
      if (CommandOf(event.GetId()) == kCmdEditCut)
        pane->Cut();
      else
        pane->Copy();
      if (selected) qv::NoteClipboardTextPut();
      AskClipboard(pane);
      break;
    }
    case kCmdEditPaste: pane->Paste(); break;
    case kCmdEditDelete: pane->Clear(); break;
    case kCmdEditSelectAll: pane->SelectAll(); break;
    case kCmdEditFind: ShowFindDialog(false); break;
    case kCmdEditReplace: ShowFindDialog(true); break;
    case kCmdEditRepeat: FindNext(true); break;
    case kCmdEditFindPrevious: FindNext(false); break;
    // This setting and the next are kept in the view, so two windows of one document can differ.
    case kCmdEditBackspaceAtStartOfLine: backspaceAtStartOfLine_ = !backspaceAtStartOfLine_; break;
    case kCmdEditDragAndDrop: dragAndDrop_ = !dragAndDrop_; break;
    default: event.Skip(); break;
  }
}

void CSampleView::ShowFindDialog(bool replace) {
  // Find and Replace are fixed when a dialog is made, so changing from one to the other needs a
  // new one.
  if (findDialog_) findDialog_->Destroy();
  EditorPane* pane = ActivePane();
  // A selection within one line becomes the search text; one that spans lines leaves the last
  // search text as it was. This is done before the dialog is made, since it takes its first
  // contents from the shared data.
  if (pane && pane->GetSelectionStart() != pane->GetSelectionEnd()) {
    const wxString selected = pane->GetSelectedText();
    if (!selected.Contains("\n")) EditorFindData().SetFindString(selected);
  }
  auto* dialog = new wxFindReplaceDialog(GetFrame(), &EditorFindData(), replace ? "Replace" : "Find",
                                         replace ? wxFR_REPLACEDIALOG : 0);
  dialog->Bind(wxEVT_FIND, &CSampleView::OnFindDialog, this);
  dialog->Bind(wxEVT_FIND_NEXT, &CSampleView::OnFindDialog, this);
  dialog->Bind(wxEVT_FIND_REPLACE, &CSampleView::OnFindDialog, this);
  dialog->Bind(wxEVT_FIND_REPLACE_ALL, &CSampleView::OnFindDialog, this);
  dialog->Bind(wxEVT_FIND_CLOSE, &CSampleView::OnFindDialog, this);
  findDialog_ = dialog;
  dialog->Show();
}

void CSampleView::OnFindDialog(wxFindDialogEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_FIND_CLOSE) {
    if (findDialog_) findDialog_->Destroy();
    return;
  }
  // The dialog stores its fields in the shared data before it sends an event, so the texts and
  // flags are read from there.
  const bool forward = (EditorFindData().GetFlags() & wxFR_DOWN) != 0;
  EditorPane* pane = ActivePane();
  if (!pane) return;
  if (type == wxEVT_FIND_REPLACE_ALL) {
    ReplaceAll();
    return;
  }
  if (type == wxEVT_FIND_REPLACE && !pane->GetReadOnly()) {
    const wxString selected = pane->GetSelectedText();
    const wxString what = EditorFindData().GetFindString();
    const bool matchCase = (EditorFindData().GetFlags() & wxFR_MATCHCASE) != 0;
    // Replaces only when the selection already is the search text; otherwise this press just finds
    // the next match and the following one replaces it. Without match case, a selected "r1" counts
    // as "R1".
    if (!selected.empty() && (matchCase ? selected == what : selected.CmpNoCase(what) == 0))
      pane->ReplaceSelection(EditorFindData().GetReplaceString());
  }
  FindNext(forward);
}

bool CSampleView::FindNext(bool forward) {
  EditorPane* pane = ActivePane();
  const wxString what = EditorFindData().GetFindString();
  if (!pane || what.empty()) return false;
  pane->SetSearchFlags(StcSearchFlags(EditorFindData().GetFlags()));
  // Starting beyond the selection keeps the current match from being found again at once. A target
  // whose end lies before its start is searched backwards. With 100 bytes and 40 to 43 selected,
  // forward tries 43 to 100, then 0 to 43; backward tries 40 to 0, then 100 to 40.
  const int start = forward ? pane->GetSelectionEnd() : pane->GetSelectionStart();
  pane->SetTargetRange(start, forward ? pane->GetLength() : 0);
  int found = pane->SearchInTarget(what);
  if (found < 0) {
    // Round the end of the text, as far as where the search began.
    pane->SetTargetRange(forward ? 0 : pane->GetLength(), start);
    found = pane->SearchInTarget(what);
  }
  if (found < 0) {
    InfoBox("Cannot find the string '%s'.", static_cast<const char*>(what.utf8_str()));
    return false;
  }
  pane->SetSelection(pane->GetTargetStart(), pane->GetTargetEnd());
  pane->EnsureCaretVisible();
  return true;
}

void CSampleView::ReplaceAll() {
  EditorPane* pane = ActivePane();
  const wxString what = EditorFindData().GetFindString();
  if (!pane || what.empty() || pane->GetReadOnly()) return;
  const wxString with = EditorFindData().GetReplaceString();
  pane->SetSearchFlags(StcSearchFlags(EditorFindData().GetFlags()));
  // Grouped so that a single Undo takes back all the replacements.
  pane->BeginUndoAction();
  int count = 0;
  int from = 0;
  for (;;) {
    pane->SetTargetRange(from, pane->GetLength());
    if (pane->SearchInTarget(what) < 0) break;
    const int replaced = pane->ReplaceTarget(with);
    // Goes on after the inserted text, so a replacement that contains the search text cannot loop
    // for ever. Replacing "R" by "RR" in "R1 R2": the first match at 0 gives from = 2, the next is
    // at 4 and gives 6, and the text ends as "RR1 RR2".
    from = pane->GetTargetStart() + replaced;
    ++count;
  }
  pane->EndUndoAction();
  if (count == 0) InfoBox("Cannot find the string '%s'.", static_cast<const char*>(what.utf8_str()));
}

void CSampleView::OnBookmarkCommand(wxCommandEvent& event) {
  EditorPane* pane = ActivePane();
  if (!pane) return;
  const int id = CommandOf(event.GetId());
  const int line = pane->GetCurrentLine();
  const int plainMask = 1 << kPlainBookmarkMarker;
  auto go = [pane](int target) {
    // The marker searches give -1 when no line matches, and the caret then stays where it is.
    if (target < 0) return;
    pane->GotoLine(target);
    pane->EnsureCaretVisible();
  };
  if (id >= kCmdBookmark0 && id < kCmdBookmark0 + 10) {
    const int n = id - kCmdBookmark0;
    // Removed everywhere first, so that a numbered bookmark stands on one line at most.
    pane->MarkerDeleteAll(n);
    pane->MarkerAdd(line, n);
  } else if (id >= kCmdGoBookmark0 && id < kCmdGoBookmark0 + 10) {
    // The search takes a bit mask, not a marker number: bookmark 3 is looked for with 1 << 3,
    // which is 8.
    go(pane->MarkerNext(0, 1 << (id - kCmdGoBookmark0)));
  } else if (id == kCmdClearBookmarks) {
    for (int n = 0; n < 10; ++n) pane->MarkerDeleteAll(n);
  } else if (id == kCmdToggleBookmark) {
    if (pane->MarkerGet(line) & plainMask)
      pane->MarkerDelete(line, kPlainBookmarkMarker);
    else
      pane->MarkerAdd(line, kPlainBookmarkMarker);
  } else if (id == kCmdNextBookmark) {
    int target = pane->MarkerNext(line + 1, plainMask);
    go(target >= 0 ? target : pane->MarkerNext(0, plainMask));
  } else if (id == kCmdPreviousBookmark) {
    int target = line > 0 ? pane->MarkerPrevious(line - 1, plainMask) : -1;
    go(target >= 0 ? target : pane->MarkerPrevious(pane->GetLineCount() - 1, plainMask));
  } else if (id == kCmdClearAllBookmarks) {
    pane->MarkerDeleteAll(kPlainBookmarkMarker);
  }
}

void CSampleView::OnFontCommand(wxCommandEvent& event) {
  // The choice goes into the shared editor state, from which a document created later takes its
  // font. A pane added by a later split still starts in its document's font.
  switch (CommandOf(event.GetId())) {
    case kCmdFontCourier: gEditorState.fontFaceIndex = kFontCourier; break;
    case kCmdFontSystemFixed: gEditorState.fontFaceIndex = kFontFixedSys; break;
    case kCmdFontCourierNew: gEditorState.fontFaceIndex = kFontCourierNew; break;
    case kCmdFontSizeSmall: gEditorState.fontSizeIndex = kFontSmall; break;
    case kCmdFontSizeMedium: gEditorState.fontSizeIndex = kFontMedium; break;
    case kCmdFontSizeLarge: gEditorState.fontSizeIndex = kFontLarge; break;
    default: return;
  }
  // The pane that received the command only; the document font and the
  // other windows keep theirs.
  if (EditorPane* pane = ActivePane())
    pane->SetEditorFont(MakeScreenFont(MakeEditorFont(gEditorState.fontFaceIndex, gEditorState.fontSizeIndex)));
}

void CSampleView::OnWindowCommand(wxCommandEvent& event) {
  const int id = CommandOf(event.GetId());
  const int rows = grid_ ? grid_->Rows() : 1;
  const int columns = grid_ ? grid_->Columns() : 1;
  switch (id) {
    case kCmdWindowNew:
      if (GetDocument() && GetDocument()->GetDocumentTemplate())
        GetDocument()->GetDocumentTemplate()->CreateView(GetDocument());
      break;
    // Each split command switches its own direction between 1 and 2 and keeps the other.
    case kCmdWindowSplit: SetSplit(rows == 1 ? 2 : 1, columns); break;
    case kCmdWindowSplitColumns: SetSplit(rows, columns == 1 ? 2 : 1); break;
    case kCmdNextPane:
    case kCmdPreviousPane: {
      const std::vector<EditorPane*> live = Panes();
      if (live.empty()) break;
      std::size_t at = 0;
      for (std::size_t i = 0; i < live.size(); ++i)
        if (live[i] == ActivePane()) at = i;
      // Adding size - 1 steps back without taking an unsigned index below zero: with 4 panes,
      // previous from 0 is 3 % 4 = 3, and next from 3 is 4 % 4 = 0.
      at = (at + (id == kCmdNextPane ? 1 : live.size() - 1)) % live.size();
      live[at]->SetFocus();
      break;
    }
    default: event.Skip(); break;
  }
}

void CSampleView::OnFileCommand(wxCommandEvent& event) {
  wxDocument* doc = GetDocument();
  if (!doc) return;
  switch (CommandOf(event.GetId())) {
    // A document that does close takes its views with it, this one included, so no member may be
    // used after this call.
    case kCmdFileClose: doc->GetDocumentManager()->CloseDocument(doc); break;
    case kCmdFileSave: doc->Save(); break;
    case kCmdFileSaveAs: doc->SaveAs(); break;
    case kCmdFilePrint: PrintView(*this, true); break;
    case kCmdFilePrintDirect: PrintView(*this, false); break;
    case kCmdFilePrintPreview: PreviewView(*this); break;
    default: event.Skip(); break;
  }
}

void CSampleView::OnRestoreOriginalFile(wxCommandEvent&) {
  if (circuit_.circuitState != kCircuitDocument) return;
  if (!ConfirmRestoreOriginalFile(circuit_)) return;
  // RestoreFrom() reports its own failures and leaves the document modified when the text was read
  // but could not be written, so the result is not needed here.
  if (CSampleDoc* doc = Document()) doc->RestoreFrom(circuit_.backupPath, circuit_.circuitPath);
}

// When no view is current, the manager offers the view of a sole open document. Without a view of
// this class the caller gets a default-made value.
ActiveViewInfo ActiveEditorViewInfo() {
  wxDocManager* manager = EditorDocManager();
  auto* view = manager ? wxDynamicCast(manager->GetAnyUsableView(), CSampleView) : nullptr;
  return view ? view->ViewInfo() : ActiveViewInfo();
}

// Prints from the active pane. The caller takes ownership, and null means there is no pane to
// print.
wxPrintout* CSampleView::OnCreatePrintout() {
  EditorPane* pane = ActivePane();
  return pane ? new TextPrintout(pane, GetDocument() ? GetDocument()->GetUserReadableName() : wxString()) : nullptr;
}

}  // namespace qv::texteditor
