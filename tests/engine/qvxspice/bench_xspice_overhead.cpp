// What the engine program adds to a simulation: qvxspice on a small deck
// against ngspice run directly on the same deck.
//
// Goal/XspiceOverhead: qvxspice at most 10 ms slower than ngspice alone
// (tools/bench.sh prints the difference). The version cache lives in the
// benchmark's own folder and is filled before the timing, as after the
// first run of an installation.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "common/program_start.h"
#include "engine_run_support.h"

namespace {

const char* const kDeck =
    "RC low-pass step response\n"
    "V1 IN 0 PULSE(0 1 0 1N 1N 10M 20M)\n"
    "R1 IN OUT 1K\n"
    "C1 OUT 0 1U\n"
    ".TRAN 10U 5M 0 10U\n"
    ".END\n";

struct Deck {
  qvtest::EngineProject project;
  std::string deck;
  Deck() {
    deck = project.Write("RC.CIR", kDeck);
    ::setenv("XDG_CACHE_HOME", project.Path("cache").c_str(), 1);
    ::setenv("QV_NO_VIEWER", "1", 1);
  }
};

Deck& TheDeck() {
  static Deck deck;
  return deck;
}

qv::RunResult Run(const std::vector<std::string>& argv) {
  qv::StartOptions options;
  options.workingDir = TheDeck().project.folder();
  options.stdoutPath = "run.log";
  options.stderrPath = "run.log";
  return qv::RunProgramAndWait(argv, options);
}

std::vector<std::string> EngineCommand() {
  return {std::string(QV_BIN_DIR) + "/qvxspice", TheDeck().deck, "-batch"};
}

void GoalXspiceOverheadProject(benchmark::State& state) {
  Run(EngineCommand());  // asks ngspice for its version once
  for (auto _ : state) {
    if (Run(EngineCommand()).exitCode != 0) state.SkipWithError("qvxspice failed");
  }
  state.counters["limit_extra_ms"] = 10;
}

void GoalXspiceOverheadReference(benchmark::State& state) {
  for (auto _ : state) {
    if (Run({"ngspice", "-b", "-r", "direct.raw", TheDeck().deck}).exitCode != 0) state.SkipWithError("ngspice failed");
  }
}

BENCHMARK(GoalXspiceOverheadProject)->Name("Goal/XspiceOverhead/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GoalXspiceOverheadReference)
    ->Name("Goal/XspiceOverhead/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
