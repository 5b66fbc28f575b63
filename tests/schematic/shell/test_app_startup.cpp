// The command line, the start-up stages' choices and the simulator program.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/program_start.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/app_startup.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/shell_fixture.h"

namespace {

struct CommandLineCase {
  const char* line;
  const char* file;
  int extra;
  bool showMax;
  bool qvs;
};

TEST(SchematicCommandLine, OptionsAndFileNamesInAnyOrder) {
  const CommandLineCase cases[] = {
      {"", "", 0, false, false},
      {"   ", "", 0, false, false},
      {"\"C:\\My Designs\\amp.sch\"", "C:\\My Designs\\amp.sch", 0, false, false},
      // Unquoted, a name ends at the first blank and the rest is a second name.
      {"C:\\My Designs\\amp.sch", "C:\\My", 1, false, false},
      {"-qvs -showMax \"/home/u/my amp.sch\"", "/home/u/my amp.sch", 0, true, true},
      {"amp.sch -SHOWMAX -QVS", "amp.sch", 0, true, true},
      {"-Showmax", "", 0, true, false},
      // Other switches are ignored without a word.
      {"-debug -x amp.sch", "amp.sch", 0, false, false},
      {"a.sch b.sch c.sch", "a.sch", 2, false, false},
      // A quote that is never closed runs to the end of the line.
      {"-showMax \"/tmp/open ended.sch", "/tmp/open ended.sch", 0, true, false},
      // An empty quoted token ends the line.
      {"a.sch \"\" b.sch", "a.sch", 0, false, false},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.line);
    CommandLineOptions options = ParseCommandLine(c.line);
    EXPECT_EQ(options.file, c.file);
    EXPECT_EQ(options.extraFiles, c.extra);
    EXPECT_EQ(options.showMax, c.showMax);
    EXPECT_EQ(options.qvs, c.qvs);
  }
}

TEST(SchematicCommandLine, LongTokensAreCutToThePathBuffer) {
  std::string longName(3 * kMaxPath, 'x');
  for (const std::string& line : {longName, "\"" + longName + "\" -showMax", "\"" + longName}) {
    CommandLineOptions options = ParseCommandLine(line);
    EXPECT_EQ(options.file.size(), kMaxCommandToken);
    EXPECT_EQ(options.extraFiles, 0);
  }
  std::string_view cursor = "  \"quoted name\"  next";
  std::string token;
  SkipBlanks(cursor);
  EXPECT_EQ(ReadCommandToken(cursor, token), 11);
  EXPECT_EQ(token, "quoted name");
  SkipBlanks(cursor);
  EXPECT_EQ(ReadCommandToken(cursor, token), 4);
  SkipBlanks(cursor);
  EXPECT_EQ(ReadCommandToken(cursor, token), 0);
}

// The arguments as the system hands them over: each one a token as it
// stands, blanks and double quotes included.
TEST(SchematicCommandLine, EachArgumentIsOneToken) {
  CommandLineOptions options = ParseCommandLineArguments({"-qvs", "/x/my \"a\".sch", "", "-SHOWMAX"});
  EXPECT_EQ(options.file, "/x/my \"a\".sch");
  EXPECT_EQ(options.extraFiles, 0);
  EXPECT_TRUE(options.qvs);
  EXPECT_TRUE(options.showMax);
  options = ParseCommandLineArguments({"a b.sch", "\"c.sch\"", std::string(3 * kMaxPath, 'x')});
  EXPECT_EQ(options.file, "a b.sch");
  EXPECT_EQ(options.extraFiles, 2);
  EXPECT_EQ(ParseCommandLineArguments({std::string(3 * kMaxPath, 'x')}).file.size(), kMaxCommandToken);
}

class StartupTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    env_.Set("XDG_CONFIG_HOME", folder_ / "config");
    env_.Set("QV_BIN_DIR", folder_ / "bin");
    env_.Set("HOME", folder_ / "home");
  }
  void TearDown() override {
    ClearSchematicPaths();
    ShellFixture::TearDown();
  }
  qvtest::TempFolder folder_;
  ScopedEnvironment env_;
};

TEST_F(StartupTest, CommandLineFileBecomesTheSchematicAndExtraNamesAreWarnedAbout) {
  std::string file = folder_.Write("designs/my amp.sch", "");
  ParseStartupOptions(("-showMax \"" + file + "\"").c_str());
  EXPECT_STREQ(Doc().gSchematicPath, file.c_str());
  EXPECT_EQ(Session().gStartupFileGiven, 1);
  EXPECT_EQ(Session().gShowMaximized, 1);
  EXPECT_TRUE(messages_->Shown().empty());
  EXPECT_EQ(std::string(Session().gProgramFolder), folder_ / "bin/");
  // Found with the model database: in the source tree for a build that was not installed.
  EXPECT_EQ(std::string(Session().gStatisticsIncludePath), QV_SOURCE_DIR "/resources/models/STATSDEFAULT.TXT");
  EXPECT_EQ(std::string(Session().gIniPath), folder_ / "config/quorvane/QUORVANE.INI");

  ParseStartupOptions((file + " other.sch").c_str());
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->LastText(), "Invalid command line option(s) ignored");
  EXPECT_EQ(messages_->Shown()[0].caption, "Quorvane Schematic - Warning");
}

TEST_F(StartupTest, SimulatorProgramFollowsTheEngineAndFreshInstallationsRunTheSuiteEngine) {
  std::strcpy(Session().gXspiceProgram, "qvxwin32.exe");
  std::strcpy(Session().gSimulationCommand, "/opt/sim/run");
  const std::pair<int, const char*> table[] = {
      {0, "qvim32d.exe"}, {1, "qvxwin32.exe"}, {2, "C:\\Program Files (x86)\\LTC\\LTspiceIV\\scad3.exe"},
      {3, "/opt/sim/run"}, {7, "qvim32d.exe"}};
  for (const auto& [option, program] : table) {
    Session().gSimulatorOption = option;
    SelectSimulatorProgram();
    EXPECT_STREQ(Session().gSimulatorCommand, program) << option;
  }
  // Both engine names of a fresh installation start the suite's engine.
  EXPECT_EQ(qv::MapSuiteProgramName(Session().gDefaultSimulatorProgram), "qvxspice");
  EXPECT_EQ(qv::MapSuiteProgramName(Session().gXspiceProgram), "qvxspice");
}

}  // namespace
