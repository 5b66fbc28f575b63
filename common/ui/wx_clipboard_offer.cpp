/*
 * Answers what the clipboard offers from a stored list, so that a question need not wait for the
 * clipboard's owner. The first call of a public function looks up the toolkit functions, connects
 * to the owner-change signal and sends a request; OnTargets later fills the one shared Offer, and
 * a change of owner asks again. Until an answer or a Note function fills the list, the questions
 * say no. Without the toolkit functions they go through wxTheClipboard instead. The shared state
 * has no lock.
 */
#include "common/ui/wx_clipboard_offer.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <vector>

#include "common/ui/toolkit_functions.h"

namespace qv {

namespace {

using Atom = void*;
using TargetsReceived = void (*)(void* clipboard, Atom* atoms, int count, void* data);
using OwnerChanged = void (*)(void* clipboard, void* event, void* data);

// The toolkit functions that ask the clipboard for its formats.
struct Toolkit {
  Atom (*internAtom)(const char*, int) = nullptr;
  char* (*atomName)(Atom) = nullptr;
  void (*freeMemory)(void*) = nullptr;
  void* (*clipboardGet)(Atom) = nullptr;
  void (*requestTargets)(void*, TargetsReceived, void*) = nullptr;
  int (*targetsIncludeText)(Atom*, int) = nullptr;
  unsigned long (*connectSignal)(void*, const char*, void (*)(), void*, void*, int) = nullptr;
  // One missing function turns the whole watching path off, so the code behind Watching can call
  // them without null checks.
  bool Complete() const {
    return internAtom && atomName && freeMemory && clipboardGet && requestTargets && targetsIncludeText &&
           connectSignal;
  }
};

// A null clipboard means that watching has not started. At most one request is out at a time;
// pending and again keep it so.
struct Offer {
  void* clipboard = nullptr;
  bool pending = false;  // a question is out
  bool again = false;    // the clipboard changed hands while it was out
  bool text = false;
  std::vector<std::string> formats;
};

const Toolkit& Gtk() {
  // The lookup runs once, at the first call; a name not found then stays null for the rest of the
  // run.
  static const Toolkit toolkit = [] {
    Toolkit t;
    FindToolkitFunction(&t.internAtom, "gdk_atom_intern");
    FindToolkitFunction(&t.atomName, "gdk_atom_name");
    FindToolkitFunction(&t.freeMemory, "g_free");
    FindToolkitFunction(&t.clipboardGet, "gtk_clipboard_get");
    FindToolkitFunction(&t.requestTargets, "gtk_clipboard_request_targets");
    FindToolkitFunction(&t.targetsIncludeText, "gtk_targets_include_text");
    FindToolkitFunction(&t.connectSignal, "g_signal_connect_data");
    return t;
  }();
  return toolkit;
}

Offer& TheOffer() {
  static Offer offer;
  return offer;
}

void Ask();

void OnTargets(void*, Atom* atoms, int count, void*) {
  Offer& offer = TheOffer();
  const Toolkit& gtk = Gtk();
  // Cleared before the Ask at the end, which would otherwise only set again and send nothing.
  offer.pending = false;
  offer.formats.clear();
  offer.text = false;
  // A clipboard without an owner, or an owner that gave no answer, offers
  // nothing.
  if (atoms && count > 0) {
    offer.text = gtk.targetsIncludeText(atoms, count) != 0;
    for (int i = 0; i < count; ++i) {
      // The name is the caller's to free, so it is copied into formats first.
      char* name = gtk.atomName(atoms[i]);
      if (!name) continue;
      offer.formats.emplace_back(name);
      gtk.freeMemory(name);
    }
  }
  // The answer may describe the previous owner, so one more request follows. Three changes during
  // one request still cost only one more.
  if (offer.again) {
    offer.again = false;
    Ask();
  }
}

void OnOwnerChanged(void*, void*, void*) { Ask(); }

void Ask() {
  Offer& offer = TheOffer();
  if (!offer.clipboard) return;
  if (offer.pending) {
    offer.again = true;
    return;
  }
  // Set before the request: if OnTargets ran inside the call, setting it afterwards would leave it
  // true and block later requests.
  offer.pending = true;
  Gtk().requestTargets(offer.clipboard, OnTargets, nullptr);
}

// Starts watching the clipboard at the first question: false when the
// toolkit's functions are not there (the answer then comes the waiting way).
bool Watching() {
  Offer& offer = TheOffer();
  if (offer.clipboard) return true;
  const Toolkit& gtk = Gtk();
  if (!gtk.Complete()) return false;
  // The 0 has the atom created if it does not exist yet.
  offer.clipboard = gtk.clipboardGet(gtk.internAtom("CLIPBOARD", 0));
  if (!offer.clipboard) return false;
  // Connected before the first request, so that a change of owner during it is noticed.
  gtk.connectSignal(offer.clipboard, "owner-change", reinterpret_cast<void (*)()>(&OnOwnerChanged), nullptr,
                    nullptr, 0);
  Ask();
  return true;
}

bool AskAndWait(const wxDataFormat& format) {
  // A clipboard that cannot be opened counts as offering nothing; one that was opened has to be
  // closed again.
  if (!wxTheClipboard->Open()) return false;
  const bool offered = wxTheClipboard->IsSupported(format);
  wxTheClipboard->Close();
  return offered;
}

}  // namespace

void WatchClipboard() { Watching(); }

bool ClipboardOffersText() {
  if (!Watching()) return AskAndWait(wxDataFormat(wxDF_UNICODETEXT));
  return TheOffer().text;
}

bool ClipboardOffersFormat(const std::string& name) {
  if (!Watching()) return AskAndWait(wxDataFormat(wxString::FromUTF8(name)));
  const std::vector<std::string>& formats = TheOffer().formats;
  return std::find(formats.begin(), formats.end(), name) != formats.end();
}

// Adds the name at once, so a question asked right after the put already finds it. The answer to
// the request then replaces the whole list, this entry included.
void NoteClipboardFormatPut(const std::string& name) {
  if (!Watching()) return;
  Offer& offer = TheOffer();
  if (std::find(offer.formats.begin(), offer.formats.end(), name) == offer.formats.end())
    offer.formats.push_back(name);
  Ask();
}

void NoteClipboardTextPut() {
  if (!Watching()) return;
  // Holds only until the next answer, which sets the flag afresh.
  TheOffer().text = true;
  Ask();
}

}  // namespace qv
