// Simulation runs under test: the compile fixture's schematic, the suite's
// engine run to its end for real (so its files are there when the run
// command returns), every other program start only recorded, and the suite
// broadcast heard by a viewer of the test's own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/common/bus_peer_process.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/simulation/compile_fixture.h"

// Records every start like RecordingProgramStarter; the engine is run and
// awaited, any other program is only recorded.
class EngineRunner : public qv::ProgramStarter {
 public:
  bool Start(const std::vector<std::string>& argv, const qv::StartOptions& options) override;
  // The end is told as soon as the engine has run (a program only recorded
  // ends well at once).
  bool StartWatched(const std::vector<std::string>& argv, const qv::StartOptions& options,
                    std::function<void(const qv::RunResult&)> onEnd) override;

  const std::vector<qv::RecordingProgramStarter::Call>& Calls() const { return recorder_.Calls(); }
  // The calls of one program ("qvxspice", "mirvo32", ...).
  std::vector<qv::RecordingProgramStarter::Call> CallsOf(const std::string& program) const;
  void Clear() { recorder_.Clear(); }
  // The exit code of the last engine run; -1 when none ran.
  int LastExitCode() const { return lastExitCode_; }

 private:
  qv::RecordingProgramStarter recorder_;
  int lastExitCode_ = -1;
  qv::RunResult lastRun_;
};

class RunFixture : public CompileFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // RC low-pass: V1 a pulse on IN, R1 1k from IN to OUT, C1 1u from OUT to
  // ground, a transient of 5 ms and ".PROBE" as text commands.
  void BuildRcLowPass();
  // The run's file <folder>/<title><suffix> (suffix ".OUT", ".2.CIR", ...).
  std::string RunFile(const std::string& suffix) const;
  // The QVM_SIMULATION values the test's viewer (another process on the
  // suite bus) has heard so far; waits up to a second for one more when
  // asked to.
  std::vector<long> SimulationBroadcasts(bool waitForOne);
  // Texts of the boxes shown since the last call.
  std::vector<std::string> Boxes();
  // The engine's listing, printed by a test that failed.
  void PrintListings();

  EngineRunner runner_;

 private:
  qvtest::TempFolder busFolder_;
  std::vector<std::unique_ptr<qvtest::ScopedEnv>> env_;
  qv::ProgramStarter* previousStarter_ = nullptr;
  SimulationRunHooks* previousRunHooks_ = nullptr;
  qvtest::BusPeerProcess viewer_;
  std::vector<long> heard_;
  std::size_t boxesSeen_ = 0;
};
