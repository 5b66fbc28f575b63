#include "launcher/example_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "launcher/file_chooser.h"
#include "launcher/project_opens.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

using namespace qv::launcher;
using qvtest::Args;
namespace fs = std::filesystem;

// An installed examples folder: two examples and the model library they use.
class ExampleCopy : public qvtest::LauncherFixture {
 protected:
  ExampleCopy() {
    installed_ = temp_.path() + "/share/examples";
    temp_.Write("share/examples/rc_lowpass.sch", "rc");
    temp_.Write("share/examples/opamp_inverting.sch", "opamp");
    temp_.Write("share/examples/QVOPAMP.LIB", ".SUBCKT OPAMP");
    gLauncherState.examplesPath = installed_;
    gLauncherState.projectFolder = temp_.path() + "/projects";
  }
  ~ExampleCopy() override { SetFolderWritableCheck({}); }
  // The examples folder is not writable, whoever runs the test.
  void ReadOnlyExamples() {
    SetFolderWritableCheck([this](const std::string& folder) { return fs::path(folder) != fs::path(installed_); });
  }

  std::string installed_;
  ScriptedFileChooser chooser_;
};

TEST_F(ExampleCopy, ReadOnlyExampleIsCopiedWithItsLibraryAndTheCopyOpened) {
  ReadOnlyExamples();
  EXPECT_EQ(OpenExampleProject(installed_ + "/rc_lowpass.sch"), 1);
  const std::string copy = temp_.path() + "/projects/rc_lowpass.sch";
  EXPECT_EQ(Started(), (std::vector<Args>{{"galder32", "-qvs", "-showMax", copy}}));
  EXPECT_EQ(temp_.Read("projects/rc_lowpass.sch"), "rc");
  EXPECT_EQ(temp_.Read("projects/QVOPAMP.LIB"), ".SUBCKT OPAMP");
  // The other examples stay where they are.
  EXPECT_FALSE(fs::exists(temp_.path() + "/projects/opamp_inverting.sch"));
  EXPECT_EQ(gLauncherState.lastFile, copy);
  EXPECT_EQ(gLauncherState.lastPath, temp_.path() + "/projects/");
  EXPECT_EQ(starts_->Calls()[0].options.workingDir, temp_.path() + "/projects/");

  // A copy the user has edited is opened again as it is.
  temp_.Write("projects/rc_lowpass.sch", "edited");
  starts_->Clear();
  chooser_.QueueChoice(installed_ + "/rc_lowpass.sch");
  EXPECT_EQ(OpenExample(chooser_), 1);
  EXPECT_EQ(Started(), (std::vector<Args>{{"galder32", "-qvs", "-showMax", copy}}));
  EXPECT_EQ(temp_.Read("projects/rc_lowpass.sch"), "edited");
  EXPECT_EQ(gLauncherState.lastFile, copy);
}

TEST_F(ExampleCopy, WritableExampleOpensWhereItIs) {
  SetFolderWritableCheck([](const std::string&) { return true; });
  EXPECT_EQ(OpenExampleProject(installed_ + "/rc_lowpass.sch"), 1);
  EXPECT_EQ(Started(), (std::vector<Args>{{"galder32", "-qvs", "-showMax", installed_ + "/rc_lowpass.sch"}}));
  EXPECT_FALSE(fs::exists(temp_.path() + "/projects"));
}

TEST_F(ExampleCopy, CopyThatCannotBeMadeIsReported) {
  ReadOnlyExamples();
  temp_.Write("projects", "a file where the folder should be");
  EXPECT_EQ(OpenExampleProject(installed_ + "/rc_lowpass.sch"), 0);
  EXPECT_TRUE(Started().empty());
  EXPECT_NE(boxes_->LastText().find("Cannot copy the example"), std::string::npos) << boxes_->LastText();
}

// The real check, on a folder without write permission bits: the example
// opens where it is exactly when a file can be made in its folder (the
// super-user may write there, anyone else gets a copy).
TEST_F(ExampleCopy, RealPermissionsDecide) {
  ASSERT_EQ(::chmod(installed_.c_str(), 0555), 0);
  const std::string probe = installed_ + "/.probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  const bool canWrite = fd >= 0;
  if (canWrite) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
  const std::string file = ExampleToOpen(installed_ + "/rc_lowpass.sch");
  ::chmod(installed_.c_str(), 0755);
  EXPECT_EQ(file, canWrite ? installed_ + "/rc_lowpass.sch" : temp_.path() + "/projects/rc_lowpass.sch");
  EXPECT_EQ(ExampleToOpen(installed_ + "/rc_lowpass.sch"), installed_ + "/rc_lowpass.sch");
}

}  // namespace
