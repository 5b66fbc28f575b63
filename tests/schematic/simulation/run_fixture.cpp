/*
 * Runs simulations in a test with real engine output but without starting the other programs.
 * SetUp installs EngineRunner as the program starter and the shell's run hooks, so a run command
 * passes through Start or StartWatched, which waits for the engine. A listener process on a
 * private bus folder hears the broadcasts, which SimulationBroadcasts collects. TearDown puts back
 * the earlier hooks and starter.
 */
#include "tests/schematic/simulation/run_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/shell_listeners.h"
#include "schematic/simulation/simulation_runs.h"

bool EngineRunner::Start(const std::vector<std::string>& argv, const qv::StartOptions& options) {
  // Recording comes first, so a start that fails below is still among the calls.
  recorder_.Start(argv, options);
  // A program named by a path that is not there fails as a real start would;
  // programs named alone are the suite's and only recorded.
  if (argv[0].find('/') != std::string::npos && ::access(argv[0].c_str(), X_OK) != 0) {
    qv::SetLastStartError(2);
    return false;
  }
  if (recorder_.Calls().back().program != "qvxspice") return true;
  // Blocks until the engine ends. The result tells whether it started; a bad exit code still
  // counts as a start and is kept in lastExitCode_.
  const qv::RunResult r = qv::RunProgramAndWait(argv, options);
  lastExitCode_ = r.started ? r.exitCode : -1;
  lastRun_ = r;
  return r.started;
}

bool EngineRunner::StartWatched(const std::vector<std::string>& argv, const qv::StartOptions& options,
                                std::function<void(const qv::RunResult&)> onEnd) {
  // Start fills lastRun_ for the engine alone, so after this reset an unset started flag means the
  // program was just recorded.
  lastRun_ = qv::RunResult{};
  if (!Start(argv, options)) return false;
  // A program only recorded counts as one that ended well at once.
  if (!lastRun_.started) {
    lastRun_.started = true;
    lastRun_.exitCode = 0;
  }
  // The callback runs before StartWatched returns, so the caller's state must be ready for it by
  // then.
  if (onEnd) onEnd(lastRun_);
  return true;
}

std::vector<qv::RecordingProgramStarter::Call> EngineRunner::CallsOf(const std::string& program) const {
  std::vector<qv::RecordingProgramStarter::Call> calls;
  for (const auto& c : recorder_.Calls())
    if (c.program == program) calls.push_back(c);
  return calls;
}

void RunFixture::SetUp() {
  CompileFixture::SetUp();
  SelectSimulatorProgram();
  // The engine is found beside the other programs of the build; the
  // broadcast reaches only this test's viewer.
  env_.push_back(std::make_unique<qvtest::ScopedEnv>("QV_BIN_DIR", QV_BIN_DIR));
  env_.push_back(std::make_unique<qvtest::ScopedEnv>("QV_BUS_DIR", busFolder_.path()));
  ASSERT_TRUE(viewer_.StartListener({"mirvo32"})) << viewer_.Output();
  previousStarter_ = qv::SetProgramStarter(&runner_);
  previousRunHooks_ = SetSimulationRunHooks(ShellRunHooks());
}

void RunFixture::TearDown() {
  // Printed first, while the run's files and the document's path are still there to read.
  if (HasFailure()) PrintListings();
  SetSimulationRunHooks(previousRunHooks_);
  qv::SetProgramStarter(previousStarter_);
  viewer_.CloseInput();
  env_.clear();
  CompileFixture::TearDown();
}

// R1 and C1 give a time constant of 1 ms, so the 5 ms transient spans five of them and OUT ends
// near 0.99 V. The pulse stays high for 10 ms, so its fall is not simulated.
void RunFixture::BuildRcLowPass() {
  PartRecord* v1 = Place("VPULSE", "V1", "PULSE(0 1 0 1U 1U 10M 20M)", 160, 320);
  PartRecord* r1 = Place("R", "R1", "1K", 280, 240);
  PartRecord* c1 = Place("CV", "C1", "1U", 400, 320);
  Connect(v1, 1, r1, 1);
  Connect(r1, 2, c1, 1);
  Ground(v1, 2);
  Ground(c1, 2);
  LabelPin(r1, 1, "IN");
  LabelPin(c1, 1, "OUT");
  Text(".TRAN 10U 5M", 160, 440);
  Text(".PROBE", 160, 456);
}

std::string RunFixture::RunFile(const std::string& suffix) const {
  char title[kMaxPath];
  GetFileTitle(Doc().gSchematicPath, title);
  return Folder() + "/" + title + suffix;
}

std::vector<long> RunFixture::SimulationBroadcasts(bool waitForOne) {
  const std::size_t before = heard_.size();
  std::string line;
  // Lines already printed come at once; a wait is spent only when asked.
  while (viewer_.ReadLine(&line, waitForOne && heard_.size() == before ? 1000 : 50)) {
    const std::string prefix = "message QVM_SIMULATION ";
    if (line.rfind(prefix, 0) == 0) heard_.push_back(std::atol(line.c_str() + prefix.size()));
  }
  // Gives back all values since the test began, not just the new ones.
  return heard_;
}

std::vector<std::string> RunFixture::Boxes() {
  std::vector<std::string> texts;
  const auto& shown = messages_->Shown();
  // Starts after the boxes already returned: with three seen and a fourth shown since, the result
  // holds the fourth alone.
  for (std::size_t i = boxesSeen_; i < shown.size(); ++i) texts.push_back(shown[i].text);
  boxesSeen_ = shown.size();
  return texts;
}

void RunFixture::PrintListings() {
  for (const char* suffix : {".CIR", ".OUT", ".2.OUT"}) {
    const std::string path = RunFile(suffix);
    if (FileExists(path.c_str())) std::printf("---- %s\n%s\n", path.c_str(), ReadFile(path).c_str());
  }
  for (const auto& box : messages_->Shown()) std::printf("box: %s\n", box.text.c_str());
}
