// The bitmap picture and screen capture options: what the dialogs propose
// and store, how the depth follows the bitmap type, and which dialog each
// picture command asks before it writes.
#include "schematic/shell/bitmap_option_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/shell/bitmap_pictures.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/picture_export.h"
#include "schematic/shell/picture_files.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/model/schematic_file_fixture.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

namespace fs = std::filesystem;

// Stands for pressing Cancel: the scripted answer is 0, and the form is left as the script filled
// it. The signature fits a dialog script, so it can be passed straight to Expect or called at the
// end of a lambda that has typed something first.
int CancelResult(FakeSetupForm&) { return 0; }

// Pictures of a fixed 5 x 3 picture; what was asked is written down.
class RecordingPictures : public PictureBackend {
 public:
  // Keeps the requested size and colour mode but not the path or format. A small file is really
  // created, so a test can check that the command wrote to the path it was given.
  bool WriteSheetPicture(const std::string& path, PictureFormat, int width, int height, bool monochrome,
                         const SheetPainter&) override {
    sheets.push_back({width, height, monochrome});
    return Touch(path);
  }
  bool WriteScreenPicture(void*, CaptureArea area, const std::string& path, PictureFormat) override {
    areas.push_back(area);
    return Touch(path);
  }
  qv::RgbImage RenderSheetImage(int width, int height, bool monochrome, const SheetPainter&) override {
    sheets.push_back({width, height, monochrome});
    return Image();
  }
  qv::RgbImage CaptureScreenImage(void*, CaptureArea area) override {
    areas.push_back(area);
    return Image();
  }
  // Reports success without recording a request, unlike the screen copy below, so a case that
  // counts requests would not see a sheet copied this way.
  bool CopySheetBitmap(int, int, bool, const SheetPainter&) override { return true; }
  bool CopyScreenBitmap(void*, CaptureArea area) override {
    areas.push_back(area);
    return true;
  }

  struct Sheet {
    int width, height;
    bool monochrome;
    // Lets a whole list of requests be compared with the expected one in a single EXPECT_EQ.
    bool operator==(const Sheet&) const = default;
  };
  std::vector<Sheet> sheets;
  std::vector<CaptureArea> areas;

 private:
  // The stream is a temporary, so the file is closed by the time the caller goes on. The result is
  // false when the file could not be opened or written.
  static bool Touch(const std::string& path) { return static_cast<bool>(std::ofstream(path) << "picture"); }
  // 45 bytes are 5 x 3 pixels of three colour bytes each; another size needs another byte count.
  static qv::RgbImage Image() { return {5, 3, std::vector<std::uint8_t>(45, 200)}; }
};

class BitmapOptionsTest : public SchematicFileFixture {
 protected:
  void SetUp() override {
    SchematicFileFixture::SetUp();
    View().gPaintEnabled = 1;
    fs::create_directories(TempPath("tmp"));
    // Temporary files go to a folder of the test's own, so a test can check afterwards that no
    // intermediate file was left there. The folder is created first because it must exist when it
    // is used.
    tmpdir_ = std::make_unique<qvtest::ScopedEnv>("TMPDIR", TempPath("tmp"));
    previousBackend_ = SetPictureBackend(&pictures_);
    // Answers file dialogs with the path held in chosen_ at the moment of the call, so a test may
    // change it between commands. The lambda holds this and must be taken out before the fixture
    // goes away.
    previousRunner_ = SetSchematicFileDialogRunner([this](void*, const FileDialogRequest&, bool) {
      SchematicFileChoice choice;
      choice.outcome = FileDialogResult::kChosen;
      choice.path = chosen_;
      return choice;
    });
  }
  void TearDown() override {
    SetSchematicFileDialogRunner(previousRunner_);
    SetPictureBackend(previousBackend_);
    tmpdir_.reset();
    // Both option sets live outside the fixture and outlast a test. Without the reset, a size or
    // type entered in one test would be proposed in the next.
    BitmapPictureOptions() = BitmapPictureSize{};
    CaptureOptions() = CaptureOptionsData{};
    SchematicFileFixture::TearDown();
  }
  void UseSheet(int code) {
    // The code alone does not change the sheet; SetSheetSize has to run after it to apply the new
    // value.
    Doc().gSheetSize = static_cast<std::int16_t>(code);
    SetSheetSize();
  }

  ScriptedSetupDialogs dialogs_;
  RecordingPictures pictures_;
  PictureBackend* previousBackend_ = nullptr;
  SchematicFileDialogRunner previousRunner_;
  std::unique_ptr<qvtest::ScopedEnv> tmpdir_;
  std::string chosen_;
};

TEST_F(BitmapOptionsTest, TheFirstPictureProposesTheSheetsSizeAndLaterOnesKeepWhatWasEntered) {
  struct Case {
    int sheet;
    const char* proposed;
  };
  for (const Case& c : {Case{2, "2560 x 1440"}, Case{1, "1200 x 1600"}}) {
    SCOPED_TRACE(c.proposed);
    // Back to the state in which no size was entered, so that the second case gets a proposal from
    // its own sheet and not the 800 typed in the first.
    BitmapPictureOptions() = BitmapPictureSize{};
    UseSheet(c.sheet);
    dialogs_.Expect("Bitmap Picture Options", [&](FakeSetupForm& f) {
      EXPECT_EQ(f.Text(114) + " x " + f.Text(115), c.proposed);
      EXPECT_EQ(f.Focused(), 114);
      // Only the width is typed. After the second case the stored size is therefore 800 x 1600,
      // the height still being the one proposed, and the next dialog expects exactly that.
      f.Type(114, "800");
      return OkResult(f);
    });
    ASSERT_TRUE(AskBitmapOptions(nullptr));
  }
  // Another sheet size changes nothing once a size was entered.
  UseSheet(5);
  dialogs_.Expect("Bitmap Picture Options", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(114) + " x " + f.Text(115), "800 x 1600");
    return OkResult(f);
  });
  ASSERT_TRUE(AskBitmapOptions(nullptr));
  // A width of 0 gives the standard size, and keeps it.
  dialogs_.Expect("Bitmap Picture Options", [](FakeSetupForm& f) {
    // The zero replaces both dimensions, not just the width: 800 x 1600 becomes 1600 x 1200,
    // although the height field was left alone.
    f.Type(114, "0");
    return OkResult(f);
  });
  ASSERT_TRUE(AskBitmapOptions(nullptr));
  EXPECT_EQ(BitmapPictureOptions().width, 1600);
  EXPECT_EQ(BitmapPictureOptions().height, 1200);
  EXPECT_TRUE(dialogs_.AllPlayed());
}

// Both dialogs share the type and depth buttons and their rule.
struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<SetupDialogModel>()> make;
  // Gives a reference, so the test can change the stored depth while the form is open.
  std::function<int&()> storedBits;
};

// The second lambda of each row names int& as its return type; without it the lambda would return
// a copy and the test could not write to the options.
const DialogCase kDialogs[] = {
    {"bitmap", [] { return MakeBitmapOptionsDialog(); }, []() -> int& { return BitmapPictureOptions().bits; }},
    {"capture", [] { return MakeCaptureOptionsDialog(); }, []() -> int& { return CaptureOptions().bits; }},
};

// One character for each depth button, in the order 1, 4, 8 and 24 bits: X is checked and free, x
// checked and locked, a dot free, a dash locked. So "-x--" means fixed at 4 bits.
std::string Depth(const FakeSetupForm& f) {
  std::string out;
  for (int id = 107; id <= 110; ++id)
    out += f.Checked(id) ? (f.IsEnabled(id) ? "X" : "x") : (f.IsEnabled(id) ? "." : "-");
  return out;
}

TEST_F(BitmapOptionsTest, TheDepthFollowsTheBitmapType) {
  for (const DialogCase& d : kDialogs) {
    SCOPED_TRACE(d.name);
    d.storedBits() = 24;
    auto model = d.make();
    FakeSetupForm f(*model);
    EXPECT_TRUE(f.Checked(102));
    EXPECT_EQ(Depth(f), "...X");
    // Run-length types fix their depth and lock the buttons; RGB and OS/2
    // free them again with the stored depth, whatever was shown before.
    const std::pair<int, const char*> steps[] = {
        {103, "-x--"}, {104, "--x-"}, {102, "...X"}, {104, "--x-"}, {105, "...X"}};
    for (const auto& [button, depth] : steps) {
      f.Click(button);
      EXPECT_EQ(Depth(f), depth) << button;
    }
    // A stored depth the buttons do not have shows as 4 bits.
    d.storedBits() = 16;
    f.Click(102);
    EXPECT_EQ(Depth(f), ".X..");
  }
}

TEST_F(BitmapOptionsTest, OkStoresTheChoicesAndCancelStoresNothing) {
  dialogs_.Expect("Bitmap Picture Options", [](FakeSetupForm& f) {
    f.Type(115, "900");
    f.Click(116);
    // The type is clicked before the depth because choosing OS/2 puts the stored depth back; in
    // the other order the 1-bit choice would be lost.
    f.Click(105);
    f.Click(107);
    return OkResult(f);
  });
  dialogs_.Expect("Screen Capture Bitmap Options", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(112));
    EXPECT_EQ(f.Focused(), 112);
    // Button numbers belong to their dialog: here 114 is the full screen button, while in the
    // bitmap dialog it is the width field.
    f.Click(114);
    f.Click(104);
    return OkResult(f);
  });
  ASSERT_TRUE(AskBitmapOptions(nullptr));
  ASSERT_TRUE(AskCaptureOptions(nullptr));
  const BitmapPictureSize& b = BitmapPictureOptions();
  EXPECT_EQ(b.height, 900);
  EXPECT_TRUE(b.monochrome);
  EXPECT_EQ(b.type, 3);
  EXPECT_EQ(b.bits, 1);
  const CaptureOptionsData& c = CaptureOptions();
  EXPECT_EQ(c.area, CaptureArea::kFullScreen);
  // The stored type numbers do not follow the button order: 104, the 8-bit run-length button,
  // stores 1, and 105 stores 3.
  EXPECT_EQ(c.type, 1);
  // No depth button was clicked in this dialog; the 8 comes from the run-length type, which fixes
  // it.
  EXPECT_EQ(c.bits, 8);

  dialogs_.Expect("Bitmap Picture Options", [](FakeSetupForm& f) {
    f.Type(115, "100");
    f.Click(102);
    return CancelResult(f);
  });
  dialogs_.Expect("Screen Capture Bitmap Options", [](FakeSetupForm& f) {
    f.Click(113);
    return CancelResult(f);
  });
  EXPECT_FALSE(AskBitmapOptions(nullptr));
  EXPECT_FALSE(AskCaptureOptions(nullptr));
  EXPECT_EQ(BitmapPictureOptions().height, 900);
  EXPECT_EQ(BitmapPictureOptions().type, 3);
  EXPECT_EQ(CaptureOptions().area, CaptureArea::kFullScreen);
}

TEST_F(BitmapOptionsTest, EachPictureAsksTheOptionsOfItsSourceOnly) {
  struct Case {
    const char* name;
    std::function<void()> command;
    const char* dialog;
    const char* file;
  };
  const Case cases[] = {
      {"sheet jpeg", [] { SavePictureFile(nullptr, 0, 0); }, "Bitmap Picture Options", "a.jpg"},
      {"sheet bmp", [] { SaveAsBitmapFile(nullptr); }, "Bitmap Picture Options", "a.bmp"},
      {"sheet pdf", [] { SavePictureByConverter(nullptr, 0, 1); }, "Bitmap Picture Options", "a.pdf"},
      {"screen jpeg", [] { SavePictureFile(nullptr, 1, 0); }, "Screen Capture Bitmap Options", "b.jpg"},
      {"screen bmp", [] { SaveScreenCaptureBitmap(nullptr); }, "Screen Capture Bitmap Options", "b.bmp"},
      {"screen pdf", [] { SavePictureByConverter(nullptr, 1, 1); }, "Screen Capture Bitmap Options", "b.pdf"},
      {"screen clipboard", [] { CopyDrawingToClipboard(nullptr, kCmdCopyScreen); }, "Screen Capture Bitmap Options",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the command runs, since the file dialog hands out this path during the call.
    chosen_ = TempPath(c.file);
    // Cancel: nothing is made and nothing is said.
    dialogs_.Expect(c.dialog, CancelResult);
    c.command();
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(pictures_.sheets.empty() && pictures_.areas.empty());
    // OK: the picture of the options. The bitmap type and depth are offered
    // for BMP pictures only.
    const std::string file = c.file;
    // The clipboard case has no file name and counts as a bitmap. The empty test must come first:
    // size() - 4 would wrap around for an empty name and substr would throw.
    const bool bmp = file.empty() || file.substr(file.size() - 4) == ".bmp";
    dialogs_.Expect(c.dialog, [bmp](FakeSetupForm& f) {
      for (int id : {102, 105}) EXPECT_EQ(f.IsEnabled(id), bmp) << id;
      if (!bmp) {
        for (int id : {107, 110}) EXPECT_FALSE(f.IsEnabled(id)) << id;
      }
      return OkResult(f);
    });
    c.command();
    EXPECT_TRUE(dialogs_.AllPlayed());
    // The sum over both lists shows that the command made one picture and not two; the title of
    // the scripted dialog tells which source was meant.
    EXPECT_EQ(pictures_.sheets.size() + pictures_.areas.size(), 1u);
    if (*c.file) {
      EXPECT_TRUE(fs::exists(chosen_));
    }
    pictures_.sheets.clear();
    pictures_.areas.clear();
    // Drops whatever the OK run said, as the next case begins by checking that a cancelled command
    // leaves no message.
    TakeMessages();
  }
  EXPECT_TRUE(fs::is_empty(TempPath("tmp")));
}

TEST_F(BitmapOptionsTest, BitmapFilesHaveTheTypeAndDepthOfTheirSourcesOptions) {
  BitmapPictureOptions() = BitmapPictureSize{640, 480, true, 3, 1};
  // The stored 24 bits contradict type 2 on purpose: the file must come out with the 4 bits of its
  // run-length type.
  CaptureOptions() = CaptureOptionsData{CaptureArea::kMainWindow, 2, 24};
  chosen_ = TempPath("sheet.bmp");
  dialogs_.Expect("Bitmap Picture Options", OkResult);
  SaveAsBitmapFile(nullptr);
  const std::vector<std::uint8_t> sheet = FileBytes(chosen_);
  chosen_ = TempPath("screen.bmp");
  dialogs_.Expect("Screen Capture Bitmap Options", OkResult);
  SaveScreenCaptureBitmap(nullptr);
  const std::vector<std::uint8_t> screen = FileBytes(chosen_);
  // The backend is asked for the full 640 x 480 even though it answers with its fixed small
  // picture.
  EXPECT_EQ(pictures_.sheets, (std::vector<RecordingPictures::Sheet>{{640, 480, true}}));
  EXPECT_EQ(pictures_.areas, (std::vector<CaptureArea>{CaptureArea::kMainWindow}));
  // OS/2: a 12-byte header at 1 bit; RLE4: compression 2 at 4 bits.
  ASSERT_GT(sheet.size(), 30u);
  ASSERT_GT(screen.size(), 54u);
  // The info header follows the 14-byte file header and starts with its own size. In the 12-byte
  // form the bit count lies at 14 + 10 = 24; in the 40-byte form it lies at 28, with the
  // compression at 30. The values are small, so their low byte is enough.
  EXPECT_EQ(sheet[14], 12);
  EXPECT_EQ(sheet[24], 1);
  EXPECT_EQ(screen[14], 40);
  EXPECT_EQ(screen[28], 4);
  EXPECT_EQ(screen[30], 2);
}

}  // namespace
