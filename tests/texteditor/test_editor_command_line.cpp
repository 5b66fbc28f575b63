/*
 * Checks how a command line and the program folder turn into fields of gEditorState: the mode, the
 * window size, the one file name and the names derived from it. The results stay in that shared
 * state, so a second parse in the same test starts from what the first one left unless the state
 * is reset.
 */
#include "texteditor/editor_command_line.h"

#include "tests/texteditor/editor_fixture.h"

namespace {

using namespace qv::texteditor;
using CommandLine = qvtest::EditorFixture;

TEST_F(CommandLine, SwitchesAndFileInAnyOrder) {
  const std::string file = temp_.Write("amp 1.cir", "amp\n");
  // The quotes keep the name with its space in one piece, and the unknown switch is passed over
  // without a message.
  ParseEditorCommandLine("-Showmax \"" + file + "\" other.cir -QVS -unknown", "/opt/q");
  EXPECT_EQ(gEditorState.programFolder, "/opt/q/");
  EXPECT_EQ(gEditorState.suiteMode, 1);
  EXPECT_EQ(gEditorState.showMaximised, 1);
  EXPECT_EQ(gEditorState.circuitFile, file);  // the second name is ignored
  EXPECT_EQ(gEditorState.projectFolder, temp_.path() + "/");
  EXPECT_EQ(gEditorState.outputFile, temp_.path() + "/amp 1.out");
  EXPECT_EQ(gEditorState.circuitNameLength, static_cast<int>(file.size()));
  EXPECT_EQ(temp_.Read("amp 1.cir"), "amp\n");  // an existing file is left alone
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(CommandLine, EmptyLineIsPlainModeWithoutFile) {
  ParseEditorCommandLine("   ", "/opt/q/");
  EXPECT_EQ(gEditorState.suiteMode, 0);
  EXPECT_TRUE(gEditorState.circuitFile.empty());
  ParseEditorCommandLine("-qvs", "/opt/q/");
  EXPECT_EQ(gEditorState.suiteMode, 1);
  EXPECT_EQ(gEditorState.circuitNameLength, 0);
}

TEST_F(CommandLine, MissingCircuitIsCreatedEmptyAndFinalDotBecomesCir) {
  ParseEditorCommandLine("-qvs " + (temp_ / "new."), "/opt/q/");
  EXPECT_EQ(gEditorState.circuitFile, temp_ / "new.CIR");
  EXPECT_EQ(gEditorState.outputFile, temp_ / "new.out");
  EXPECT_TRUE(std::filesystem::is_regular_file(temp_ / "new.CIR"));
  EXPECT_EQ(std::filesystem::file_size(temp_ / "new.CIR"), 0u);

  // Clears the suite mode and the new.out name left by the first parse, which would otherwise hide
  // what plain mode does.
  ResetEditorState();
  // Plain mode creates the file too, but makes no circuit names.
  ParseEditorCommandLine(temp_ / "notes.txt", "/opt/q/");
  EXPECT_TRUE(std::filesystem::is_regular_file(temp_ / "notes.txt"));
  EXPECT_TRUE(gEditorState.outputFile.empty());
}

TEST_F(CommandLine, BareNameTakesTheCurrentFolder) {
  // Only projectFolder takes the current folder; the output name stays as bare as the circuit's.
  MakeCircuitFileNames("rc.cir");
  EXPECT_EQ(gEditorState.projectFolder, CurrentFolder());
  EXPECT_EQ(gEditorState.outputFile, "rc.out");
  MakeCircuitFileNames("");
  EXPECT_EQ(gEditorState.circuitNameLength, 0);
}

TEST(EditorPath, Parts) {
  // Only the last dot after the last slash starts the extension, so the dots in "/a.b" and
  // "rc.filter" do not count.
  const PathParts parts = SplitEditorPath("/a.b/c/rc.filter.CIR");
  EXPECT_EQ(parts.folder, "/a.b/c/");
  EXPECT_EQ(parts.name, "rc.filter");
  EXPECT_EQ(parts.extension, ".CIR");
  EXPECT_EQ(SplitEditorPath("/a.b/noext").extension, "");
}

}  // namespace
