// qvexamples --generate writes its big schematic wherever the path names,
// a path from the current folder as well as a full one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/program_start.h"
#include "common/text_lines.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(Qvexamples, GenerateWritesToARelativePath) {
  qvtest::TempFolder folder;
  // Both sub/big.sch and ./sub/../other.sch pass through this folder, though the second ends up as
  // other.sch beside it.
  fs::create_directory(folder / "sub");
  for (const std::string& path : {std::string("big.sch"), std::string("sub/big.sch"),
                                  std::string("./sub/../other.sch"), folder / "full.sch"}) {
    SCOPED_TRACE(path);
    qv::StartOptions options;
    options.workingDir = folder.path();
    options.stdoutPath = options.stderrPath = folder / "qvexamples.log";
    const qv::RunResult r =
        qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvexamples", "--generate", "12", path}, options);
    std::string log;
    qv::ReadFileText(options.stdoutPath, log);
    ASSERT_TRUE(r.started) << "build qvexamples first";
    EXPECT_EQ(r.exitCode, 0) << log;
    // The tool ran in the temporary folder, not in the test's own, so a relative path is joined to
    // that folder before the checks.
    const fs::path written = fs::path(path).is_absolute() ? fs::path(path) : fs::path(folder.path()) / path;
    EXPECT_TRUE(fs::is_regular_file(written));
    // file_size throws for a missing file; counting it as 0 bytes gives a plain failure instead,
    // and the remaining paths are still tried.
    EXPECT_GT(fs::exists(written) ? fs::file_size(written) : 0, 1000u);
  }
}

}  // namespace
