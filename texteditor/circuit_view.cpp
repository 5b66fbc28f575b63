#include "texteditor/circuit_view.h"

#include <filesystem>

#include "common/atomic_file.h"
#include "common/find_file.h"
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
  if (documentPath.empty() || !EqualsNoCase(parts.extension, ".cir")) {
    view.circuitState = kOtherDocument;
    return;
  }
  view.circuitPath = documentPath;
  view.projectFolder = parts.folder.empty() ? CurrentFolder() : parts.folder;
  view.outputPath = parts.folder + parts.name + ".out";
  view.circuitState = kCircuitDocument;
  PublishCircuitView(view);
  gEditorState.circuitNameLength = static_cast<int>(view.circuitPath.size());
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
  qv::CopyFileAtomically(gEditorState.circuitFile, backup);
  gEditorState.backupFile = backup;
  destination = backup;
  return 1;
}

bool ConfirmRestoreOriginalFile(const CircuitViewState& view) {
  std::error_code ec;
  if (view.backupPath.empty() || !std::filesystem::is_regular_file(view.backupPath, ec)) {
    InfoBox("Error opening back up file:\n%s", view.backupPath.c_str());
    return false;
  }
  return AskQuestionBox(1, "Are you sure you want to loose all changes and restore original file?") == 1;
}

}  // namespace qv::texteditor
