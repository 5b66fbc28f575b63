// Netlist compile, schematic read and schematic write of generated
// schematics (rows of resistors, tools/schematic_builder/big_schematic.h) of
// 1k, 10k and 100k parts, in the benchmark's own process; and the goals,
// each a whole program in a fresh process, as a user runs it: the
// qvnetlist program on 10k, 100k and 10^6 parts against ngspice reading
// the netlist it writes, and its cost per part from 10^5 to 10^6 parts
// (one run on 10^6 against ten on 10^5). The in-process compile of 100k
// parts stays a goal of a fixed time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <unistd.h>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/simulation/netlist_compiler.h"
#include "common/program_start.h"
#include "tools/schematic_builder/big_schematic.h"
#include "tools/schematic_builder/schematic_builder.h"

namespace {

namespace fs = std::filesystem;

// At 10k parts both programs' own starts are much of the time.
constexpr double kLimit10k = 1.0;

// The generated files live in one temporary folder for the whole run.
class Files {
 public:
  Files() {
    std::string pattern = (fs::temp_directory_path() / "qv_bench_netlist_XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    StartBlankSchematic();
  }
  ~Files() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // The schematic of parts parts, written once.
  const std::string& Path(int parts) {
    auto found = paths_.find(parts);
    if (found != paths_.end()) return found->second;
    const std::string path = dir_ + "/generated" + std::to_string(parts) + ".sch";
    Build(parts);
    SetSchematicPath(path.c_str());
    if (WriteSchematicFile(path.c_str()) != 0) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return paths_[parts] = path;
  }
  // A fresh document holding the generated schematic.
  static void Build(int parts) {
    ClearSchematic();
    ResetSimulationSetup();
    OpenDefaultSymbolLibrary();
    InitTitleBlock();
    BuildBigSchematic(parts);
    Doc().gSimSetup.active = 1;
    Doc().gSimSetup.biasState = 1;
    Doc().gSimSetup.opOn = 1;
    if (Doc().gCurrentPage != 0) {
      SavePageState(Doc().gCurrentPage);
      GoToPage(0);
    }
  }

 private:
  std::string dir_;
  std::map<int, std::string> paths_;
};

Files& TheFiles() {
  static Files files;
  return files;
}

bool Read(const std::string& path) {
  SetSchematicPath(path.c_str());
  return StoreSchematicRead(ReadSchematicFile(path, kReadDocument)) == 1;
}

bool Compile() {
  return CompileNetlist(Doc(), NetlistCompileInputsOf(Doc(), Session()), kCompileForRun).code > 0;
}

void ReadFile(benchmark::State& state, int parts) {
  const std::string& path = TheFiles().Path(parts);
  for (auto _ : state)
    if (!Read(path)) state.SkipWithError("the schematic did not read");
  state.counters["threads_used"] = 1;
}

void CompileFile(benchmark::State& state, int parts) {
  if (!Read(TheFiles().Path(parts))) {
    state.SkipWithError("the schematic did not read");
    return;
  }
  for (auto _ : state)
    if (!Compile()) state.SkipWithError("the netlist did not compile");
  state.counters["threads_used"] = 1;
}

void WriteFile(benchmark::State& state, int parts) {
  const std::string path = TheFiles().Path(parts) + ".copy";
  Files::Build(parts);
  for (auto _ : state)
    if (WriteSchematicFile(path.c_str()) != 0) state.SkipWithError("the schematic did not write");
  std::remove(path.c_str());
}

// The netlist qvnetlist writes beside path: the newest .CIR file there;
// empty when there is none.
std::string NetlistBeside(const std::string& path) {
  std::string found;
  fs::file_time_type newest{};
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(path).parent_path())) {
    if (e.path().extension() != ".CIR" || (!found.empty() && e.last_write_time() <= newest)) continue;
    found = e.path().string();
    newest = e.last_write_time();
  }
  return found;
}

qv::RunResult RunQuietly(const std::vector<std::string>& argv, const std::string& folder) {
  qv::StartOptions options;
  options.workingDir = folder;
  options.stdoutPath = "run.log";
  options.stderrPath = "run.log";
  return qv::RunProgramAndWait(argv, options);
}

std::vector<std::string> QvnetlistCommand(int parts) {
  return {std::string(QV_BIN_DIR) + "/qvnetlist", TheFiles().Path(parts)};
}

// times runs of the qvnetlist program on parts parts, each in a fresh
// process; the schematic is generated before the clock starts.
void QvnetlistRuns(benchmark::State& state, int parts, int times, double limitRatio) {
  const std::vector<std::string> command = QvnetlistCommand(parts);
  const std::string folder = fs::path(TheFiles().Path(parts)).parent_path().string();
  for (auto _ : state)
    for (int k = 0; k < times; ++k)
      if (RunQuietly(command, folder).exitCode != 0) {
        state.SkipWithError("qvnetlist failed");
        break;
      }
  if (limitRatio > 0) state.counters["limit_ratio"] = limitRatio;
  state.counters["threads_used"] = 1;
}

// ngspice reading the netlist qvnetlist writes, with its analyses, its
// .PROBE and the engine adapter's "#" lines taken out and a control block
// that only quits: it parses every line, sets the circuit up and ends
// without simulating (without an analysis and without the block, ngspice -b
// ends with a failure code). A bare .PROBE would make ngspice put a
// measuring source at every device, which is work of its own, not reading.
void NgspiceParse(benchmark::State& state, int parts) {
  const std::string schematic = TheFiles().Path(parts);
  const std::string folder = fs::path(schematic).parent_path().string();
  if (RunQuietly(QvnetlistCommand(parts), folder).exitCode != 0) {
    state.SkipWithError("qvnetlist failed");
    return;
  }
  const std::string netlist = NetlistBeside(schematic);
  std::ifstream in(netlist);
  const std::string parsed = folder + "/parsed" + std::to_string(parts) + ".cir";
  std::ofstream out(parsed);
  std::string line;
  while (std::getline(in, line)) {
    static const char* const kAnalyses[] = {".OP", ".TRAN", ".AC",  ".DC",    ".NOISE",
                                            ".TF", ".SENS", ".PZ", ".DISTO", ".PROBE"};
    // The end line goes too (the control block comes before a new one), and
    // the "#" lines, which the engine adapter reads and takes out.
    bool analysis = line == ".END" || line == ".END\r" || line.starts_with('#');
    for (const char* a : kAnalyses)
      analysis = analysis || line.compare(0, std::strlen(a), a) == 0;
    if (!analysis) out << line << '\n';
  }
  out << ".control\nquit 0\n.endc\n.end\n";
  out.close();
  if (netlist.empty() || !out) {
    state.SkipWithError("no netlist");
    return;
  }
  for (auto _ : state) {
    if (RunQuietly({"ngspice", "-b", parsed}, folder).exitCode != 0) {
      // The first line that tells why, from ngspice's output.
      std::ifstream log(folder + "/run.log");
      std::string why;
      while (std::getline(log, line) && why.size() < 200)
        if (!why.empty() || line.find("rror") != std::string::npos) why += line + " ";
      state.SkipWithError(("ngspice failed: " + why).c_str());
      break;
    }
  }
  state.counters["threads_used"] = 1;
}

void Register() {
  for (int parts : {1000, 10000, 100000}) {
    const std::string size = std::to_string(parts / 1000) + "k";
    using Run = void (*)(benchmark::State&, int);
    const std::pair<std::string, Run> runs[] = {{"Compile/", CompileFile}, {"Read/", ReadFile}, {"Write/", WriteFile}};
    for (const auto& [name, run] : runs)
      benchmark::RegisterBenchmark((name + size).c_str(), run, parts)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::RegisterBenchmark("Goal/Netlist100k/project", [](benchmark::State& state) {
    CompileFile(state, 100000);
    state.counters["reference_ms"] = 2000;
  })->Unit(benchmark::kMillisecond)->UseRealTime();
  // The whole program against ngspice reading what it wrote.
  const std::pair<const char*, int> againstEngine[] = {
      {"NetlistCompile10k", 10000}, {"Qvnetlist100k", 100000}, {"Qvnetlist1M", 1000000}};
  const double engineLimits[] = {kLimit10k, 0.7, 0.8};
  for (int k = 0; k < 3; ++k) {
    const auto [goal, parts] = againstEngine[k];
    const double limit = engineLimits[k];
    benchmark::RegisterBenchmark((std::string("Goal/") + goal + "/project").c_str(),
                                 [parts, limit](benchmark::State& state) { QvnetlistRuns(state, parts, 1, limit); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("Goal/") + goal + "/reference").c_str(), NgspiceParse, parts)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  // The cost per part from 10^5 to 10^6 parts: one fresh run on 10^6
  // against ten on 10^5, where time grows as the parts.
  benchmark::RegisterBenchmark("Goal/NetlistGrowth1M/project",
                               [](benchmark::State& state) { QvnetlistRuns(state, 1000000, 1, 1.15); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Goal/NetlistGrowth1M/reference",
                               [](benchmark::State& state) { QvnetlistRuns(state, 100000, 10, 0); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
