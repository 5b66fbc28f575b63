// What a window of the editor knows about the circuit it shows.
//
// In suite mode a window decides at its first focus whether its document is a
// circuit (a ".cir" file); a circuit window then names the current circuit
// (its path, output file and project folder) whenever it gets the focus, and
// the simulation and tool commands act on that circuit. A circuit window also
// copies the file as it stands at its first focus to <name>.bac, so the user
// can go back to it with Restore Original File.
#pragma once

#include <string>

namespace qv::texteditor {

enum CircuitState : int { kCircuitUndecided = 0, kCircuitDocument = 1, kOtherDocument = -1 };

struct CircuitViewState {
  int backupMade = 0;
  std::string backupPath;
  int circuitState = kCircuitUndecided;
  std::string circuitPath;
  std::string outputPath;
  std::string projectFolder;
};

// The focus rule of a window showing documentPath ("" for an untitled
// document). Does nothing outside suite mode.
void OnCircuitViewFocus(CircuitViewState& view, const std::string& documentPath);

// Copies the window's circuit names into gEditorState.
void PublishCircuitView(const CircuitViewState& view);

// Copies the current circuit file to its full path with ".bac", replacing an
// older copy; the name goes into gEditorState and destination. 0 (and both
// cleared) when there is no current circuit, 1 when written, -1 when the
// copy could not be written (said at once, and destination cleared: an older
// copy left there is not this session's).
int MakeSessionBackup(std::string& destination);

// The questions of Restore Original File: false when the window has no
// backup that this session wrote and that is still as written (after saying
// so), or when the user does not confirm.
bool ConfirmRestoreOriginalFile(const CircuitViewState& view);

}  // namespace qv::texteditor
