#include "viewer/shell/ui/wx_sound_output.h"

#include <wx/log.h>

namespace qv::viewer {

WxSoundOutput::~WxSoundOutput() { wxSound::Stop(); }

bool WxSoundOutput::Play(const std::string& path) {
  // wxSound logs its own errors (no device, unreadable file); the caller
  // reports a failure in the viewer's words instead.
  wxLogNull quiet;
  wxSound::Stop();
  if (!sound_.Create(wxString::FromUTF8(path)) || !sound_.IsOk()) return false;
  return sound_.Play(wxSOUND_ASYNC);
}

void WxSoundOutput::Stop() { wxSound::Stop(); }

}  // namespace qv::viewer
