// Save As Picture > Enhanced Metafile and Windows Metafile: the options
// dialogs, the files the commands leave, and the failures they report.
#include "schematic/shell/metafile_pictures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/metafile_option_dialogs.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/model/schematic_file_fixture.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

namespace fs = std::filesystem;

// Reads a 16-bit little-endian value. There is no bounds check, so a test must first assert that
// the file is longer than the highest offset it reads.
std::uint32_t Word(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
// Low word first: the bytes 20 45 4D 46 give 0x4520 | (0x464D << 16) = 0x464D4520.
std::uint32_t Long(const std::vector<std::uint8_t>& b, std::size_t at) { return Word(b, at) | (Word(b, at + 2) << 16); }

// Cancel in a dialog.
int CancelResult(FakeSetupForm&) { return 0; }

// Puts the RC filter on the page, answers the file dialog from chosen_, and points TMPDIR at a
// folder of its own, so that a test can tell a leftover temporary file by that folder not being
// empty. The option dialogs are scripted separately through dialogs_.
class MetafilePicturesTest : public SchematicFileFixture {
 protected:
  void SetUp() override {
    SchematicFileFixture::SetUp();
    SetDrawingDefaults();
    View().gPaintEnabled = 1;
    BuildRcFilter();
    fs::create_directories(TempPath("tmp"));
    tmpdir_ = std::make_unique<qvtest::ScopedEnv>("TMPDIR", TempPath("tmp").c_str());
    // Every request is recorded, and only a save request with chosen_ set is answered as chosen.
    // Leaving chosen_ empty is therefore how a test cancels the file dialog. The lambda holds
    // this, so TearDown has to put the previous runner back before the fixture goes away.
    previousRunner_ = SetSchematicFileDialogRunner([this](void*, const FileDialogRequest& request, bool save) {
      requests_.push_back(request);
      SchematicFileChoice choice;
      choice.outcome = save && !chosen_.empty() ? FileDialogResult::kChosen : FileDialogResult::kCancelled;
      choice.path = chosen_;
      return choice;
    });
  }
  void TearDown() override {
    SetSchematicFileDialogRunner(previousRunner_);
    tmpdir_.reset();
    // The options outlive the fixture; without this reset a size or unit set by one test would be
    // the starting point of the next.
    MetafilePictureOptions() = MetafileOptions{};
    SchematicFileFixture::TearDown();
  }
  std::vector<std::uint8_t> Chosen() const { return FileBytes(chosen_); }

  ScriptedSetupDialogs dialogs_;
  std::unique_ptr<qvtest::ScopedEnv> tmpdir_;  // the pictures' temporary files go here
  SchematicFileDialogRunner previousRunner_;
  // In order of asking; back() is the request of the latest command.
  std::vector<FileDialogRequest> requests_;
  std::string chosen_;
};

// Controls 101 and 102 are width and height, 105 selects centimetres, 106 inches, and 104 is
// monochrome. Stored sizes are hundredths of a millimetre: 30 cm is 30000, and 30000 / 2540 =
// 11.811 shows as 11.8.
TEST_F(MetafilePicturesTest, EnhancedOptionsShowCentimetresOrInchesAndStoreHundredthsOfAMillimetre) {
  auto dialog = MakeEnhancedMetafileOptionsDialog();
  FakeSetupForm form(*dialog);
  EXPECT_EQ(form.Title(), "Enhanced Metafile Options");
  EXPECT_EQ(form.Focused(), 101);
  EXPECT_TRUE(form.Checked(105));
  EXPECT_TRUE(form.Checked(104));  // monochrome starts on
  EXPECT_EQ(form.Text(101) + " x " + form.Text(102), "30 x 21");
  form.Click(106);
  EXPECT_EQ(form.Text(101) + " x " + form.Text(102), "11.8 x 8.27");
  // Choosing the unit already shown changes nothing.
  form.Click(106);
  // A second conversion would have shown about 4.65 here.
  EXPECT_EQ(form.Text(101), "11.8");
  form.Click(105);
  EXPECT_EQ(form.Text(101) + " x " + form.Text(102), "30 x 21");
  // A typed size is read before the unit changes.
  form.Type(101, "25.4");
  // 25.4 cm / 2.54 = 10 inches. Had the typed text not been read first, the old 30 cm would come
  // back as 11.8.
  form.Click(106);
  EXPECT_EQ(form.Text(101), "10");
  form.Type(102, "5");
  form.Click(104);
  ASSERT_TRUE(form.PressOk());
  const MetafileOptions& o = MetafilePictureOptions();
  EXPECT_EQ(o.mode, 1);
  // 10 in x 2540 = 25400 and 5 in x 2540 = 12700.
  EXPECT_EQ(o.emfWidth, 25400);
  EXPECT_EQ(o.emfHeight, 12700);
  EXPECT_FALSE(o.monochrome);

  // Unchanged English values come back as they were stored.
  MetafilePictureOptions() = MetafileOptions{1, 30000, 21000, true};
  auto again = MakeEnhancedMetafileOptionsDialog();
  FakeSetupForm english(*again);
  EXPECT_EQ(english.Text(101) + " x " + english.Text(102), "11.8 x 8.27");
  ASSERT_TRUE(english.PressOk());
  // Reading the rounded text back would store 11.8 x 2540 = 29972 and 8.27 x 2540 = 21006, so the
  // size would drift each time OK is pressed on untouched fields.
  EXPECT_EQ(MetafilePictureOptions().emfWidth, 30000);
  EXPECT_EQ(MetafilePictureOptions().emfHeight, 21000);
}

// The unit is one setting for both dialogs, while the Windows extent is kept in the view, apart
// from the enhanced size. Changing the unit leaves the typed 8000 and the untouched 4500 as they
// are.
TEST_F(MetafilePicturesTest, WindowsOptionsShareTheModeAndStoreTheExtent) {
  MetafilePictureOptions().mode = 1;  // chosen in the enhanced dialog
  auto dialog = MakeWindowsMetafileOptionsDialog();
  FakeSetupForm form(*dialog);
  EXPECT_EQ(form.Title(), "Windows Metafile Options");
  EXPECT_TRUE(form.Checked(106));
  EXPECT_EQ(form.Text(101) + " x " + form.Text(102), "6000 x 4500");
  form.Type(101, "8000");
  form.Click(105);
  ASSERT_TRUE(form.PressOk());
  EXPECT_EQ(View().gMetafileExtentWidth, 8000);
  EXPECT_EQ(View().gMetafileExtentHeight, 4500);
  EXPECT_EQ(MetafilePictureOptions().mode, 0);
}

// What differs between the two commands. The failure text is only the start of the message; the
// chosen path follows it, and then the system's reason if there is one.
struct CommandCase {
  const char* name;
  std::function<void()> command;
  const char* dialog;
  const char* file;
  const char* failure;
};

// The order matters: the size cases of the failed write test pick a command by index, 0 for emf
// and 1 for wmf.
const std::vector<CommandCase>& CommandCases() {
  static const std::vector<CommandCase> cases = {
      {"emf", [] { SaveAsEnhancedMetafile(nullptr); }, "Enhanced Metafile Options", "page.emf",
       "Error writing EMF file:\n"},
      {"wmf", [] { SaveAsWindowsMetafile(nullptr); }, "Windows Metafile Options", "page.wmf",
       "Error writing WFM file:\n"},
  };
  return cases;
}

TEST_F(MetafilePicturesTest, EachCommandWritesThePageAfterItsOptions) {
  for (const CommandCase& c : CommandCases()) {
    SCOPED_TRACE(c.name);
    chosen_ = TempPath(c.file);
    dialogs_.Expect(c.dialog, OkResult);
    c.command();
    EXPECT_TRUE(dialogs_.AllPlayed());
    EXPECT_TRUE(TakeMessages().empty());
    const std::vector<std::uint8_t> b = Chosen();
    ASSERT_GT(b.size(), 200u);
    if (std::string(c.name) == "emf") {
      EXPECT_EQ(requests_.back().title, "Save As EMF Picture File");
      EXPECT_EQ(Long(b, 40), 0x464D4520u);
      // The header holds the last unit inside the frame, 29999 for a width of 30000, hence the +
      // 1.
      EXPECT_EQ(Long(b, 32) + 1, 30000u);  // frame right and bottom, inclusive
      EXPECT_EQ(Long(b, 36) + 1, 21000u);
      // The title block's texts are there, in UTF-16.
      EXPECT_NE(FindBytes(b, std::string("Q\0V\0-\0\060\0", 8)), std::string::npos);
    } else {
      EXPECT_EQ(requests_.back().title, "Save As WMF Picture File");
      // The placeable header: its key at 0, the right and bottom edges of the bounding box at 10
      // and 12, and the units per inch at 14. At 1000 units per inch, 6000 x 4500 comes to 6 x 4.5
      // inches.
      EXPECT_EQ(Long(b, 0), 0x9AC6CDD7u);
      EXPECT_EQ(Word(b, 10), 6000u);
      EXPECT_EQ(Word(b, 12), 4500u);
      EXPECT_EQ(Word(b, 14), 1000u);
      // Text in a Windows metafile takes one byte a character, so the plain string is found as it
      // stands.
      EXPECT_NE(FindBytes(b, "QV-0002"), std::string::npos);
    }
  }
  EXPECT_TRUE(fs::is_empty(TempPath("tmp")));
}

TEST_F(MetafilePicturesTest, APictureHasTheUsualPermissionsNotThoseOfItsTemporaryFile) {
  // The mask belongs to the whole process and is put back at the end. With 022 a new file of mode
  // 0666 becomes 0644, whereas a file made by mkstemp would have 0600.
  const mode_t mask = umask(022);
  chosen_ = TempPath("new.emf");
  dialogs_.Expect("Enhanced Metafile Options", OkResult);
  SaveAsEnhancedMetafile(nullptr);
  EXPECT_EQ(fs::status(chosen_).permissions() & fs::perms::all, static_cast<fs::perms>(0644));
  // A file that is replaced keeps its own.
  chosen_ = TempPath("kept.wmf");
  { std::ofstream(chosen_) << "old"; }
  // 0640 differs from both 0644 and 0600, so the check below can tell a kept mode from a default
  // or a temporary one.
  fs::permissions(chosen_, static_cast<fs::perms>(0640));
  dialogs_.Expect("Windows Metafile Options", OkResult);
  SaveAsWindowsMetafile(nullptr);
  EXPECT_GT(fs::file_size(chosen_), 100u);
  EXPECT_EQ(fs::status(chosen_).permissions() & fs::perms::all, static_cast<fs::perms>(0640));
  umask(mask);
}

TEST_F(MetafilePicturesTest, TheSystemsDecodersShowThePage) {
  const std::string missing = qvtest::MissingDecoders({"wmf2svg", "emf2svg-conv"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  for (const CommandCase& c : CommandCases()) {
    SCOPED_TRACE(c.name);
    chosen_ = TempPath(c.file);
    dialogs_.Expect(c.dialog, OkResult);
    c.command();
    const bool enhanced = std::string(c.name) == "emf";
    const std::string svg = qvtest::MetafileAsSvg(chosen_, enhanced, TempPath(std::string(c.name) + ".svg"));
    ASSERT_FALSE(svg.empty());
    // The page's comment, a node label and the title block's texts.
    for (const char* text : {"RC low-pass filter, fc = 159 Hz", "OUT", "QV-0002", "Page: 1 of 1"})
      EXPECT_NE(svg.find(text), std::string::npos) << text;
    // The two decoders draw lines with different SVG elements, so each format is searched for its
    // own.
    const std::size_t lines = enhanced ? svg.find("<path") : svg.find("<line");
    EXPECT_NE(lines, std::string::npos);
  }
}

TEST_F(MetafilePicturesTest, CancelledOptionsOrDialogsWriteNothingAndSayNothing) {
  for (const CommandCase& c : CommandCases()) {
    SCOPED_TRACE(c.name);
    chosen_ = TempPath(c.file);
    dialogs_.Expect(c.dialog, CancelResult);
    // Counted before the command runs. The first run adds one dialog; the second, with no file
    // chosen, must leave the count there, which shows that the file is asked for before the
    // options.
    const std::size_t opened = dialogs_.Opened().size();
    c.command();
    EXPECT_TRUE(dialogs_.AllPlayed());
    EXPECT_EQ(dialogs_.Opened().size(), opened + 1);
    // No file chosen: the options are not asked.
    chosen_.clear();
    c.command();
    EXPECT_EQ(dialogs_.Opened().size(), opened + 1);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(fs::exists(TempPath(c.file)));
    EXPECT_TRUE(fs::is_empty(TempPath("tmp")));
  }
}

TEST_F(MetafilePicturesTest, AFailedWriteIsReportedAndKeepsTheUsersFile) {
  // A folder that is not there.
  for (const CommandCase& c : CommandCases()) {
    SCOPED_TRACE(c.name);
    chosen_ = TempPath(std::string("missing/") + c.file);
    dialogs_.Expect(c.dialog, OkResult);
    c.command();
    // Comparing the whole list also proves that the failure is reported just once.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{c.failure + chosen_ + "\n\nNo such file or directory."}));
    EXPECT_FALSE(fs::exists(chosen_));
  }
  // Sizes the headers cannot hold are refused before anything is made, and
  // the file of that name stays as it was.
  struct SizeCase {
    // set spoils one value after the defaults are restored, and command is an index into
    // CommandCases().
    const char* name;
    std::function<void()> set;
    std::size_t command;
  };
  // 40000 is above 32767, the largest signed 16-bit value. 1000000000 hundredths of a millimetre
  // are 10000000 mm, or ten kilometres.
  const SizeCase sizes[] = {
      {"wmf wider than 16 bits", [] { View().gMetafileExtentWidth = 40000; }, 1},
      {"wmf of no height", [] { View().gMetafileExtentHeight = 0; }, 1},
      {"emf of ten kilometres", [] { MetafilePictureOptions().emfWidth = 1000000000; }, 0},
  };
  for (const SizeCase& s : sizes) {
    SCOPED_TRACE(s.name);
    const CommandCase& c = CommandCases()[s.command];
    chosen_ = TempPath(c.file);
    { std::ofstream(chosen_) << "mine"; }
    // Restored for each case, so that the bad size of the one before cannot cause this refusal.
    View().gMetafileExtentWidth = 6000;
    View().gMetafileExtentHeight = 4500;
    MetafilePictureOptions() = MetafileOptions{};
    s.set();
    dialogs_.Expect(c.dialog, OkResult);
    c.command();
    // Nothing failed in the system here, so the message ends with the path and gives no reason.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{c.failure + chosen_}));
    EXPECT_EQ(FileText(chosen_), "mine");
  }
  EXPECT_TRUE(fs::is_empty(TempPath("tmp")));
}

TEST_F(MetafilePicturesTest, APortraitSheetGivesAnUprightWindowsMetafile) {
  // SetSheetSize takes no argument, so the size has to be in the document before the call.
  Doc().gSheetSize = 1;
  SetSheetSize();
  chosen_ = TempPath("portrait.wmf");
  dialogs_.Expect("Windows Metafile Options", OkResult);
  SaveAsWindowsMetafile(nullptr);
  const std::vector<std::uint8_t> b = Chosen();
  ASSERT_GT(b.size(), 22u);
  // The extent is not merely turned round, which would give 4500 x 6000; the picture comes out at
  // 4800 x 6400, a ratio of 3 to 4.
  EXPECT_EQ(Word(b, 10), 4800u);
  EXPECT_EQ(Word(b, 12), 6400u);
}

TEST_F(MetafilePicturesTest, TheCommandsAreBuiltAndFollowPainting) {
  for (int id : {kCmdSaveWmf, kCmdSaveEmf}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(CommandBuilt(id));
    const qv::Command* entry = FindCommand(id);
    ASSERT_NE(entry, nullptr);
    // A command may have no rule, which leaves it always allowed; these two must have one, and it
    // is called below.
    ASSERT_NE(entry->enabled, nullptr);
    View().gPaintEnabled = 1;
    EXPECT_TRUE(entry->enabled());
    View().gPaintEnabled = 0;
    EXPECT_FALSE(entry->enabled());
  }
}

}  // namespace
