// galder32's main window started inside a window test, shown and raised
// over the others, as the tests that drive it with the mouse need it.
#pragma once

#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "tests/support/gui_test_support.h"

// The started window, or null when it did not start.
inline MainFrame* ShowEditorWindow(SchematicRun& run) {
  run = StartSchematicEditor("");
  MainFrame* frame = run.frame;
  if (!frame) return nullptr;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  frame->Raise();
  qvtest::PumpEvents(300);
  return frame;
}

