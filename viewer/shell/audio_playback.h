// The audio commands: playing the loaded wave file or the first trace, again
// and stopping. The sound itself goes through a SoundOutput the main window
// installs; without one (or when it cannot play) the user is told.
#pragma once

#include <string>

namespace qv::viewer {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Starts playing the wave file and returns at once; false when it cannot
  // be played (no sound device, a file it cannot read).
  virtual bool Play(const std::string& path) = 0;
  virtual void Stop() = 0;
};

// Installs the output (null: none); returns the previous one.
SoundOutput* SetSoundOutput(SoundOutput* output);

enum AudioSource : int { kPlayWaveFile = 0, kPlayTrace = 1 };

// kPlayWaveFile: the wave file that last loaded as data (nothing when none
// did). kPlayTrace: the first trace, written to a temporary wave file of a
// name of its own in the temporary folder (the previous one is removed).
// Then plays the sound as RepeatAudio does.
int PlayAudio(int source);
// Plays the sound again: 1 when there is one (a failure to play is
// reported), else 0.
int RepeatAudio();
void StopAudio();
// Removes the temporary file of a played trace (the viewer does at exit).
void RemoveTracePlayFile();

}  // namespace qv::viewer
