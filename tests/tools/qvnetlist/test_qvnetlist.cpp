// qvnetlist's exit status tells a script whether the netlist is whole: a
// compile that reported an error (here a hierarchy block whose file is
// missing, so the engine would refuse the netlist) ends with 1, the complete
// design with 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/program_start.h"
#include "common/text_lines.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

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

}  // namespace
