#include "common/program_start.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "common/ascii_text.h"
#include "common/bound_child.h"
#include "common/windows_path.h"

extern char** environ;

namespace qv {
namespace {

// Windows program names of the suite and the executables that stand for
// them here. The "d" forms are the names the configurations of the
// distributed suite hold; both simulator engines run the ngspice adapter.
struct ProgramName {
  const char* windowsName;
  const char* executable;
};
constexpr ProgramName kSuitePrograms[] = {
    {"galder32", "galder32"},   {"galder32d", "galder32"},  {"mirvo32", "mirvo32"},   {"mirvo32d", "mirvo32"},
    {"pelrot32", "pelrot32"},   {"pelrot32d", "pelrot32"},  {"quintabe", "quintabe"}, {"quintabed", "quintabe"},
    {"falbrune", "falbrune"},   {"falbruned", "falbrune"},  {"quorvane", "quorvane"}, {"quorvaned", "quorvane"},
    {"qvim32", "qvxspice"},     {"qvim32d", "qvxspice"},    {"qvxwin32", "qvxspice"}, {"qvxwin32d", "qvxspice"},
    {"qvxspice", "qvxspice"},
};

// Windows helper programs that configurations name and Linux spells
// otherwise: the first of the programs that is installed stands for them.
struct HelperProgram {
  const char* windowsName;
  std::array<const char*, 4> programs;
};
constexpr HelperProgram kHelperPrograms[] = {
    {"calc", {"gnome-calculator", "galculator", "kcalc", "xcalc"}},
};

// How long a cancelled program group may take to end after SIGTERM.
constexpr auto kTerminateGrace = std::chrono::seconds(2);
// How soon a wait sees a cancel that no signal to the waiting thread came
// with.
constexpr auto kCancelLatency = std::chrono::milliseconds(50);

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool EndsWithExe(std::string_view s) { return s.size() > 4 && Lower(s.substr(s.size() - 4)) == ".exe"; }

bool HasDrive(std::string_view s) {
  return s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

bool HasFolder(std::string_view s) { return s.find_first_of("/\\") != std::string_view::npos || HasDrive(s); }

std::string_view FileNamePart(std::string_view s) {
  std::size_t cut = s.find_last_of("/\\");
  if (cut != std::string_view::npos) return s.substr(cut + 1);
  if (HasDrive(s)) return s.substr(2);
  return s;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return std::string();
  std::string path = folder.back() == '/' ? folder + name : folder + "/" + name;
  return IsExecutableFile(path) ? Absolute(path) : std::string();
}

// PATH as the shell searches it, except that empty and relative entries
// (the current folder) are skipped: a project folder must not be able to
// put a program in place of a suite program.
std::string OnPath(const std::string& name) {
  const char* env = std::getenv("PATH");
  std::string_view path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    std::size_t colon = path.find(':');
    std::string_view entry = path.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') {
      std::string found = InFolder(std::string(entry), name);
      if (!found.empty()) return found;
    }
    if (colon == std::string_view::npos) return std::string();
    path.remove_prefix(colon + 1);
  }
}

std::string InSuiteFolderOrPath(const std::string& name) {
  std::string found = InFolder(SuiteProgramFolder(), name);
  return found.empty() ? OnPath(name) : found;
}

int Spawn(const std::vector<std::string>& argv, const StartOptions& options, bool ownGroup, pid_t* pid) {
  if (argv.empty() || argv[0].empty() || argv[0].front() != '/') return ENOENT;
  if (options.endWithCaller) return SpawnBoundToCaller(argv, options, ownGroup, pid);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);

  // The child starts with default signal handling and no blocked signals,
  // whatever this program has set up for itself.
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  if (ownGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);

  if (!options.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingDir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, options.stdinPath.empty() ? "/dev/null" : options.stdinPath.c_str(),
                                   O_RDONLY, 0);
  if (!options.stdoutPath.empty())
    posix_spawn_file_actions_addopen(&actions, 1, options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!options.stderrPath.empty()) {
    if (options.stderrPath == options.stdoutPath)
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
      posix_spawn_file_actions_addopen(&actions, 2, options.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // Sockets, lock files and documents this program holds open stay here.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int rc = posix_spawn(pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc;
}

thread_local int tLastStartError = 0;

std::atomic<UiThreadPoster> gUiThreadPoster{nullptr};

std::string FormatExitText(int exitCode) {
  return "The desktop's handler ended with exit code " + std::to_string(exitCode) + ".";
}

int StartErrorOf(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EACCES:
    case EPERM:
      return 5;
    case ENOMEM:
    case EAGAIN:
      return 8;
    case ENOEXEC:
      return 11;
    default:
      return 0;
  }
}

void WaitCancellable(pid_t pid, const std::atomic<bool>& cancel, RunResult& result);

class RealProgramStarter : public ProgramStarter {
 public:
  bool Start(const std::vector<std::string>& argv, const StartOptions& options) override {
    return StartWatched(argv, options, {});
  }
  bool StartWatched(const std::vector<std::string>& argv, const StartOptions& options,
                    std::function<void(const RunResult&)> onEnd) override {
    pid_t pid = 0;
    if (int err = Spawn(argv, options, options.newProcessGroup, &pid); err != 0) {
      // A working folder that is missing fails the same way as a missing
      // program; tell them apart for the message.
      if (err == ENOENT && !options.workingDir.empty() && ::access(options.workingDir.c_str(), F_OK) != 0) err = ENOTDIR;
      SetLastStartError(StartErrorOf(err));
      return false;
    }
    // Nobody waits for a started program; this thread collects its exit
    // status so it does not stay behind as a zombie.
    try {
      const std::shared_ptr<std::atomic<bool>> cancel = options.newProcessGroup ? options.cancel : nullptr;
      std::thread([pid, cancel, onEnd = std::move(onEnd)] {
        RunResult result;
        if (cancel) WaitCancellable(pid, *cancel, result);
        int status = 0;
        pid_t ended = -1;
        while ((ended = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (!onEnd || ended != pid) return;
        result.started = true;
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) {
          result.signaled = true;
          result.signalNumber = WTERMSIG(status);
        }
        onEnd(result);
      }).detach();
    } catch (const std::system_error&) {
      // Without a thread the child is collected when this program ends.
    }
    return true;
  }
};

RealProgramStarter gRealStarter;
ProgramStarter* gStarter = nullptr;

bool LeaderEnded(pid_t pid) {
  siginfo_t info{};
  // WNOWAIT leaves the zombie in place, so its pid (the group id) cannot be
  // reused while the rest of the group is still signalled.
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
  return info.si_pid == pid;
}

// A descriptor that turns readable when the child ends, or -1 where the
// kernel has none (before Linux 5.3).
int OpenProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Waits up to timeout for the child to end; true when it has (its zombie
// stays for waitpid). With a process descriptor the end wakes the wait at
// once; without one the wait looks every 10 ms.
bool WaitForEnd(pid_t pid, int processFd, std::chrono::milliseconds timeout) {
  if (processFd >= 0) {
    pollfd p{processFd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    return ready > 0 || LeaderEnded(pid);
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!LeaderEnded(pid)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Waits for the child (the leader of its own process group) to end, or for
// cancel. A cancel set by a signal handler of this thread interrupts the wait
// and is seen at once; one set by another thread within kCancelLatency. On a
// cancel the group gets SIGTERM, and SIGKILL once the leader has ended or
// kTerminateGrace has passed.
void WaitCancellable(pid_t pid, const std::atomic<bool>& cancel, RunResult& result) {
  const int processFd = OpenProcessDescriptor(pid);
  while (!cancel.load()) {
    if (WaitForEnd(pid, processFd, kCancelLatency)) break;
  }
  if (cancel.load() && !LeaderEnded(pid)) {
    result.cancelled = true;
    ::kill(-pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kTerminateGrace;
    while (!LeaderEnded(pid)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || WaitForEnd(pid, processFd, left)) break;
    }
    // Whatever is left of the group, the program itself included, ends now.
    ::kill(-pid, SIGKILL);
  }
  if (processFd >= 0) ::close(processFd);
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> args;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsSeparator(text[i])) ++i;
  if (i >= n) return args;

  // The program name: quotes group, backslashes are path separators.
  {
    std::string arg;
    bool quoted = false;
    for (; i < n; ++i) {
      char c = text[i];
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      if (!quoted && IsSeparator(c)) break;
      arg += c;
    }
    args.push_back(std::move(arg));
  }

  while (true) {
    while (i < n && IsSeparator(text[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      char c = text[i];
      if (c == '\\') {
        std::size_t count = 0;
        while (i < n && text[i] == '\\') {
          ++count;
          ++i;
        }
        if (i < n && text[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2 == 1) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(count, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && text[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
        continue;
      }
      if (!quoted && IsSeparator(c)) break;
      arg += c;
      ++i;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::string MapSuiteProgramName(std::string_view name) {
  while (!name.empty() && IsSeparator(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsSeparator(name.back())) name.remove_suffix(1);
  std::string base = Lower(FileNamePart(name));
  if (EndsWithExe(base)) base.resize(base.size() - 4);
  for (const ProgramName& p : kSuitePrograms)
    if (base == p.windowsName) return p.executable;
  return std::string();
}

std::string SuiteProgramFolder() {
  if (const char* env = std::getenv("QV_BIN_DIR"); env && env[0]) {
    std::string folder = env;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  char buffer[PATH_MAX];
  ssize_t len = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (len <= 0) return ".";
  std::string exe(buffer, static_cast<std::size_t>(len));
  std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string FindProgram(std::string_view name) {
  if (name.empty()) return std::string();
  const bool windowsForm = IsWindowsPath(name);
  const std::string suite = MapSuiteProgramName(name);
  if (!suite.empty()) {
    // An explicit path here to the program is taken as it stands.
    if (HasFolder(name) && !windowsForm && IsExecutableFile(std::string(name))) return Absolute(std::string(name));
    return InSuiteFolderOrPath(suite);
  }
  if (HasFolder(name)) {
    std::string local = WindowsPathToLocal(name);
    return IsExecutableFile(local) ? Absolute(local) : std::string();
  }
  // Other programs keep their Windows spelling in configurations ("CALC",
  // "notepad.exe"); try the name as given, without ".exe", then in lower case.
  std::vector<std::string> candidates{std::string(name)};
  if (EndsWithExe(name)) candidates.emplace_back(name.substr(0, name.size() - 4));
  candidates.push_back(Lower(candidates.back()));
  for (const std::string& candidate : candidates) {
    std::string found = InSuiteFolderOrPath(candidate);
    if (!found.empty()) return found;
  }
  for (const HelperProgram& helper : kHelperPrograms) {
    if (candidates.back() != helper.windowsName) continue;
    for (const char* program : helper.programs) {
      std::string found = InSuiteFolderOrPath(program);
      if (!found.empty()) return found;
    }
  }
  return std::string();
}

int LastStartError() { return tLastStartError; }
void SetLastStartError(int code) { tLastStartError = code; }

ProgramStarter& CurrentProgramStarter() { return gStarter ? *gStarter : gRealStarter; }

ProgramStarter* SetProgramStarter(ProgramStarter* starter) {
  ProgramStarter* old = gStarter ? gStarter : &gRealStarter;
  gStarter = starter;
  return old == &gRealStarter ? nullptr : old;
}

bool RecordingProgramStarter::StartWatched(const std::vector<std::string>& argv, const StartOptions& options,
                                           std::function<void(const RunResult&)> onEnd) {
  const bool started = Start(argv, options);
  calls_.back().onEnd = std::move(onEnd);
  return started;
}

bool RecordingProgramStarter::Start(const std::vector<std::string>& argv, const StartOptions& options) {
  Call call;
  call.argv = argv;
  call.options = options;
  if (!argv.empty()) {
    call.program = MapSuiteProgramName(argv[0]);
    if (call.program.empty()) call.program = std::string(FileNamePart(argv[0]));
  }
  calls_.push_back(std::move(call));
  if (!answer_) SetLastStartError(errorCode_);
  return answer_;
}

bool StartProgram(const std::vector<std::string>& argv, const StartOptions& options) {
  if (argv.empty() || argv[0].empty()) {
    SetLastStartError(2);
    return false;
  }
  std::vector<std::string> resolved = argv;
  std::string path = FindProgram(argv[0]);
  if (!path.empty()) resolved[0] = path;
  return CurrentProgramStarter().Start(resolved, options);
}

std::vector<std::string> CommandTextArguments(std::string_view text) {
  std::vector<std::string> args = SplitCommandLine(text);
  if (args.size() < 2 || !FindProgram(args[0]).empty()) return args;
  std::string joined = args[0];
  for (std::size_t k = 1; k < args.size(); ++k) {
    joined += ' ';
    joined += args[k];
    if (!FindProgram(joined).empty()) {
      std::vector<std::string> out{joined};
      out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(k + 1), args.end());
      return out;
    }
  }
  return args;
}

bool StartCommandText(std::string_view commandText, const std::vector<std::string>& extraArgs,
                      const StartOptions& options) {
  std::vector<std::string> argv = CommandTextArguments(commandText);
  if (argv.empty()) {
    SetLastStartError(2);
    return false;
  }
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  return StartProgram(argv, options);
}

std::string CommandDisplayText(std::string_view commandText, const std::vector<std::string>& args) {
  std::string text(commandText);
  for (const std::string& arg : args) {
    text += ' ';
    text += !arg.empty() && arg.front() == '-' ? arg : "\"" + arg + "\"";
  }
  return text;
}

RunResult RunProgramAndWait(const std::vector<std::string>& argv, const StartOptions& options,
                            const std::atomic<bool>* cancel) {
  RunResult result;
  if (argv.empty() || argv[0].empty()) return result;
  std::vector<std::string> resolved = argv;
  std::string path = FindProgram(argv[0]);
  if (path.empty()) return result;
  resolved[0] = path;

  pid_t pid = 0;
  if (Spawn(resolved, options, options.newProcessGroup || cancel != nullptr, &pid) != 0) return result;
  result.started = true;

  if (cancel) WaitCancellable(pid, *cancel, result);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signaled = true;
    result.signalNumber = WTERMSIG(status);
  }
  return result;
}

void SetUiThreadPoster(UiThreadPoster poster) { gUiThreadPoster.store(poster); }

void PostToUiThread(std::function<void()> task) {
  if (UiThreadPoster poster = gUiThreadPoster.load()) poster(std::move(task));
}

std::string DesktopOpenFailure(int exitCode) {
  // The exit statuses of xdg-open.
  switch (exitCode) {
    case 1: return "The desktop did not understand the command.";
    case 2: return "The file does not exist.";
    case 3: return "No program that opens this kind of file is installed.";
    case 4: return "The program that opens this kind of file failed.";
    default: return FormatExitText(exitCode);
  }
}

bool OpenWithDesktop(const std::string& pathOrUrl, std::function<void(const std::string& message)> onFailure) {
  if (pathOrUrl.empty()) return false;
  // A file name that starts with '-' must not read as an option.
  std::string target = pathOrUrl.front() == '-' ? "./" + pathOrUrl : pathOrUrl;
  std::vector<std::string> argv{"xdg-open", target};
  if (!onFailure) return StartProgram(argv);
  // As StartProgram: a program that is not found goes by its name, which
  // the real starter refuses.
  if (const std::string path = FindProgram(argv[0]); !path.empty()) argv[0] = path;
  return CurrentProgramStarter().StartWatched(
      argv, {}, [target, onFailure = std::move(onFailure)](const RunResult& end) {
        if (!end.signaled && end.exitCode == 0) return;
        const std::string message =
            "Command failed:\nxdg-open \"" + target + "\"\n\n" +
            (end.signaled ? "The desktop's handler was stopped." : DesktopOpenFailure(end.exitCode));
        if (UiThreadPoster poster = gUiThreadPoster.load()) poster([onFailure, message] { onFailure(message); });
      });
}

}  // namespace qv
