/*
 * Fetches one clipboard format through GTK functions looked up at run time, falling back to
 * wxWidgets' own blocking read when one of them is missing or no clipboard is returned. The
 * request is a heap object shared by the reader, which polls it while pumping the event loop, and
 * the callback, which fills it in. Whichever side finishes last deletes it.
 */
#include "common/ui/wx_clipboard_read.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>

#include "common/ui/toolkit_functions.h"

namespace qv {

namespace {

using Atom = void*;
using ContentsReceived = void (*)(void* clipboard, void* selection, void* data);

struct Toolkit {
  Atom (*internAtom)(const char*, int) = nullptr;
  void* (*clipboardGet)(Atom) = nullptr;
  void (*requestContents)(void*, Atom, ContentsReceived, void*) = nullptr;
  const unsigned char* (*selectionData)(void*) = nullptr;
  int (*selectionLength)(void*) = nullptr;
  bool Complete() const { return internAtom && clipboardGet && requestContents && selectionData && selectionLength; }
};

// Looked up once, at the first call; a function that was not found stays null, so Complete() must
// hold before any pointer is called.
const Toolkit& Gtk() {
  static const Toolkit toolkit = [] {
    Toolkit t;
    FindToolkitFunction(&t.internAtom, "gdk_atom_intern");
    FindToolkitFunction(&t.clipboardGet, "gtk_clipboard_get");
    FindToolkitFunction(&t.requestContents, "gtk_clipboard_request_contents");
    FindToolkitFunction(&t.selectionData, "gtk_selection_data_get_data");
    FindToolkitFunction(&t.selectionLength, "gtk_selection_data_get_length");
    return t;
  }();
  return toolkit;
}

// One request. The toolkit calls back once, also after the reader gave up:
// the request then frees itself.
struct Request {
  bool answered = false;
  bool abandoned = false;
  bool ok = false;
  std::vector<std::uint8_t> bytes;
};

// Checks abandoned first: by then the reader has returned and nobody else will free the request.
// Otherwise the reader still owns it and deletes it after seeing answered.
void OnContents(void*, void* selection, void* data) {
  auto* request = static_cast<Request*>(data);
  if (request->abandoned) {
    delete request;
    return;
  }
  const Toolkit& gtk = Gtk();
  // A missing selection counts as length -1, and an empty one as 0; both leave ok false, so the
  // read ends at once as failed instead of running to the deadline.
  const int length = selection ? gtk.selectionLength(selection) : -1;
  const unsigned char* p = selection ? gtk.selectionData(selection) : nullptr;
  if (length > 0 && p) {
    request->bytes.assign(p, p + length);
    request->ok = true;
  }
  request->answered = true;
}

// Without the toolkit's functions: the toolkit's own read, which waits.
bool ReadWaiting(const std::string& name, std::vector<std::uint8_t>* bytes) {
  if (!wxTheClipboard->Open()) return false;
  const wxDataFormat format{wxString::FromUTF8(name)};
  wxCustomDataObject data(format);
  bool ok = wxTheClipboard->GetData(data) && data.GetSize() > 0;
  if (ok) {
    const auto* p = static_cast<const std::uint8_t*>(data.GetData());
    bytes->assign(p, p + data.GetSize());
  }
  wxTheClipboard->Close();
  return ok;
}

}  // namespace

bool ReadClipboardFormat(const std::string& name, std::vector<std::uint8_t>* bytes, int timeoutMs) {
  bytes->clear();
  const Toolkit& gtk = Gtk();
  void* clipboard = gtk.Complete() ? gtk.clipboardGet(gtk.internAtom("CLIPBOARD", 0)) : nullptr;
  if (!clipboard) return ReadWaiting(name, bytes);
  auto* request = new Request;
  gtk.requestContents(clipboard, gtk.internAtom(name.c_str(), 0), OnContents, request);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  {
    // The windows paint meanwhile; what the user types or clicks waits for
    // the answer (it could start another paste).
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // The deadline is tested only between rounds, so a slow handler can overrun it. With a timeout
    // of 0 the body never runs, and only an answer already delivered counts.
    while (!request->answered && std::chrono::steady_clock::now() < deadline) {
      if (loop)
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_CLIPBOARD | wxEVT_CATEGORY_TIMER);
      else if (wxTheApp)
        wxTheApp->Yield(true);
      // Keeps the wait from spinning: 2000 ms makes at most about 400 rounds.
      if (!request->answered) wxMilliSleep(5);
    }
  }
  if (!request->answered) {
    // The request must not be touched or deleted here, since the pending callback still holds its
    // pointer.
    request->abandoned = true;  // freed by its late answer
    return false;
  }
  const bool ok = request->ok;
  if (ok) *bytes = std::move(request->bytes);
  delete request;
  return ok;
}

}  // namespace qv
