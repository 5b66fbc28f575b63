// Runs the qvbus tool as the other program in the suite bus tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qvtest {

// Path of the qvbus tool of this build.
std::string QvbusPath();

class BusPeerProcess {
 public:
  BusPeerProcess() = default;
  ~BusPeerProcess();
  BusPeerProcess(const BusPeerProcess&) = delete;
  BusPeerProcess& operator=(const BusPeerProcess&) = delete;

  // Starts qvbus with these arguments, its input and output on pipes.
  bool Start(const std::vector<std::string>& args);
  // The next line of its output (without the newline); false on time-out or end.
  bool ReadLine(std::string* line, int timeoutMs);
  // Reads lines until one begins with prefix; false on time-out or end.
  bool WaitForLine(const std::string& prefix, int timeoutMs, std::string* line = nullptr);
  // Starts "qvbus listen ..." and waits for its "ready" line.
  bool StartListener(const std::vector<std::string>& listenArgs, int timeoutMs = 5000);
  // Ends its input: a listener leaves the bus and exits.
  void CloseInput();
  // True once the process has ended; *exitCode is its code (-1 for a signal).
  bool HasExited(int* exitCode);
  // Waits for the end; the exit code, or -2 on time-out.
  int Wait(int timeoutMs);
  void Kill(int sig);
  pid_t pid() const { return pid_; }
  // Everything it printed so far.
  const std::string& Output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
  std::string buffer_;
  std::string output_;
};

// Runs qvbus to its end; returns the exit code (-2 on time-out), its output in *output.
int RunQvbus(const std::vector<std::string>& args, std::string* output, int timeoutMs = 10000);

}  // namespace qvtest
