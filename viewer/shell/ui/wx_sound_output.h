// The viewer's sound through wxSound.
#pragma once

#include <wx/sound.h>

#include <string>

#include "viewer/shell/audio_playback.h"

namespace qv::viewer {

class WxSoundOutput : public SoundOutput {
 public:
  ~WxSoundOutput() override;
  bool Play(const std::string& path) override;
  void Stop() override;

 private:
  wxSound sound_;
};

}  // namespace qv::viewer
