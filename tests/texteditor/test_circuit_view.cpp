/*
 * Drives a document window's circuit state over real files in a temporary folder. The first focus
 * in suite mode decides what the window holds, puts its circuit's names in the shared gEditorState
 * and writes a backup; a later focus publishes the names again without a new backup. Restoring
 * then depends on the backup file still holding what this session wrote. The fixture resets
 * gEditorState around each test, so a test that needs suite mode turns it on before the first
 * focus.
 */
#include "texteditor/circuit_view.h"

#include <filesystem>

#include "tests/texteditor/editor_fixture.h"

namespace {

using namespace qv::texteditor;
using CircuitView = qvtest::EditorFixture;

TEST_F(CircuitView, FirstFocusDecidesPublishesAndBacksUp) {
  gEditorState.suiteMode = 1;
  const std::string circuit = temp_.Write("Amp.CIR", "amp\r\nR1 1 0 1k\r\n");
  CircuitViewState view;
  // The upper-case extension counts as a circuit too, and it is replaced, not added to: Amp.CIR
  // gives Amp.out and Amp.bac.
  OnCircuitViewFocus(view, circuit);
  EXPECT_EQ(view.circuitState, kCircuitDocument);
  EXPECT_EQ(gEditorState.circuitFile, circuit);
  EXPECT_EQ(gEditorState.outputFile, temp_ / "Amp.out");
  EXPECT_EQ(gEditorState.projectFolder, temp_.path() + "/");
  EXPECT_EQ(gEditorState.circuitNameLength, static_cast<int>(circuit.size()));
  EXPECT_EQ(view.backupMade, 1);
  EXPECT_EQ(view.backupPath, temp_ / "Amp.bac");
  EXPECT_EQ(temp_.Read("Amp.bac"), "amp\r\nR1 1 0 1k\r\n");

  // Another window's circuit becomes current; coming back publishes again
  // without a second backup.
  CircuitViewState other;
  OnCircuitViewFocus(other, temp_.Write("b.cir", "b\n"));
  EXPECT_EQ(gEditorState.circuitFile, temp_ / "b.cir");
  // The file changes on disk while the other circuit is current, so a second backup would show up
  // as "changed" in Amp.bac.
  temp_.Write("Amp.CIR", "changed\n");
  OnCircuitViewFocus(view, circuit);
  EXPECT_EQ(gEditorState.circuitFile, circuit);
  EXPECT_EQ(temp_.Read("Amp.bac"), "amp\r\nR1 1 0 1k\r\n");

  // A second window on the same document backs up the file as it now stands.
  CircuitViewState second;
  // The new view has made no backup yet. That mark belongs to the window, not to the path, so the
  // first window's backup is overwritten.
  OnCircuitViewFocus(second, circuit);
  EXPECT_EQ(temp_.Read("Amp.bac"), "changed\n");
}

TEST_F(CircuitView, OtherDocumentsAndPlainModeNameNoCircuit) {
  gEditorState.suiteMode = 1;
  CircuitViewState untitled, text;
  OnCircuitViewFocus(untitled, "");
  OnCircuitViewFocus(text, temp_.Write("notes.txt", "x"));
  EXPECT_EQ(untitled.circuitState, kOtherDocument);
  EXPECT_EQ(text.circuitState, kOtherDocument);
  EXPECT_TRUE(gEditorState.circuitFile.empty());
  // Saved later under a circuit name, the window stays "other".
  OnCircuitViewFocus(text, temp_.Write("notes.cir", "x"));
  // The first focus settled the kind of document, and a new name does not reopen that decision.
  EXPECT_EQ(text.circuitState, kOtherDocument);

  gEditorState.suiteMode = 0;
  CircuitViewState plain;
  OnCircuitViewFocus(plain, temp_.Write("c.cir", "x"));
  EXPECT_EQ(plain.circuitState, kCircuitUndecided);
  EXPECT_TRUE(gEditorState.circuitFile.empty());
}

TEST_F(CircuitView, BackupNeedsACircuit) {
  // Both names start as "old", so finding them empty proves that the call clears them when no
  // circuit is current.
  std::string destination = "old";
  gEditorState.backupFile = "old";
  EXPECT_EQ(MakeSessionBackup(destination), 0);
  EXPECT_TRUE(destination.empty());
  EXPECT_TRUE(gEditorState.backupFile.empty());
}

TEST_F(CircuitView, RestoreAsksOnlyForTheBackupThisSessionWrote) {
  const std::string circuit = UseCircuit("amp.cir", "amp\n");
  CircuitViewState view;
  // The view is filled by hand instead of through a focus; MakeSessionBackup finds the circuit in
  // gEditorState, where UseCircuit put it.
  view.circuitState = kCircuitDocument;
  view.circuitPath = circuit;
  view.backupMade = MakeSessionBackup(view.backupPath);
  ASSERT_EQ(view.backupMade, 1);
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_FALSE(ConfirmRestoreOriginalFile(view));
  EXPECT_EQ(messages_->LastText(), "Are you sure you want to loose all changes and restore original file?");
  EXPECT_EQ(messages_->Shown().back().buttons, qv::BoxButtons::OkCancel);
  messages_->QueueAnswer(qv::BoxAnswer::Ok);
  EXPECT_TRUE(ConfirmRestoreOriginalFile(view));

  // Written over since (another session opened the file): not restored.
  temp_.Write("amp.bac", "older\n");
  // Drops the two questions shown so far, so that a count of one proves the refusal came without a
  // question.
  messages_->Clear();
  EXPECT_FALSE(ConfirmRestoreOriginalFile(view));
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_NE(messages_->LastText().find("not written by this session"), std::string::npos) << messages_->LastText();

  // Gone.
  std::filesystem::remove(view.backupPath);
  EXPECT_FALSE(ConfirmRestoreOriginalFile(view));
  EXPECT_EQ(messages_->LastText(), "Error opening back up file:\n" + (temp_ / "amp.bac"));

  // A backup that could not be written.
  view.backupMade = -1;
  view.backupPath.clear();
  EXPECT_FALSE(ConfirmRestoreOriginalFile(view));
  EXPECT_EQ(messages_->LastText().rfind("No backup copy of this file was written", 0), 0u) << messages_->LastText();
}

}  // namespace
