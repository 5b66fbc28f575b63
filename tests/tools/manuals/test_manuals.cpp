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
    const std::string pdf = std::string(QV_BIN_DIR "/") + m.file;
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
  const std::string page = qvtest::ReadWholeFile(QV_BIN_DIR "/support.htm");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find("<title>Quorvane Support Services</title>"), std::string::npos);
  EXPECT_NE(page.find(kSupportMailAddress), std::string::npos);
}

TEST(Manuals, AMissingPictureFailsTheBuildOfItsManualAndLeavesNoFile) {
  qvtest::TempFolder folder;
  folder.Write("manual.txt", "# Title\n\n![A picture](images/none.png)\n");
  const std::string out = folder / "manual.pdf";
  const std::string qvmanual = QV_BIN_DIR "/qvmanual";
  ASSERT_TRUE(fs::exists(qvmanual));
  EXPECT_EQ(qvtest::RunDecoder(qvmanual, {folder / "manual.txt", out}, folder / "log.txt"), "");
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(out + ".part"));
}

}  // namespace

namespace {

std::string SourceText(const std::string& relative) {
  return qvtest::ReadWholeFile(QV_SOURCE_DIR "/" + relative);
}

// The row the Insert Part dialog's common list shows for a symbol of the
// default library: its value, two blanks, ";" and its description.
std::string CommonRow(const std::string& library, const std::string& symbol) {
  const std::size_t head = library.find("[" + symbol + "  ;");
  if (head == std::string::npos) return std::string();
  const std::size_t descriptionStart = head + symbol.size() + 4;
  const std::string description = library.substr(descriptionStart, library.find(']', head) - descriptionStart);
  const std::size_t value = library.find("\nV[", head);
  const std::string text = library.substr(value + 3, library.find("]\n", value) - value - 3);
  return text + "  ;" + description;
}

// The walk-through from a blank page to a plot, followed word for word on a
// fresh install, names the rows, fields and commands the programs show.
TEST(Manuals, TheWalkThroughNamesWhatTheProgramsShow) {
  const std::string guide = SourceText("docs/manual/UsersGuide.txt");
  const std::string library = SourceText("resources/symbols/default.sym");
  ASSERT_FALSE(guide.empty());
  const std::size_t start = guide.find("## From a blank page to a plot");
  const std::string walk = guide.substr(start, guide.find("## Everyday editing") - start);
  for (const char* symbol : {"VPULSE", "R", "CV"}) {
    const std::string row = CommonRow(library, symbol);
    ASSERT_FALSE(row.empty()) << symbol;
    EXPECT_NE(walk.find("\"" + row + "\""), std::string::npos) << row;
  }
  // The typed-name field of Insert Part is "Part name:".
  EXPECT_NE(walk.find("\"Part name:\""), std::string::npos);
  EXPECT_EQ(walk.find("\"Name:\""), std::string::npos);
  // A run without an Auto Plot set-up opens an empty viewer: the guide sets
  // one up and names the Probe command, and Traces > Add only once a plot is there.
  EXPECT_NE(walk.find("Auto Plot"), std::string::npos);
  EXPECT_NE(walk.find("Plot > Probe (F3)"), std::string::npos);
  EXPECT_NE(walk.find("Traces > Add (it stays greyed until there is a plot)"), std::string::npos);
}

// The launcher's readme tells only what is true of the engine: parameter
// steps, Monte Carlo, worst case and frequency response analyses run.
TEST(Manuals, TheReadmeRefusesNoAnalysisTheEngineRuns) {
  const std::string readme = SourceText("resources/help/readme.htm");
  ASSERT_FALSE(readme.empty());
  for (const char* command : {".STEP", ".MC", ".WC", ".FRA"})
    EXPECT_EQ(readme.find(command), std::string::npos) << command;
}

}  // namespace
