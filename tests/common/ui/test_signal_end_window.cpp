// A program of the suite ended by a signal while the toolkit's own print
// or page set-up dialog is open: a session end (SIGTERM) or a terminal that went away
// (SIGHUP). The dialog is opened by the program's key as a user opens it;
// the program ends by itself within 5 s, its end opens no dialog, galder32
// keeps its change without writing over a file it did not read, and the
// others leave their files as they were and no work files behind. The
// launcher, which has no print dialog, ends the same way from its Launch
// dialog.
#include <gtest/gtest.h>

#include <signal.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/common/ui/model_database_steps.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/program_process.h"
#include "tests/support/x_input.h"

namespace {

namespace fs = std::filesystem;

// The time a program has to end after the signal.
constexpr int kEndMs = 5000;

struct SignalEndCase {
  const char* name;
  const char* program;
  std::string document;   // the file the program opens; "" starts it on its own
  std::string companion;  // a file it reads beside the document, or ""
  const char* title;      // a word of its window's title once it is ready
  // What the user changes in the program's window before printing.
  std::function<void(const std::string& window)> change;
  // What must be on disk after the end, given the test's folder and the
  // program's home.
  std::function<void(const fs::path& folder, const fs::path& home)> check;
  // The keys that open the toolkit's dialog, and its title.
  std::vector<std::string> keys = {"ctrl+p"};
  const char* dialog = "^Print$";
};

void PrintTo(const SignalEndCase& c, std::ostream* os) { *os << c.name; }

std::string FixtureData(const std::string& name) { return std::string(QV_TEST_DATA_DIR) + "/" + name; }

// The parts of a schematic as schdump lists them.
int SchematicParts(const fs::path& schematic, const fs::path& folder) {
  const std::string dump =
      qvtest::RunDecoder(std::string(QV_BIN_DIR) + "/schdump", {schematic.string()}, (folder / "dump.txt").string());
  std::istringstream lines(dump);
  int parts = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos && line.compare(start, 6, "part \"") == 0) ++parts;
  }
  return parts;
}

// G hangs a ground on the pointer, a click drops it, Esc ends the tool.
void PlaceAGround(const std::string& window) {
  qvtest::Xdo({"mousemove", "--window", window, "600", "420"});
  qvtest::PressKeys(window, {"g"});
  qvtest::Xdo({"mousemove", "--window", window, "620", "440", "click", "1"});
  qvtest::PressKeys(window, {"Escape"});
}

void TypeAtTheEnd(const std::string& window) {
  qvtest::PressKeys(window, {"ctrl+End"});
  qvtest::TypeText("typed but never saved\n");
}

// Started on its own, on a new untitled.sch: the earlier run's untitled.sch
// stays as it was, the ground goes into untitled1.sch.
void GroundBesideTheEarlierUntitled(const fs::path& folder, const fs::path& home) {
  EXPECT_EQ(qvtest::ReadWholeFile(home / "untitled.sch"), qvtest::ReadWholeFile(FixtureData("schematic/rc_filter.sch")));
  ASSERT_TRUE(fs::exists(home / "untitled1.sch"));
  EXPECT_EQ(SchematicParts(home / "untitled1.sch", folder), 1);
}

// On its file: the ground saved in it, the file read kept as the backup.
void GroundSavedInTheFile(const fs::path& folder, const fs::path&) {
  EXPECT_EQ(SchematicParts(folder / "rc_filter.sch", folder),
            SchematicParts(FixtureData("schematic/rc_filter.sch"), folder) + 1);
  EXPECT_EQ(qvtest::ReadWholeFile(folder / "rc_filter.bks"), qvtest::ReadWholeFile(FixtureData("schematic/rc_filter.sch")));
}

// The file as the test copied it in, byte for byte.
std::function<void(const fs::path&, const fs::path&)> Unchanged(const std::string& source) {
  return [source](const fs::path& folder, const fs::path&) {
    EXPECT_EQ(qvtest::ReadWholeFile(folder / fs::path(source).filename()), qvtest::ReadWholeFile(source));
  };
}

// The file as it was, and the text typed kept beside it under the next
// free name (rc_filter1.cir for rc_filter.cir).
std::function<void(const fs::path&, const fs::path&)> KeptBeside(const std::string& source, const std::string& kept) {
  return [source, kept](const fs::path& folder, const fs::path& home) {
    Unchanged(source)(folder, home);
    const std::string text = qvtest::ReadWholeFile(folder / kept);
    EXPECT_NE(text.find("typed but never saved"), std::string::npos) << kept << ":\n" << text;
    EXPECT_EQ(text.substr(0, 40), qvtest::ReadWholeFile(source).substr(0, 40));
  };
}

class SignalEndWindowTest : public ::testing::TestWithParam<std::tuple<SignalEndCase, int>> {
 protected:
  void SetUp() override {
    const std::string missing = qvtest::MissingDecoders({"xdotool", "import"});
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    // The program keeps its settings, and an untitled schematic, in the
    // test's folder.
    home_.emplace(folder_.path());
  }
  void TearDown() override { home_.reset(); }

  std::string Output() { return qvtest::ReadWholeFile(folder_ / "program.out"); }

  qvtest::TempFolder folder_;
  std::optional<qvtest::ProgramHome> home_;
};

TEST_P(SignalEndWindowTest, EndsWithinFiveSecondsWithTheToolkitsPrintDialogOpen) {
  const auto& [c, signal] = GetParam();
  std::vector<std::string> args{std::string(QV_BIN_DIR) + "/" + c.program};
  if (!c.document.empty()) {
    const fs::path document = folder_ / fs::path(c.document).filename();
    fs::copy_file(c.document, document);
    args.push_back(document.string());
  }
  if (!c.companion.empty()) fs::copy_file(c.companion, folder_ / fs::path(c.companion).filename());
  // An untitled schematic an earlier run left where the editor starts.
  fs::copy_file(FixtureData("schematic/rc_filter.sch"), folder_ / "HOME/untitled.sch");

  qvtest::ProgramProcess program;
  ASSERT_TRUE(program.Start(args, folder_ / "program.out"));
  const std::string window = qvtest::WaitForReadyWindow(program.pid(), c.title, 30000);
  ASSERT_FALSE(window.empty()) << c.program << " showed no window\n" << Output();
  c.change(window);
  // Its keys, given again should a program that has just shown its window
  // miss them.
  std::string dialog;
  for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
    // A menu a missed key left open is closed first.
    if (attempt > 0) qvtest::PressKeys(window, {"Escape"});
    qvtest::PressKeys(window, c.keys);
    dialog = qvtest::WaitForWindow(c.dialog, 8000, program.pid());
  }
  ASSERT_FALSE(dialog.empty()) << c.program << " showed no " << c.dialog << "\n" << Output();
  // The dialog as the user leaves it.
  qvtest::PumpEvents(500);
  qvtest::RunDecoder("import",
                     {"-window", "root",
                      qvtest::ScreenshotDir() + "/signal_end_print_dialog_" + c.name + "_" + std::to_string(signal) +
                          ".png"},
                     folder_ / "import.txt");

  const auto sent = std::chrono::steady_clock::now();
  EXPECT_EQ(program.End(kEndMs, signal), 0) << c.program << " did not end by itself\n" << Output();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
  EXPECT_LE(ms, kEndMs);
  // The toolkit's dialog was ended through its own response.
  EXPECT_EQ(Output().find("gtk_dialog_response"), std::string::npos) << Output();
  c.check(folder_.path(), folder_ / "HOME");
  // Its work files went with it.
  for (const auto& e : fs::directory_iterator(folder_.path()))
    EXPECT_NE(e.path().filename().string().rfind("ORW", 0), 0u) << e.path();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryPrintingProgram, SignalEndWindowTest,
    ::testing::Combine(
        ::testing::Values(
            SignalEndCase{"galder32_untitled", "galder32", "", "", "untitled.sch", PlaceAGround,
                          GroundBesideTheEarlierUntitled},
            SignalEndCase{"galder32", "galder32", FixtureData("schematic/rc_filter.sch"), "", "rc_filter.sch",
                          PlaceAGround, GroundSavedInTheFile},
            // File > Printer Setup: the toolkit's page set-up dialog.
            SignalEndCase{"galder32_page_setup", "galder32", FixtureData("schematic/rc_filter.sch"), "",
                          "rc_filter.sch", PlaceAGround, GroundSavedInTheFile, {"alt+f", "r"}, "^Page Setup$"},
            SignalEndCase{"mirvo32", "mirvo32", FixtureData("engine/rc_lowpass.OUT"),
                          FixtureData("engine/rc_lowpass.RAW"), "rc_lowpass", [](const std::string&) {},
                          Unchanged(FixtureData("engine/rc_lowpass.RAW"))},
            SignalEndCase{"pelrot32", "pelrot32", FixtureData("texteditor/rc_filter.cir"), "", "rc_filter",
                          TypeAtTheEnd, KeptBeside(FixtureData("texteditor/rc_filter.cir"), "rc_filter1.cir")},
            SignalEndCase{"falbrune", "falbrune", FixtureData("docbrowser/diffamp_errors.OUT"), "",
                          "diffamp_errors", TypeAtTheEnd,
                          KeptBeside(FixtureData("docbrowser/diffamp_errors.OUT"), "diffamp_errors1.OUT")},
            SignalEndCase{"quintabe", "quintabe", FixtureData("modeldb/sample/sample.txt"), "",
                          "Model Database - sample", qvtest::FindTheModel, Unchanged(FixtureData("modeldb/sample/sample.txt"))},
            // File > Print Setup.
            SignalEndCase{"quintabe_page_setup", "quintabe", FixtureData("modeldb/sample/sample.txt"), "",
                          "Model Database - sample", qvtest::FindTheModel,
                          Unchanged(FixtureData("modeldb/sample/sample.txt")), {"alt+f", "r"}, "^Page Setup$"}),
        ::testing::Values(SIGTERM, SIGHUP)),
    [](const ::testing::TestParamInfo<std::tuple<SignalEndCase, int>>& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == SIGHUP ? "_SIGHUP" : "_SIGTERM");
    });
// clang-format on

// The editor and the browser ended with typed text: the text is kept beside
// the file, standard error says where, and the next start says so in a box,
// once.
struct KeptTextCase {
  const char* program;
  const char* document;
  const char* title;   // a word of its window's title once it is ready
  const char* kept;    // the name the text is kept under
  const char* box;     // the caption of the box that says where it went
};

void PrintTo(const KeptTextCase& c, std::ostream* os) { *os << c.program; }

class KeptTextTest : public ::testing::TestWithParam<KeptTextCase> {};

TEST_P(KeptTextTest, TheNextStartSaysWhereTheTextWent) {
  const KeptTextCase& c = GetParam();
  const std::string missing = qvtest::MissingDecoders({"xdotool"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  qvtest::TempFolder folder;
  qvtest::ProgramHome home(folder.path());
  const fs::path document = folder / fs::path(c.document).filename();
  fs::copy_file(FixtureData(c.document), document);
  const std::vector<std::string> args{std::string(QV_BIN_DIR) + "/" + c.program, document.string()};
  {
    qvtest::ProgramProcess program;
    ASSERT_TRUE(program.Start(args, folder / "first.out"));
    const std::string window = qvtest::WaitForReadyWindow(program.pid(), c.title, 30000);
    ASSERT_FALSE(window.empty()) << qvtest::ReadWholeFile(folder / "first.out");
    TypeAtTheEnd(window);
    qvtest::PumpEvents(300);
    ASSERT_EQ(program.End(kEndMs), 0) << qvtest::ReadWholeFile(folder / "first.out");
  }
  EXPECT_NE(qvtest::ReadWholeFile(folder / c.kept).find("typed but never saved"), std::string::npos);
  EXPECT_NE(qvtest::ReadWholeFile(folder / "first.out").find((folder / c.kept)), std::string::npos)
      << qvtest::ReadWholeFile(folder / "first.out");
  for (const char* run : {"second.out", "third.out"}) {
    qvtest::ProgramProcess program;
    ASSERT_TRUE(program.Start(args, folder / run));
    const std::string box = qvtest::WaitForWindow(c.box, run == std::string("second.out") ? 15000 : 3000, program.pid());
    if (run == std::string("second.out"))
      EXPECT_FALSE(box.empty()) << "no box at the next start\n" << qvtest::ReadWholeFile(folder / run);
    else
      EXPECT_TRUE(box.empty()) << "the box came again";
    program.End(kEndMs);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EditorAndBrowser, KeptTextTest,
    ::testing::Values(KeptTextCase{"pelrot32", "texteditor/rc_filter.cir", "rc_filter", "rc_filter1.cir",
                                   "^Quorvane Editor$"},
                      KeptTextCase{"falbrune", "docbrowser/diffamp_errors.OUT", "diffamp_errors",
                                   "diffamp_errors1.OUT", "^Quorvane File Browser$"}),
    [](const ::testing::TestParamInfo<KeptTextCase>& info) { return std::string(info.param.program); });

// galder32 with a subcircuit block open: the end closes the block as it
// stands, without the symbol dialog its Close opens, and saves the ground
// placed inside it.
TEST(GalderSignalEnd, EndsWithASubcircuitBlockOpenWithoutOpeningADialog) {
  const std::string missing = qvtest::MissingDecoders({"xdotool"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  qvtest::TempFolder folder;
  qvtest::ProgramHome home(folder.path());
  const fs::path circuit = folder / "rc_filter.sch";
  fs::copy_file(FixtureData("schematic/rc_filter.sch"), circuit);
  const int partsBefore = SchematicParts(circuit, folder.path());

  qvtest::ProgramProcess galder;
  ASSERT_TRUE(galder.Start({std::string(QV_BIN_DIR) + "/galder32", circuit.string()}, folder / "galder32.out"));
  const std::string window = qvtest::WaitForReadyWindow(galder.pid(), "rc_filter.sch", 30000);
  ASSERT_FALSE(window.empty()) << qvtest::ReadWholeFile(folder / "galder32.out");
  // Project > Subcircuit > New..., named AMP.
  std::string options;
  for (int attempt = 0; attempt < 3 && options.empty(); ++attempt) {
    qvtest::PressKeys(window, {"Escape", "alt+p", "s", "n"});
    options = qvtest::WaitForWindow("^New Subcircuit Options$", 8000, galder.pid());
  }
  ASSERT_FALSE(options.empty()) << qvtest::ReadWholeFile(folder / "galder32.out");
  qvtest::TypeText("AMP");
  qvtest::PressKeys(options, {"Return"});
  ASSERT_TRUE(qvtest::WaitForWindowGone("^New Subcircuit Options$", 8000));
  PlaceAGround(window);

  EXPECT_EQ(galder.End(kEndMs), 0) << "galder32 did not end by itself\n" << qvtest::ReadWholeFile(folder / "galder32.out");
  EXPECT_EQ(SchematicParts(circuit, folder.path()), partsBefore + 1);
}

// The RC low-pass listing with a raw file of 10,000,001 points of its time,
// V(IN) and V(OUT) (240 MB, written here: never committed), so the viewer
// is still reading or drawing its first plot for seconds.
fs::path BigRcRun(const fs::path& folder) {
  fs::copy_file(FixtureData("engine/rc_lowpass.OUT"), folder / "rc_lowpass.OUT");
  constexpr long kPoints = 10000001;
  std::ofstream raw(folder / "rc_lowpass.RAW", std::ios::binary);
  raw << "Title: rc low-pass filter\nDate: Wed Dec 16 22:48:41  2026\nPlotname: Transient Analysis\n"
         "Flags: real\nNo. Variables: 3\nNo. Points: "
      << kPoints << "\nVariables:\n\t0\ttime\ttime\n\t1\tv(in)\tvoltage\n\t2\tv(out)\tvoltage\nBinary:\n";
  std::vector<double> block;
  block.reserve(3 * 65536);
  for (long i = 0; i < kPoints; ++i) {
    const double t = 5e-3 * static_cast<double>(i) / (kPoints - 1);
    const double in = std::sin(2 * 3.141592653589793 * 1e3 * t);
    block.insert(block.end(), {t, in, 0.5 * in + 1e-3 * static_cast<double>(i % 7)});
    if (block.size() >= 3 * 65536 || i + 1 == kPoints) {
      // The file's doubles are little-endian, as this machine's are.
      raw.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * sizeof(double)));
      block.clear();
    }
  }
  return folder / "rc_lowpass.OUT";
}

// A session end or a lost terminal while mirvo32 reads and draws its first
// plot of a big file: a question the user brings up after the signal
// (Escape asks whether to stop) is cancelled as every box is, and the
// viewer ends by itself.
class MirvoBigFileSignalEndTest : public ::testing::TestWithParam<int> {};

TEST_P(MirvoBigFileSignalEndTest, EndsWhateverBoxOpensAfterTheSignal) {
  const std::string missing = qvtest::MissingDecoders({"xdotool"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  qvtest::TempFolder folder;
  qvtest::ProgramHome home(folder.path());
  const fs::path listing = BigRcRun(folder.path());
  qvtest::ProgramProcess viewer;
  ASSERT_TRUE(viewer.Start({std::string(QV_BIN_DIR) + "/mirvo32", listing.string()}, folder / "mirvo32.out"));
  const std::string window = qvtest::WaitForReadyWindow(viewer.pid(), "rc_lowpass.OUT", 30000);
  ASSERT_FALSE(window.empty()) << qvtest::ReadWholeFile(folder / "mirvo32.out");
  ::kill(viewer.pid(), GetParam());
  // Escape, once at a time, until a question is up or the viewer has gone.
  const auto sent = std::chrono::steady_clock::now();
  bool asked = false;
  int status = 0;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() - sent < std::chrono::seconds(60)) {
    ended = ::waitpid(viewer.pid(), &status, WNOHANG) == viewer.pid();
    if (ended) break;
    if (qvtest::WaitForWindow("^Orlenta$", 50, viewer.pid()).empty()) {
      qvtest::PressKeys(window, {"Escape"});
    } else {
      asked = true;
    }
    qvtest::PumpEvents(200);
  }
  ASSERT_TRUE(ended) << (asked ? "a question stayed on the screen" : "the viewer did not end") << "\n"
                     << qvtest::ReadWholeFile(folder / "mirvo32.out");
  viewer.Forget();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << qvtest::ReadWholeFile(folder / "mirvo32.out");
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
  EXPECT_LE(ms, 30000);
}

INSTANTIATE_TEST_SUITE_P(Signals, MirvoBigFileSignalEndTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGHUP ? "SIGHUP" : "SIGTERM");
                         });

// The launcher: its Launch dialog cancelled, it ends as its Cancel ends it,
// its settings written.
class LauncherSignalEndTest : public ::testing::TestWithParam<int> {};

TEST_P(LauncherSignalEndTest, EndsFromItsLaunchDialog) {
  const std::string missing = qvtest::MissingDecoders({"xdotool"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  qvtest::TempFolder folder;
  qvtest::ProgramHome home(folder.path());
  qvtest::ProgramProcess launcher;
  ASSERT_TRUE(launcher.Start({std::string(QV_BIN_DIR) + "/quorvane"}, folder / "quorvane.out"));
  ASSERT_FALSE(qvtest::WaitForReadyWindow(launcher.pid(), "^Quorvane 8$", 30000).empty())
      << qvtest::ReadWholeFile(folder / "quorvane.out");
  EXPECT_EQ(launcher.End(kEndMs, GetParam()), 0) << qvtest::ReadWholeFile(folder / "quorvane.out");
  const std::string ini = qvtest::ReadWholeFile(folder / "XDG_CONFIG_HOME/quorvane/QUORVANE.INI");
  EXPECT_NE(ini.find("WorkType"), std::string::npos) << ini;
}

INSTANTIATE_TEST_SUITE_P(Signals, LauncherSignalEndTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGHUP ? "SIGHUP" : "SIGTERM");
                         });

}  // namespace
