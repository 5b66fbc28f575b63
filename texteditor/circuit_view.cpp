/*
 * Ties an editor view to its circuit file, keeps a backup of that file as it was opened, and
 * guards going back to it. The first focus in suite mode sorts the view as circuit or other
 * document, derives its paths, publishes them to the shared gEditorState and makes the backup.
 * Later focuses of a circuit view just publish its paths again. The backup's size and hash stay in
 * gEditorState, where the restore question checks the file on disk against them.
 */
#include "texteditor/circuit_view.h"

#include <filesystem>
#include <functional>
#include <string_view>

#include "common/atomic_file.h"
#include "common/find_file.h"
#include "common/text_lines.h"
#include "texteditor/editor_command_line.h"
#include "texteditor/editor_messages.h"
#include "texteditor/editor_state.h"

namespace qv::texteditor {

void PublishCircuitView(const CircuitViewState& view) {
  gEditorState.circuitFile = view.circuitPath;
  gEditorState.outputFile = view.outputPath;
  gEditorState.projectFolder = view.projectFolder;
}

void OnCircuitViewFocus(CircuitViewState& view, const std::string& documentPath) {
  if (!gEditorState.suiteMode) return;
  if (view.circuitState == kOtherDocument) return;
  if (view.circuitState == kCircuitDocument) {
    PublishCircuitView(view);
    return;
  }
  const PathParts parts = SplitEditorPath(documentPath);
  // The extension test ignores case, so "AMP.CIR" counts too. A view marked as other document here
  // returns early on later focuses, even if its path has changed by then.
  if (documentPath.empty() || !EqualsNoCase(parts.extension, ".cir")) {
    view.circuitState = kOtherDocument;
    return;
  }
  view.circuitPath = documentPath;
  view.projectFolder = parts.folder.empty() ? CurrentFolder() : parts.folder;
  // The parts are joined without a separator, so the folder has to carry its own. A bare "amp.cir"
  // gives the relative "amp.out", while the project folder becomes the current one.
  view.outputPath = parts.folder + parts.name + ".out";
  view.circuitState = kCircuitDocument;
  // Must come before the backup, which takes its source from gEditorState.circuitFile and not from
  // the view.
  PublishCircuitView(view);
  gEditorState.circuitNameLength = static_cast<int>(view.circuitPath.size());
  // Both 1 (written) and -1 (failed) count as made, so neither leads to a second attempt that
  // could overwrite the first copy.
  if (!view.backupMade) view.backupMade = MakeSessionBackup(view.backupPath);
}

int MakeSessionBackup(std::string& destination) {
  if (gEditorState.circuitFile.empty()) {
    gEditorState.backupFile.clear();
    destination.clear();
    return 0;
  }
  std::error_code ec;
  std::string full = std::filesystem::absolute(gEditorState.circuitFile, ec).lexically_normal().string();
  if (ec || full.empty()) full = gEditorState.circuitFile;
  const std::string backup = ReplaceExtension(full, ".bac");
  std::string reason;
  std::string written;
  // The copy is read back so that the size and hash recorded below describe what is on disk. An
  // empty reason here means that the copying succeeded and the reading failed.
  if (!qv::CopyFileAtomically(gEditorState.circuitFile, backup, &reason) || !ReadFileText(backup, written)) {
    if (reason.empty()) reason = "The copy cannot be read back.";
    gEditorState.backupFile.clear();
    destination.clear();
    ErrorBox(0,
             "Cannot write the backup copy of the circuit:\n%s\n\n%s\nRestore Original File cannot go back to "
             "this file as it was opened.",
             backup.c_str(), reason.c_str());
    return -1;
  }
  // The key is the same string handed back in destination, which the restore check looks up.
  // std::hash values are comparable only within one run of the program, which is enough for a
  // session's record.
  gEditorState.writtenBackups[backup] = {written.size(), std::hash<std::string_view>{}(written)};
  gEditorState.backupFile = backup;
  destination = backup;
  return 1;
}

// Asks but restores nothing itself; true means that the user answered 1 and the backup matched its
// record.
bool ConfirmRestoreOriginalFile(const CircuitViewState& view) {
  if (view.backupMade < 0) {
    InfoBox("No backup copy of this file was written when it was opened:\n%s\n\nThe original file cannot be restored.",
            view.circuitPath.c_str());
    return false;
  }
  std::error_code ec;
  std::string bytes;
  if (view.backupPath.empty() || !std::filesystem::is_regular_file(view.backupPath, ec) ||
      !ReadFileText(view.backupPath, bytes)) {
    InfoBox("Error opening back up file:\n%s", view.backupPath.c_str());
    return false;
  }
  // Only the copy this session wrote holds the file as it was opened; one
  // that another session or program wrote since would lose that state.
  const auto written = gEditorState.writtenBackups.find(view.backupPath);
  if (written == gEditorState.writtenBackups.end() || written->second.size != bytes.size() ||
      written->second.hash != std::hash<std::string_view>{}(bytes)) {
    InfoBox(
        "The backup file was not written by this session, or was changed since:\n%s\n\nThe original file is "
        "not restored from it.",
        view.backupPath.c_str());
    return false;
  }
  return AskQuestionBox(1, "Are you sure you want to loose all changes and restore original file?") == 1;
}

}  // namespace qv::texteditor
