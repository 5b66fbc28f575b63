// Pictures of a page through the program's picture backend, each read back
// by decoders that are not ours: ImageMagick's identify for the images,
// poppler's pdfinfo and pdftoppm for the PDF.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/bitmap_pictures.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/metafile_pictures.h"
#include "schematic/shell/picture_export.h"
#include "schematic/shell/picture_files.h"
#include "schematic/shell/setup_form.h"
#include "schematic/shell/ui/wx_picture_backend.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/support/gui_test_support.h"

// Runs the menu handlers that save a schematic page as a picture, with the user's part scripted,
// and checks the files, the messages and what is left on disk. The fixture loads a two-page
// example and swaps in its own picture backend, options dialogs and file dialog. A test puts the
// wanted path in chosen_ and then calls a handler, whose file dialog answers with that path.
// Titles of the options dialogs and the messages shown collect in the fixture for the checks. The
// hooks and options are shared by the whole process, so TearDown has to put them back.
extern char** environ;

namespace {

// Runs program with args (no shell); its standard output, or "" when it
// could not run or failed.
std::string RunTool(const std::string& program, const std::vector<std::string>& args, const std::string& folder) {
  // Each call truncates and reuses this one file. It lies in folder itself, not in its tmp
  // subfolder, which the tests expect to find empty.
  const std::string out = folder + "/tool-output.txt";
  std::vector<char*> argv;
  // Owns the strings that argv points into. It has to be complete before the pointers are taken,
  // since a later insertion could move the strings and leave argv dangling.
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  for (std::string& a : all) argv.push_back(a.data());
  // The argument list must end in a null pointer, which is how the spawned program's argument
  // count is found.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The redirections apply in the child alone, so the test's own output is untouched.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A non-zero result means there is no child, so there is nothing to wait for.
  if (rc != 0) return std::string();
  int status = 0;
  waitpid(pid, &status, 0);
  // A tool that was killed or returned an error counts as failed even if it had already written
  // something.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string();
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One row of the format table. An empty decoded also selects the PDF branch of the checks, as
// identify is not asked for that file's format.
struct FormatCase {
  const char* name;
  std::function<void()> command;  // the menu command's handler
  const char* file;
  const char* decoded;  // identify's name of the format; "" for the PDF
};

class PictureExportWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDrawingDefaults();
    SymbolTableInit(0);
    NewTopLevelCircuit();
    const std::string example = std::string(QV_SOURCE_DIR) + "/resources/examples/two_page.sch";
    ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(example.c_str(), kReadDocument)), 1);
    View().gPaintEnabled = 1;
    // The setters hand back what was installed before, which is kept for TearDown.
    previousBackend_ = SetPictureBackend(&backend_);
    // The options dialogs are answered with OK, as they open.
    previousDialogs_ = SetSetupDialogRunner([this](void*, SetupDialogModel& model) {
      dialogs_.push_back(model.Layout().title);
      return 1;
    });
    // Save requests are accepted and open requests cancelled. chosen_ is read when the dialog is
    // asked for, so a test can change it between commands.
    previousRunner_ = SetSchematicFileDialogRunner([this](void*, const FileDialogRequest& request, bool save) {
      requests_.push_back(request);
      SchematicFileChoice choice;
      choice.outcome = save ? FileDialogResult::kChosen : FileDialogResult::kCancelled;
      choice.path = chosen_;
      return choice;
    });
  }
  // The installed lambdas capture this fixture and the backend is one of its members, so leaving
  // them in place would let later code reach a destroyed object. The options are reset because a
  // test may have changed them.
  void TearDown() override {
    SetSchematicFileDialogRunner(previousRunner_);
    SetPictureBackend(previousBackend_);
    SetSetupDialogRunner(previousDialogs_);
    BitmapPictureOptions() = BitmapPictureSize{};
    CaptureOptions() = CaptureOptionsData{};
  }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  // Uses folder_, so it must be declared after it. Only the variable is set here; each test
  // creates the tmp folder itself before it runs a command.
  qvtest::ScopedEnv tmpdir_{"TMPDIR", folder_.path() + "/tmp"};
  qv::ScopedScriptedMessages messages_;
  WxPictureBackend backend_;
  PictureBackend* previousBackend_ = nullptr;
  SetupDialogRunner previousDialogs_;
  std::vector<std::string> dialogs_;
  SchematicFileDialogRunner previousRunner_;
  std::vector<FileDialogRequest> requests_;
  std::string chosen_;
};

TEST_F(PictureExportWindow, EveryFormatOfAPageReadsBackWithThePage) {
  std::filesystem::create_directories(folder_.path() + "/tmp");
  const std::vector<FormatCase> cases = {
      {"png", [] { SavePictureFile(nullptr, 0, 1); }, "page.png", "PNG"},
      {"jpeg", [] { SavePictureFile(nullptr, 0, 0); }, "page.jpg", "JPEG"},
      {"gif", [] { SavePictureFile(nullptr, 0, 2); }, "page.gif", "GIF"},
      {"tiff", [] { SavePictureFile(nullptr, 0, 3); }, "page.tiff", "TIFF"},
      // BMP3: the 40-byte Windows information header.
      {"bmp", [] { SaveAsBitmapFile(nullptr); }, "page.bmp", "BMP3"},
      {"pdf", [] { SavePictureByConverter(nullptr, 0, 1); }, "page.pdf", ""},
  };
  // The size expected of every image format in the table, taken once before the first command.
  const BitmapPictureSize size = SheetPictureSize();
  ASSERT_GT(size.width, 0);
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    chosen_ = folder_.path() + "/" + c.file;
    // Without this the count of one message below would include those of earlier formats.
    messages_->Clear();
    c.command();
    ASSERT_TRUE(std::filesystem::exists(chosen_));
    EXPECT_EQ(messages_->Shown().size(), 1u);
    std::string image = chosen_;
    if (std::string(c.decoded).empty()) {
      EXPECT_EQ(messages_->LastText(), chosen_ + "\nPDF file saved");
      const std::string info = RunTool("pdfinfo", {chosen_}, folder_.path());
      const std::size_t pages = info.find("Pages:");
      ASSERT_NE(pages, std::string::npos) << info;
      // "Pages:" is six characters long, and stoi skips the padding before the number.
      EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
      // The page rendered by poppler is what identify then looks at.
      RunTool("pdftoppm", {"-png", "-r", "50", "-singlefile", chosen_, folder_.path() + "/pdfpage"}, folder_.path());
      // With -singlefile pdftoppm adds no page number to the name. If the rendering failed,
      // identify finds no file and the colour check below stops the test.
      image = folder_.path() + "/pdfpage.png";
    } else {
      EXPECT_EQ(messages_->LastText(), "Picture file saved as:\n" + chosen_);
      const std::string facts = RunTool("identify", {"-format", "%m %w %h", chosen_}, folder_.path());
      // For a sheet of 1100 by 850 pixels, the PNG has to give exactly "PNG 1100 850".
      EXPECT_EQ(facts, std::string(c.decoded) + " " + std::to_string(size.width) + " " + std::to_string(size.height));
    }
    // A page, not an empty picture: the sheet frame and the parts give
    // more than one colour.
    const std::string colours = RunTool("identify", {"-format", "%k", image}, folder_.path());
    // stoi throws on an empty string, so a failed identify has to stop the test here.
    ASSERT_FALSE(colours.empty());
    // Kept for review beside the other screenshots.
    std::error_code ignored;
    // Taking an error code keeps a failed copy from throwing; the copy is a convenience and does
    // not decide the test.
    std::filesystem::copy_file(
        image, qvtest::ScreenshotDir() + "/picture_" + c.name + std::filesystem::path(image).extension().string(),
        std::filesystem::copy_options::overwrite_existing, ignored);
    EXPECT_GT(std::stoi(colours), 1);
  }
  // Each picture of the page asked its bitmap options first.
  EXPECT_EQ(dialogs_, std::vector<std::string>(cases.size(), "Bitmap Picture Options"));
  // Nothing left in the temporary folder, nothing but the pictures beside them.
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path() + "/tmp"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() + "/page.pdf.bmp"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() + "/page.bmp.tmp"));
}

// Makes two exports fail for different reasons, the picture's size and then its folder, and checks
// the message and the disk after each.
TEST_F(PictureExportWindow, AFailedWriteIsReportedAndKeepsTheUsersFile) {
  std::filesystem::create_directories(folder_.path() + "/tmp");
  chosen_ = folder_.path() + "/kept.png";
  { std::ofstream(chosen_) << "mine"; }
  // A size no picture is made at: the writer fails.
  BitmapPictureOptions() = BitmapPictureSize{70000, 100, false};
  SavePictureFile(nullptr, 0, 1);
  EXPECT_EQ(messages_->LastText(), "Error creating PNG file:\n" + chosen_);
  // The chosen file existed before the export, so its old content must survive the failure.
  std::ifstream in(chosen_);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "mine");
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path() + "/tmp"));
  // A folder that does not exist: reported, nothing made.
  BitmapPictureOptions() = BitmapPictureSize{};
  // The options are back at their defaults, so this time the missing folder is what makes the
  // export fail.
  chosen_ = folder_.path() + "/missing/page.pdf";
  messages_->Clear();
  SavePictureByConverter(nullptr, 0, 1);
  // Here the message also carries the system's reason, after a blank line.
  EXPECT_EQ(messages_->LastText(), "Error creating PDF file:\n" + chosen_ + "\n\nNo such file or directory.");
  EXPECT_FALSE(std::filesystem::exists(chosen_));
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path() + "/tmp"));
}

TEST_F(PictureExportWindow, MetafilesOfAPageReadBackWithThePage) {
  const std::string missing =
      qvtest::MissingDecoders({"wmf2svg", "wmf2gd", "emf2svg-conv", "rsvg-convert", "identify"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  std::filesystem::create_directories(folder_.path() + "/tmp");
  struct Case {
    const char* name;
    std::function<void()> command;
    // Selects how the file is decoded to SVG and which tool turns it into a PNG.
    bool enhanced;
  };
  const Case cases[] = {{"emf", [] { SaveAsEnhancedMetafile(nullptr); }, true},
                        {"wmf", [] { SaveAsWindowsMetafile(nullptr); }, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's name doubles as the file's extension, giving page.emf and page.wmf.
    chosen_ = folder_.path() + "/page." + c.name;
    messages_->Clear();
    c.command();
    // Unlike the picture files above, a saved metafile is not announced by a message.
    EXPECT_TRUE(messages_->Shown().empty());
    // As SVG, the page's texts can be searched for as plain strings.
    const std::string svg = qvtest::MetafileAsSvg(chosen_, c.enhanced, folder_.path() + "/page.svg");
    ASSERT_FALSE(svg.empty());
    // The page's title block and its parts' texts.
    for (const char* text : {"Page: 1 of 2", "Size: A"}) EXPECT_NE(svg.find(text), std::string::npos) << text;
    const std::string png = folder_.path() + "/metafile.png";
    // The enhanced metafile is rendered from the SVG just made, the Windows one straight from the
    // saved file.
    if (c.enhanced)
      qvtest::RunDecoder("rsvg-convert", {"-b", "white", "-o", png, folder_.path() + "/page.svg"},
                         folder_.path() + "/rsvg.txt");
    else
      qvtest::RunDecoder("wmf2gd", {"-t", "png", "-o", png, chosen_}, folder_.path() + "/gd.txt");
    EXPECT_GT(qvtest::ColourCount(png, folder_.path()), 1);
    // Kept for review beside the other screenshots.
    std::error_code ignored;
    std::filesystem::copy_file(png, qvtest::ScreenshotDir() + "/picture_" + c.name + ".png",
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
  // The titles stand in the order of the cases, one for each command.
  EXPECT_EQ(dialogs_, (std::vector<std::string>{"Enhanced Metafile Options", "Windows Metafile Options"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path() + "/tmp"));
}

}  // namespace
