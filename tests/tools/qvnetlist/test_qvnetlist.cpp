// qvnetlist's exit status tells a script whether the netlist is whole: a
// compile that reported an error (here a hierarchy block whose file is
// missing, so the engine would refuse the netlist) ends with 1, the complete
// design with 0; a schematic that cannot be read whole ends with 1 and
// leaves the netlist of the last good read as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    if (!blockFile) EXPECT_NE(log.find("Cannot open"), std::string::npos) << log;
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

}  // namespace
