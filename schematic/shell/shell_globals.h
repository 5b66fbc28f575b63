// State of the editor shell: the program run, its settings, the main
// window's menus and bars, and the drawing window's view and editing state.
//
// The members live in the state objects (schematic_state.h); ResetShellGlobals
// puts them back to the state of a program that just started.
#pragma once

#include <cstdint>

#include "schematic/model/file_paths.h"
#include "schematic/model/part_records.h"
#include "schematic/drawing/drawing_context.h"

// ---- Editing state (read by the document core) ----

// The one rubber box that placements and area drags hang on the cursor.
struct PlacementBox {
  std::int32_t state = 0;  // 0 off, 1 tracking, 2 complete
  std::int32_t kind = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x1 = 0;  // corners in schematic units
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  std::int32_t colour = 0;
};

// ---- The program run ----

// Simulator engines: 0 the suite's engine, 1 XSPICE, 2 LTspice, 3 another
// simulator given by its command.
constexpr int kProgramCommandSize = 512;

// ---- Settings of QUORVANE.INI [Schematic] ----

// ---- Main window ----

// The five logical status fields: 0 cursor position, 1 document and
// prompts, 2 editing mode, 3 page, 4 zoom.
constexpr int kStatusFieldCount = 5;
constexpr int kStatusTextSize = 256;
struct StatusField {
  char text[kStatusTextSize] = {};
  int number = 0;
};

// ---- Drawing window ----

// One scroll bar: positions 0..maximum, each step schematic units apart.
struct ScrollState {
  int count = 16;
  int step = 1;
  int maximum = 0;
  int position = 0;
};
enum ScrollAxis { kScrollHorizontal = 0, kScrollVertical = 1 };

void ResetShellGlobals();
