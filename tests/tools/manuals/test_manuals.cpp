// The manuals and the support page the Help menus open: built beside the
// programs, one PDF per manual with its screenshots, read back by poppler;
// and qvmanual refusing a source whose picture is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "schematic/shell/help_menu.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct ManualCase {
  const char* file;
  const char* title;  // the first words of its first page
  int pictures;       // screenshots placed in it
};

const ManualCase kManuals[] = {
    {"UsersGuide.pdf", "Quorvane User's Guide", 3},    {"helpschematic.pdf", "galder32 Schematic Editor", 1},
    {"HelpOrlenta.pdf", "mirvo32 Waveform Viewer", 1}, {"HelpEditor.pdf", "pelrot32 Text Editor", 1},
    {"falbrune.pdf", "falbrune File Browser", 0},
    {"simref.pdf", "Quorvane Simulator Reference", 0},
};

int CountLines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(Manuals, EachIsAPdfWithItsTitleAndScreenshots) {
  const std::string missing = qvtest::MissingDecoders({"pdfinfo", "pdftotext", "pdfimages"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  qvtest::TempFolder folder;
  for (const ManualCase& m : kManuals) {
    SCOPED_TRACE(m.file);
    const std::string pdf = std::string(QV_BIN_DIR) + "/" + m.file;
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = qvtest::RunDecoder("pdfinfo", {pdf}, folder / "info.txt");
    EXPECT_NE(info.find("Pages:"), std::string::npos);
    const std::string text = qvtest::RunDecoder("pdftotext", {"-l", "1", pdf, "-"}, folder / "text.txt");
    EXPECT_NE(text.find(m.title), std::string::npos);
    // pdfimages lists two heading lines, then one line per image.
    const std::string images = qvtest::RunDecoder("pdfimages", {"-list", pdf}, folder / "images.txt");
    ASSERT_GE(CountLines(images), 2);
    EXPECT_EQ(CountLines(images) - 2, m.pictures);
  }
}

TEST(Manuals, TheSupportPageIsBesideThemAndNamesTheSupportAddress) {
  const std::string page = qvtest::ReadWholeFile(std::string(QV_BIN_DIR) + "/support.htm");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find("<title>Quorvane Support Services</title>"), std::string::npos);
  EXPECT_NE(page.find(kSupportMailAddress), std::string::npos);
}

TEST(Manuals, AMissingPictureFailsTheBuildOfItsManualAndLeavesNoFile) {
  qvtest::TempFolder folder;
  folder.Write("manual.txt", "# Title\n\n![A picture](images/none.png)\n");
  const std::string out = folder / "manual.pdf";
  const std::string qvmanual = std::string(QV_BIN_DIR) + "/qvmanual";
  ASSERT_TRUE(fs::exists(qvmanual));
  EXPECT_EQ(qvtest::RunDecoder(qvmanual, {folder / "manual.txt", out}, folder / "log.txt"), "");
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(out + ".part"));
}

}  // namespace
