// Starting the other programs of the suite, the simulator engines and
// helper programs.
//
// A command is an argument list, never a text for a shell. Commands kept as
// text (the program commands of QUORVANE.INI such as
// "\"C:\Program Files\Quorvane\mirvo32d.exe\" -showmax") are split once with
// the Windows rules; file names are added as separate arguments afterwards,
// so nothing in a file name can add an argument or run anything.
//
// The Windows program names in configurations map to the suite's own
// executables through one table, so every program finds the others whatever
// name or folder a configuration holds. Logic starts programs through the
// installed ProgramStarter: the real one spawns, tests install a recording
// one.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Splits a command text into arguments with the Windows rules: blanks and
// tabs separate arguments; double quotes group (and are removed); inside
// quotes "" is one literal quote; 2n backslashes before a quote give n
// backslashes, 2n+1 give n and a literal quote; other backslashes are kept
// as they are. The program name (the first argument) takes quotes only, no
// backslash rules, so "C:\dir\" stays a folder. An unterminated quote ends at
// the end of the text.
std::vector<std::string> SplitCommandLine(std::string_view text);

// The argument list of a command text: SplitCommandLine, except that a
// program path with blanks that lost its quotes (the profile reading strips
// the quotes of a value that is only a quoted path) is put together again the
// way Windows does it: when the first argument names no program, the first
// two, three, ... arguments joined by blanks are tried. argv[0] stays as
// written; StartProgram finds it.
std::vector<std::string> CommandTextArguments(std::string_view text);

// The suite executable a Windows program name stands for ("Mirvo32D.EXE",
// "C:\Quorvane\galder32.exe", "qvxwin32" -> "mirvo32", "galder32",
// "qvxspice"); "" when the name is not one of the suite's programs.
std::string MapSuiteProgramName(std::string_view name);

// The folder of the running executable (env QV_BIN_DIR overrides it), with
// no trailing slash.
std::string SuiteProgramFolder();

// The full path of an executable program; "" when there is none. A suite
// program (by MapSuiteProgramName, whatever folder or drive it is written
// with) is looked for in SuiteProgramFolder(), then on PATH. Another name
// without a folder is looked for on PATH, also without ".exe" and in lower
// case; a name with a folder must be that file (a Windows path is converted
// first). A Windows helper that Linux spells otherwise ("CALC") is, when no
// program of its own name is there, the first installed of its stand-ins
// (gnome-calculator, galculator, kcalc, xcalc).
std::string FindProgram(std::string_view name);

struct StartOptions {
  std::string workingDir;        // empty: the caller's current folder
  bool newProcessGroup = false;  // the child leads a process group of its own
  // The child gets SIGKILL when the thread that started it ends, however it
  // ends (bound_child.h): for a child that is waited for on that thread.
  bool endWithCaller = false;
  // Standard streams; an empty stdinPath reads /dev/null, empty output paths
  // inherit the caller's. Output files are created or truncated; the same
  // path for both output streams shares one file. Relative stream paths are
  // taken in the working folder.
  std::string stdinPath, stdoutPath, stderrPath;
  // For a watched start of a child that leads a process group of its own:
  // once *cancel turns true the group ends as RunProgramAndWait ends it on a
  // cancel (SIGTERM, SIGKILL two seconds later), and the end reports
  // cancelled.
  std::shared_ptr<std::atomic<bool>> cancel;
};

struct RunResult;

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts argv (argv[0] is a full path when FindProgram found the program,
  // else the name as given) and does not wait. True when the program runs.
  virtual bool Start(const std::vector<std::string>& argv, const StartOptions& options) = 0;
  // The same; onEnd is called with how the program ended, on a thread of
  // its own (the real starter's; a starter that cannot tell never calls it).
  virtual bool StartWatched(const std::vector<std::string>& argv, const StartOptions& options,
                            std::function<void(const RunResult&)> onEnd) {
    (void)onEnd;
    return Start(argv, options);
  }
};

// The installed starter; the real one (posix_spawn, children reaped in the
// background, no file descriptors beyond 0-2 inherited) by default.
ProgramStarter& CurrentProgramStarter();
// Installs starter (not owned); null restores the real one. Returns the old.
ProgramStarter* SetProgramStarter(ProgramStarter* starter);

// Records every start and answers true (or what SetAnswer says).
class RecordingProgramStarter : public ProgramStarter {
 public:
  struct Call {
    std::vector<std::string> argv;
    StartOptions options;
    // The watch of StartWatched: a test calls it as the program's end.
    std::function<void(const RunResult&)> onEnd;
    // The program as started: MapSuiteProgramName of argv[0], or the file
    // name of argv[0] for other programs, so tests need not know folders.
    std::string program;
  };

  bool Start(const std::vector<std::string>& argv, const StartOptions& options) override;
  bool StartWatched(const std::vector<std::string>& argv, const StartOptions& options,
                    std::function<void(const RunResult&)> onEnd) override;
  // A false answer sets LastStartError() to errorCode.
  void SetAnswer(bool answer, int errorCode = 2) {
    answer_ = answer;
    errorCode_ = errorCode;
  }
  const std::vector<Call>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  bool answer_ = true;
  int errorCode_ = 2;
};

// Installs a RecordingProgramStarter for the lifetime of a test scope.
class ScopedRecordingStarter {
 public:
  ScopedRecordingStarter() : previous_(SetProgramStarter(&starter_)) {}
  ~ScopedRecordingStarter() { SetProgramStarter(previous_); }
  ScopedRecordingStarter(const ScopedRecordingStarter&) = delete;
  ScopedRecordingStarter& operator=(const ScopedRecordingStarter&) = delete;
  RecordingProgramStarter* operator->() { return &starter_; }
  RecordingProgramStarter& starter() { return starter_; }

 private:
  RecordingProgramStarter starter_;
  ProgramStarter* previous_;
};

// Starts argv with argv[0] found by FindProgram (a program that is not found
// goes to the starter by the name given, which the real starter refuses),
// through CurrentProgramStarter(). Does not wait. False when argv is empty,
// the program is not found or it cannot be started.
bool StartProgram(const std::vector<std::string>& argv, const StartOptions& options = {});

// Why the last start on this thread failed, as the Windows start result the
// programs put into their messages ("Error code %d"): 2 program not found,
// 3 working folder not found, 5 not allowed, 8 out of memory, 11 not a
// program, 0 anything else.
int LastStartError();
// Sets it (for starters).
void SetLastStartError(int code);

// CommandTextArguments of commandText, extraArgs appended as they are,
// started with StartProgram.
bool StartCommandText(std::string_view commandText, const std::vector<std::string>& extraArgs,
                      const StartOptions& options = {});

// A command as the programs' messages show it: the command text, then each
// argument after a blank, switches (starting with '-') bare and anything else
// (a file) in double quotes.
std::string CommandDisplayText(std::string_view commandText, const std::vector<std::string>& args);

struct RunResult {
  bool started = false;
  int exitCode = -1;  // the exit status when the program ended by itself
  bool signaled = false;
  int signalNumber = 0;  // the signal that ended it when signaled
  bool cancelled = false;
};

// Spawns argv (argv[0] found by FindProgram) and waits for it, woken by its end; never through
// the installed starter. When cancel is given the child leads a process group of its own, and once
// *cancel turns true (seen at once when a signal set it, else within 50 ms) the whole group gets
// SIGTERM, then SIGKILL after two seconds.
RunResult RunProgramAndWait(const std::vector<std::string>& argv, const StartOptions& options,
                            const std::atomic<bool>* cancel = nullptr);

// How a program hands a task to its UI thread (the wx programs queue it on
// their event loop). Reports of a started program's end go through it;
// without one they are dropped.
using UiThreadPoster = void (*)(std::function<void()> task);
void SetUiThreadPoster(UiThreadPoster poster);
// Hands task to the UI thread through the installed poster; without one it
// is dropped.
void PostToUiThread(std::function<void()> task);

// What the desktop's handler says with its exit status, in words.
std::string DesktopOpenFailure(int exitCode);

// Opens a document, web page or mailto link with the desktop's handler
// (xdg-open) through the installed starter. False when that cannot start.
// The handler decides later whether some program opens the file: when it
// fails (no PDF viewer installed, say), onFailure gets the message to show,
// on the UI thread: "Command failed:", the command and the reason in words.
bool OpenWithDesktop(const std::string& pathOrUrl, std::function<void(const std::string& message)> onFailure = {});

}  // namespace qv
