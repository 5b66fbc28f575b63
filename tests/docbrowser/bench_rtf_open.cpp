// The browser opening an RTF document whose one paragraph is a long row of
// tabs (as a listing pasted into a word processor gives): from the file to
// the laid-out rich-text control, for 128 kB to 1 MB of tabs. The time grows
// with the file's size: a megabyte costs at most a little more than eight
// times 128 kB, and 512 kB opens in under three seconds.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "common/message_box.h"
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
  state.counters["reference_ms"] = 3000;
}
void BM_Tabs1M(benchmark::State& state) {
  Open(state, 1024, 1);
  state.counters["limit_ratio"] = 1.5;
}
// Eight documents of 128 kB: what a megabyte costs where time grows as size.
void BM_Tabs8x128k(benchmark::State& state) { Open(state, 128, 8); }

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

}  // namespace

BENCHMARK(BM_Tabs128k)->Name("RtfTabs128k")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tabs256k)->Name("RtfTabs256k")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tabs512k)->Name("Goal/RtfTabs512k/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tabs1M)->Name("Goal/RtfTabsLinear/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tabs8x128k)->Name("Goal/RtfTabsLinear/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  // The rich-text control needs the toolkit up (under Xvfb where there is
  // no display).
  wxApp::SetInstance(new BenchApp);
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) return 1;
  if (!wxTheApp->CallOnInit()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  return 0;
}
