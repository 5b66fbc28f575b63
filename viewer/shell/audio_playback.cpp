#include "viewer/shell/audio_playback.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_wave_file.h"

namespace qv::viewer {
namespace {

SoundOutput* gSoundOutput = nullptr;

// A new empty file in the temporary folder; empty when none can be made.
// Made with a name of its own, so two viewers never play each other's
// trace or write over a file of the user's.
std::string NewTracePlayFile() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return std::string();
  std::string name = (folder / "qv_trace_play_XXXXXX.wav").string();
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return std::string();
  ::close(fd);
  return name;
}

}  // namespace

SoundOutput* SetSoundOutput(SoundOutput* output) {
  SoundOutput* previous = gSoundOutput;
  gSoundOutput = output;
  return previous;
}

void RemoveTracePlayFile() {
  std::string& file = Session().gTracePlayFile;
  if (file.empty()) return;
  if (Session().gSoundToPlay == file) Session().gSoundToPlay.clear();
  std::remove(file.c_str());
  file.clear();
}

int PlayAudio(int source) {
  ViewerSession& session = Session();
  session.gSoundToPlay.clear();
  if (source == kPlayTrace) {
    if (gSoundOutput) gSoundOutput->Stop();
    RemoveTracePlayFile();
    const std::string file = NewTracePlayFile();
    if (file.empty()) {
      WarningBox("Cannot create a temporary wave file for the trace");
      return 0;
    }
    session.gTracePlayFile = file;
    if (WriteTraceWaveFile(file) == 1) {
      session.gSoundToPlay = file;
    } else {
      RemoveTracePlayFile();
    }
  } else {
    session.gSoundToPlay = Data().gAudioFileName;
  }
  return RepeatAudio();
}

int RepeatAudio() {
  const std::string& sound = Session().gSoundToPlay;
  if (sound.empty()) return 0;
  if (!gSoundOutput || !gSoundOutput->Play(sound)) {
    WarningBox("Cannot play the sound: no sound device is available\n%s", sound.c_str());
  }
  return 1;
}

void StopAudio() {
  if (gSoundOutput) gSoundOutput->Stop();
}

}  // namespace qv::viewer
