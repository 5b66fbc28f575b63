/*
 * Checks the list of recent projects from the configuration file to the dialog and back.
 * ReadJobStatus loads the last project and the numbered entries, PushRecentProject puts the last
 * project on top, and WriteRecentProjects stores the list under its numbers. The list lives in a
 * global, gRecentProjects, so the order of these calls decides the result. The remaining tests
 * cover shortened paths, overlong paths and the effect of picking an entry.
 */
#include "launcher/recent_projects.h"

#include "launcher/launcher_settings.h"
#include "launcher/project_paths.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

using namespace qv::launcher;
using qvtest::Args;

class RecentProjects : public qvtest::LauncherFixture {
 protected:
  // [JobStatus] with the last project and the numbered recent keys; an empty
  // path leaves its number out. Each title is "title of <path>".
  void WriteJobStatus(const std::string& lastFile, const Args& recent) {
    std::string text = "[JobStatus]\nWorkType=0\n";
    if (!lastFile.empty()) text += "LastFile=" + lastFile + "\nLastTitle=title of " + lastFile + "\n";
    for (std::size_t i = 0; i < recent.size(); ++i) {
      // The number comes from the position and not from a running count, so {"a", "", "c"} writes
      // LastFile1 and LastFile3 and leaves a real gap.
      if (recent[i].empty()) continue;
      const std::string n = std::to_string(i + 1);
      text += "LastFile" + n + "=" + recent[i] + "\nLastTitle" + n + "=title of " + recent[i] + "\n";
    }
    WriteIni(text);
  }
  // Collects the list as a caller sees it and checks that each title still belongs to its path. It
  // stops at the first slot that yields 0, so a hole in the list would show up as a list that is
  // too short.
  Args List() {
    Args paths;
    RecentProject p;
    for (int slot = 0; slot < kRecentProjectSlots && GetRecentProject(slot, p) > 0; ++slot) {
      EXPECT_EQ(p.title, "title of " + p.path);
      paths.push_back(p.path);
    }
    return paths;
  }
};

// Builds "/p/1.sch", "/p/2.sch" and so on, counted from 1 like the keys in the file.
Args Numbered(int count, const char* stem = "/p/") {
  Args a;
  for (int i = 1; i <= count; ++i) a.push_back(stem + std::to_string(i) + ".sch");
  return a;
}

TEST_F(RecentProjects, LastProjectGoesOnTopOfTheFilesList) {
  struct Case {
    const char* what;
    std::string lastFile;
    Args inFile;
    Args expected;
  };
  Args ten = Numbered(10);
  Args tenAfter = {"/p/new.cir"};
  // Nine of the ten old entries follow the new one, so "/p/10.sch" is the one that falls out.
  tenAfter.insert(tenAfter.end(), ten.begin(), ten.begin() + 9);
  // Where two paths differ only in case, the spelling already in the list stays: "/P/A.SCH" as
  // last project leaves "/p/a.sch" on top.
  const Case cases[] = {
      {"no last project", "", {"/p/a.sch", "/p/b.cir"}, {"/p/a.sch", "/p/b.cir"}},
      {"empty list", "/p/l.sch", {}, {"/p/l.sch"}},
      {"last project on top already (case ignored)", "/P/A.SCH", {"/p/a.sch", "/p/b.sch", "/p/c.sch"},
       {"/p/a.sch", "/p/b.sch", "/p/c.sch"}},
      {"fifth entry moves up, length kept", "/p/5.sch", Numbered(6),
       {"/p/5.sch", "/p/1.sch", "/p/2.sch", "/p/3.sch", "/p/4.sch", "/p/6.sch"}},
      {"full list drops its oldest", "/p/new.cir", ten, tenAfter},
      {"a gap in the file closes", "/p/l.cir", {"/p/a.sch", "", "/p/c.sch"}, {"/p/l.cir", "/p/a.sch", "/p/c.sch"}},
      {"an entry the file holds twice is kept once", "", {"/p/a.sch", "/P/a.SCH", "/p/b.sch"},
       {"/p/a.sch", "/p/b.sch"}},
  };
  for (const Case& c : cases) {
    ResetLauncherState();
    gLauncherState.configPath = temp_.path() + "/config/quorvane/QUORVANE.INI";
    WriteJobStatus(c.lastFile, c.inFile);
    // The read has to come first, since the push takes the last project and the list that it
    // loaded.
    ReadJobStatus();
    PushRecentProject();
    EXPECT_EQ(List(), c.expected) << c.what;
  }
}

TEST_F(RecentProjects, WrittenBackUnderTheirNumbers) {
  WriteJobStatus("/p/new.cir", Numbered(10));
  ReadJobStatus();
  PushRecentProject();
  WriteRecentProjects();
  EXPECT_EQ(IniValue("JobStatus", "LastFile1"), "/p/new.cir");
  EXPECT_EQ(IniValue("JobStatus", "LastTitle1"), "title of /p/new.cir");
  EXPECT_EQ(IniValue("JobStatus", "LastFile2"), "/p/1.sch");
  // Each entry has moved down by one, so key 10 now holds what was number 9.
  EXPECT_EQ(IniValue("JobStatus", "LastFile10"), "/p/9.sch");
  EXPECT_EQ(IniValue("JobStatus", "LastTitle10"), "title of /p/9.sch");

  // Empty slots write nothing: keys above the list stay as they were.
  WriteJobStatus("", {"/p/a.sch", "/p/a.sch", "/p/b.sch"});
  ReadJobStatus();
  WriteRecentProjects();
  EXPECT_EQ(IniValue("JobStatus", "LastFile1"), "/p/a.sch");
  EXPECT_EQ(IniValue("JobStatus", "LastFile2"), "/p/b.sch");
  // The three entries read shrink to two, because "/p/a.sch" is there twice. Keys 1 and 2 are
  // written, and key 3 keeps the "/p/b.sch" that the file had before.
  EXPECT_EQ(IniValue("JobStatus", "LastFile3"), "/p/b.sch");
  EXPECT_EQ(IniValue("JobStatus", "LastFile4"), "<missing>");
}

// Filling the dialog again (after a start that failed) used to read the
// file's list over the one already pushed, leaving its tail twice.
TEST_F(RecentProjects, FillingTheDialogAgainNeverRepeatsAnEntry) {
  WriteJobStatus("/p/l.cir", {"/p/a.sch", "/p/b.sch", "/p/c.sch"});
  qvtest::RecordingLaunchView view;
  // Each round reads the file and pushes the last project again, so a repeated entry would show
  // from the second round on.
  for (int round = 0; round < 3; ++round) {
    LaunchDialogInit(view);
    EXPECT_EQ(view.recent_, (Args{"/p/l.cir", "/p/a.sch", "/p/b.sch", "/p/c.sch"})) << "round " << round;
  }
  EXPECT_EQ(gLauncherState.recentShown, 4);
}

TEST_F(RecentProjects, LongPathsShowTheirFileName) {
  const std::string folder = "/home/designer/projects/audio/amplifiers/class-ab/";
  // The folder has 50 characters, so the name is 16 times "x" plus ".sch", which makes 20 and a
  // path of 70.
  const std::string name = std::string(70 - folder.size() - 4, 'x') + ".sch";
  const std::string seventy = folder + name;
  ASSERT_EQ(seventy.size(), 70u);
  EXPECT_EQ(ShortDisplayPath(seventy), ".../" + name);
  // Dropping "/home/" leaves 64 characters, a length that is still shown whole.
  const std::string sixtyFour = seventy.substr(6);
  EXPECT_EQ(ShortDisplayPath(sixtyFour), sixtyFour);
  // This path has 80 characters. The shortened form keeps the separator that the path itself uses.
  EXPECT_EQ(ShortDisplayPath("C:\\Projects\\" + std::string(60, 'a') + "\\amp.sch"), "...\\amp.sch");
  EXPECT_EQ(ShortDisplayPath(std::string(80, 'n') + ".sch"), std::string(80, 'n') + ".sch");  // no folder to cut

  gRecentProjects.Set(0, seventy, "t");
  RecentProject p;
  // The result is the length of the text to display, here 20 for the name plus 4 for ".../", while
  // p.path still holds the full path.
  EXPECT_EQ(GetRecentProject(0, p), static_cast<int>(name.size()) + 4);
  EXPECT_EQ(p.path, seventy);
  // An empty slot and a slot past the tenth both give 0, which is what ends a loop over the list.
  EXPECT_EQ(GetRecentProject(1, p), 0);
  EXPECT_EQ(GetRecentProject(10, p), 0);
}

TEST_F(RecentProjects, PathsLongerThanTheBufferAreCut) {
  const std::string longPath = "/p/" + std::string(600, 'q') + ".sch";
  WriteJobStatus("", {longPath});
  ReadJobStatus();
  RecentProject p;
  GetRecentProject(0, p);
  // The path has 607 characters and 511 of them are kept, so the extension is lost with the tail.
  EXPECT_EQ(p.path, longPath.substr(0, 511));
}

TEST_F(RecentProjects, PickedEntryDecidesWorkTypeAndFolder) {
  // The last project is also the first numbered entry, so the list has three entries and index 1
  // is the .CIR file.
  WriteJobStatus("/w/amp.sch", {"/w/amp.sch", "/w/net/filter.CIR", "/w/top.HSC"});
  qvtest::RecordingLaunchView view;
  LaunchDialogInit(view);
  EXPECT_EQ(view.title_, "Title: title of /w/amp.sch");

  view.selected_ = 1;
  // A pick makes the entry the last project: file, title and folder change together, and the
  // extension, whatever its case, sets the work type.
  SelectRecentProject(view);
  EXPECT_EQ(gLauncherState.lastFile, "/w/net/filter.CIR");
  EXPECT_EQ(gLauncherState.lastTitle, "title of /w/net/filter.CIR");
  EXPECT_EQ(gLauncherState.lastPath, "/w/net/");
  EXPECT_EQ(view.workType_, kWorkCircuit);
  EXPECT_EQ(view.title_, "Title: title of /w/net/filter.CIR");

  view.selected_ = 2;
  SelectRecentProject(view);
  EXPECT_EQ(view.workType_, kWorkSchematic);
  EXPECT_EQ(gLauncherState.lastPath, "/w/");

  // The entry that is the last project already changes nothing.
  gLauncherState.workType = kWorkCircuit;
  // Entry 2 is a schematic, but the work type was just set to circuit by hand. Picking the same
  // entry again must not undo that choice.
  view.selected_ = 2;
  SelectRecentProject(view);
  EXPECT_EQ(gLauncherState.workType, kWorkCircuit);
}

}  // namespace
