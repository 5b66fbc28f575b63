/*
 * Runs the engine program or plain ngspice for tests and turns the files they leave into values
 * that can be compared. A project object owns a temporary folder that lasts as long as the object,
 * so results have to be read before it goes. The run helpers wait for the program and send its
 * output to a log in that folder, while StartEngineProcess returns at once. The readers take
 * listings and binary raw files apart from their text and bytes, and TranslateLines calls the deck
 * translation directly, without starting a process.
 */
#include "engine_run_support.h"

#include <dirent.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/find_file.h"
#include "common/text_lines.h"

extern char** environ;

namespace qvtest {

namespace fs = std::filesystem;

namespace {

// The cast matters because toupper is undefined for negative values, which a plain char above 127
// can be.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Searching backwards from position 0 can match only at the start, so the rest of a long line is
// not searched.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

EngineProject::EngineProject(const std::string& subfolder) {
  // mkdtemp replaces the six X in place, so it needs a writable string; the result is copied into
  // root_.
  std::string pattern = (fs::temp_directory_path() / "qvxrun-XXXXXX").string();
  root_ = ::mkdtemp(pattern.data());
  // root_ is kept apart from folder_ so that the destructor removes the whole tree, not just the
  // subfolder.
  folder_ = subfolder.empty() ? root_ : root_ + "/" + subfolder;
  fs::create_directories(folder_);
}

EngineProject::~EngineProject() {
  // With an error code, remove_all reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string EngineProject::Write(const std::string& name, const std::string& text) const {
  const std::string p = Path(name);
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // its path is returned. Binary mode keeps line endings as given.
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

std::string EngineProject::Path(const std::string& name) const { return folder_ + "/" + name; }

bool EngineProject::Exists(const std::string& name) const { return fs::exists(Path(name)); }

std::vector<std::string> EngineProject::MatchesNoCase(const std::string& name) const {
  std::vector<std::string> found;
  // Where the file system tells case apart, several names can match; their order is that of the
  // directory, which is unspecified.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    if (qv::EqualsNoCase(entry.path().filename().string(), name)) found.push_back(entry.path().filename().string());
  }
  return found;
}

qv::RunResult RunEngine(const std::vector<std::string>& args, const std::string& folder,
                        const std::atomic<bool>* cancel) {
  std::vector<std::string> argv{std::string(QV_BIN_DIR) + "/qvxspice"};
  argv.insert(argv.end(), args.begin(), args.end());
  qv::StartOptions options;
  options.workingDir = folder;
  options.stdoutPath = folder + "/qvxspice.log";
  options.stderrPath = options.stdoutPath;
  return qv::RunProgramAndWait(argv, options, cancel);
}

qv::RunResult RunNgspiceOnDirectDeck(const EngineProject& project) {
  qv::StartOptions options;
  options.workingDir = project.folder();
  options.stdoutPath = project.Path("direct.log");
  options.stderrPath = project.Path("direct.log");
  return qv::RunProgramAndWait({"ngspice", "-b", "-r", "direct.raw", "direct.cir"}, options);
}

pid_t StartEngineProcess(const std::string& netlist, const std::string& tmpdir) {
  const std::string qvxspice = std::string(QV_BIN_DIR) + "/qvxspice";
  const std::string variable = "TMPDIR=" + tmpdir;
  std::vector<char*> env;
  // Any inherited TMPDIR is dropped so that the child finds just the one added below. The entries
  // are borrowed pointers, into environ and into variable, and need to live only until posix_spawn
  // returns.
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
  env.push_back(const_cast<char*>(variable.c_str()));
  env.push_back(nullptr);
  char* argv[] = {const_cast<char*>(qvxspice.c_str()), const_cast<char*>(netlist.c_str()),
                  const_cast<char*>("-batch"), nullptr};
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, env.data()) != 0) return -1;
  // The process is not waited for here, so reaping it is left to the caller.
  return pid;
}

ListingScan ScanListing(const std::string& path) {
  ListingScan scan;
  std::vector<std::string> lines;
  if (!qv::ReadTextLines(path, lines)) return scan;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    const std::string upper = Upper(line);
    if (upper.find("SPICE") == std::string::npos) continue;
    // Only the first line holding SPICE, in any case, decides this; the loop stops there.
    scan.xspice = upper.find("XSPICE") != std::string::npos || upper.find("SPICE3") != std::string::npos;
    std::string word;
    // The added space ends the last word, which would otherwise never be stored. Runs of spaces
    // give no empty words.
    for (char c : line + " ") {
      if (c == ' ') {
        if (!word.empty()) scan.bannerWords.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    break;
  }
  bool titleNext = false;
  for (std::string line : lines) {
    if (line.size() > 255) line.resize(255);
    // Tested before the heading check below, so the title is the line after "INPUT DECK:" and not
    // the heading itself.
    if (titleNext) {
      scan.title = line;
      titleNext = false;
    }
    if (Upper(line) == "INPUT DECK:") titleNext = true;
    // Messages are counted before lines starting with "*" are skipped, since "*WARNING: " and
    // "*ERROR*: " start with one too.
    if (StartsWith(line, "Warning: ") || StartsWith(line, "*WARNING: ")) {
      ++scan.warnings;
      scan.warningLines.push_back(line);
    }
    if (StartsWith(line, "*ERROR*: ") || StartsWith(line, "Fatal error: ")) {
      ++scan.errors;
      scan.errorLines.push_back(line);
    }
    if (StartsWith(line, "*")) continue;
    const std::size_t semicolon = line.find(';');
    // From here on only the part before the semicolon counts: a ".RAW" behind it is not seen, and
    // directives are stored without it.
    if (semicolon != std::string::npos) line.resize(semicolon);
    const std::string upper = Upper(line);
    if (upper.find("TOTAL JOB TIME") != std::string::npos || upper.find("TOTAL ELAPSED TIME:") != std::string::npos) {
      scan.elapsedTime = true;
      break;
    }
    if (upper.find(".RAW") != std::string::npos) scan.rawData = true;
    if (StartsWith(line, "#")) scan.directives.push_back(line);
  }
  return scan;
}

std::vector<std::complex<double>> RawPlot::Complex(const std::string& variable) const {
  for (std::size_t v = 0; v < variables.size(); ++v) {
    if (variables[v] == variable) return values[v];
  }
  return {};
}

std::vector<double> RawPlot::Real(const std::string& variable) const {
  std::vector<double> out;
  for (const std::complex<double>& c : Complex(variable)) out.push_back(c.real());
  return out;
}

// Each round reads one text header up to "Binary:" and then the block of values behind it. On
// failure, plots completed earlier stay in the list.
bool ReadRawPlots(const std::string& path, std::vector<RawPlot>& plots, std::string& error) {
  plots.clear();
  std::string data;
  if (!qv::ReadFileText(path, data)) {
    error = "cannot read " + path;
    return false;
  }
  std::size_t pos = 0;
  while (pos < data.size()) {
    RawPlot plot;
    bool complex = false;
    long long points = 0;
    std::size_t binary = std::string::npos;
    while (pos < data.size()) {
      std::size_t nl = data.find('\n', pos);
      if (nl == std::string::npos) nl = data.size();
      const std::string line = data.substr(pos, nl - pos);
      pos = nl + 1;
      if (StartsWith(line, "Plotname: ")) plot.name = line.substr(10);
      if (StartsWith(line, "Flags: ")) complex = line.find("complex") != std::string::npos;
      if (StartsWith(line, "No. Points: ")) points = std::atoll(line.c_str() + 12);
      if (StartsWith(line, "\t")) {
        // A variable line is tab, index, tab, name, tab, type. For "\t0\ttime\ttime", a is 2 and b
        // is 7, so the name is the 4 characters from 3.
        std::size_t a = line.find('\t', 1);
        std::size_t b = line.find('\t', a + 1);
        if (a != std::string::npos) plot.variables.push_back(line.substr(a + 1, b - a - 1));
      }
      if (line == "Binary:") {
        // pos is already past the newline, so this is the first byte of the values.
        binary = pos;
        break;
      }
    }
    if (binary == std::string::npos) break;
    const std::size_t width = complex ? 16 : 8;
    const std::size_t count = plot.variables.size();
    // Three points of two real variables take 3 * 2 * 8 = 48 bytes; complex ones take 96.
    const std::size_t size = static_cast<std::size_t>(points) * count * width;
    if (binary + size > data.size()) {
      error = "values cut short in " + path;
      return false;
    }
    plot.values.assign(count, {});
    for (long long p = 0; p < points; ++p) {
      for (std::size_t v = 0; v < count; ++v) {
        double re = 0, im = 0;
        // The file holds all variables of one point together, whereas values is kept per variable.
        // With two real variables, point 1 of variable 1 lies (1 * 2 + 1) * 8 = 24 bytes in.
        const std::size_t at = binary + (static_cast<std::size_t>(p) * count + v) * width;
        std::memcpy(&re, data.data() + at, 8);  // ngspice writes the host's doubles
        if (complex) std::memcpy(&im, data.data() + at + 8, 8);
        plot.values[v].emplace_back(re, im);
      }
    }
    plots.push_back(std::move(plot));
    // Jumps over the values as a block, because their bytes may contain newlines that are not line
    // ends.
    pos = binary + size;
  }
  return true;
}

bool ReadRawVector(const std::string& path, const std::string& plotName, const std::string& variable,
                   std::vector<std::complex<double>>& values, std::string& error) {
  values.clear();
  std::vector<RawPlot> plots;
  if (!ReadRawPlots(path, plots, error)) return false;
  for (const RawPlot& plot : plots) {
    if (plot.name != plotName) continue;
    values = plot.Complex(variable);
    if (values.empty()) error = "no variable " + variable + " in plot " + plotName;
    // The first plot of that name decides; later ones with the same name are not tried.
    return !values.empty();
  }
  error = "no plot " + plotName + " in " + path;
  return false;
}

DeckTranslationResult TranslateLines(const std::vector<std::string>& lines, const std::string& folder) {
  DeckTranslationResult r;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  const std::string netlist = folder + "/netlist.cir";
  std::ofstream(netlist, std::ios::binary) << text;
  r.work = folder + "/work";
  // Clears what an earlier call in the same folder left, so that only this translation's files are
  // read back.
  fs::remove_all(r.work);
  fs::create_directories(r.work);
  r.deck = qv::TranslateDeck(netlist, r.work);
  r.messages = r.deck.messages;
  r.run = r.deck.run;
  qv::ReadTextLines(r.deck.enginePath, r.engineLines);
  const std::string listing = r.work + "/listing-deck.txt";
  {
    // The block ends the writer before the listing deck is read back below.
    qv::DeckLineWriter out;
    out.Open(listing);
    qv::WriteListingDeck(out, netlist, r.deck.listingInserts);
  }
  qv::ReadTextLines(listing, r.listingLines);
  // The copies are numbered from 1, so two of them are include1.cir and include2.cir.
  for (int k = 1; k <= r.deck.includeCopies; ++k) {
    DeckTranslationResult::Copy copy;
    copy.path = r.work + "/include" + std::to_string(k) + ".cir";
    qv::ReadTextLines(copy.path, copy.lines);
    r.includeCopies.push_back(std::move(copy));
  }
  return r;
}

std::string FileText(const std::string& path) {
  std::string text;
  if (!qv::ReadFileText(path, text)) return "(no file " + path + ")";
  return text;
}

bool ProcessWithArgumentRuns(const std::string& text) {
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (const dirent* e = ::readdir(proc)) {
    // In /proc the entries named by a number are the processes.
    if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
    std::string cmdline;
    // A process may end between the directory read and this one; it is then passed over.
    if (!qv::ReadFileText(std::string("/proc/") + e->d_name + "/cmdline", cmdline)) continue;
    // The kernel separates arguments with NUL bytes. As spaces, they let text span several
    // arguments, such as "ngspice -b". The calling process is searched as well, so its own command
    // line must not contain text.
    for (char& c : cmdline) {
      if (c == '\0') c = ' ';
    }
    if (cmdline.find(text) != std::string::npos) {
      found = true;
      break;
    }
  }
  ::closedir(proc);
  return found;
}

}  // namespace qvtest
