#include "viewer/shell/audio_playback.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/write_failure.h"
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
// A new file for the trace's sound; empty when none can be made, with the
// name tried and the reason in *failed and *reason.
std::string NewTracePlayFile(std::string* failed, std::string* reason) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) {
    *reason = qv::WriteFailureReason(error.value());
    return std::string();
  }
  std::string name = (folder / "qv_trace_play_XXXXXX.wav").string();
  *failed = name;
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) {
    *reason = qv::WriteFailureReason(errno);
    return std::string();
  }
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
    std::string tried, reason;
    const std::string file = NewTracePlayFile(&tried, &reason);
    if (file.empty()) {
      const std::string what = "Cannot create a temporary wave file for the trace";
      WarningBox("%s", (tried.empty() ? qv::WithWriteFailureReason(what, reason)
                                      : qv::WriteFailureMessage(what, tried, reason))
                           .c_str());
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
