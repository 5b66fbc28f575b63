/*
 * Builds the browser's main window over a document owned elsewhere and carries out the commands
 * its menus, tool bar and keys send. The tree, the list and the text pane share that document, and
 * the handlers read the shown model and its names from it. Edits live in the text pane until
 * StoreEditedModelText copies them into the document, so saving, printing, exporting and closing
 * each call it before they use the text. File questions go through replaceable callbacks, where an
 * empty path ends the command. The document outlives the window, so the status callback it holds
 * is taken back on destruction.
 */
#include "modeldb/ui/browser_frame.h"

#include <wx/aboutdlg.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <wx/printdlg.h>

#include "common/ui/wx_print_backend.h"
#include "common/ui/wx_command_router.h"
#include "common/ui/wx_save_dialog.h"
#include "modeldb/browser_document.h"
#include "modeldb/ui/browser_commands.h"
#include "modeldb/browser_messages.h"
#include "modeldb/ui/browser_views.h"
#include "modeldb/ui/find_model_dialog.h"
#include "modeldb/ui/model_printout.h"
#include "modeldb/user_part_export/model_user_part_export.h"

namespace qv::modeldb {

namespace {

// In device-independent pixels; FromDIP converts it where the panes are split.
constexpr int kTreeWidth = 260;

// About: the program's version and the collection's.
void ShowAbout(wxWindow* parent) {
  wxDialog dialog(parent, wxID_ANY, "About Quorvane Model Database");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(&dialog, wxID_ANY, "Quorvane Model Libraries Database 1.82 "), 0, wxALL, 12);
  std::string version;
  // Without a version text from the database, the dialog leaves this line out.
  if (GetLibraryVersionText(&version) > 0)
    sizer->Add(new wxStaticText(&dialog, wxID_ANY, wxString::Format("Model library version: %s", version.c_str())), 0,
               wxLEFT | wxRIGHT | wxBOTTOM, 12);
  sizer->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 10);
  dialog.SetSizerAndFit(sizer);
  dialog.ShowModal();
}

// Text crosses between the document and the toolkit as UTF-8 in both directions; bytes that are
// not valid UTF-8 give an empty wxString.
wxString FromText(const std::string& text) { return wxString::FromUTF8(text.c_str()); }
std::string ToText(const wxString& text) { return text.ToStdString(wxConvUTF8); }

// "Save Model As": the chosen file exists; Append is the default button,
// Replace takes the focus when the file would be replaced.
ExistingFileAnswer AskExistingFile(wxWindow* parent, const std::string& path, bool append) {
  wxDialog dialog(parent, wxID_ANY, "Save Model As");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(&dialog, wxID_ANY, FromText(path)), 0, wxALL, 12);
  sizer->Add(new wxStaticText(&dialog, wxID_ANY, "***  This file already exists  ***"), 0,
             wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* replace = new wxButton(&dialog, wxID_YES, "Replace");
  auto* appendButton = new wxButton(&dialog, wxID_NO, "Append");
  buttons->Add(replace, 0, wxALL, 6);
  buttons->Add(appendButton, 0, wxALL, 6);
  buttons->Add(new wxButton(&dialog, wxID_CANCEL, "Cancel"), 0, wxALL, 6);
  sizer->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, 6);
  dialog.SetSizerAndFit(sizer);
  appendButton->SetDefault();
  (append ? appendButton : replace)->SetFocus();
  // A wxDialog ends by itself for OK and Cancel but not for Yes and No, so these two buttons need
  // handlers that end it with their own id.
  replace->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { dialog.EndModal(wxID_YES); });
  appendButton->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { dialog.EndModal(wxID_NO); });
  switch (dialog.ShowModal()) {
    case wxID_YES: return ExistingFileAnswer::kReplace;
    case wxID_NO: return ExistingFileAnswer::kAppend;
    // Closing the dialog by Escape or its close box arrives here too, as a cancel.
    default: return ExistingFileAnswer::kCancel;
  }
}

std::string ChooseSavePath(wxWindow* parent, const std::string& rememberedName, const std::string& extension) {
  const wxFileName name(FromText(rememberedName));
  // No overwrite prompt is requested here, because SaveModelAs asks about an existing file itself
  // and offers appending as well.
  wxFileDialog dialog(parent, "Save As", name.GetPath(), name.GetFullName(), kModelSaveFilters, wxFD_SAVE);
  if (dialog.ShowModal() != wxID_OK) return {};
  wxFileName chosen(dialog.GetPath());
  // A name typed without an extension gets the remembered one: "bc547" with "LIB" becomes
  // "bc547.LIB", while "bc547.txt" stays as typed. This has to happen before SaveModelAs, which
  // picks appending or replacing by the extension.
  if (!chosen.HasExt() && !extension.empty()) chosen.SetExt(FromText(extension));
  return ToText(chosen.GetFullPath());
}

std::string ChooseUserPartPath(wxWindow* parent, const std::string& proposedName) {
  wxFileDialog dialog(parent, "Save User Part File", wxEmptyString, FromText(proposedName),
                      "User part files (*.qvp)|*.qvp;*.QVP", wxFD_SAVE);
  return ToText(qv::ChooseFileToSave(dialog, qv::WithDefaultExtension("QVP")));
}

}  // namespace

// The command table is made from this frame before the pane pointers, declared after it, are
// initialised, so making the table must not run a handler that uses a pane.
BrowserFrame::BrowserFrame(SpiceLibDoc& doc, bool maximised)
    : wxFrame(nullptr, wxID_ANY, "Quorvane Model Database", wxDefaultPosition, wxSize(1000, 720)),
      doc_(doc),
      commands_(ModelBrowserCommands(*this)) {
  SetMenuBar(BuildMenuBar(commands_, ModelBrowserMenuLayout()));
  wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
  const wxSize icon = FromDIP(wxSize(16, 16));
  AddTools(toolbar, commands_, ModelBrowserToolbar(),
           [icon](int picture) { return ModelBrowserToolPicture(picture, icon); });
  toolbar->Realize();
  // The message pane and the caps, num and scroll lock indicators.
  CreateStatusBar(4);
  // The message pane takes the width left over by the three fixed panes.
  const int widths[4] = {-1, FromDIP(40), FromDIP(40), FromDIP(40)};
  GetStatusBar()->SetStatusWidths(4, widths);
  SetStatusText("Ready");
  indicatorTimer_.SetOwner(this);
  Bind(wxEVT_TIMER, &BrowserFrame::OnIndicatorTimer, this);
  // The lock keys can change while another window has the keyboard, so their state is polled,
  // about three times a second.
  indicatorTimer_.Start(300);
  doc_.showStatus = [this](const std::string& text) { SetStatusText(wxString::FromUTF8(text.c_str())); };

  outer_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
  inner_ = new wxSplitterWindow(outer_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
  tree_ = new LibraryTreeView(inner_, doc_);
  list_ = new ModelListView(inner_, doc_);
  text_ = new ModelTextView(outer_, doc_);
  // The splitter takes the client area's size before it is split: a sash
  // placed in a splitter of its default size would be moved again by the
  // first resize, with the gravity, to the bottom of the window.
  outer_->SetSize(GetClientSize());
  inner_->SplitVertically(tree_, list_, FromDIP(kTreeWidth));
  // A minimum above zero also keeps a pane from being dragged shut, which would unsplit the
  // window.
  inner_->SetMinimumPaneSize(20);
  outer_->SetSashGravity(0.75);
  // The upper panes start with three quarters of the height: 680 pixels put the sash at 510. The
  // gravity of 0.75 keeps that share on a resize, so 100 more pixels give the upper panes 75. The
  // lower bound of 10 keeps the position positive in a tiny window, as zero or less has another
  // meaning to the splitter.
  outer_->SplitHorizontally(inner_, text_, std::max(10, outer_->GetClientSize().y * 3 / 4));
  outer_->SetMinimumPaneSize(10);

  chooseSavePath = [this](const std::string& name, const std::string& extension) {
    return ChooseSavePath(this, name, extension);
  };
  askExistingFile = [this](const std::string& path, bool append) { return AskExistingFile(this, path, append); };
  chooseUserPartPath = [this](const std::string& name) { return ChooseUserPartPath(this, name); };

  Bind(wxEVT_CLOSE_WINDOW, &BrowserFrame::OnCloseWindow, this);
  // The table's keys run its commands whichever view has the keyboard (the
  // library tree's own Ctrl+F search among them); its rules and handlers
  // take the menu items and buttons.
  RouteCommands(*this, commands_);

  if (maximised) Maximize();
}

BrowserFrame::~BrowserFrame() {
  indicatorTimer_.Stop();
  // The callback captured this frame, so a status text sent after its destruction would reach a
  // dead window.
  doc_.showStatus = nullptr;
}

void BrowserFrame::OnIndicatorTimer(wxTimerEvent&) {
  wxStatusBar* bar = GetStatusBar();
  if (!bar || !bar->IsShown()) return;
  const std::pair<wxKeyCode, const char*> keys[3] = {{WXK_CAPITAL, "CAP"}, {WXK_NUMLOCK, "NUM"}, {WXK_SCROLL, "SCRL"}};
  for (int i = 0; i < 3; ++i) {
    const wxString text = wxGetKeyState(keys[i].first) ? keys[i].second : "";
    // Pane 0 holds messages, so key i belongs to pane i + 1. Writing only on a change avoids
    // repainting the bar at every tick.
    if (bar->GetStatusText(i + 1) != text) bar->SetStatusText(text, i + 1);
  }
}

// The shown model's text, as the text pane shows it with the user's edits.
void BrowserFrame::Print() {
  if (doc_.modelName.empty()) return;
  StoreEditedModelText();
  // The dialog works on a copy of the kept settings; they are replaced only after a successful
  // print, so a cancelled or failed one leaves them alone.
  wxPrintDialogData data(printData_);
  data.EnablePageNumbers(false);
  data.EnableSelection(false);
  ModelTextPrintout printout(doc_.shownText, wxString::FromUTF8(doc_.modelName.c_str()));
  const qv::PrintResult result = qv::PrintWithToolkit(this, data, printout);
  if (result == qv::kPrinted) printData_ = data.GetPrintData();
  if (result == qv::kPrintFailed) mdb::ErrorBox(0, "Printing failed.");
}

void BrowserFrame::PrintSetup() {
  wxPageSetupDialogData data(printData_);
  wxPageSetupDialog dialog(this, &data);
  // Settings accepted here are where the next Print starts from.
  if (dialog.ShowModal() == wxID_OK) printData_ = dialog.GetPageSetupData().GetPrintData();
}

wxWindow* BrowserFrame::Panes() const { return outer_; }

void BrowserFrame::ShowDocumentTitle() {
  wxString caption = "Quorvane Model Database";
  if (!doc_.title.empty()) caption += " - " + wxString::FromUTF8(doc_.title.c_str());
  SetTitle(caption);
}

void BrowserFrame::StoreEditedModelText() {
  // Without edits the document's own text stands and the pane is not read back.
  if (!doc_.modified) return;
  wxString text = text_->GetValue();
  // Line ends are first reduced to LF, so that the next step cannot turn an existing CR LF into CR
  // CR LF: "a\r\nb\n" becomes "a\nb\n", then "a\r\nb\r\n".
  text.Replace("\r\n", "\n");
  text.Replace("\n", "\r\n");
  doc_.shownText = ToText(text);
}

void BrowserFrame::Save() {
  if (doc_.modelName.empty()) return;
  StoreEditedModelText();
  // The result can be ignored: a failed write has shown its error box and left the modified flag
  // set, so closing still asks.
  SaveModelText(doc_);
}

void BrowserFrame::SaveAs() {
  if (doc_.modelName.empty() || !chooseSavePath) return;
  const std::string path = chooseSavePath(doc_.rememberedName, doc_.defaultExtension);
  // A cancelled dialog returns before the document is touched.
  if (path.empty()) return;
  StoreEditedModelText();
  SaveModelAs(doc_, path, askExistingFile);
  ShowDocumentTitle();
}

void BrowserFrame::ExportUserPart() {
  StoreEditedModelText();
  ExportModelAsUserPart(doc_, chooseUserPartPath);
}

bool BrowserFrame::ModelShown() const { return !doc_.modelName.empty(); }

void BrowserFrame::OnCloseWindow(wxCloseEvent& event) {
  StoreEditedModelText();
  // A forced close, such as Close(true) from the signal watch, cannot be vetoed, so no question is
  // asked and unsaved edits are dropped. Otherwise a cancelled question or a failed save keeps the
  // window open.
  if (event.CanVeto() && !SaveModifiedModel(doc_)) {
    event.Veto();
    return;
  }
  // Skipping passes the event on to the default handler, which destroys the frame.
  event.Skip();
}

void BrowserFrame::FindModel() { RunFindModel(this, doc_); }

void BrowserFrame::FindNextModel() {
  if (doc_.find.text.empty()) return;
  wxBusyCursor busy;
  doc_.OnFindNextModel();
}

void BrowserFrame::About() { ShowAbout(this); }

void BrowserFrame::EditText(int id) {
  // These act on the text pane whichever pane has the focus; another id does nothing.
  if (id == kCmdCut) text_->Cut();
  if (id == kCmdCopy) text_->Copy();
  if (id == kCmdPaste) text_->Paste();
}

void BrowserFrame::ToggleBar(int id) {
  // An id other than the tool bar's means the status bar. The cast gives both branches a common
  // pointer type.
  wxWindow* bar = id == kIdViewToolbar ? static_cast<wxWindow*>(GetToolBar()) : GetStatusBar();
  if (bar) bar->Show(!bar->IsShown());
  // Showing or hiding a bar does not lay the frame out again; the size event makes the panes take
  // up or give back its space.
  SendSizeEvent();
}

bool BrowserFrame::CanFindNextModel() const { return !doc_.find.text.empty(); }

bool BrowserFrame::BarShown(int id) const {
  const wxWindow* bar = id == kIdViewToolbar ? static_cast<wxWindow*>(GetToolBar()) : GetStatusBar();
  // A bar that does not exist counts as hidden.
  return bar && bar->IsShown();
}

}  // namespace qv::modeldb
