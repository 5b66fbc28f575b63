// The viewer a single run starts on its listing, and the errors a run
// writes to standard error.
#include "engine/qvxspice/viewer_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/text_lines.h"
#include "engine_run_support.h"
#include "tests/common/temp_folder.h"

namespace {

using qvtest::EngineProject;
using qvtest::ScopedEnv;

TEST(ViewerStart, ArgumentListAndWhenAWindowMayOpen) {
  // Quotes around the program are removed, while the listing's path is added as one argument, so
  // its space doesn't split it.
  EXPECT_EQ(qv::ViewerArguments("\"/opt/quorvane/mirvo32d.exe\" -showMax", "/work/my project/rc.OUT"),
            (std::vector<std::string>{"/opt/quorvane/mirvo32d.exe", "-showMax", "/work/my project/rc.OUT", "-qvs"}));
  EXPECT_TRUE(qv::ViewerArguments("", "rc.OUT").empty());

  // A value of "0" for the variable doesn't turn the viewer off, and an empty DISPLAY counts as
  // none.
  struct Case {
    const char* display;
    const char* noViewer;
    bool allowed;
  } cases[] = {{":0", nullptr, true}, {":0", "0", true}, {":0", "1", false}, {nullptr, nullptr, false}, {"", nullptr, false}};
  // Kept out of the way so that a Wayland session on the test machine can't decide the cases
  // without a DISPLAY.
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  for (const Case& c : cases) {
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv off(qv::kNoViewerVariable, c.noViewer);
    EXPECT_EQ(qv::ViewerWindowAllowed(), c.allowed) << (c.display ? c.display : "-") << " " << (c.noViewer ? c.noViewer : "-");
  }
}

TEST(ViewerStart, OnlyASingleRunThatWroteItsListingShowsIt) {
  EngineProject project;
  qv::EngineRunOutcome outcome;
  // The listing is really written, because its presence on disk is part of the decision: the last
  // check names a file that doesn't exist and expects false.
  outcome.listingPath = project.Write("rc.OUT", "listing\n");
  qv::EngineCommandLine single;
  single.startedBySuite = true;
  qv::EngineCommandLine batch = single;
  batch.batch = true;
  EXPECT_TRUE(qv::ShouldShowRunResults(single, outcome));
  EXPECT_FALSE(qv::ShouldShowRunResults(batch, outcome));
  EXPECT_FALSE(qv::ShouldShowRunResults(qv::EngineCommandLine{}, outcome));
  outcome.exitCode = qv::kEngineRunFailed;
  EXPECT_TRUE(qv::ShouldShowRunResults(single, outcome));  // the listing shows the error
  outcome.exitCode = qv::kEngineRunCancelled;
  EXPECT_FALSE(qv::ShouldShowRunResults(single, outcome));
  outcome.exitCode = qv::kEngineRunWorked;
  outcome.listingPath = project.Path("gone.OUT");
  EXPECT_FALSE(qv::ShouldShowRunResults(single, outcome));
}

// The program itself: a stand-in viewer named by QUORVANE.INI records how it
// was started. A netlist that is not there fails without ngspice.
TEST(ViewerStart, AFailedSingleRunOpensItsListingAndSaysWhyOnStandardError) {
  EngineProject project("my project");
  const std::string record = project.Path("viewer.txt");
  // The script writes to a ".part" file and renames it when done. The test waits only for the
  // final name to appear, so it can't read a half-written record.
  const std::string viewer = project.Write("viewer.sh", "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"" +
                                                            record + ".part\"\nmv \"" + record + ".part\" \"" + record + "\"\n");
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  qvtest::TempFolder config;
  std::filesystem::create_directories(config.path() + "/quorvane");
  // The command is quoted because the project folder's name contains a space.
  config.Write("quorvane/QUORVANE.INI", "[Quorvane]\nPostProcessorCommand=\"" + viewer + "\"\n");
  ScopedEnv home("XDG_CONFIG_HOME", config.path());
  ScopedEnv display("DISPLAY", ":97");

  // Looks every 50 ms and returns as soon as the record exists. Where no viewer is expected the
  // whole time passes: 300 ms is 6 rounds.
  auto waitForRecord = [&](int milliseconds) {
    for (int i = 0; i < milliseconds / 50 && !project.Exists("viewer.txt"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return project.Exists("viewer.txt");
  };
  {
    // The runs that must not open a viewer come first, since the record is never deleted and would
    // make later checks for its absence fail.
    ScopedEnv off(qv::kNoViewerVariable, "1");
    EXPECT_EQ(qvtest::RunEngine({project.Path("missing.CIR"), "-QVS"}, project.folder()).exitCode, 1);
    EXPECT_FALSE(waitForRecord(300));
  }
  // The variable may be set in the environment of the tests, which would suppress the viewer in
  // the runs below.
  ScopedEnv on(qv::kNoViewerVariable, nullptr);
  EXPECT_EQ(qvtest::RunEngine({project.Path("missing.CIR"), "-batch"}, project.folder()).exitCode, 1);
  EXPECT_FALSE(waitForRecord(300));

  // Started from another folder: the viewer still starts in the netlist's.
  EngineProject elsewhere;
  EXPECT_EQ(qvtest::RunEngine({project.Path("missing.CIR"), "-QVS"}, elsewhere.folder()).exitCode, 1);
  ASSERT_TRUE(waitForRecord(5000));
  std::vector<std::string> lines;
  ASSERT_TRUE(qv::ReadTextLines(record, lines));
  // The first line is the script's working folder from pwd, the others are its arguments in order.
  EXPECT_EQ(lines, (std::vector<std::string>{project.folder(), project.Path("missing.OUT"), "-qvs"}));
}

// The viewer is turned off, so only the messages and the listing are under test. The messages are
// read back from qvxspice.log in the run's folder.
TEST(ViewerStart, ErrorsGoToStandardError) {
  EngineProject project;
  ScopedEnv off(qv::kNoViewerVariable, "1");
  const qv::RunResult r = qvtest::RunEngine({project.Path("missing.CIR"), "-QVS"}, project.folder());
  EXPECT_EQ(r.exitCode, 1);
  const std::string log = qvtest::FileText(project.folder() + "/qvxspice.log");
  EXPECT_NE(log.find("qvxspice: *ERROR*: cannot read the netlist file " + project.Path("missing.CIR")), std::string::npos)
      << log;
  EXPECT_NE(log.find("qvxspice: see " + project.Path("missing.OUT")), std::string::npos) << log;
  // The listing of the failed run stays: it shows the error.
  EXPECT_TRUE(project.Exists("missing.OUT"));
}

}  // namespace
