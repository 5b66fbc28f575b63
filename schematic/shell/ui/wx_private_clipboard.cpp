#include "schematic/shell/ui/wx_private_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "common/ui/wx_clipboard_offer.h"
#include "common/ui/wx_clipboard_read.h"
#include "schematic/shell/private_clipboard.h"

namespace {

constexpr const char* kFormatName = "Quorvane Schematic";
constexpr int kAnswerLimitMs = 2000;

const wxDataFormat& Format() {
  static const wxDataFormat format{wxString(kFormatName)};
  return format;
}

class WxPrivateClipboard : public PrivateClipboardPort {
 public:
  bool Put(const std::vector<std::uint8_t>& bytes) override {
    if (!wxTheClipboard->Open()) return false;
    auto* data = new wxCustomDataObject(Format());
    data->SetData(bytes.size(), bytes.data());
    const bool ok = wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
    if (ok) qv::NoteClipboardFormatPut(kFormatName);
    return ok;
  }

  // The data is asked of the program that copied without waiting on it:
  // one that is stopped or hung leaves the paste after two seconds, the
  // window painting meanwhile.
  bool Get(std::vector<std::uint8_t>* bytes) override {
    bytes->clear();
    if (!qv::ClipboardOffersFormat(kFormatName)) return false;
    return qv::ReadClipboardFormat(kFormatName, bytes, kAnswerLimitMs);
  }

  // Asked when a menu opens: the answer kept since the clipboard last
  // changed hands, so that no menu waits for the program that owns it.
  bool Holds() override { return qv::ClipboardOffersFormat(kFormatName); }
};

}  // namespace

void InstallPrivateClipboard() {
  static WxPrivateClipboard port;
  SetPrivateClipboardPort(&port);
  qv::WatchClipboard();
}

void KeepPrivateClipboardAfterExit() {
  if (!wxTheClipboard->Open()) return;
  const bool ours = wxTheClipboard->IsSupported(Format());
  wxTheClipboard->Close();
  if (ours) wxTheClipboard->Flush();
}
