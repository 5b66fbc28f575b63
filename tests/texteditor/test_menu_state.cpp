/*
 * Checks how EditorCommandUiState decides whether a command is known, enabled and marked. It draws
 * on two inputs: the shared gEditorState for suite mode, circuit, engine and font, and the
 * ActiveViewInfo passed in for the active window. The tests set both directly and ask by command
 * id, so no real window is needed.
 */
#include "texteditor/menu_state.h"

#include "texteditor/circuit_view.h"
#include "texteditor/editor_command_ids.h"
#include "tests/texteditor/editor_fixture.h"

namespace {

using namespace qv::texteditor;
using MenuState = qvtest::EditorFixture;

// These need suite mode and a current circuit together; either one alone leaves them greyed.
const int kCircuitCommands[] = {kCmdOpenMiscCommandsFile, kCmdOpenAlterCommandsFile, kCmdBrowseSetupCommandsFile,
                                kCmdRunSimulation,        kCmdPlotOutputData,        kCmdBrowseOutputFile,
                                kCmdWriteFlatNetlist};
// These stay enabled in every case below, plain mode included.
const int kCircuitFreeTools[] = {kCmdCalculator, kCmdModelLibraryDatabase, kCmdOpenModelFile,
                                 kCmdSearchModelLibraryFile, kCmdEncryptModelFile};

TEST_F(MenuState, CircuitCommandsOnlyWithACircuitToolsAlways) {
  ActiveViewInfo view;
  view.present = true;
  struct Case {
    int suiteMode;
    bool circuit;
    bool enabled;
  };
  for (const Case& c : {Case{1, false, false}, Case{1, true, true}, Case{0, true, false}}) {
    ResetEditorState();
    if (c.circuit) UseCircuit("amp.cir");
    // Set after UseCircuit, which turns suite mode on itself; the other way round, the case {0,
    // true, false} would run in suite mode and fail.
    gEditorState.suiteMode = c.suiteMode;
    for (int id : kCircuitCommands) {
      const CommandUiState state = EditorCommandUiState(id, view);
      EXPECT_TRUE(state.known) << id;
      EXPECT_EQ(state.enabled, c.enabled) << id << " suite " << c.suiteMode << " circuit " << c.circuit;
    }
    for (int id : kCircuitFreeTools) EXPECT_TRUE(EditorCommandUiState(id, view).enabled) << id;
  }
  // A closed circuit document stops being current: the length stays, the
  // commands do not.
  UseCircuit("amp.cir");
  // The commands go by circuitFile, so a length left over from the closed circuit must not keep
  // them enabled.
  gEditorState.circuitFile.clear();
  EXPECT_NE(gEditorState.circuitNameLength, 0);
  EXPECT_FALSE(EditorCommandUiState(kCmdRunSimulation, view).enabled);
}

TEST_F(MenuState, EngineChoicesAndTheirRadioMarks) {
  ActiveViewInfo view;
  gEditorState.suiteMode = 1;
  gEditorState.engineOption = kEngineLtspice;
  gEditorState.ltspiceAvailable = 1;
  struct Case {
    int id;
    bool enabled;
    int check;
  };
  // Only the engine named by engineOption carries the mark, and the default simulator can be
  // chosen although it is not the current one.
  const Case cases[] = {{kCmdSelectDefaultSimulator, true, 0},
                        {kCmdSelectXspiceSimulator, false, 0},
                        {kCmdSelectLtspiceSimulator, true, 1},
                        {kCmdSelectOtherSimulator, false, 0}};
  for (const Case& c : cases) {
    const CommandUiState state = EditorCommandUiState(c.id, view);
    EXPECT_EQ(state.enabled, c.enabled) << c.id;
    EXPECT_EQ(state.check, c.check) << c.id;
  }
  // The other simulator can be chosen once a command for it is set; it was greyed above while this
  // was empty.
  gEditorState.simulationCommand = "sp";
  EXPECT_TRUE(EditorCommandUiState(kCmdSelectOtherSimulator, view).enabled);
}

TEST_F(MenuState, WindowCommandsFollowTheActiveWindow) {
  gEditorState.suiteMode = 1;
  gEditorState.fontFaceIndex = kFontCourierNew;
  gEditorState.fontSizeIndex = kFontLarge;
  ActiveViewInfo view;
  view.present = true;
  // Restoring needs a window that holds a circuit, so suite mode and a present window are not
  // enough.
  view.circuitState = kOtherDocument;
  EXPECT_FALSE(EditorCommandUiState(kCmdRestoreOriginalFile, view).enabled);
  view.circuitState = kCircuitDocument;
  EXPECT_TRUE(EditorCommandUiState(kCmdRestoreOriginalFile, view).enabled);
  // The font marks follow the indices in gEditorState, not anything in the view.
  EXPECT_EQ(EditorCommandUiState(kCmdFontCourierNew, view).check, 1);
  EXPECT_EQ(EditorCommandUiState(kCmdFontCourier, view).check, 0);
  EXPECT_EQ(EditorCommandUiState(kCmdFontSizeLarge, view).check, 1);
  EXPECT_EQ(EditorCommandUiState(kCmdFontSizeMedium, view).check, 0);

  // Read-only documents take no changes.
  view.readOnly = true;
  // With all three set, only readOnly can be the reason that cut, paste and undo are greyed. Copy
  // changes nothing and stays enabled.
  view.hasSelection = view.canPaste = view.canUndo = true;
  EXPECT_EQ(EditorCommandUiState(kCmdEditReadOnly, view).check, 1);
  EXPECT_FALSE(EditorCommandUiState(kCmdEditCut, view).enabled);
  EXPECT_FALSE(EditorCommandUiState(kCmdEditPaste, view).enabled);
  EXPECT_FALSE(EditorCommandUiState(kCmdEditUndo, view).enabled);
  EXPECT_TRUE(EditorCommandUiState(kCmdEditCopy, view).enabled);

  // Without a document window.
  ActiveViewInfo none;
  EXPECT_FALSE(EditorCommandUiState(kCmdFileSave, none).enabled);
  // Bookmark commands are numbered upwards from kCmdBookmark0, so this is the one for bookmark 3.
  EXPECT_FALSE(EditorCommandUiState(kCmdBookmark0 + 3, none).enabled);
  EXPECT_TRUE(EditorCommandUiState(kCmdFileOpen, none).enabled);
  EXPECT_FALSE(EditorCommandUiState(kCmdRestoreOriginalFile, none).enabled);
  // An id outside the editor's commands is reported as unknown rather than merely disabled.
  EXPECT_FALSE(EditorCommandUiState(12345, none).known);
}

}  // namespace
