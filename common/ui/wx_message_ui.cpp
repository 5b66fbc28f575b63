/*
 * Turns box requests into modal wx dialogs and quit requests into an exit of the event loop. A box
 * blocks its caller until it is answered, while quits and posted tasks are queued on the
 * application and run later. Installing registers both the message object and the task poster.
 */
#include "common/ui/wx_message_ui.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "common/program_start.h"

namespace qv {

BoxAnswer WxMessageUi::Show(const BoxRequest& request) {
  long style = 0;
  switch (request.buttons) {
    case BoxButtons::Ok: style |= wxOK; break;
    case BoxButtons::OkCancel: style |= wxOK | wxCANCEL; break;
    case BoxButtons::YesNo: style |= wxYES_NO; break;
    case BoxButtons::YesNoCancel: style |= wxYES_NO | wxCANCEL; break;
  }
  switch (request.icon) {
    case BoxIcon::Information: style |= wxICON_INFORMATION; break;
    case BoxIcon::Warning: style |= wxICON_WARNING; break;
    case BoxIcon::Error: style |= wxICON_ERROR; break;
    case BoxIcon::Question: style |= wxICON_QUESTION; break;
    case BoxIcon::None: break;
  }
  // Without an application object the box simply has no parent.
  wxWindow* parent = request.ownedByMainWindow && wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  wxMessageDialog dlg(parent, wxString::FromUTF8(request.text), wxString::FromUTF8(request.caption), style);
  switch (dlg.ShowModal()) {
    case wxID_OK: return BoxAnswer::Ok;
    case wxID_YES: return BoxAnswer::Yes;
    case wxID_NO: return BoxAnswer::No;
    case wxID_CANCEL: return BoxAnswer::Cancel;
    default: return BoxAnswer::Closed;
  }
}

void WxMessageUi::RequestQuit(int exitCode) {
  if (!wxTheApp) return;
  // The program leaves its event loop with this code once control is back there.
  wxTheApp->CallAfter([exitCode] {
    // The exit code goes only to an active loop; ExitMainLoop takes none.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->Exit(exitCode);
    else wxTheApp->ExitMainLoop();
  });
}

void InstallWxMessageUi() {
  // Static, because its address stays registered after this function returns.
  static WxMessageUi ui;
  SetMessageUi(&ui);
  // What a started program's end reports is shown by the event loop.
  SetUiThreadPoster([](std::function<void()> task) {
    // CallAfter only queues the task, so another thread may post it; with no application the task
    // is dropped.
    if (wxTheApp) wxTheApp->CallAfter(std::move(task));
  });
}

}  // namespace qv
