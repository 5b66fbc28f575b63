/*
 * Places text objects and text boxes through a small state machine kept in View(). A start asks
 * for the text in a dialog, copies it into gTextTemplate, measures it and hangs a box of that size
 * on the cursor; a left click then copies the template into a new object of the current circuit.
 * gEditState tells that the tool runs, and gPlacementBox.state whether a text is pending (1) or
 * the tool waits for a click (0). Pasting skips the dialog and ends after one drop.
 */
#include "schematic/shell/text_tool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "common/checked_number.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/object_drawing.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_dialogs.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/undo.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"

namespace {

TextRecord& Template() { return View().gTextTemplate; }

void EndTextTool() {
  EraseRubberBox();
  ClearTextObject(&Template());
  View().gPastingText = 0;
  View().gTextToolBox = 0;
  SetEditIdle();
  UpdateStatusBar();
  CurrentShellWindows().SetSheetCursor(SheetCursor::Arrow);
}

// A text box with a null pointer or an empty first line string counts as empty, but one that holds
// just a newline counts as text.
bool HasText(const TextRecord& text) { return text.boxFlag ? text.boxLines && text.boxLines[0] : text.text[0] != '\0'; }

// Without a window the font's average cell stands in: half the size wide
// and the size high.
void EstimateText(const char* lines, int size, int* width, int* height) {
  // "AB\nCDEF" at size 10 has a widest line of 4 and two lines, so it gives 20 by 20. Null or
  // empty text still counts as one line: width 0, height one size.
  int widest = 0;
  int count = 0;
  std::string_view all(lines ? lines : "");
  std::size_t start = 0;
  while (true) {
    std::size_t end = all.find('\n', start);
    const std::size_t length = (end == std::string_view::npos ? all.size() : end) - start;
    widest = std::max(widest, static_cast<int>(length));
    ++count;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  *width = widest * size / 2;
  *height = count * size;
}

void StartTextTool(void* owner, int mode, bool box) {
  if (mode == kToolEnd) {
    if (View().gEditState == EditPlaceText) EndTextTool();
    return;
  }
  // Waiting leaves gTextToolBox as it was, so TextBoxToolRunning stays true after a text box is
  // dropped, until the next click starts a plain text.
  if (mode == kToolWait) {
    View().gPlacementBox.state = 0;
    View().gEditState = EditPlaceText;
    return;
  }
  // A text tool that already runs is not ended by this call, as its state is the one to keep; its
  // flags are set anew below.
  EndOtherTools(owner, EditPlaceText);
  View().gPlacementBox.state = 0;
  View().gPastingText = 0;
  View().gTextToolBox = box ? 1 : 0;
  SetStatusText(2, box ? " Insert text box" : " Insert text", 0);
  View().gEditState = EditPlaceText;
  TextRecord text;
  InitTextObject(&text);
  int answer;
  if (box) {
    text.boxFlag = 1;
    answer = EditTextBoxDialog(owner, &text);
  } else {
    answer = EditTextObjectDialog(owner, text.text);
  }
  // A cancelled dialog and a text left empty both end the tool instead of leaving it waiting.
  if (answer > 0 && HasText(text)) {
    SetStatusText(1, box ? " Select upper left corner placement point" : " Select placement point", 0);
    ArmTextPlacement(text);
  } else {
    EndTextTool();
  }
  ClearTextObject(&text);
}

}  // namespace

void MeasureTextObject(TextRecord* text) {
  PlacementBox& box = View().gPlacementBox;
  // The result is kept because the release at the end must pair with a successful acquire; without
  // a window the sizes are estimated.
  const bool window = AcquireDrawingDC() != 0;
  int width = 0;
  int height = 0;
  if (text->boxFlag) {
    if (window) {
      MeasureTextBox(text);
    } else {
      text->extentX1 = text->extentY1 = 0;
      EstimateText(text->boxLines, TextFontSize(text), &text->extentX2, &text->extentY2);
    }
    width = text->extentX2;
    height = text->extentY2;
  } else {
    // A symbol scale of 2 and a size factor of 1.5 give a font size of 54.
    const int size = qv::CheckedRound(Doc().gSymbolScale * 18.0 * text->sizeFactor);
    if (window) {
      SetFontSize(size);
      MeasureText(text->text, &width, &height);
    } else {
      EstimateText(text->text, size, &width, &height);
    }
  }
  if (window) ReleaseDrawingDC();
  box.width = width;
  box.height = height;
}

void ArmTextPlacement(const TextRecord& text) {
  TextRecord& t = Template();
  ClearTextObject(&t);
  InitTextObject(&t);
  CopyTextObject(&t, &text);
  // The copy brings the source's links along; the template belongs to no circuit and no list.
  t.owner = nullptr;
  t.next = nullptr;
  t.x = View().gCursorPoint.x;
  t.y = View().gCursorPoint.y;
  t.extentX1 = 0;
  MeasureTextObject(&t);
  PlacementBox& box = View().gPlacementBox;
  if (!t.boxFlag) {
    // Plain text stands on its anchor and rises above it.
    t.extentY1 = -box.height;
    // A line measured 40 wide and 18 high spans (0, -18) to (40, 0) relative to its anchor.
    t.extentX2 = box.width;
    t.extentY2 = 0;
  }
  box.kind = t.boxFlag ? kBoxTextBox : kBoxText;
  box.state = 1;
  TrackRubberBox(&box);
  View().gEditState = EditPlaceText;
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

// Setting the flag before arming is what makes TextClick end the tool after the drop.
void StartPasteText(const TextRecord& text) {
  if (text.text[0] == '\0' && !(text.boxLines && text.boxLines[0])) return;
  View().gPastingText = 1;
  ArmTextPlacement(text);
}

void StartInsertText(void* owner, int mode) { StartTextTool(owner, mode, false); }

void StartInsertTextBox(void* owner, int mode) { StartTextTool(owner, mode, true); }

bool TextBoxToolRunning() { return View().gEditState == EditPlaceText && View().gTextToolBox != 0; }

// A right click steps back one stage: it first drops the pending text and waits, and a second one
// ends the tool. A left click places the pending text or, when none is pending, asks for a new
// one.
int TextClick(void* window, const SheetMouse& mouse) {
  const bool armed = View().gPlacementBox.state != 0;
  if (mouse.message == SheetMessage::RightDown) {
    if (armed) {
      EraseRubberBox();
      StartTextTool(window, kToolWait, false);
    } else {
      EndTextTool();
    }
    return 1;
  }
  if (mouse.message != SheetMessage::LeftDown) return 0;
  SetCursorPointFromDevice(mouse.x, mouse.y);
  if (!armed) {
    // The next text is a plain one, also after a text box.
    StartInsertText(window, kToolStart);
    return 1;
  }
  EraseRubberBox();
  TextRecord* text = NewTextObject();
  if (!text) return 1;
  Template().x = View().gCursorPoint.x;
  Template().y = View().gCursorPoint.y;
  // The copy comes before the colours, selection and owner, since it would overwrite them with the
  // template's values.
  CopyTextObject(text, &Template());
  text->colour = View().gDrawColours.text;
  text->normalColour = View().gDrawColours.text;
  text->selected = 0;
  text->owner = Doc().gCurrentCircuit;
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
  ++Doc().gModifiedCount;
  UndoMarkInsert(kMarkText);
  CurrentShellWindows().InvalidateSheet();
  if (View().gPastingText)
    EndTextTool();
  else
    StartTextTool(window, kToolWait, false);
  return 1;
}
