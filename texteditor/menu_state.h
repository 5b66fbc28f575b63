// Which commands are enabled and which carry a check or radio mark, from the
// process state and the active window. The menus, the tool bar and the
// accelerators all ask here.
#pragma once

namespace qv::texteditor {

// The active document window as the rules need it.
struct ActiveViewInfo {
  bool present = false;   // a document window is active
  int circuitState = 0;   // CircuitViewState::circuitState of the window
  bool readOnly = false;  // the document's buffer is read-only
  bool canUndo = false;
  bool canRedo = false;
  bool hasSelection = false;
  bool canPaste = false;
  bool hasFindText = false;  // Find Next and Find Previous have something to look for
  bool backspaceAtStartOfLine = true;
  bool dragAndDrop = true;
  int splitRows = 1;
  int splitColumns = 1;
};

struct CommandUiState {
  bool known = false;   // the rules cover this command
  bool enabled = true;
  int check = -1;       // -1 no mark, 0 unchecked, 1 checked (radio items too)
};

CommandUiState EditorCommandUiState(int commandId, const ActiveViewInfo& view);

}  // namespace qv::texteditor
