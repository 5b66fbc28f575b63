// Starting a drawing tool ends the one that runs: part placement and the
// wire, junction, label, text and graphics tools.
#pragma once

// Ends the running tool unless its editing state is keep.
void EndOtherTools(void* owner, int keep);
// Ends the wire, junction, label, text or graphics tool when one runs (part
// placement calls it when it starts).
void EndDrawingTools(void* owner, int keep);

// Modes of the label and text tools' start functions.
enum ToolMode {
  kToolEnd = 0,    // ends the tool when it is the running one
  kToolStart = 1,  // asks for the text and hangs it on the cursor
  kToolWait = 2,   // keeps the tool waiting for a click, nothing pending
};
