#include "common/bound_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "common/program_start.h"

extern char** environ;

namespace qv {

namespace {

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

// A descriptor of a stream the child gets; -1 with errno on failure.
int OpenStream(const std::string& path, const std::string& folder, int flags) {
  std::string full = path;
  if (!full.empty() && full.front() != '/' && !folder.empty()) full = folder + "/" + full;
  return ::open(full.c_str(), flags | O_CLOEXEC, 0644);
}

void CloseAll(const int (&fds)[4]) {
  for (int fd : fds) {
    if (fd >= 0) ::close(fd);
  }
}

// In the child: makes fd the descriptor target (kept over exec).
bool Place(int fd, int target) {
  if (fd < 0) return true;
  if (fd == target) return ::fcntl(fd, F_SETFD, 0) == 0;
  return ::dup2(fd, target) == target;
}

// In the child, which may only make system calls: reports errno through the
// pipe and ends.
[[noreturn]] void Fail(int pipeFd) {
  const int error = errno;
  [[maybe_unused]] const ssize_t written = ::write(pipeFd, &error, sizeof error);
  ::_exit(127);
}

// What the child does, all made before it starts.
struct ChildPlan {
  char* const* args = nullptr;
  const int* fds = nullptr;  // stdin, stdout, stderr (-1: the caller's)
  bool stderrToStdout = false;
  const char* folder = nullptr;
  bool ownGroup = false;
  pid_t parent = 0;
  long openMax = 0;
  int pipeFd = -1;
};

// The child, until its exec: system calls only.
[[noreturn]] __attribute__((noinline)) void RunChild(const ChildPlan& plan) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  for (int s = 1; s < NSIG; ++s) ::sigaction(s, &byDefault, nullptr);
  if (plan.ownGroup && ::setpgid(0, 0) != 0) Fail(plan.pipeFd);
  // The starter may have ended before the death signal was asked for: its
  // child then has another parent already.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) Fail(plan.pipeFd);
  if (::getppid() != plan.parent) ::_exit(127);
  if (!Place(plan.fds[0], 0) || !Place(plan.fds[1], 1) || !Place(plan.fds[2], 2)) Fail(plan.pipeFd);
  if (plan.stderrToStdout && ::dup2(1, 2) != 2) Fail(plan.pipeFd);
  if (plan.folder && ::chdir(plan.folder) != 0) Fail(plan.pipeFd);
  // Sockets, lock files and documents this program holds open stay here.
  if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
    for (long fd = 3; fd < plan.openMax; ++fd) ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(plan.args[0], plan.args, environ);
  Fail(plan.pipeFd);
}

}  // namespace

int SpawnBoundToCaller(const std::vector<std::string>& argv, const StartOptions& options, bool ownGroup, pid_t* pid) {
  if (argv.empty() || argv[0].empty() || argv[0].front() != '/') return ENOENT;
  // Everything the child needs is made before it starts: it may only make
  // system calls.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // stdin, stdout, stderr, and the pipe the child reports a failure through.
  int fds[4] = {-1, -1, -1, -1};
  fds[0] = options.stdinPath.empty() ? ::open("/dev/null", O_RDONLY | O_CLOEXEC)
                                     : OpenStream(options.stdinPath, options.workingDir, O_RDONLY);
  if (fds[0] < 0) return errno;
  if (!options.stdoutPath.empty()) fds[1] = OpenStream(options.stdoutPath, options.workingDir, O_WRONLY | O_CREAT | O_TRUNC);
  if (!options.stderrPath.empty() && options.stderrPath != options.stdoutPath) {
    fds[2] = OpenStream(options.stderrPath, options.workingDir, O_WRONLY | O_CREAT | O_TRUNC);
  }
  int report[2] = {-1, -1};
  if ((!options.stdoutPath.empty() && fds[1] < 0) || (fds[2] < 0 && !options.stderrPath.empty() &&
                                                      options.stderrPath != options.stdoutPath) ||
      ::pipe2(report, O_CLOEXEC) != 0) {
    const int error = errno;
    CloseAll(fds);
    return error;
  }
  fds[3] = report[0];
  ChildPlan plan;
  plan.args = args.data();
  plan.fds = fds;
  plan.stderrToStdout = !options.stderrPath.empty() && options.stderrPath == options.stdoutPath;
  plan.folder = options.workingDir.empty() ? nullptr : options.workingDir.c_str();
  plan.ownGroup = ownGroup;
  plan.parent = ::getpid();
  plan.openMax = ::sysconf(_SC_OPEN_MAX);
  plan.pipeFd = report[1];

  // No handler of this program runs in the child before it has the
  // defaults: the child shares this program's memory until its exec (vfork,
  // as posix_spawn does: a copy of the memory would cost as much as the
  // program holds, and count in the child's size).
  sigset_t all, old;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &old);
  const pid_t child = ::vfork();
  if (child == 0) RunChild(plan);
  const int forkError = errno;
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ::close(report[1]);
  if (child < 0) {
    CloseAll(fds);
    return forkError;
  }
  // The pipe closes at the child's exec; before that it says why not.
  int error = 0;
  ssize_t got = -1;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  CloseAll(fds);
  if (got == static_cast<ssize_t>(sizeof error) && error != 0) {
    // The child has ended; collect it.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return error;
  }
  *pid = child;
  return 0;
}

}  // namespace qv
