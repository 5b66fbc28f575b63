/*
 * Plays a loaded wave file or the current trace through a recording output that stands in for the
 * sound device, so the tests see paths and stops instead of hearing sound. Each test's set-up
 * swaps that output in and its tear-down puts the earlier one back. The tests turn on state kept
 * between calls: RepeatAudio plays again what is still there to play, and a trace goes through a
 * temporary file that lasts until the next play or RemoveTracePlayFile.
 */
#include "viewer/shell/audio_playback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/viewer/plot/plot_fixture.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/wave_file.h"

namespace qv::viewer::testing {
namespace {

namespace fs = std::filesystem;

// Records what it was asked to play; a sound device that is missing refuses.
struct RecordingOutput : SoundOutput {
  bool Play(const std::string& path) override {
    played.push_back(path);
    return deviceThere;
  }
  void Stop() override { ++stops; }
  std::vector<std::string> played;
  int stops = 0;
  bool deviceThere = true;
};

class AudioTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    previous_ = SetSoundOutput(&output_);
    // The same rate as the 1/128 s step of the trace's times, so each point becomes one sample.
    Session().gViewerConfig.waveFileSampleRate = 128;
    Data().gCurrentAnalysis = kAnalysisTransient;
  }
  void TearDown() override {
    // Removed here too, because a test that stops at a failed assertion would leave its file in
    // the shared temporary folder.
    RemoveTracePlayFile();
    SetSoundOutput(previous_);
    PlotTest::TearDown();
  }
  void AddTrace() {
    DataVector* x = AddReal("TIME", Ramp(4, 1.0 / 128, 3.0));
    AddReal("V(OUT)", {0, 1, -0.5, -0.5}, x);
    ASSERT_GT(Load({"V(OUT)"}), 0);
  }

  RecordingOutput output_;
  SoundOutput* previous_ = nullptr;
};

TEST_F(AudioTest, TheWaveFilePlaysOnlyOnceOneHasLoaded) {
  EXPECT_EQ(PlayAudio(kPlayWaveFile), 0);
  EXPECT_EQ(RepeatAudio(), 0);
  EXPECT_TRUE(output_.played.empty());
  Data().gAudioFileName = "/music/tone.wav";
  EXPECT_EQ(PlayAudio(kPlayWaveFile), 1);
  EXPECT_EQ(RepeatAudio(), 1);
  StopAudio();
  EXPECT_EQ(output_.played, (std::vector<std::string>{"/music/tone.wav", "/music/tone.wav"}));
  EXPECT_EQ(output_.stops, 1);
}

// The trace goes to a file of a name of its own in the temporary folder;
// the next play replaces it and the file goes at the end.
TEST_F(AudioTest, ATracePlaysFromAUniqueTemporaryFile) {
  EXPECT_EQ(PlayAudio(kPlayTrace), 0);
  EXPECT_TRUE(output_.played.empty());
  EXPECT_EQ(Session().gTracePlayFile, "");

  AddTrace();
  ASSERT_EQ(PlayAudio(kPlayTrace), 1) << boxes_->LastText();
  ASSERT_EQ(output_.played.size(), 1u);
  const std::string first = output_.played[0];
  EXPECT_EQ(fs::path(first).parent_path(), fs::temp_directory_path());
  EXPECT_EQ(fs::path(first).extension(), ".wav");
  // The trace from 3 s lasts its own four samples.
  EXPECT_EQ(ReadWaveFile(first).code, 4) << boxes_->LastText();

  ASSERT_EQ(PlayAudio(kPlayTrace), 1);
  ASSERT_EQ(output_.played.size(), 2u);
  EXPECT_NE(output_.played[1], first);
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(output_.played[1]));
  RemoveTracePlayFile();
  EXPECT_FALSE(fs::exists(output_.played[1]));
  // With its file removed the trace cannot be repeated.
  EXPECT_EQ(RepeatAudio(), 0);
}

TEST_F(AudioTest, AMachineWithoutASoundDeviceSaysSo) {
  Data().gAudioFileName = "/music/tone.wav";
  const std::string message = "Cannot play the sound: no sound device is available\n/music/tone.wav";
  output_.deviceThere = false;
  // The result is 1 even though the device refuses; only the message box tells of the failure.
  EXPECT_EQ(PlayAudio(kPlayWaveFile), 1);
  EXPECT_EQ(boxes_->LastText(), message);
  boxes_->Clear();
  // No output at all gives the same message as one that refuses.
  SetSoundOutput(nullptr);
  EXPECT_EQ(RepeatAudio(), 1);
  EXPECT_EQ(boxes_->LastText(), message);
}

}  // namespace
}  // namespace qv::viewer::testing
