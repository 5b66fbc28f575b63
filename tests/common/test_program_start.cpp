/*
 * Exercises command-line splitting, the lookup of executables and the starting of child processes.
 * Lookups run against temporary folders that hold tiny scripts, with QV_BIN_DIR and PATH pointed
 * at them for the length of a test. Starts go either to a recording starter, which keeps the
 * arguments for inspection, or to real /bin/sh children whose exit codes, files and process states
 * are then examined. What happens in another process is awaited by polling with a deadline, so a
 * broken start or cancel fails a test instead of hanging it.
 */
#include "common/program_start.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "tests/common/temp_folder.h"

using Args = std::vector<std::string>;

namespace {

// The script needs both its interpreter line and the execute bits to count as a program. The
// returned path is what a lookup is expected to give back.
std::string MakeExecutable(const qvtest::TempFolder& dir, const std::string& name) {
  std::string path = dir.Write(name, "#!/bin/sh\nexit 0\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

// Children of this process that have ended but were not collected.
int ZombieChildren() {
  int zombies = 0;
  DIR* proc = ::opendir("/proc");
  // If /proc cannot be opened the loop body never runs and the count stays 0.
  while (const dirent* e = proc ? ::readdir(proc) : nullptr) {
    // Process folders are named by their number; other entries of /proc are skipped.
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program name stands in parentheses and may itself hold blanks or a closing one, so
    // parsing starts after the last. From "812 (my prog) Z 800" the state Z and the parent 800 are
    // read.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == ::getpid() && state == 'Z')
      ++zombies;
  }
  if (proc) ::closedir(proc);
  return zombies;
}

// A process counts as gone when its stat line cannot be read or when its state is Z. An orphan
// that has ended may stay a zombie until its new parent collects it, which is not this program's
// doing. The state letter sits two places after the closing parenthesis.
bool ProcessGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  std::size_t close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

}  // namespace

// Backslashes are special only in front of a quote: two before a quote give one and the quote
// still opens or closes, three give one and a literal quote. A doubled quote inside a quoted
// stretch yields one quote, and a quote in mid-word only switches quoting, so ab"c d"e is the
// single argument abc de.
TEST(ProgramStart, CommandTextsSplitWithTheWindowsRules) {
  struct Case {
    const char* text;
    Args expect;
  } cases[] = {
      {"\"C:\\Program Files\\Quorvane\\mirvo32d.exe\" -showmax \"my file.OUT\"",
       {"C:\\Program Files\\Quorvane\\mirvo32d.exe", "-showmax", "my file.OUT"}},
      {"  qvim32d.exe\t\"C:\\Work Dir\\amp.cir\"   -QVS  ", {"qvim32d.exe", "C:\\Work Dir\\amp.cir", "-QVS"}},
      {"\"C:\\Quorvane\\\" x", {"C:\\Quorvane\\", "x"}},  // the program name has no backslash rules
      {"p a\\\\b \\\\\\\"q", {"p", "a\\\\b", "\\\"q"}},   // backslashes before a quote halve
      {"p \"a\\\\\" b", {"p", "a\\", "b"}},
      {"p \"say \"\"hi\"\"\" x", {"p", "say \"hi\"", "x"}},
      {"p \"\" x", {"p", "", "x"}},                            // an empty quoted argument counts
      {"p \"unterminated arg with blanks", {"p", "unterminated arg with blanks"}},
      {"p ab\"c d\"e f", {"p", "abc de", "f"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(qv::SplitCommandLine(c.text), c.expect) << c.text;
}

// Letter case, a leading folder or drive, outer blanks and the .exe ending do not matter, and
// several Windows names may share one executable. A name outside the suite maps to the empty text,
// as does one with a further ending such as .bak.
TEST(ProgramStart, EveryWindowsProgramNameMapsToASuiteExecutable) {
  struct Case {
    const char* name;
    const char* executable;
  } cases[] = {
      {"mirvo32d.exe", "mirvo32"},    {"Mirvo32.exe", "mirvo32"},      {"MIRVO32", "mirvo32"},
      {"Galder32.exe", "galder32"},   {"galder32d.exe", "galder32"},   {"Pelrot32d.exe", "pelrot32"},
      {"Pelrot32.exe", "pelrot32"},   {"falbrune.exe", "falbrune"},    {"FALBRUNE.EXE", "falbrune"},
      {"quintabed.exe", "quintabe"},  {"quintabe.exe", "quintabe"},    {"Quorvane.exe", "quorvane"},
      {"qvim32d.exe", "qvxspice"},    {"qvxwin32.exe", "qvxspice"},    {"qvxspice", "qvxspice"},
      {"C:\\Program Files\\Quorvane\\MIRVO32D.EXE", "mirvo32"},        {"c:qvxwin32.exe", "qvxspice"},
      {"/opt/quorvane/bin/galder32", "galder32"},                      {" falbrune ", "falbrune"},
      {"C:\\Program Files (x86)\\LTC\\LTspiceIV\\scad3.exe", ""},      {"CALC", ""},
      {"mirvo32d.exe.bak", ""},       {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(qv::MapSuiteProgramName(c.name), c.executable) << c.name;
}

TEST(ProgramStart, TheWindowsCalculatorIsTheFirstInstalledDesktopCalculator) {
  qvtest::TempFolder path;
  // This folder does not exist, so in this test a program can come only from PATH.
  qvtest::ScopedEnv binDir("QV_BIN_DIR", path.path() + "/none");
  qvtest::ScopedEnv searchPath("PATH", path.path());
  EXPECT_EQ(qv::FindProgram("CALC"), "");
  // The calculators are created from the least to the most preferred, and the earlier ones stay in
  // place. Each new answer therefore shows that the newcomer outranks those already there.
  const std::string xcalc = MakeExecutable(path, "xcalc");
  EXPECT_EQ(qv::FindProgram("CALC"), xcalc);
  EXPECT_EQ(qv::FindProgram("calc.exe"), xcalc);
  const std::string galculator = MakeExecutable(path, "galculator");
  EXPECT_EQ(qv::FindProgram("CALC"), galculator);  // earlier in the list
  const std::string gnome = MakeExecutable(path, "gnome-calculator");
  EXPECT_EQ(qv::FindProgram("CALC"), gnome);
  const std::string own = MakeExecutable(path, "calc");
  EXPECT_EQ(qv::FindProgram("CALC"), own);  // a program of the name itself comes first
}

TEST(ProgramStart, ProgramsAreFoundInTheSuiteFolderBeforePath) {
  qvtest::TempFolder bin, path;
  const std::string suiteMirvo = MakeExecutable(bin, "mirvo32");
  const std::string pathMirvo = MakeExecutable(path, "mirvo32");
  const std::string pathTool = MakeExecutable(path, "calc");
  // Written without execute permission, so the lookup further down must pass over it although the
  // name matches.
  path.Write("notexec", "");
  // The trailing slash is deliberate: the folder is expected back without it.
  qvtest::ScopedEnv binDir("QV_BIN_DIR", bin.path() + "/");
  // The dot, the empty entry and the relative one stand ahead of the temporary folder, and the
  // lookups must still end at that folder's files.
  qvtest::ScopedEnv searchPath("PATH", ".::relative:" + path.path());

  EXPECT_EQ(qv::SuiteProgramFolder(), bin.path());
  EXPECT_EQ(qv::FindProgram("Mirvo32d.exe"), suiteMirvo);
  EXPECT_EQ(qv::FindProgram("C:\\Program Files\\Quorvane\\mirvo32d.exe"), suiteMirvo);
  EXPECT_EQ(qv::FindProgram("CALC"), pathTool);  // a Windows spelling of another program
  EXPECT_EQ(qv::FindProgram("calc.exe"), pathTool);
  EXPECT_EQ(qv::FindProgram(pathMirvo), pathMirvo);  // an explicit path stands
  EXPECT_EQ(qv::FindProgram("notexec"), "");
  // A suite name that maps to an executable present in neither folder gives the empty text, not
  // the mapped name.
  EXPECT_EQ(qv::FindProgram("galder32.exe"), "");
  EXPECT_EQ(qv::FindProgram("C:\\Program Files (x86)\\LTC\\LTspiceIV\\scad3.exe"), "");

  // With the suite's own copy gone, the same request falls through to the copy on PATH.
  std::filesystem::remove(suiteMirvo);
  EXPECT_EQ(qv::FindProgram("mirvo32d.exe"), pathMirvo);
}

TEST(ProgramStart, FileNamesAreArgumentsOfTheirOwnAndQuotesInThemAddNone) {
  qvtest::TempFolder bin;
  const std::string mirvo = MakeExecutable(bin, "mirvo32");
  qvtest::ScopedEnv binDir("QV_BIN_DIR", bin.path());
  // While this object lives, starts are recorded and answered with a preset result, so no program
  // runs here.
  qv::ScopedRecordingStarter rec;

  qv::StartOptions options;
  options.workingDir = "/tmp";
  ASSERT_TRUE(qv::StartCommandText("\"C:\\Program Files\\Quorvane\\mirvo32d.exe\" -showmax",
                                   {"my \"odd\" file.OUT", "x\" -evil \"y"}, options));
  // A program path whose quotes the profile reading removed is found again.
  ASSERT_TRUE(qv::StartCommandText("C:\\Program Files\\Quorvane\\mirvo32d.exe -showmax", {"a.out"}));
  // An unknown program still reaches the starter by its name.
  ASSERT_TRUE(qv::StartCommandText("nosuchprogram.exe -x", {}));

  const auto& calls = rec->Calls();
  ASSERT_EQ(calls.size(), 3u);
  // File names must bypass the splitting rules. Set between quotes in the command text, the last
  // one would break into x, -evil and y; here it has to arrive as one argument with its quotes
  // intact.
  EXPECT_EQ(calls[0].argv, (Args{mirvo, "-showmax", "my \"odd\" file.OUT", "x\" -evil \"y"}));
  EXPECT_EQ(calls[0].program, "mirvo32");
  EXPECT_EQ(calls[0].options.workingDir, "/tmp");
  // Cut at its first blank the text would name C:\Program as the program, so the pieces have to be
  // joined again until a known program name appears.
  EXPECT_EQ(calls[1].argv, (Args{mirvo, "-showmax", "a.out"}));
  EXPECT_EQ(calls[2].argv, (Args{"nosuchprogram.exe", "-x"}));
  EXPECT_EQ(calls[2].program, "nosuchprogram.exe");

  // From here on the recording starter reports failure with code 11, which must come through as
  // the last start error.
  rec->SetAnswer(false, 11);
  EXPECT_FALSE(qv::StartProgram({"falbrune.exe", "x.out"}));
  EXPECT_EQ(qv::LastStartError(), 11);
  EXPECT_FALSE(qv::StartCommandText("   ", {"x"}));
  // The blank command text failed before reaching the starter: three earlier calls and the refused
  // falbrune.exe make four.
  EXPECT_EQ(rec->Calls().size(), 4u);
  rec->SetAnswer(true);
  EXPECT_TRUE(qv::OpenWithDesktop("-manual.pdf"));
  EXPECT_EQ(rec->Calls().back().program, "xdg-open");
  // The ./ in front keeps a file name that begins with a dash from being read as an option.
  EXPECT_EQ(rec->Calls().back().argv.back(), "./-manual.pdf");
}

TEST(ProgramStart, RunReportsExitCodesAndSignals) {
  struct Case {
    const char* script;
    int exitCode;
    bool signaled;
    int signalNumber;
  } cases[] = {
      {"exit 0", 0, false, 0},
      {"exit 3", 3, false, 0},
      {"kill -9 $$", -1, true, SIGKILL},
  };
  // A wait that can be cancelled (and is not) reports the same, and so does
  // a child bound to its caller.
  const std::atomic<bool> never{false};
  qv::StartOptions bound;
  bound.endWithCaller = true;
  // The first pass waits without a cancel flag and with default options, the second with a flag
  // that stays false and with a bound child. The cast gives both list elements the same pointer
  // type.
  for (const std::atomic<bool>* cancel : {static_cast<const std::atomic<bool>*>(nullptr), &never}) {
    for (const Case& c : cases) {
      qv::RunResult r = qv::RunProgramAndWait({"/bin/sh", "-c", c.script}, cancel ? bound : qv::StartOptions{}, cancel);
      EXPECT_TRUE(r.started) << c.script;
      // A child ended by a signal has no exit code: the kill -9 case must give -1 here and 9 as
      // the signal number.
      EXPECT_EQ(r.exitCode, c.exitCode) << c.script;
      EXPECT_EQ(r.signaled, c.signaled) << c.script;
      EXPECT_EQ(r.signalNumber, c.signalNumber) << c.script;
      EXPECT_FALSE(r.cancelled);
    }
  }
  EXPECT_FALSE(qv::RunProgramAndWait({"no-such-program-anywhere"}, {}).started);
  EXPECT_FALSE(qv::RunProgramAndWait({}, {}).started);
  qv::StartOptions badFolder;
  badFolder.workingDir = "/no/such/folder";
  EXPECT_FALSE(qv::RunProgramAndWait({"/bin/sh", "-c", "exit 0"}, badFolder).started);
  // The same bad folder is tried again with a bound child, which is started in another way and
  // must report the failure just the same.
  badFolder.endWithCaller = true;
  EXPECT_FALSE(qv::RunProgramAndWait({"/bin/sh", "-c", "exit 0"}, badFolder).started);
  bound.stdoutPath = "/no/such/folder/out.txt";
  EXPECT_FALSE(qv::RunProgramAndWait({"/bin/sh", "-c", "exit 0"}, bound).started);
}

// A child bound to its caller ends when the thread that started it ends,
// as it would when the whole program was killed.
TEST(ProgramStart, BoundChildEndsWithTheThreadThatStartedIt) {
  qvtest::TempFolder dir;
  qv::StartOptions options;
  options.workingDir = dir.path();
  options.endWithCaller = true;
  // The thread stays until the child runs.
  std::thread starter([&options, &dir] {
    // The number is written to a temporary name and then renamed, so a reader finds either no
    // pid.txt or a complete one. The exec lets sleep take over the shell's process, which keeps
    // the recorded number valid.
    EXPECT_TRUE(qv::StartProgram({"/bin/sh", "-c", "echo $$ > pid.tmp; mv pid.tmp pid.txt; exec sleep 30"}, options));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (dir.Read("pid.txt").empty() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  starter.join();
  const pid_t child = static_cast<pid_t>(std::atol(dir.Read("pid.txt").c_str()));
  // Text without a number converts to 0, and kill with 0 would address this process's own group,
  // so the test must stop here in that case.
  ASSERT_GT(child, 0);
  const auto ended = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Signal 0 only asks whether the process exists, and a zombie still does, so this also waits for
  // the child to be collected. The two seconds are far below the 30 of the sleep, which therefore
  // cannot end by itself in time.
  while (::kill(child, 0) == 0 && std::chrono::steady_clock::now() < ended)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool alive = ::kill(child, 0) == 0;
  if (alive) ::kill(child, SIGKILL);
  EXPECT_FALSE(alive) << "the child outlived the thread that started it";
}

TEST(ProgramStart, ChildrenGetTheWorkingFolderStreamsAndNoOtherDescriptors) {
  qvtest::TempFolder dir;
  dir.Write("in.txt", "from stdin\n");
  // A descriptor this program holds open without close-on-exec.
  int fd = ::open(dir.Write("held.txt", "").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A fixed number lets the shell script look for exactly this descriptor. The copy made by dup2
  // never carries close-on-exec, so a plain exec would pass it on.
  ASSERT_EQ(::dup2(fd, 57), 57);

  // Started as a posix_spawn child, or as one bound to its caller.
  for (bool bound : {false, true}) {
    qv::StartOptions options;
    options.endWithCaller = bound;
    options.workingDir = dir.path();
    options.stdinPath = "in.txt";
    options.stdoutPath = "out.txt";
    // Output and errors share one file, and the relative names are resolved in the working folder.
    // The expected text holds both in the order written, so neither stream may overwrite the
    // other.
    options.stderrPath = "out.txt";
    qv::RunResult r = qv::RunProgramAndWait(
        {"/bin/sh", "-c", "pwd; cat; echo to-stderr >&2; if [ -e /proc/self/fd/57 ]; then echo leaked; exit 1; fi"},
        options);
    EXPECT_EQ(r.exitCode, 0) << bound;
    EXPECT_EQ(dir.Read("out.txt"), dir.path() + "\nfrom stdin\nto-stderr\n") << bound;

    // Without a stdin file the child reads an empty input, never the terminal.
    options.stdinPath.clear();
    // On an empty input read fails at once and the script ends with 0; a line received would make
    // it 1.
    EXPECT_EQ(qv::RunProgramAndWait({"/bin/sh", "-c", "read line && exit 1; exit 0"}, options).exitCode, 0) << bound;
  }
  ::close(57);
  ::close(fd);
}

TEST(ProgramStart, CancelEndsTheWholeProcessGroup) {
  qvtest::TempFolder dir;
  std::atomic<bool> cancel{false};
  std::thread canceller([&cancel] {
    // The pause gives the shell time to start its background child and to write down that child's
    // number.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel = true;
  });
  qv::StartOptions options;
  options.workingDir = dir.path();
  auto start = std::chrono::steady_clock::now();
  // The sleep is a child of the shell, not of this process, so stopping the shell alone would
  // leave it running.
  qv::RunResult r = qv::RunProgramAndWait({"/bin/sh", "-c", "sleep 30 & echo $! > child.pid; wait"}, options, &cancel);
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.signaled);
  EXPECT_EQ(r.signalNumber, SIGTERM);

  pid_t grandchild = std::atoi(dir.Read("child.pid").c_str());
  ASSERT_GT(grandchild, 0);
  bool gone = false;
  // Up to 200 rounds of 10 ms, about two seconds, for the grandchild to disappear.
  for (int i = 0; i < 200 && !gone; ++i) {
    gone = ProcessGone(grandchild);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << "the program's own child survived the cancel";
}

TEST(ProgramStart, CancelKillsAGroupThatIgnoresTerminate) {
  qvtest::TempFolder dir;
  std::atomic<bool> cancel{false};
  std::thread canceller([&cancel, &dir] {
    // Only once the program ignores SIGTERM.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir / "ready"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Also reached when the file has not appeared after about five seconds, so the run is
    // cancelled in either case.
    cancel = true;
  });
  qv::StartOptions options;
  options.workingDir = dir.path();
  auto start = std::chrono::steady_clock::now();
  // An ignored signal stays ignored across exec, so the sleep disregards SIGTERM as the shell
  // does. The ready file is made after the trap, which tells the canceller that the trap is in
  // place.
  qv::RunResult r = qv::RunProgramAndWait({"/bin/sh", "-c", "trap '' TERM; : > ready; sleep 30"}, options, &cancel);
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.signaled);
  EXPECT_EQ(r.signalNumber, SIGKILL);
}

TEST(ProgramStart, StartedProgramsAreReapedAndMissingOnesFail) {
  ASSERT_EQ(qv::SetProgramStarter(nullptr), nullptr);  // the real starter is installed
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(qv::StartProgram({"/bin/sh", "-c", "exit 0"}));
  bool clean = false;
  // Collecting happens in the background, so the test polls for up to about five seconds.
  for (int i = 0; i < 500 && !clean; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    clean = ZombieChildren() == 0;
  }
  EXPECT_TRUE(clean);

  // Failures carry the Windows start result the messages show.
  qvtest::TempFolder dir;
  // Executable but without an interpreter line, so the file is found and yet cannot be executed
  // directly.
  const std::string noShebang = dir.Write("noshebang", "exit 0\n");
  ::chmod(noShebang.c_str(), 0755);
  qv::StartOptions badFolder;
  badFolder.workingDir = "/no/such/folder";
  struct Failure {
    Args argv;
    qv::StartOptions options;
    int code;
  } failures[] = {
      {{"no-such-program-anywhere", "x"}, {}, 2},
      {{}, {}, 2},
      {{"/bin/sh", "-c", "exit 0"}, badFolder, 3},
      {{noShebang}, {}, 11},
  };
  for (const Failure& f : failures) {
    // Preset to a value that no case expects, so a code left by the previous case cannot pass for
    // this one's.
    qv::SetLastStartError(-1);
    EXPECT_FALSE(qv::StartProgram(f.argv, f.options)) << f.code;
    EXPECT_EQ(qv::LastStartError(), f.code);
  }
}

namespace {

// Guards the messages, which are added on the thread that saw the handler end and read on the
// test's thread. Being global, the three outlive a wait that timed out, should a message come
// late.
std::mutex gPostedMutex;
std::condition_variable gPostedChanged;
std::vector<std::string> gPostedMessages;

// Runs the task at once, on the thread that saw the program end.
void RunPostedTask(std::function<void()> task) { task(); }

}  // namespace

// The desktop's handler starts, then finds no program for the file (as on a
// desktop without a PDF viewer): the failure is told, with the command.
TEST(ProgramStart, ADesktopHandlerThatFailsLaterIsReported) {
  ASSERT_EQ(qv::SetProgramStarter(nullptr), nullptr);
  qvtest::TempFolder dir;
  const std::string handler = dir.Write("xdg-open", "#!/bin/sh\nexit $(cat \"$1\")\n");
  ::chmod(handler.c_str(), 0755);
  // The temporary folder comes first so that its handler is chosen; the system folders are still
  // needed for cat.
  qvtest::ScopedEnv searchPath("PATH", dir.path() + ":/bin:/usr/bin");
  qv::SetUiThreadPoster(RunPostedTask);
  const std::string document = dir.Write("manual.pdf", "3");
  // Success here means only that the handler started. Its exit code arrives later, through the
  // callback.
  ASSERT_TRUE(qv::OpenWithDesktop(document, [](const std::string& message) {
    std::lock_guard<std::mutex> lock(gPostedMutex);
    gPostedMessages.push_back(message);
    gPostedChanged.notify_all();
  }));
  {
    std::unique_lock<std::mutex> lock(gPostedMutex);
    // The condition is tested before waiting, so a message that came in earlier is not missed.
    EXPECT_TRUE(gPostedChanged.wait_for(lock, std::chrono::seconds(10), [] { return !gPostedMessages.empty(); }));
    if (!gPostedMessages.empty()) {
      EXPECT_EQ(gPostedMessages[0], "Command failed:\nxdg-open \"" + document +
                                        "\"\n\nNo program that opens this kind of file is installed.");
    }
  }
  qv::SetUiThreadPoster(nullptr);
}
