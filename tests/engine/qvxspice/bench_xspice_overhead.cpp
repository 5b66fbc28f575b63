// What the engine program adds to a simulation: qvxspice on a small deck
// against ngspice run directly on the same deck.
//
// Goal/XspiceOverhead: qvxspice at most 10 ms slower than ngspice alone
// (tools/bench.sh prints the difference). Goal/XspiceBiasOverhead: the same
// for the RC example's netlist as the schematic editor writes it with the
// default set-up, whose bias point file asks for an operating point besides
// the analyses, against ngspice running those analyses and its .OP. The version cache lives in the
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

const char* const kExampleDeck =
    "RC low-pass filter\n"
    "V1 IN 0 AC 1 PULSE 0 1 0 1u 1u 10m 20m \n"
    "R1 IN OUT  1k  \n"
    "C1 OUT 0  1u  \n"
    ".TRAN 1E-05 0.005 0 1E-05\n"
    ".AC DEC 50 1 100000\n"
    ".PROBE\n"
    ".OPTION SAVEOPB\n"
    "#AUTOPLOT TRAN XLABEL=\"Time\"\n"
    "#AUTOPLOT  TRAN 1 V(IN) V(OUT)\n"
    ".END\n";

// The same work for ngspice alone, from the example's own text: its
// analyses and the operating point (.OP before .END), without the lines
// only qvxspice reads (.PROBE, .OPTION, the '#' plot lines).
std::string NgspiceReferenceDeck(const std::string& deck) {
  std::string reference;
  size_t start = 0;
  while (start < deck.size()) {
    size_t end = deck.find('\n', start);
    end = end == std::string::npos ? deck.size() : end + 1;
    const std::string line = deck.substr(start, end - start);
    start = end;
    if (line.rfind(".PROBE", 0) == 0 || line.rfind(".OPTION", 0) == 0 || line.rfind("#", 0) == 0) continue;
    if (line == ".END\n" || line == ".END") reference += ".OP\n";
    reference += line;
  }
  return reference;
}

struct Deck {
  qvtest::EngineProject project;
  std::string deck;
  std::string example;
  std::string exampleReference;
  Deck() {
    deck = project.Write("RC.CIR", kDeck);
    example = project.Write("RC_LOWPASS.CIR", kExampleDeck);
    exampleReference = project.Write("reference.cir", NgspiceReferenceDeck(kExampleDeck));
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

std::vector<std::string> EngineCommand(const std::string& deck) {
  return {std::string(QV_BIN_DIR) + "/qvxspice", deck, "-batch"};
}

void TimeEngine(benchmark::State& state, const std::string& deck) {
  Run(EngineCommand(deck));  // asks ngspice for its version once
  for (auto _ : state) {
    if (Run(EngineCommand(deck)).exitCode != 0) state.SkipWithError("qvxspice failed");
  }
  state.counters["limit_extra_ms"] = 10;
  state.counters["threads_used"] = 1;
}

void TimeNgspice(benchmark::State& state, const std::string& deck) {
  for (auto _ : state) {
    if (Run({"ngspice", "-b", "-r", "direct.raw", deck}).exitCode != 0) state.SkipWithError("ngspice failed");
  }
  state.counters["threads_used"] = 1;
}

void GoalXspiceOverheadProject(benchmark::State& state) { TimeEngine(state, TheDeck().deck); }
void GoalXspiceOverheadReference(benchmark::State& state) { TimeNgspice(state, TheDeck().deck); }
void GoalXspiceBiasOverheadProject(benchmark::State& state) { TimeEngine(state, TheDeck().example); }
void GoalXspiceBiasOverheadReference(benchmark::State& state) { TimeNgspice(state, TheDeck().exampleReference); }

BENCHMARK(GoalXspiceOverheadProject)->Name("Goal/XspiceOverhead/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GoalXspiceOverheadReference)
    ->Name("Goal/XspiceOverhead/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(GoalXspiceBiasOverheadProject)
    ->Name("Goal/XspiceBiasOverhead/project")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(GoalXspiceBiasOverheadReference)
    ->Name("Goal/XspiceBiasOverhead/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
