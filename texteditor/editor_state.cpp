/*
 * Holds the shared editor state, which a reset replaces with a default-built one.
 */
#include "texteditor/editor_state.h"

namespace qv::texteditor {

EditorState gEditorState;

void ResetEditorState() { gEditorState = EditorState(); }

}  // namespace qv::texteditor
