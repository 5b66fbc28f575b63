// qvnetlist's exit status tells a script whether the netlist is whole: a
// compile that reported an error (here a hierarchy block whose file is
// missing, so the engine would refuse the netlist) ends with 1, the complete
// design with 0; a schematic that cannot be read whole ends with 1 and
// leaves the netlist of the last good read as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/file_set.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs qvnetlist on file in folder; its exit code, and the log in *log.
int RunQvnetlist(const qvtest::TempFolder& folder, const std::string& file, std::string* log) {
  qv::StartOptions options;
  options.workingDir = folder.path();
  options.stdoutPath = options.stderrPath = folder / "qvnetlist.log";
  const qv::RunResult r = qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvnetlist", file}, options);
  qv::ReadFileText(options.stdoutPath, *log);
  return r.started ? r.exitCode : -1;
}

TEST(Qvnetlist, AHierarchyFileThatCannotBeReadFailsTheCompile) {
  const std::string examples = std::string(QV_SOURCE_DIR) + "/resources/examples/";
  for (bool blockFile : {false, true}) {
    SCOPED_TRACE(blockFile ? "with the block's file" : "without the block's file");
    qvtest::TempFolder project;
    fs::copy_file(examples + "hierarchy_top.sch", project / "hierarchy_top.sch");
    if (blockFile) fs::copy_file(examples + "rc_section.hsc", project / "rc_section.hsc");
    qv::StartOptions options;
    options.workingDir = project.path();
    options.stdoutPath = options.stderrPath = project / "qvnetlist.log";
    const qv::RunResult r =
        qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvnetlist", "hierarchy_top.sch"}, options);
    std::string log;
    qv::ReadFileText(options.stdoutPath, log);
    ASSERT_TRUE(r.started) << "build qvnetlist first";
    EXPECT_EQ(r.exitCode, blockFile ? 0 : 1) << log;
    if (!blockFile) {
      EXPECT_NE(log.find("Cannot open"), std::string::npos) << log;
    }
  }
}

TEST(Qvnetlist, ASchematicCutShortFailsAndKeepsTheOldNetlist) {
  std::string whole;
  ASSERT_TRUE(qv::ReadFileText(std::string(QV_SOURCE_DIR) + "/resources/examples/rc_lowpass.sch", whole));
  qvtest::TempFolder project;
  project.Write("rc_lowpass.sch", whole);
  std::string log;
  ASSERT_EQ(RunQvnetlist(project, "rc_lowpass.sch", &log), 0) << log;
  const std::string netlist = project.Read("rc_lowpass.CIR");
  const std::string map = project.Read("rc_lowpass.MAP");
  ASSERT_NE(netlist.find("R1"), std::string::npos) << netlist;
  for (std::size_t cut : {2000u, 6000u, 9000u, 12000u, 16000u}) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " bytes");
    ASSERT_LT(cut, whole.size());
    project.Write("rc_lowpass.sch", whole.substr(0, cut));
    EXPECT_EQ(RunQvnetlist(project, "rc_lowpass.sch", &log), 1) << log;
    EXPECT_NE(log.find("reading"), std::string::npos) << log;
    EXPECT_EQ(project.Read("rc_lowpass.CIR"), netlist);
    EXPECT_EQ(project.Read("rc_lowpass.MAP"), map);
  }
}

// A version 1.20 schematic with a million blanks where its wires were is
// refused with the reader's code, at once and in little memory: read as
// wires, the blanks made thousands of them, every node came out
// disconnected, and the compile took seconds and a gigabyte.
TEST(Qvnetlist, AVersion1FileWithBlanksForWiresIsRefusedQuicklyInLittleMemory) {
  std::string whole;
  ASSERT_TRUE(qv::ReadFileText(std::string(QV_SOURCE_DIR) + "/tests/data/schematic/v120_one_page.sch", whole));
  ASSERT_GT(whole.size(), 1592u);
  whole.insert(1592, 1000000, ' ');
  qvtest::TempFolder project;
  project.Write("blanks.sch", whole);
  std::string log;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunQvnetlist(project, "blanks.sch", &log), 1) << log;
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_NE(log.find("Error 44: reading file"), std::string::npos) << log;
  EXPECT_LT(took, std::chrono::seconds(3));
  // This test's only child: its peak resident size, in kilobytes.
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 128L * 1024) << "kB";
}

// Damaged files that once crashed the reader before any netlist: a
// format-70 source part whose option table names a slot at 0x7fffffff (one
// byte of its -1 changed) is refused with the parts block's code; a version
// 1.20 symbol text of size nan, inf or 9e9 is read and compiled as the
// intact file is.
TEST(Qvnetlist, DamagedSourceSlotOrTextSizeNeverCrashes) {
  const std::string data = std::string(QV_SOURCE_DIR) + "/tests/data/schematic/";
  std::string format70, version1;
  ASSERT_TRUE(qv::ReadFileText(data + "format70_one_page.sch", format70));
  ASSERT_TRUE(qv::ReadFileText(data + "v120_one_page.sch", version1));
  ASSERT_GT(format70.size(), 8071u);
  ASSERT_EQ(static_cast<unsigned char>(format70[8071]), 0xff);
  format70[8071] = 0x7f;
  const std::size_t size = version1.find("T 0 0 1.5");
  ASSERT_NE(size, std::string::npos);
  const struct {
    std::string what;
    std::string bytes;
    int exit;
    const char* shown;
  } cases[] = {{"source slot", format70, 1, "Error 87: reading file"},
               {"text size nan", std::string(version1).replace(size + 6, 3, "nan"), 0, "open pins"},
               {"text size inf", std::string(version1).replace(size + 6, 3, "inf"), 0, "open pins"},
               {"text size 9e9", std::string(version1).replace(size + 6, 3, "9e9"), 0, "open pins"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::TempFolder project;
    project.Write("damaged.sch", c.bytes);
    std::string log;
    EXPECT_EQ(RunQvnetlist(project, "damaged.sch", &log), c.exit) << log;
    EXPECT_NE(log.find(c.shown), std::string::npos) << log;
  }
}

// qvnetlist on file in folder, started and not waited for; its output
// goes nowhere.
pid_t StartQvnetlist(const std::string& folder, const std::string& file) {
  const std::string program = std::string(QV_BIN_DIR) + "/qvnetlist";
  const pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// A kill -9 at any moment of the netlisting of a 32 MB schematic leaves the
// netlist and the map of one compile: the old pair or the new pair, once the
// files are looked at as a reader looks at them.
// A sanitizer build compiles several times slower and finds nothing more
// by killing more often.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 30;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kKills = 30;
#else
constexpr int kKills = 120;
#endif
#else
constexpr int kKills = 120;
#endif

TEST(Qvnetlist, AKillAtAnyPointLeavesTheNetlistAndItsMapOfOneCompile) {
  qvtest::TempFolder project;
  struct Pair {
    std::string netlist, map;
  };
  Pair pairs[2];
  std::chrono::duration<double> longest{0};
  // Two schematics whose netlists and maps differ; compiled whole first.
  for (int i = 0; i < 2; ++i) {
    const std::string sch = project / ("v" + std::to_string(i) + ".sch");
    qv::StartOptions options;
    options.stdoutPath = options.stderrPath = project / "qvexamples.log";
    ASSERT_EQ(qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvexamples", "--generate",
                                     std::to_string(60000 + 7 * i), sch}, options).exitCode, 0);
    std::filesystem::copy_file(sch, project / "big.sch", std::filesystem::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    std::string log;
    ASSERT_EQ(RunQvnetlist(project, "big.sch", &log), 0) << log;
    longest = std::max<std::chrono::duration<double>>(longest, std::chrono::steady_clock::now() - start);
    pairs[i] = {project.Read("big.CIR"), project.Read("big.MAP")};
    ASSERT_GT(pairs[i].netlist.size(), 1000000u);
  }
  ASSERT_NE(pairs[0].netlist, pairs[1].netlist);
  ASSERT_NE(pairs[0].map, pairs[1].map);

  std::mt19937 random(20261224);
  int standing = 1;  // the pair on the disk now
  int replaced = 0, kept = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const int next = 1 - standing;
    std::filesystem::copy_file(project / ("v" + std::to_string(next) + ".sch"), project / "big.sch",
                               std::filesystem::copy_options::overwrite_existing);
    // Most kills fall where the files are written, near the end of the
    // run; the others anywhere in it. A run beside other work may take half
    // as long again as the whole compiles above, so the late ones reach that
    // far: a kill after the end finds the run over and the new pair standing.
    std::uniform_real_distribution<double> late(0.6, 1.6), anywhere(0.0, 1.6);
    const double share = kill % 4 == 0 ? anywhere(random) : late(random);
    const pid_t pid = StartQvnetlist(project.path(), "big.sch");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(longest * share);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    qv::ResolveFileSet(project / "big.CIR");
    const Pair now{project.Read("big.CIR"), project.Read("big.MAP")};
    const bool isNext = now.netlist == pairs[next].netlist && now.map == pairs[next].map;
    const bool isOld = now.netlist == pairs[standing].netlist && now.map == pairs[standing].map;
    ASSERT_TRUE(isNext || isOld) << "the netlist of " << (now.netlist == pairs[next].netlist ? "the new" : "the old")
                                 << " compile beside the map of "
                                 << (now.map == pairs[next].map ? "the new" : now.map == pairs[standing].map ? "the old" : "neither");
    if (isNext) {
      standing = next;
      ++replaced;
    } else {
      ++kept;
    }
  }
  // The kills fell both before and after the files were replaced.
  EXPECT_GT(replaced, 0);
  EXPECT_GT(kept, 0);
  // Nothing of the killed writes is left but the files themselves and the
  // files of a set that was not committed.
  for (const auto& entry : std::filesystem::directory_iterator(project.path()))
    EXPECT_EQ(entry.path().filename().string().find(".commit"), std::string::npos) << entry.path();
}

}  // namespace
