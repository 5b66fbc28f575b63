// Options > Drawing (DRAW_OPTS_DLG "Drawing Options"): the current page's
// border, symbol scale, sheet size, grid dots and title block.
//
// The window shows the check state of its buttons and boxes and hands it
// back; which settings that makes, and the refusal of a sheet too small for
// the drawing, live here.
#pragma once

#include <array>
#include <functional>

enum DrawingOptionsControl {
  kOptBorderNone = 101,
  kOptBorderRuler = 102,
  kOptBorderBox = 103,
  kOptScale1 = 104,
  kOptScale2 = 105,
  kOptSheetFirst = 106,  // 106-113: sheet sizes 0-7
  kOptSheetLast = 113,
  kOptGrid = 123,
  kOptTitleBlock = 124,
};

constexpr int kMenuDrawingOptions = 190;

// The buttons' texts, in control order 106-113.
extern const char* const kSheetSizeButtonTexts[8];

struct DrawingOptionsState {
  std::array<bool, 25> checked{};  // by control id - 100

  bool Checked(int id) const { return id > 100 && id <= 124 && checked[static_cast<std::size_t>(id - 100)]; }
  void Check(int id, bool on) {
    if (id > 100 && id <= 124) checked[static_cast<std::size_t>(id - 100)] = on;
  }
};

// The dialog's state for the current settings, and the settings read back
// from a state (without the sheet size check).
DrawingOptionsState CurrentDrawingOptions();
void ApplyDrawingOptions(const DrawingOptionsState& state);

// Runners show the window: 1 for OK, 0 for Cancel or the close box, -1 when
// the dialog could not be made.
using DrawingOptionsRunner = std::function<int(void* owner, DrawingOptionsState* state)>;
DrawingOptionsRunner SetDrawingOptionsRunner(DrawingOptionsRunner runner);

// Options > Drawing: the dialog, then the new settings; a sheet size too
// small for the page's drawing is refused and the previous one kept. Ends
// with Zoom All. Returns the dialog's result, 0 after Cancel or when the
// dialog could not be shown.
int DrawingOptionsDialog(void* owner);
