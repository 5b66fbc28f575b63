// What the engine program adds to a simulation: qvxspice on a deck against
// ngspice run directly on the same deck.
//
// Goal/XspiceOverhead: qvxspice at most 10 ms slower than ngspice alone on a
// small RC transient (tools/bench.sh prints the difference).
// Goal/XspiceBiasOverhead: the netlist of a generated schematic of 10,000
// parts as the schematic editor writes it (.OP, .PROBE, .OPTION SAVEOPB, so
// a bias point file besides the data, with every device's current), at most
// 10 ms slower than ngspice doing the same work itself: the analysis into
// its data file, then the device currents as the engine's control block
// asks for them.
// Goal/XspiceBias1e5: the same netlist of 100,000 parts, at most 1.3 times
// ngspice's .OP of the circuit alone. Goal/XspiceBiasLinear: how the
// engine's time grows from 10,000 parts to 100,000 (one run of the big
// netlist against ten runs of the small one, each in a process of its own),
// at most 1.15 times as fast as ngspice's own .OP of the same two circuits
// grows the same way: the simulator's work grows faster than its parts, and
// what the engine adds must not. The version cache lives in the benchmark's own folder and is
// filled before the timing, as after the first run of an installation.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "engine/qvxspice/bias_point.h"
#include "engine_run_support.h"

namespace {

const char* const kDeck =
    "RC low-pass step response\n"
    "V1 IN 0 PULSE(0 1 0 1N 1N 10M 20M)\n"
    "R1 IN OUT 1K\n"
    "C1 OUT 0 1U\n"
    ".TRAN 10U 5M 0 10U\n"
    ".END\n";

qv::RunResult Run(const std::vector<std::string>& argv);

// The netlist of qvexamples' generated schematic of parts (rows of
// resistors, each fed by a source), as the schematic editor's compiler
// writes it with its set-up: .OP, .PROBE and .OPTION SAVEOPB.
// path is the schematic's without its extension.
std::string EditorNetlist(int parts, const std::string& path) {
  Run({std::string(QV_BIN_DIR) + "/qvexamples", "--generate", std::to_string(parts), path + ".sch"});
  Run({std::string(QV_BIN_DIR) + "/qvnetlist", path + ".sch"});
  std::ifstream in(path + ".CIR", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The netlist's circuit and analyses without the lines only qvxspice reads
// (.PROBE, .OPTION, the '#' lines) and without its .END.
std::vector<std::string> NgspiceLines(const std::string& netlist) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < netlist.size()) {
    std::size_t end = netlist.find('\n', start);
    if (end == std::string::npos) end = netlist.size();
    std::string line = netlist.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(".PROBE", 0) == 0 || line.rfind(".OPTION", 0) == 0 || line.rfind("#", 0) == 0) continue;
    if (line == ".END") break;
    lines.push_back(line);
  }
  return lines;
}

// ngspice's own run of the netlist's .OP into its data file.
std::string OperatingPointDeck(const std::string& netlist) {
  std::string deck;
  for (const std::string& line : NgspiceLines(netlist)) deck += line + "\n";
  return deck + ".END\n";
}

// The same outputs as qvxspice's run of the netlist, made by ngspice alone
// the cheapest way it can: the analysis into its data file, which is the
// bias point's operating point (the netlist's only analysis is its .OP),
// then every device current the bias file holds asked of it, without a
// second operating point. That includes the plain resistors' currents the
// engine computes from the node voltages: ngspice has no other way to give
// them.
std::string SameWorkDeck(const std::string& netlist) {
  qv::BiasProbeScanner scanner;
  std::string deck;
  for (const std::string& line : NgspiceLines(netlist)) {
    scanner.Line(line);
    deck += line + "\n";
  }
  std::vector<qv::BiasCurrentProbe>& probes = scanner.probes();
  qv::AskEveryCurrent(probes);
  for (const std::string& line : qv::RunWithBiasPointControl(probes, "direct.raw", "direct-bias.raw",
                                                             "direct-bias.log", "ran", "ended", true)) {
    deck += line + "\n";
  }
  return deck + ".END\n";
}

struct Deck {
  qvtest::EngineProject project;
  std::string deck;
  std::string editor1e4;
  std::string sameWork1e4;
  std::string editor1e5;
  std::string operatingPoint1e4;
  std::string operatingPoint1e5;
  Deck() {
    deck = project.Write("RC.CIR", kDeck);
    ::setenv("XDG_CACHE_HOME", project.Path("cache").c_str(), 1);
    ::setenv("QV_NO_VIEWER", "1", 1);
  }
  // The big netlists are made when a goal first needs them.
  void MakeBig() {
    if (!editor1e4.empty()) return;
    const std::string netlist1e4 = EditorNetlist(10000, project.Path("GEN10K"));
    editor1e4 = project.Path("GEN10K.CIR");
    sameWork1e4 = project.Write("same-work-10k.cir", SameWorkDeck(netlist1e4));
    operatingPoint1e4 = project.Write("op-10k.cir", OperatingPointDeck(netlist1e4));
    const std::string netlist1e5 = EditorNetlist(100000, project.Path("GEN100K"));
    editor1e5 = project.Path("GEN100K.CIR");
    operatingPoint1e5 = project.Write("op-100k.cir", OperatingPointDeck(netlist1e5));
  }
};

Deck& TheDeck() {
  static Deck deck;
  return deck;
}

Deck& TheBigDecks() {
  Deck& deck = TheDeck();
  deck.MakeBig();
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

bool RunEngineOnce(const std::string& deck) { return Run(EngineCommand(deck)).exitCode == 0; }

void TimeEngine(benchmark::State& state, const std::string& deck) {
  RunEngineOnce(deck);  // asks ngspice for its version once
  for (auto _ : state) {
    if (!RunEngineOnce(deck)) state.SkipWithError("qvxspice failed");
  }
  state.counters["limit_extra_ms"] = 10;
  state.counters["threads_used"] = 1;
}

void TimeNgspice(benchmark::State& state, const std::vector<std::string>& argv) {
  for (auto _ : state) {
    if (Run(argv).exitCode != 0) state.SkipWithError("ngspice failed");
  }
  state.counters["threads_used"] = 1;
}

std::vector<std::string> NgspiceWithData(const std::string& deck) {
  return {"ngspice", "-b", "-r", "direct.raw", deck};
}

void GoalXspiceOverheadProject(benchmark::State& state) { TimeEngine(state, TheDeck().deck); }
void GoalXspiceOverheadReference(benchmark::State& state) { TimeNgspice(state, NgspiceWithData(TheDeck().deck)); }
void GoalXspiceBiasOverheadProject(benchmark::State& state) { TimeEngine(state, TheBigDecks().editor1e4); }
// The control block writes the data and ends ngspice itself.
void GoalXspiceBiasOverheadReference(benchmark::State& state) {
  TimeNgspice(state, {"ngspice", "-b", TheBigDecks().sameWork1e4});
}

// qvxspice on the netlist of 100,000 parts, at most limitRatio times the
// reference.
void TimeEngine1e5(benchmark::State& state, double limitRatio) {
  RunEngineOnce(TheBigDecks().editor1e5);
  for (auto _ : state) {
    if (!RunEngineOnce(TheBigDecks().editor1e5)) state.SkipWithError("qvxspice failed");
  }
  state.counters["limit_ratio"] = limitRatio;
  state.counters["threads_used"] = 1;
}

void GoalXspiceBias1e5Project(benchmark::State& state) { TimeEngine1e5(state, 1.3); }
void GoalXspiceBias1e5Reference(benchmark::State& state) {
  TimeNgspice(state, NgspiceWithData(TheBigDecks().operatingPoint1e5));
}

// The growth of a program's time from the small netlist to the big one:
// one run of the big against ten of the small, the figure given as that
// quotient (in seconds, for the manual timing). run says whether a run went
// well.
template <typename Run>
void TimeGrowth(benchmark::State& state, const char* what, Run run) {
  using Clock = std::chrono::steady_clock;
  run(false);
  run(true);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    bool ran = run(true);
    const Clock::time_point between = Clock::now();
    for (int i = 0; i < 10; ++i) ran = run(false) && ran;
    const Clock::time_point end = Clock::now();
    if (!ran) {
      state.SkipWithError(what);
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(between - start).count() /
                           std::chrono::duration<double>(end - between).count());
  }
  state.counters["growth"] = 1;
  state.counters["threads_used"] = 1;
}

void GoalXspiceBiasLinearProject(benchmark::State& state) {
  TimeGrowth(state, "qvxspice failed", [](bool big) {
    return RunEngineOnce(big ? TheBigDecks().editor1e5 : TheBigDecks().editor1e4);
  });
  state.counters["limit_ratio"] = 1.15;
}
void GoalXspiceBiasLinearReference(benchmark::State& state) {
  TimeGrowth(state, "ngspice failed", [](bool big) {
    return Run(NgspiceWithData(big ? TheBigDecks().operatingPoint1e5 : TheBigDecks().operatingPoint1e4)).exitCode == 0;
  });
}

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
BENCHMARK(GoalXspiceBias1e5Project)->Name("Goal/XspiceBias1e5/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GoalXspiceBias1e5Reference)
    ->Name("Goal/XspiceBias1e5/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(GoalXspiceBiasLinearProject)
    ->Name("Goal/XspiceBiasLinear/project")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(GoalXspiceBiasLinearReference)
    ->Name("Goal/XspiceBiasLinear/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
