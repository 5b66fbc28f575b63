/*
 * Checks reading, editing and saving of INI settings, both through an in-memory IniDocument and
 * through profile calls that take a path each time. Lookups run against one fixture text; write
 * tests use a temporary folder and mostly compare the whole file, so that a stray change to
 * foreign text shows. Later tests have several holders of one file, where a save must merge with
 * what others wrote since the load. The last one follows the search for the suite's own file
 * through environment variables and folders.
 */
#include "common/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "tests/common/temp_folder.h"

using qv::GetProfileInt;
using qv::GetProfileString;
using qv::IniDocument;
using qv::WriteProfileInt;
using qv::WriteProfileString;

namespace {

// The Quorvane section comes twice, in different case and with Number in both blocks, so that
// merging and the first-wins rule can be tested.
const char kReadFixture[] =
    "; comment=not a key\n"
    "Before=outside any section\n"
    "[Quorvane]\n"
    "BrowseFileCommand = \"C:\\Program Files\\Quorvane\\falbrune.exe\" \n"
    "PostProcessorCommand=\"C:\\Q\\mirvo32d.exe\" -showmax\n"
    "EditFileCommand='Pelrot32d.exe'\n"
    "Unbalanced=\"abc\n"
    "Escapes=a\\tb\\\\n\n"
    "Empty=\n"
    "Blank=   \n"
    "QuotedEmpty=\"\"\n"
    "Number=12abc\n"
    "Negative=-7\n"
    "Plus=+5\n"
    "Junk=abc\n"
    "\tSpaced   =   42  \n"
    "no equals sign here\n"
    "[  schematic ]\n"
    "lastfontname=Arial\n"
    "[QUORVANE]\n"
    "Later=found in the second block\n"
    "Number=99\n";

// Directory order is unspecified, so callers compare the result only with a single expected name.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

}  // namespace

TEST(IniFile, StringsFollowTheProfileRules) {
  IniDocument doc(kReadFixture);
  struct Case {
    const char* section;
    const char* key;
    const char* expect;
  } cases[] = {
      {"quorvane", "BROWSEFILECOMMAND", "C:\\Program Files\\Quorvane\\falbrune.exe"},  // quotes, case, blanks
      {"Quorvane", "PostProcessorCommand", "\"C:\\Q\\mirvo32d.exe\" -showmax"},       // only an enclosing pair goes
      {"Quorvane", "EditFileCommand", "Pelrot32d.exe"},                              // single quotes too
      {"Quorvane", "Unbalanced", "\"abc"},
      {"Quorvane", "Escapes", "a\\tb\\\\n"},  // no escape processing
      {"Quorvane", "Empty", "default"},        // an empty value counts as missing
      {"Quorvane", "Blank", "default"},
      {"Quorvane", "QuotedEmpty", "default"},
      {"Quorvane", "Missing", "default"},
      {"Nowhere", "Number", "default"},
      {"Quorvane", "; comment", "default"},
      {"", "Before", "default"},  // lines before the first section belong to none
      {"Quorvane", "no equals sign here", "default"},
      {"Schematic", "LastFontName", "Arial"},             // blanks inside the brackets
      {"Quorvane", "Later", "found in the second block"},  // a section written twice
      {"Quorvane", "Number", "12abc"},                     // the first occurrence wins
  };
  for (const Case& c : cases) EXPECT_EQ(doc.GetString(c.section, c.key, "default"), c.expect) << c.key;

  // The size counts a closing null, as in a C buffer: 5 leaves four characters. A default is cut
  // the same way, 4 leaving "FAL".
  EXPECT_EQ(doc.GetString("Quorvane", "EditFileCommand", "", 5), "Pelr");  // a buffer of 5
  EXPECT_EQ(doc.GetString("Quorvane", "Missing", "FALBRUNE.EXE", 4), "FAL");
  EXPECT_FALSE(doc.Find("Quorvane", "Missing").has_value());
  // Find tells an empty value from a missing key; GetString returns the default for both.
  EXPECT_EQ(doc.Find("Quorvane", "Empty"), std::optional<std::string>(""));
  // Both Quorvane blocks give one name, in the spelling met first.
  EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"Quorvane", "schematic"}));
}

TEST(IniFile, IntegersAreReadByLeadingDigits) {
  IniDocument doc(kReadFixture);
  struct Case {
    const char* key;
    int expect;
  } cases[] = {
      {"Number", 12},    {"Negative", -7}, {"Plus", 5},     {"Junk", 0},           {"Spaced", 42},
      {"Empty", -1},     {"Blank", -1},    {"Missing", -1}, {"QuotedEmpty", -1},   {"BrowseFileCommand", 0},
  };
  // The default of -1 comes back only for a missing or empty value. Text without leading digits
  // gives 0, and 12abc stops at the letter and gives 12.
  for (const Case& c : cases) EXPECT_EQ(doc.GetInt("quorvane", c.key, -1), c.expect) << c.key;
}

TEST(IniFile, WritesKeepForeignTextAndCrlfByteForByte) {
  qvtest::TempFolder dir;
  const std::string path = dir.Write("QUORVANE.INI",
                                     "; Quorvane suite settings\r\n"
                                     "\r\n"
                                     "[Quorvane]\r\n"
                                     "PostProcessorCommand = \"C:\\Program Files\\Quorvane\\mirvo32d.exe\" -x\r\n"
                                     "  ExamplesPath=C:\\Quorvane\\Examples\r\n"
                                     "\r\n"
                                     "[Orlenta]\r\n"
                                     "PlotArea=0\r\n"
                                     "; keep me\r\n"
                                     "FmtGridMode = 2\r\n"
                                     "\r\n"
                                     "[Foreign Tool]\r\n"
                                     "weird line without equals\r\n"
                                     "x=1 ; not a comment\r\n"
                                     "tail=end");
  // The key is matched without regard to case and keeps the file's spelling; rewriting its line
  // drops the blanks around the equals sign.
  ASSERT_TRUE(WriteProfileInt(path, "orlenta", "fmtgridmode", 3));
  // A new key goes after the section's last entry, before the blank line that parts it from the
  // next section.
  ASSERT_TRUE(WriteProfileString(path, "ORLENTA", "LastSessionFile", "/tmp/a b.out"));
  // The last line has no line end, so one must be added before the new section, or the text would
  // run on from tail=end. New lines take the file's CRLF.
  ASSERT_TRUE(WriteProfileString(path, "JobStatus", "LastFile", "x.sch"));
  EXPECT_EQ(dir.Read("QUORVANE.INI"),
            "; Quorvane suite settings\r\n"
            "\r\n"
            "[Quorvane]\r\n"
            "PostProcessorCommand = \"C:\\Program Files\\Quorvane\\mirvo32d.exe\" -x\r\n"
            "  ExamplesPath=C:\\Quorvane\\Examples\r\n"
            "\r\n"
            "[Orlenta]\r\n"
            "PlotArea=0\r\n"
            "; keep me\r\n"
            "FmtGridMode=3\r\n"
            "LastSessionFile=/tmp/a b.out\r\n"
            "\r\n"
            "[Foreign Tool]\r\n"
            "weird line without equals\r\n"
            "x=1 ; not a comment\r\n"
            "tail=end\r\n"
            "\r\n"
            "[JobStatus]\r\n"
            "LastFile=x.sch\r\n");
  EXPECT_EQ(GetProfileString(path, "Foreign Tool", "x", ""), "1 ; not a comment");
  EXPECT_EQ(GetProfileInt(path, "Orlenta", "FmtGridMode", 0), 3);
}

TEST(IniFile, NewFileUsesLfAndDeletesRemoveKeysAndSections) {
  qvtest::TempFolder dir;
  const std::string path = dir / "QUORVANE.INI";
  // Deleting from a file that does not exist creates nothing.
  EXPECT_TRUE(WriteProfileString(path, "Orlenta", "PlotArea", std::nullopt));
  EXPECT_FALSE(std::filesystem::exists(path));

  ASSERT_TRUE(WriteProfileString(path, "Orlenta", "PlotArea", "1"));
  ASSERT_TRUE(WriteProfileString(path, "Orlenta", "DisplayMode", "2"));
  ASSERT_TRUE(WriteProfileString(path, "JobStatus", "WorkType", "0"));
  EXPECT_EQ(dir.Read("QUORVANE.INI"), "[Orlenta]\nPlotArea=1\nDisplayMode=2\n\n[JobStatus]\nWorkType=0\n");

  // A null value deletes the key, so the read that follows gets its default of 7.
  ASSERT_TRUE(WriteProfileString(path, "orlenta", "PLOTAREA", std::nullopt));
  EXPECT_EQ(GetProfileInt(path, "Orlenta", "PlotArea", 7), 7);
  // DisplayMode is still in the section and goes with it, as does the blank line after, so the
  // file then begins with the next header.
  ASSERT_TRUE(qv::DeleteProfileSection(path, "ORLENTA"));
  EXPECT_EQ(dir.Read("QUORVANE.INI"), "[JobStatus]\nWorkType=0\n");
}

TEST(IniFile, RefusesTextThatWouldBreakTheFile) {
  qvtest::TempFolder dir;
  const std::string path = dir.Write("QUORVANE.INI", "[A]\nk=v\n");
  // Written as it is, this value would open a new section. The key refusals have like reasons: k=2
  // would read back as key k, [B] as a header and ;k as a comment.
  EXPECT_FALSE(WriteProfileString(path, "A", "k", "line\n[Injected]\nx=1"));
  EXPECT_FALSE(WriteProfileString(path, "A", "k=2", "v"));
  EXPECT_FALSE(WriteProfileString(path, "A", "[B]", "v"));
  EXPECT_FALSE(WriteProfileString(path, "A", ";k", "v"));
  EXPECT_FALSE(WriteProfileString(path, "A", " ", "v"));
  EXPECT_FALSE(WriteProfileString(path, "A\r\n[B", "k", "v"));
  EXPECT_EQ(dir.Read("QUORVANE.INI"), "[A]\nk=v\n");
}

TEST(IniFile, ReplaceIsAtomicAndKeepsModeAndLinks) {
  qvtest::TempFolder dir;
  const std::string real = dir.Write("shared/QUORVANE.INI", "[A]\nk=v\n");
  // The mode is set explicitly because a replacement made as a new file would otherwise take its
  // mode from its creation and the umask.
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  std::filesystem::create_symlink(real, dir / "link.ini");

  // A rename onto the given path would turn the link into a plain file; the write has to reach the
  // file it points to.
  ASSERT_TRUE(WriteProfileString(dir / "link.ini", "A", "k", "w"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
  EXPECT_EQ(dir.Read("shared/QUORVANE.INI"), "[A]\nk=w\n");
  struct stat st;
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(dir / "shared"), std::vector<std::string>{"QUORVANE.INI"});  // no temporary file left

  // A folder that does not exist yet is made on the first write.
  ASSERT_TRUE(WriteProfileString(dir / "new/deeper/QUORVANE.INI", "A", "k", "1"));
  EXPECT_EQ(dir.Read("new/deeper/QUORVANE.INI"), "[A]\nk=1\n");
}

TEST(IniFile, EachSaveReappliesItsChangesToTheFileAsItIsNow) {
  qvtest::TempFolder dir;
  const std::string path = dir.Write("QUORVANE.INI", "[Quorvane]\nSimulatorOption=0\n");
  IniDocument viewer, editor;
  ASSERT_TRUE(viewer.Load(path));
  ASSERT_TRUE(editor.Load(path));
  for (int i = 0; i < 40; ++i) viewer.SetInt("Orlenta", "Key" + std::to_string(i), i);
  editor.SetInt("Quorvane", "SimulatorOption", 2);
  EXPECT_EQ(viewer.GetInt("Orlenta", "Key39", -1), 39);  // visible before the save
  // The editor saves first, so the viewer's loaded copy still holds SimulatorOption=0. Writing
  // that copy out would undo the editor's 2; the viewer's save must apply only its own 40 keys to
  // the current file.
  ASSERT_TRUE(editor.Save(path));
  ASSERT_TRUE(viewer.Save(path));
  EXPECT_FALSE(viewer.HasChanges());

  IniDocument after;
  ASSERT_TRUE(after.Load(path));
  EXPECT_EQ(after.GetInt("Quorvane", "SimulatorOption", -1), 2);  // the editor's key survived
  EXPECT_EQ(after.KeyNames("Orlenta").size(), 40u);
  // The save also brings the viewer's own text up to date, the editor's change included.
  EXPECT_EQ(viewer.Text(), after.Text());
}

TEST(IniFile, ConcurrentWritersLoseNoKey) {
  qvtest::TempFolder dir;
  const std::string path = dir / "QUORVANE.INI";
  std::vector<std::thread> writers;
  for (int t = 0; t < 6; ++t) {
    writers.emplace_back([&path, t] {
      // Writers that read, change and replace the file without excluding each other would drop
      // keys. The result is not checked here; a failed write shows as a missing key in the count.
      for (int i = 0; i < 15; ++i)
        WriteProfileInt(path, "Section" + std::to_string(t % 2), "K" + std::to_string(t) + "_" + std::to_string(i), i);
    });
  }
  for (auto& w : writers) w.join();
  IniDocument doc;
  ASSERT_TRUE(doc.Load(path));
  // Six threads with 15 distinct keys make 90, 45 in each section.
  EXPECT_EQ(doc.KeyNames("Section0").size() + doc.KeyNames("Section1").size(), 90u);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"QUORVANE.INI"});
}

TEST(IniFile, SuiteIniIsFoundInTheProgramFolderElseThePerUserFolder) {
  qvtest::TempFolder dir;
  std::filesystem::create_directories(dir / "bin");
  qvtest::ScopedEnv binDir("QV_BIN_DIR", dir / "bin");
  qvtest::ScopedEnv config("XDG_CONFIG_HOME", dir / "config");

  // The program folder holds no INI file yet, so the per-user path is returned although that file
  // does not exist either.
  EXPECT_EQ(qv::SuiteIniPath(), dir / "config/quorvane/QUORVANE.INI");
  ASSERT_TRUE(WriteProfileInt(qv::SuiteIniPath(), "JobStatus", "WorkType", 1));  // makes the folder
  EXPECT_EQ(GetProfileInt(dir / "config/quorvane/QUORVANE.INI", "JobStatus", "WorkType", 0), 1);

  // The file is found whatever the case of its name, and the path returned has the spelling on
  // disk.
  std::filesystem::rename(dir / "config/quorvane/QUORVANE.INI", dir / "config/quorvane/Quorvane.ini");
  EXPECT_EQ(qv::SuiteIniPath(), dir / "config/quorvane/Quorvane.ini");

  // Both folders now hold a file, and the program folder's wins.
  dir.Write("bin/quorvane.ini", "[Quorvane]\n");
  std::string path;
  EXPECT_TRUE(qv::LocateSuiteIni(path));
  EXPECT_EQ(path, dir / "bin/quorvane.ini");

  qvtest::ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
  qvtest::ScopedEnv home("HOME", dir / "home");
  EXPECT_EQ(qv::SuiteUserConfigFolder(), dir / "home/.config/quorvane");
  qvtest::ScopedEnv relativeConfig("XDG_CONFIG_HOME", "relative/config");  // not absolute: ignored
  EXPECT_EQ(qv::SuiteUserConfigFolder(), dir / "home/.config/quorvane");
}
