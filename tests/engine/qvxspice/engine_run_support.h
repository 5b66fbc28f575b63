// Running the engine program in tests, and reading what it leaves behind.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "engine/qvxspice/deck_translation.h"

namespace qvtest {

// A folder of its own for each test's netlists and results.
class EngineProject {
 public:
  explicit EngineProject(const std::string& subfolder = "");
  ~EngineProject();
  EngineProject(const EngineProject&) = delete;
  EngineProject& operator=(const EngineProject&) = delete;

  std::string Write(const std::string& name, const std::string& text) const;
  std::string Path(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Names of the files in the project folder whose names equal name ignoring case.
  std::vector<std::string> MatchesNoCase(const std::string& name) const;
  const std::string& folder() const { return folder_; }

 private:
  std::string root_;
  std::string folder_;
};

// Runs build/bin/qvxspice with args; its own output goes to <folder>/qvxspice.log.
qv::RunResult RunEngine(const std::vector<std::string>& args, const std::string& folder,
                        const std::atomic<bool>* cancel = nullptr);

// ngspice run by itself in batch on the project's direct.cir, its data in
// direct.raw and its output in direct.log: what the adapter's run is
// compared with.
qv::RunResult RunNgspiceOnDirectDeck(const EngineProject& project);

// Starts build/bin/qvxspice on netlist with -batch and TMPDIR=tmpdir (where
// its work folder goes), without waiting; its process id, or -1.
pid_t StartEngineProcess(const std::string& netlist, const std::string& tmpdir);

// What the viewer's listing reader makes of an XSPICE listing: the banner is
// the first line holding "SPICE"; "Warning: ", "*WARNING: " and "*ERROR*: "
// lines count; "*"
// lines are skipped; a line holding ".RAW" names the data file; "#" lines
// are directives; "TOTAL ELAPSED TIME:" ends the scan.
struct ListingScan {
  bool xspice = false;
  std::vector<std::string> bannerWords;
  std::string title;
  int warnings = 0;
  int errors = 0;
  bool rawData = false;
  bool elapsedTime = false;
  std::vector<std::string> directives;
  std::vector<std::string> warningLines;
  std::vector<std::string> errorLines;
};
ListingScan ScanListing(const std::string& path);

// One plot of a binary raw file with all its values.
struct RawPlot {
  std::string name;
  std::vector<std::string> variables;
  std::vector<std::vector<std::complex<double>>> values;  // per variable

  // The values of a variable; empty when the plot has none of that name.
  std::vector<double> Real(const std::string& variable) const;
  std::vector<std::complex<double>> Complex(const std::string& variable) const;
};

// Every plot of a binary raw file; false with error set when it cannot be read.
bool ReadRawPlots(const std::string& path, std::vector<RawPlot>& plots, std::string& error);

// The values of one variable of the first plot named plotName in a binary
// raw file; false with error set when it is not there.
bool ReadRawVector(const std::string& path, const std::string& plotName, const std::string& variable,
                   std::vector<std::complex<double>>& values, std::string& error);

// A netlist translated as a run translates it: the lines are written as
// <folder>/netlist.cir, the translation goes into <folder>/work, and what it
// wrote is read back.
struct DeckTranslationResult {
  struct Copy {
    std::string path;
    std::vector<std::string> lines;
  };
  qv::TranslatedDeck deck;
  std::string work;
  std::vector<std::string> engineLines;   // ngspice's deck
  std::vector<std::string> listingLines;  // the listing's deck
  std::vector<Copy> includeCopies;
  // As in deck.
  std::vector<qv::EngineMessage> messages;
  qv::DeckRunFacts run;
};
DeckTranslationResult TranslateLines(const std::vector<std::string>& lines, const std::string& folder);

// The file's text, for failure messages.
std::string FileText(const std::string& path);

// True when a running process has text in its command line (ngspice left behind).
bool ProcessWithArgumentRuns(const std::string& text);

// y at `at` on the straight line between the samples of x around it; NaN
// past the last sample.
inline double ValueAt(const std::vector<double>& x, const std::vector<double>& y, double at) {
  for (std::size_t i = 1; i < x.size(); ++i)
    if (x[i] >= at) return y[i - 1] + (at - x[i - 1]) * (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
  return NAN;
}

// A waveform y(x) against a known signal s(x), sampled at k * step for k = 1
// to count: the amplitude of s in y (for a sine s of amplitude 1) and the
// rms of what is left, y - s.
struct SignalAndRest {
  double amplitude = 0;
  double restRms = 0;
};
template <typename Signal>
SignalAndRest SplitSignal(const std::vector<double>& x, const std::vector<double>& y, double step, int count,
                          Signal signal) {
  double along = 0, squares = 0;
  for (int k = 1; k <= count; ++k) {
    const double s = signal(k * step);
    const double value = ValueAt(x, y, k * step);
    along += value * s;
    squares += (value - s) * (value - s);
  }
  return {2 * along / count, std::sqrt(squares / count)};
}

}  // namespace qvtest
