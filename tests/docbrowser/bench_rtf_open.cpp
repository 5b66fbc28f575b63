// The browser opening an RTF document whose one paragraph is a long row of
// tabs (as a listing pasted into a word processor gives): from the file to
// the laid-out rich-text control, for 128 kB to 1 MB of tabs. The time grows
// with the file's size: a megabyte costs at most a little more than eight
// times 128 kB, each open in a fresh process (its memory had from the
// system, as a user's first open has it), and 512 kB opens in well under a
// second.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "common/message_box.h"
#include "common/program_start.h"
#include "docbrowser/browser_globals.h"
#include "docbrowser/ui/browser_frame.h"
#include "docbrowser/ui/browser_view.h"

namespace {

namespace fs = std::filesystem;

// A folder of RTF files of n kB of tabs, half as TAB characters and half as
// \tab words.
class TabFiles {
 public:
  TabFiles() {
    std::string pattern = (fs::temp_directory_path() / "qv_bench_rtf_XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~TabFiles() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string File(int kilobytes) {
    const fs::path path = fs::path(dir_) / ("tabs" + std::to_string(kilobytes) + ".rtf");
    if (!fs::exists(path)) {
      std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\f0\\fs20 ";
      const std::size_t tabs = static_cast<std::size_t>(kilobytes) * 1024;
      for (std::size_t i = 0; i < tabs / 2; ++i) rtf += '\t';
      for (std::size_t i = 0; i < tabs / 2; i += 8) rtf += "\\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab ";
      rtf += "\\par}";
      std::ofstream(path, std::ios::binary) << rtf;
    }
    return path.string();
  }

 private:
  std::string dir_;
};

TabFiles& Files() {
  static TabFiles files;
  return files;
}

// One browser window, as the program makes it, that opens the file.
bool OpenInBrowser(const std::string& path) {
  qv::docbrowser::ResetBrowserGlobals();
  auto* frame = new qv::docbrowser::BrowserFrame(nullptr);
  frame->Show();
  const bool ok = frame->NewDocument() && frame->OpenFile(path) && frame->view().rich();
  frame->view().SetModified(false);
  // Destroyed at once: the next open must not find this window's pending
  // work in its time.
  delete frame;
  return ok;
}

void Open(benchmark::State& state, int kilobytes, int times) {
  const std::string path = Files().File(kilobytes);
  qv::ScopedScriptedMessages messages;
  for (auto _ : state) {
    for (int i = 0; i < times; ++i) {
      if (!OpenInBrowser(path)) {
        state.SkipWithError("the browser did not open the document as rich text");
        return;
      }
    }
  }
  state.counters["kB"] = kilobytes;
  state.counters["threads_used"] = 1;
}

void BM_Tabs128k(benchmark::State& state) { Open(state, 128, 1); }
void BM_Tabs256k(benchmark::State& state) { Open(state, 256, 1); }
void BM_Tabs512k(benchmark::State& state) {
  Open(state, 512, 1);
  // About twice the slowest open of the whole runs on one or three cores
  // under load (86 to 166 ms): a paragraph's time gone quadratic again, or a
  // round trip to the display per tab, shows at once.
  state.counters["reference_ms"] = 300;
}
// The option that makes this program open one file in a fresh process and
// print the open's time in milliseconds: the toolkit's own start is not
// the open's.
constexpr char kOpenOnce[] = "--open-once";

// times opens of the file of kilobytes kB, each in a fresh process of this
// program; the time is the opens' own.
void OpenFresh(benchmark::State& state, int kilobytes, int times) {
  const std::string path = Files().File(kilobytes);
  const std::string timing = fs::path(path).parent_path() / "open_ms.txt";
  qv::StartOptions options;
  options.stdoutPath = timing;
  for (auto _ : state) {
    double ms = 0;
    for (int i = 0; i < times; ++i) {
      const qv::RunResult r = qv::RunProgramAndWait({"/proc/self/exe", kOpenOnce, path}, options);
      double one = -1;
      if (std::FILE* f = std::fopen(timing.c_str(), "r")) {
        if (std::fscanf(f, "%lf", &one) != 1) one = -1;
        std::fclose(f);
      }
      if (!r.started || r.exitCode != 0 || one < 0) {
        state.SkipWithError("the browser did not open the document as rich text");
        return;
      }
      ms += one;
    }
    state.SetIterationTime(ms / 1000);
  }
  state.counters["kB"] = kilobytes;
  state.counters["threads_used"] = 1;
}

void BM_Tabs1M(benchmark::State& state) {
  OpenFresh(state, 1024, 1);
  state.counters["limit_ratio"] = 1.5;
}
// Eight documents of 128 kB: what a megabyte costs where time grows as size.
void BM_Tabs8x128k(benchmark::State& state) { OpenFresh(state, 128, 8); }

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

}  // namespace

BENCHMARK(BM_Tabs128k)->Name("RtfTabs128k")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tabs256k)->Name("RtfTabs256k")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tabs512k)->Name("Goal/RtfTabs512k/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tabs1M)->Name("Goal/RtfTabsLinear/project")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Tabs8x128k)->Name("Goal/RtfTabsLinear/reference")->Unit(benchmark::kMillisecond)->UseManualTime();

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  // The rich-text control needs the toolkit up (under Xvfb where there is
  // no display).
  wxApp::SetInstance(new BenchApp);
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) return 1;
  if (!wxTheApp->CallOnInit()) return 1;
  if (argc == 3 && std::strcmp(argv[1], kOpenOnce) == 0) {
    qv::ScopedScriptedMessages messages;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = OpenInBrowser(argv[2]);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", took.count());
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  return 0;
}
