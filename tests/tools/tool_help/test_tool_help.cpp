// Every command-line tool answers --help and -h with its usage on standard
// output and success, and touches no file: a tool that took the switch for
// a file or folder name would read or write "--help". A pipe or a device
// named as a tool's file is refused at once with a message.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "common/text_lines.h"

namespace {

namespace fs = std::filesystem;

TEST(ToolHelp, EveryToolPrintsItsUsageOnStandardOutput) {
  const char* tools[] = {"qvdump", "qvnetlist", "schdump", "qvexamples", "qvmodeldb", "qvbus", "qvxspice"};
  std::string folder = (fs::temp_directory_path() / "qv_tool_help_XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const fs::path outputs = fs::path(folder) / "outputs";
  const fs::path work = fs::path(folder) / "work";
  fs::create_directories(outputs);
  fs::create_directories(work);
  for (const char* tool : tools) {
    const std::string program = std::string(QV_BIN_DIR "/") + tool;
    if (!fs::exists(program)) {
      ADD_FAILURE() << tool << " is not built";
      continue;
    }
    for (const char* option : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(tool) + " " + option);
      qv::StartOptions options;
      options.workingDir = work.string();
      options.stdoutPath = (outputs / "out.txt").string();
      options.stderrPath = (outputs / "err.txt").string();
      const qv::RunResult r = qv::RunProgramAndWait({program, option}, options);
      std::string out, err;
      qv::ReadFileText(options.stdoutPath, out);
      qv::ReadFileText(options.stderrPath, err);
      EXPECT_TRUE(r.started);
      EXPECT_EQ(r.exitCode, 0) << err;
      EXPECT_EQ(out.rfind("usage: " + std::string(tool), 0), 0u) << "stdout:\n" << out << "stderr:\n" << err;
      EXPECT_EQ(err, "");
      EXPECT_TRUE(fs::is_empty(work)) << "the tool wrote into its working folder";
    }
  }
  fs::remove_all(folder);
}

// A wrong command line still ends with the usage on standard error and exit
// code 2, so scripts tell it from a request for help.
TEST(ToolHelp, AWrongCommandLineIsAUsageError) {
  const char* tools[] = {"qvdump", "qvnetlist", "schdump", "qvexamples", "qvmodeldb", "qvbus", "qvxspice"};
  std::string folder = (fs::temp_directory_path() / "qv_tool_usage_XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  for (const char* tool : tools) {
    const std::string program = std::string(QV_BIN_DIR "/") + tool;
    if (!fs::exists(program)) continue;
    SCOPED_TRACE(tool);
    qv::StartOptions options;
    options.workingDir = folder;
    options.stdoutPath = folder + "/out.txt";
    options.stderrPath = folder + "/err.txt";
    const qv::RunResult r = qv::RunProgramAndWait({program}, options);
    std::string out, err;
    qv::ReadFileText(options.stdoutPath, out);
    qv::ReadFileText(options.stderrPath, err);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("usage: " + std::string(tool)), std::string::npos) << err;
  }
  fs::remove_all(folder);
}

// A pipe nobody writes to would hold a tool in its open for good, and a
// device would be read without end: each tool that reads a file named on
// its command line ends at once with an error and a message instead (a
// tool still running after ten seconds is killed, exit code 137).
TEST(ToolHelp, APipeOrADeviceNamedAsTheFileIsRefusedAtOnce) {
  std::string folder = (fs::temp_directory_path() / "qv_tool_fifo_XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  struct Case {
    const char* tool;
    const char* name;  // the pipe's name
    std::vector<std::string> after;  // arguments after the file
  };
  const Case cases[] = {
      {"schdump", "waits.sch", {}},
      {"qvnetlist", "waits.sch", {}},
      {"qvdump", "waits.raw", {}},
      {"qvdump", "waits.OUT", {}},
      {"qvxspice", "waits.CIR", {"-batch"}},
  };
  for (const Case& c : cases) {
    const std::string program = std::string(QV_BIN_DIR "/") + c.tool;
    if (!fs::exists(program)) continue;
    const std::string pipe = folder + "/" + c.name;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& file : {pipe, std::string("/dev/zero")}) {
      SCOPED_TRACE(std::string(c.tool) + " " + file);
      std::vector<std::string> args{"/usr/bin/timeout", "-s", "KILL", "10", program, file};
      args.insert(args.end(), c.after.begin(), c.after.end());
      qv::StartOptions options;
      options.workingDir = folder;
      options.stdoutPath = folder + "/out.txt";
      options.stderrPath = folder + "/err.txt";
      const auto start = std::chrono::steady_clock::now();
      const qv::RunResult r = qv::RunProgramAndWait(args, options);
      const auto seconds = std::chrono::steady_clock::now() - start;
      std::string out, err;
      qv::ReadFileText(options.stdoutPath, out);
      qv::ReadFileText(options.stderrPath, err);
      EXPECT_NE(r.exitCode, 0);
      EXPECT_NE(r.exitCode, 137) << "still running after ten seconds";
      EXPECT_LT(seconds, std::chrono::seconds(5));
      EXPECT_FALSE(err.empty() && out.empty()) << "no message";
    }
    fs::remove(pipe);
  }
  fs::remove_all(folder);
}

}  // namespace
