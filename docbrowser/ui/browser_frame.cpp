#include "docbrowser/ui/browser_frame.h"

#include <utility>

#include <wx/artprov.h>
#include <wx/config.h>
#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/paper.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <vector>

#include "common/ui/toolkit_functions.h"
#include "common/ui/wx_command_router.h"
#include "common/ui/wx_save_dialog.h"
#include "common/ui/wx_window_place.h"
#include "docbrowser/browser_globals.h"
#include "docbrowser/browser_messages.h"
#include "docbrowser/doc_detect.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/open_elsewhere.h"
#include "docbrowser/ui/browser_commands.h"
#include "docbrowser/ui/browser_dialogs.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/format_bar.h"
#include "docbrowser/ui/indent_ruler.h"
#include "docbrowser/ui/rich_text_binding.h"

namespace qv::docbrowser {

const char* const kOpenRequestName = "BrisvelOpenMessage";

namespace {

const char* const kMsgFinishedSearching = "Quorvane File Browser has finished searching the document.";
const char* const kMsgFormatting = "Formatting... Please Wait.";

// How often, and how many times, a window shown at a saved place looks
// whether the window manager has mapped it.
constexpr int kPlaceLookMs = 20;
constexpr int kPlaceLooks = 250;


// The file-dialog wildcard of a filter list.
wxString Wildcard(const std::vector<FileFilterEntry>& filters) {
  wxString w;
  for (const FileFilterEntry& f : filters) {
    if (!w.empty()) w << '|';
    w << wxString::FromUTF8(f.label) << '|' << wxString::FromUTF8(f.pattern);
  }
  return w;
}

}  // namespace

BrowserFrame::BrowserFrame(wxConfigBase* config)
    : wxFrame(nullptr, wxID_ANY, kAppTitle, wxDefaultPosition, wxSize(900, 700)), config_(config) {
  commands_ = BrowserCommands(*this);
  findData_.SetFlags(wxFR_DOWN);
  doc_ = std::make_unique<BrowserDocument>(*this);
  view_ = new BrowserView(this);
  // The format bar and the ruler stand between the toolbar and the view.
  formatBar_ = new FormatBar(this, *view_);
  ruler_ = new IndentRuler(this, *view_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(formatBar_, 0, wxEXPAND);
  column->Add(ruler_, 0, wxEXPAND);
  column->Add(view_, 1, wxEXPAND);
  SetSizer(column);
  BuildMenus();
  // The table's keys run its commands, not the text controls' own, whichever
  // control has the keyboard; the format bar's fields keep their editing keys.
  // The table's rules and handlers take the menu items and buttons.
  qv::RouteCommands(*this, commands_);
  qv::LeaveEditingKeysTo(*formatBar_);
  BuildToolBar();
  CreateStatusBar(3);
  const int widths[3] = {-1, 50, 50};
  GetStatusBar()->SetStatusWidths(3, widths);
  wxFrame::SetStatusText(kStatusIdle, 0);
  indicatorTimer_.SetOwner(this);
  Bind(wxEVT_TIMER, &BrowserFrame::OnIndicatorTimer, this);
  indicatorTimer_.Start(300);
  placeTimer_.Bind(wxEVT_TIMER, &BrowserFrame::OnPlaceTimer, this);
  if (config_) history_.Load(*config_);
  DragAcceptFiles(true);
  Bind(wxEVT_DROP_FILES, &BrowserFrame::OnDropFiles, this);
  Bind(wxEVT_CLOSE_WINDOW, &BrowserFrame::OnClose, this);
  Bind(wxEVT_SIZE, &BrowserFrame::OnSize, this);
  Bind(wxEVT_MOVE, &BrowserFrame::OnMove, this);
  Bind(wxEVT_FIND, &BrowserFrame::OnFind, this);
  Bind(wxEVT_FIND_NEXT, &BrowserFrame::OnFind, this);
  Bind(wxEVT_FIND_REPLACE, &BrowserFrame::OnFind, this);
  Bind(wxEVT_FIND_REPLACE_ALL, &BrowserFrame::OnFind, this);
  Bind(wxEVT_FIND_CLOSE, &BrowserFrame::OnFind, this);
  view_->SetWrapMode(DocTypeOptionsFor(gBrowserOptions, kDocTypeText).wrap);
}

BrowserFrame::~BrowserFrame() {
  indicatorTimer_.Stop();
  placeTimer_.Stop();
}

void BrowserFrame::BuildMenus() {
  wxMenuBar* bar = qv::BuildMenuBar(commands_, BrowserMenuLayout());
  wxMenu* recent = qv::FindSubmenu(bar, "Recent &Files");
  history_.UseMenu(recent);
  history_.AddFilesToMenu(recent);
  SetMenuBar(bar);

  Bind(wxEVT_MENU, &BrowserFrame::OnRecentFile, this, wxID_FILE1, wxID_FILE9);
}

void BrowserFrame::BuildToolBar() {
  wxToolBar* tb = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wxID_ANY);
  tb->SetId(kToolBarId);
  qv::AddTools(tb, commands_, BrowserToolbar(), BrowserToolPicture);
  tb->Realize();
}

void BrowserFrame::UpdateTitle() {
  SetTitle(wxString::FromUTF8(doc_->Title()) + " - " + kAppTitle);
}

void BrowserFrame::SetStatusText(const std::string& text) {
  if (!GetStatusBar()) return;
  wxFrame::SetStatusText(wxString::FromUTF8(text), 0);
  GetStatusBar()->Update();
}

// --- DocumentHost ---------------------------------------------------------

void BrowserFrame::ClearContents(bool textFont) { view_->ClearContents(textFont); }
void BrowserFrame::ShowText(std::string text) { view_->ShowText(std::move(text)); }
namespace {

// The rich view's layout of a document being opened: its percentage in the
// status bar, and Escape to stop it. The layout runs inside the control, so
// no event is dispatched while it runs (a command could change the document
// under it): Escape is looked for in the keyboard's state, while this window
// has the keyboard.
class OpeningLayout : public FillProgress {
 public:
  explicit OpeningLayout(BrowserFrame& frame) : frame_(frame) {}
  bool Formatting(int percent) override {
    if (percent != lastPercent_) {
      lastPercent_ = percent;
      frame_.SetStatusText(PercentStatus(kStatusPercentFormatting, percent));
    }
    return frame_.IsActive() && wxGetKeyState(WXK_ESCAPE);
  }
  bool shown() const { return lastPercent_ >= 0; }

 private:
  BrowserFrame& frame_;
  int lastPercent_ = -1;
};

}  // namespace

bool BrowserFrame::ShowRich(const RichDocument& document) {
  OpeningLayout layout(*this);
  const bool filled = view_->ShowRich(document, &layout);
  if (layout.shown()) SetStatusText(kStatusIdle);
  return filled;
}
std::string BrowserFrame::ContentsAsText() { return view_->ContentsAsText(); }
RichDocument BrowserFrame::ContentsAsRich() { return view_->ContentsAsRich(); }
void BrowserFrame::SetRichMode(bool rich) { view_->SetRichMode(rich); }
int BrowserFrame::WrapMode() const { return view_->WrapMode(); }
bool BrowserFrame::IsModified() const { return view_->IsModified(); }
void BrowserFrame::SetModified(bool modified) { view_->SetModified(modified); }
void BrowserFrame::SelectFirstError() { view_->SelectFirstError(); }

void BrowserFrame::SetWrapMode(int mode) {
  wxBusyCursor busy;
  SetStatusText(kMsgFormatting);
  view_->SetWrapMode(mode);
  SetStatusText(kStatusIdle);
}

void BrowserFrame::StoreBarLayout(int optionsType) {
  BarLayout& layout = BarLayoutFor(gBrowserOptions, optionsType, true);
  layout.clear();
  layout.push_back({kToolBarId, GetToolBar() && GetToolBar()->IsShown()});
  layout.push_back({kFormatBarId, formatBar_->IsShown()});
  layout.push_back({kRulerBarId, ruler_->IsShown()});
  layout.push_back({kStatusBarId, GetStatusBar() && GetStatusBar()->IsShown()});
}

void BrowserFrame::ApplyBarLayout(int optionsType) {
  const BarLayout& layout = BarLayoutFor(gBrowserOptions, optionsType, true);
  for (const BarState& b : layout) {
    wxWindow* bar = b.barId == kToolBarId     ? static_cast<wxWindow*>(GetToolBar())
                    : b.barId == kStatusBarId ? static_cast<wxWindow*>(GetStatusBar())
                    : b.barId == kFormatBarId ? static_cast<wxWindow*>(formatBar_)
                    : b.barId == kRulerBarId  ? static_cast<wxWindow*>(ruler_)
                                              : nullptr;
    if (bar) bar->Show(b.visible);
  }
  // Text documents have no character or paragraph formats: whatever their
  // layout says, neither bar shows; a layout without entries shows both.
  const bool text = optionsType == kDocTypeText || optionsType == kDocTypeOemText;
  formatBar_->Show(!text && BarShownInLayout(layout, kFormatBarId));
  ruler_->Show(!text && BarShownInLayout(layout, kRulerBarId));
  Layout();
  // The text type's icon tells text documents apart in the task bar.
  SetIcon(wxArtProvider::GetIcon(optionsType == kDocTypeText ? wxART_NORMAL_FILE : wxART_HELP_PAGE, wxART_FRAME_ICON));
  SendSizeEvent();
}

void BrowserFrame::PathChanged(const std::string& path) {
  UpdateTitle();
  if (!path.empty()) history_.AddFileToHistory(wxString::FromUTF8(path));
}

bool BrowserFrame::PromptForFileName(std::string& name, const std::string& title, bool open, int& type) {
  FilePromptSetup setup = MakeFilePromptSetup(open, type);
  long style = open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : wxFD_SAVE;
  wxFileName proposed(wxString::FromUTF8(name));
  wxFileDialog dialog(this, wxString::FromUTF8(title), proposed.GetPath(), proposed.GetFullName(),
                      Wildcard(setup.filters), style);
  dialog.SetFilterIndex(setup.filterIndex);
  // A name saved without an extension takes that of the type chosen.
  const auto written = [&](const wxString& path) {
    wxFileName chosen(path);
    const int row = FilterIndexToTypeRow(dialog.GetFilterIndex(), open);
    const std::string ext = row >= 0 ? DefaultExtensionFor(row) : setup.defaultExtension;
    if (!open && !chosen.HasExt() && ext.size() > 1 && ext != ".*") chosen.SetExt(wxString::FromUTF8(ext.substr(1)));
    return chosen.GetFullPath();
  };
  wxString path;
  if (open) {
    if (dialog.ShowModal() == wxID_OK) path = dialog.GetPath();
  } else {
    path = qv::ChooseFileToSave(dialog, written);
  }
  if (path.empty()) return false;
  int index = dialog.GetFilterIndex();
  name = path.ToStdString(wxConvUTF8);
  int chosenType = ChosenDocType(index, open);
  type = chosenType >= 0 ? chosenType : type;
  return true;
}

// --- Documents ------------------------------------------------------------

bool BrowserFrame::SaveModified() {
  if (!IsModified()) return true;
  std::string text = "Save changes to " + doc_->Title() + "?";
  BoxAnswer answer = BrowserMessage(text, BoxIcon::Question, BoxButtons::YesNoCancel);
  if (answer == BoxAnswer::No) return true;
  if (answer != BoxAnswer::Yes) return false;
  return doc_->Save();
}

bool BrowserFrame::NewDocument() {
  doc_->OnCloseDocument();
  return doc_->OnNewDocument();
}

bool BrowserFrame::OpenFile(const std::string& path) {
  wxBusyCursor busy;
  return doc_->OnOpenDocument(path);
}

void BrowserFrame::FileNew() {
  if (!SaveModified()) return;
  std::optional<int> choice = RunNewDocumentDialog(this);
  if (!choice) return;
  gBrowserApp.newDocType = NewDocumentTypeForChoice(*choice);
  NewDocument();
}

void BrowserFrame::FileOpen() {
  if (!SaveModified()) return;
  std::string name;
  int type = -1;
  if (!PromptForFileName(name, "Open", true, type)) return;
  gBrowserApp.forceOem = type == kDocTypeOemText;
  OpenFile(name);
  gBrowserApp.forceOem = false;
}

bool BrowserFrame::OnOpenMessage(const std::string& requestText) {
  if (!ClaimsOpenRequest(requestText, doc_->path())) return false;
  // The file may have been written again since it was read (a library index
  // made anew, a listing of a new run): it is read again, as a browser of
  // its own would. Edits not saved yet stay as they are.
  if (!IsModified()) OpenFile(doc_->path());
  if (IsIconized()) Iconize(false);
  Show();
  Raise();
  RequestUserAttention();
  return true;
}

bool BrowserFrame::PrintDirect() {
  return printing_.Print(this, *view_, gBrowserOptions.pageMargins, wxString::FromUTF8(doc_->Title()), false);
}

void BrowserFrame::SaveRecentFiles() {
  if (!config_) return;
  history_.Save(*config_);
}

// --- Commands -------------------------------------------------------------

void BrowserFrame::ShowFindDialog(bool replace) {
  if (findDialog_) findDialog_->Destroy();
  findDialog_ = new wxFindReplaceDialog(this, &findData_, replace ? "Replace" : "Find",
                                        replace ? wxFR_REPLACEDIALOG : 0);
  findDialog_->Show();
}

bool BrowserFrame::BarShown(int id) const {
  switch (id) {
    case kCmdToggleToolBar: return GetToolBar() && GetToolBar()->IsShown();
    case kCmdToggleStatusBar: return GetStatusBar() && GetStatusBar()->IsShown();
    case kCmdToggleFormatBar: return formatBar_->IsShown();
    case kCmdToggleRuler: return ruler_->IsShown();
    default: return false;
  }
}

void BrowserFrame::ToggleBar(int id) {
  switch (id) {
    case kCmdToggleToolBar:
      if (GetToolBar()) GetToolBar()->Show(!GetToolBar()->IsShown());
      SendSizeEvent();
      break;
    case kCmdToggleStatusBar:
      if (GetStatusBar()) GetStatusBar()->Show(!GetStatusBar()->IsShown());
      SendSizeEvent();
      break;
    // The format bar and the ruler stand in the window's column.
    case kCmdToggleFormatBar:
      formatBar_->Show(!formatBar_->IsShown());
      Layout();
      break;
    case kCmdToggleRuler:
      ruler_->Show(!ruler_->IsShown());
      Layout();
      break;
    default: break;
  }
}

void BrowserFrame::OnRecentFile(wxCommandEvent& event) {
  wxString path = history_.GetHistoryFile(event.GetId() - wxID_FILE1);
  if (path.empty() || !SaveModified()) return;
  if (!OpenFile(path.ToStdString(wxConvUTF8)) && !wxFileName::FileExists(path)) {
    history_.RemoveFileFromHistory(event.GetId() - wxID_FILE1);
  }
}

void BrowserFrame::OnFind(wxFindDialogEvent& event) {
  wxEventType type = event.GetEventType();
  if (type == wxEVT_FIND_CLOSE) {
    if (findDialog_) findDialog_->Destroy();
    findDialog_ = nullptr;
    return;
  }
  int flags = event.GetFlags();
  bool down = flags & wxFR_DOWN;
  bool matchCase = flags & wxFR_MATCHCASE;
  bool whole = flags & wxFR_WHOLEWORD;
  std::string what = event.GetFindString().ToStdString(wxConvUTF8);
  std::string with = event.GetReplaceString().ToStdString(wxConvUTF8);
  bool found = true;
  if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT) {
    found = view_->FindAndSelect(what, down, matchCase, whole);
  } else if (type == wxEVT_FIND_REPLACE) {
    found = view_->ReplaceAndFind(what, with, down, matchCase, whole);
  } else if (type == wxEVT_FIND_REPLACE_ALL) {
    found = view_->ReplaceAll(what, with, matchCase, whole) > 0;
  }
  if (!found) {
    wxBell();
    BrowserMessage(kMsgFinishedSearching, BoxIcon::Information);
  }
}

// --- Window ---------------------------------------------------------------

void BrowserFrame::PlaceOnScreen(const Rect32& place) {
  if (place.Empty()) return;
  // Given before the first showing, the size holds (the toolkit learns the
  // decorations from the window manager before it shows the window), but
  // the place may not: the window manager sees where the toolkit's first
  // look at the unmapped window put it, and places it there or where it
  // likes. Once mapped, the window is moved to the place, and its events
  // meanwhile keep no rectangle of their own.
  SetSize(place.left, place.top, place.right - place.left, place.bottom - place.top);
  pendingPlace_ = place;
  placeLooks_ = kPlaceLooks;
  placeTimer_.Start(kPlaceLookMs);
}

void BrowserFrame::OnPlaceTimer(wxTimerEvent&) {
  if (!qv::WindowManagerMapped(this) && --placeLooks_ > 0) return;
  placeTimer_.Stop();
  const Rect32 place = pendingPlace_;
  pendingPlace_ = Rect32{};
  if (IsMaximized() || IsIconized()) return;
  // Where the window manager put the frame, asked of the toolkit: the
  // window's own idea of it may still be the place given, not yet told of
  // the move, so that moving it there would change nothing.
  using PositionFunction = void (*)(void*, int*, int*);
  static const PositionFunction position = [] {
    PositionFunction f = nullptr;
    qv::FindToolkitFunction(&f, "gtk_window_get_position");
    return f;
  }();
  if (position && GetHandle()) {
    int x = place.left, y = place.top;
    position(GetHandle(), &x, &y);
    if (x != place.left || y != place.top) Move(x, y);
  }
  SetSize(place.left, place.top, place.right - place.left, place.bottom - place.top);
  RememberPlacement();
}

void BrowserFrame::RememberPlacement() {
  if (IsIconized() || !pendingPlace_.Empty()) return;
  gBrowserOptions.maximized = IsMaximized() ? 1 : 0;
  if (IsMaximized()) return;
  wxRect r = GetRect();
  gBrowserOptions.frameRect = {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
}

void BrowserFrame::OnSize(wxSizeEvent& event) {
  RememberPlacement();
  event.Skip();
}

void BrowserFrame::OnMove(wxMoveEvent& event) {
  RememberPlacement();
  event.Skip();
}

void BrowserFrame::OnDropFiles(wxDropFilesEvent& event) {
  if (event.GetNumberOfFiles() < 1 || !SaveModified()) return;
  OpenFile(event.GetFiles()[0].ToStdString(wxConvUTF8));
}

void BrowserFrame::SyncBars() {
  if (formatBar_->IsShown()) formatBar_->SyncFromSelection();
  if (!ruler_->IsShown()) return;
  // The paper of the printer set-up, letter when it names none.
  wxSize paper = wxThePrintPaperDatabase ? wxThePrintPaperDatabase->GetSize(printing_.printData().GetPaperId())
                                         : wxSize();
  int paperTwips = paper.x > 0 ? paper.x * 1440 / 254 : 12240;
  const Rect32& m = gBrowserOptions.pageMargins;
  ruler_->FollowView(std::max(720, paperTwips - m.left - m.right));
}

void BrowserFrame::OnIndicatorTimer(wxTimerEvent&) {
  SyncBars();
  if (!GetStatusBar() || !GetStatusBar()->IsShown()) return;
  wxString cap = wxGetKeyState(WXK_CAPITAL) ? "CAP" : "";
  wxString num = wxGetKeyState(WXK_NUMLOCK) ? "NUM" : "";
  if (GetStatusBar()->GetStatusText(1) != cap) wxFrame::SetStatusText(cap, 1);
  if (GetStatusBar()->GetStatusText(2) != num) wxFrame::SetStatusText(num, 2);
}

void BrowserFrame::OnClose(wxCloseEvent& event) {
  if (event.CanVeto() && !SaveModified()) {
    event.Veto();
    return;
  }
  doc_->OnCloseDocument();
  SaveRecentFiles();
  if (findDialog_) findDialog_->Destroy();
  findDialog_ = nullptr;
  Destroy();
}

}  // namespace qv::docbrowser
