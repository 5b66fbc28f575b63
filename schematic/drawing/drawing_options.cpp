/*
 * Turns the document's sheet settings into button states and back, and runs the dialog between the
 * two steps. The window is a replaceable callback that edits the state in place; only a positive
 * result carries the state into the document. A new sheet size is set first and measured against
 * the drawing afterwards, so a refusal has to restore the old one. The document counts as edited
 * only when a setting still differs at the end.
 */
#include "schematic/drawing/drawing_options.h"

#include <array>
#include <utility>

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/drawing_extents.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/undo.h"

const char* const kSheetSizeButtonTexts[8] = {"A/A4  11x8.5", "A portrait", "B/A3  17x11", "C/A2  22x17",
                                              "D/A1  34x22",  "E/A0  44x34", "Legal 14x8.5", "B portrait"};

namespace {

DrawingOptionsRunner& Runner() {
  static DrawingOptionsRunner runner;
  return runner;
}

}  // namespace

DrawingOptionsState CurrentDrawingOptions() {
  DrawingOptionsState s;
  // A style outside 0 to 2 leaves the border buttons unchecked; style 2 checks 101 + 2 = 103.
  if (Doc().gBorderStyle >= 0 && Doc().gBorderStyle <= 2) s.Check(kOptBorderNone + Doc().gBorderStyle, true);
  s.Check(Doc().gSymbolScale == 2 ? kOptScale2 : kOptScale1, true);
  if (Doc().gSheetSize >= 0 && Doc().gSheetSize <= 7) s.Check(kOptSheetFirst + Doc().gSheetSize, true);
  s.Check(kOptGrid, Doc().gGridDotsShown != 0);
  s.Check(kOptTitleBlock, Doc().gTitleBlockShown != 0);
  return s;
}

void ApplyDrawingOptions(const DrawingOptionsState& s) {
  Doc().gBorderStyle = s.Checked(kOptBorderRuler) ? 1 : s.Checked(kOptBorderBox) ? 2 : 0;
  Doc().gSymbolScale = s.Checked(kOptScale2) ? 2 : 1;
  // The first checked size wins, so 108 gives size 2; with none checked the old size stays.
  for (int id = kOptSheetFirst; id <= kOptSheetLast; ++id) {
    if (!s.Checked(id)) continue;
    Doc().gSheetSize = static_cast<std::int16_t>(id - kOptSheetFirst);
    break;
  }
  Doc().gGridDotsShown = s.Checked(kOptGrid) ? 1 : 0;
  Doc().gTitleBlockShown = s.Checked(kOptTitleBlock) ? 1 : 0;
}

DrawingOptionsRunner SetDrawingOptionsRunner(DrawingOptionsRunner runner) {
  return std::exchange(Runner(), std::move(runner));
}

int DrawingOptionsDialog(void* owner) {
  DrawingOptionsState state = CurrentDrawingOptions();
  // An empty runner counts as a window that could not be made.
  int result = Runner() ? Runner()(owner, &state) : -1;
  if (result < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  if (result == 0) return 0;
  int previousSize = Doc().gSheetSize;
  const auto settings = [] {
    const auto& d = Doc();
    return std::array<int, 5>{d.gBorderStyle, d.gSymbolScale, d.gSheetSize, d.gGridDotsShown, d.gTitleBlockShown};
  };
  // Compared after the size check, so a refused size with nothing else changed does not count as
  // an edit.
  const std::array<int, 5> before = settings();
  ApplyDrawingOptions(state);
  if (Doc().gSheetSize != previousSize) {
    SetSheetSize();
    int left, top, right, bottom;
    if (GetDrawingExtents(&left, &top, &right, &bottom) &&
        (right > View().gSheetExtent.width || bottom > View().gSheetExtent.height)) {
      InfoBox("Schematic too large for selected sheet size.\nPrevious sheet size restored");
      Doc().gSheetSize = static_cast<std::int16_t>(previousSize);
      SetSheetSize();
    }
  }
  // The settings are the document's, but Undo does not take them back.
  if (settings() != before) UndoDropForUnrecordedEdit();
  ZoomAll();
  return result;
}
