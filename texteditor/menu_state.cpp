/*
 * Decides for one command id whether it is enabled and marked. The caller describes the active
 * window in ActiveViewInfo; the rest comes from gEditorState and HasCurrentCircuit. Nothing is
 * cached or changed here, so the answer holds only until the state or the window changes and has
 * to be asked for again.
 */
#include "texteditor/menu_state.h"

#include "texteditor/circuit_view.h"
#include "texteditor/editor_command_ids.h"
#include "texteditor/editor_state.h"
#include "texteditor/tool_commands.h"

namespace qv::texteditor {

namespace {

// The -1 means the item carries no mark at all, which differs from 0, an unchecked one.
CommandUiState Enabled(bool enabled) { return {true, enabled, -1}; }
// Enabling and marking are independent: the chosen item keeps its mark while it is disabled.
CommandUiState Radio(bool enabled, bool on) { return {true, enabled, on ? 1 : 0}; }

}  // namespace

CommandUiState EditorCommandUiState(int id, const ActiveViewInfo& view) {
  const EditorState& s = gEditorState;
  const bool suite = s.suiteMode != 0;
  // Used for commands that change the text; those that only read it, such as Copy or Find, ask for
  // view.present alone.
  const bool writable = view.present && !view.readOnly;

  // A range test instead of cases: it relies on the bookmark ids being consecutive, with
  // kCmdClearAllBookmarks as the last. An unrelated id placed between the two limits would be
  // answered here and never reach the switch.
  if (id >= kCmdBookmark0 && id <= kCmdClearAllBookmarks) return Enabled(view.present);

  switch (id) {
    // Commands on the current circuit: nothing to act on without one.
    case kCmdRunSimulation:
    case kCmdPlotOutputData:
    case kCmdBrowseOutputFile:
    case kCmdOpenMiscCommandsFile:
    case kCmdOpenAlterCommandsFile:
    case kCmdBrowseSetupCommandsFile:
    case kCmdWriteFlatNetlist:
      return Enabled(HasCurrentCircuit());
    // Available even without a current circuit, unlike the group above.
    case kCmdSetupSimulationOptions: return {true, true, -1};

    // The engine marks compare one engineOption with four different values, so at most one of the
    // four items is marked. The suite's own engine, XSPICE and LTspice need suite mode, and the
    // last two also need their program to be available.
    case kCmdSelectDefaultSimulator: return Radio(suite, s.engineOption == kEngineSuite);
    case kCmdSelectXspiceSimulator: return Radio(suite && s.xspiceAvailable, s.engineOption == kEngineXspice);
    case kCmdSelectLtspiceSimulator: return Radio(suite && s.ltspiceAvailable, s.engineOption == kEngineLtspice);
    // Needs a configured command but not suite mode, so it can be the one engine choice enabled
    // when the editor runs alone.
    case kCmdSelectOtherSimulator: return Radio(!s.simulationCommand.empty(), s.engineOption == kEngineOther);

    // Tools that need no circuit.
    case kCmdModelLibraryDatabase:
    case kCmdCalculator:
    case kCmdOpenModelFile:
    case kCmdSearchModelLibraryFile:
    case kCmdEncryptModelFile:
      return Enabled(true);

    case kCmdRestoreOriginalFile: return Enabled(suite && view.present && view.circuitState == kCircuitDocument);

    // An index outside the named faces or sizes leaves its whole group unmarked.
    case kCmdFontCourier: return Radio(view.present, s.fontFaceIndex == kFontCourier);
    case kCmdFontSystemFixed: return Radio(view.present, s.fontFaceIndex == kFontFixedSys);
    case kCmdFontCourierNew: return Radio(view.present, s.fontFaceIndex == kFontCourierNew);
    case kCmdFontSizeSmall: return Radio(view.present, s.fontSizeIndex == kFontSmall);
    case kCmdFontSizeMedium: return Radio(view.present, s.fontSizeIndex == kFontMedium);
    case kCmdFontSizeLarge: return Radio(view.present, s.fontSizeIndex == kFontLarge);

    case kCmdEditReadOnly: return {true, view.present, view.readOnly ? 1 : 0};
    case kCmdEditBackspaceAtStartOfLine: return {true, view.present, view.backspaceAtStartOfLine ? 1 : 0};
    case kCmdEditDragAndDrop: return {true, view.present, view.dragAndDrop ? 1 : 0};
    case kCmdEditUndo: return Enabled(writable && view.canUndo);
    case kCmdEditRedo: return Enabled(writable && view.canRedo);
    case kCmdEditCut:
    case kCmdEditDelete:
      return Enabled(writable && view.hasSelection);
    case kCmdEditCopy: return Enabled(view.present && view.hasSelection);
    case kCmdEditPaste: return Enabled(writable && view.canPaste);
    case kCmdEditReplace: return Enabled(writable);
    case kCmdEditSelectAll:
    case kCmdEditFind:
      return Enabled(view.present);
    case kCmdEditRepeat:
    case kCmdEditFindPrevious:
      return Enabled(view.present && view.hasFindText);

    case kCmdFileClose:
    case kCmdFileSave:
    case kCmdFileSaveAs:
    case kCmdFilePrint:
    case kCmdFilePrintDirect:
    case kCmdFilePrintPreview:
    case kCmdWindowNew:
    case kCmdNextPane:
    case kCmdPreviousPane:
      return Enabled(view.present);
    // The document windows are tabs of the main window, each filling it:
    // there is nothing to cascade, tile or arrange as icons.
    case kCmdWindowArrange:
    case kCmdWindowCascade:
    case kCmdWindowTile:
      return Enabled(false);
    // One row means the window is not split in that direction, so the mark appears from two rows
    // on.
    case kCmdWindowSplit: return {true, view.present, view.splitRows > 1 ? 1 : 0};
    case kCmdWindowSplitColumns: return {true, view.present, view.splitColumns > 1 ? 1 : 0};

    case kCmdFileNew:
    case kCmdFileOpen:
    case kCmdFilePageSetup:
    case kCmdFilePrintSetup:
    case kCmdAppExit:
    case kCmdAppAbout:
    case kCmdHelpEditor:
    case kCmdHelpUsersGuide:
    case kCmdHelpSimulatorReference:
    case kCmdHelpViewer:
    case kCmdAppHelpEditor:
    case kCmdAppHelpUsersGuide:
    case kCmdAppHelpSimulatorReference:
    case kCmdSupportServices:
    case kCmdSupportRequestMail:
      return Enabled(true);
    // The default has known false and enabled true, so a caller must test known before it relies
    // on the other fields.
    default: return {};
  }
}

}  // namespace qv::texteditor
