/*
 * Builds the status texts from the document and view state and passes them to the shell windows.
 * StatusBarUpdate composes the document, mode and page texts, and StatusBarSetText records each
 * one in the view's field table before showing it in its part of the bar. The progress message
 * takes a separate path, with its own buffer and a flag that tells whether its window is up.
 */
#include "schematic/shell/status_bar.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/message_box.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/simulation/simulation_watch.h"

namespace {

constexpr int kFieldParts[kStatusFieldCount] = {0, 4, 3, 2, 1};
constexpr const char* kSelectModeWords[] = {"object", "group", "subcircuit", "area", "all", "node net"};

const char* SelectModeWord() {
  return View().gSelectMode >= 0 && View().gSelectMode <= 5 ? kSelectModeWords[View().gSelectMode] : "";
}

bool ObjectsSelected() {
  return View().gSelectedCount > 0 || Doc().gSelectedPart || Doc().gSelectedWire || Doc().gSelectedJunction || Doc().gSelectedLabel ||
         Doc().gSelectedText || Doc().gSelectedGraphic;
}

// The texts are formatted in the C locale and cut at 255 characters.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// va_end must run before the return, so the formatted text is held in a local first.
std::string Format(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = qv::FormatMessageV(kStatusTextSize, fmt, args);
  va_end(args);
  return text;
}

}  // namespace

int StatusFieldPart(int field) { return field >= 0 && field < kStatusFieldCount ? kFieldParts[field] : -1; }

void InitStatusFields() {
  for (StatusField& f : View().gStatusFields) f = StatusField{};
}

// A negative value leaves the recorded number as it was, and a null text empties the field. The
// window gets the stored copy, so a text that was cut looks the same in both places.
int StatusBarSetText(int field, const char* text, int value) {
  if (field < 0 || field >= kStatusFieldCount) return 0;
  StatusField& f = View().gStatusFields[field];
  std::snprintf(f.text, sizeof f.text, "%s", text ? text : "");
  if (value >= 0) f.number = value;
  CurrentShellWindows().SetStatusPart(kFieldParts[field], f.text);
  return 1;
}

// An open subcircuit is named before a hierarchy schematic, so it wins when both apply. Level 1
// reads " HSC OPEN:", level 2 reads " HSC 2 OPEN:".
std::string StatusDocumentText(int* number) {
  *number = 0;
  if (Doc().gCurrentCircuit && Doc().gCurrentCircuit != Doc().gSubcktListHead) {
    *number = 1;
    return Format(" SUBCIRCUIT OPEN:  %s", Doc().gCurrentCircuit->name);
  }
  if (Doc().gHierarchySchematic) {
    *number = 1;
    if (Doc().gHierarchyLevel >= 2) return Format(" HSC %d OPEN:  %s", Doc().gHierarchyLevel, Doc().gTitleBlock.title);
    return Format(" HSC OPEN:  %s", Doc().gTitleBlock.title);
  }
  return Format("%s", Doc().gTitleBlock.title);
}

// Later tests override earlier ones: a running simulation hides everything, then a hierarchy
// level, then a selection, then the bare mode. With mode 1, a selected part gives " Edit group"
// and no selection gives " Select group".
std::string StatusModeText() {
  std::string text;
  if (ObjectsSelected())
    text = Format(" Edit %s", SelectModeWord());
  else if (View().gSelectMode != 0)
    text = Format(" Select %s", SelectModeWord());
  else
    text = " Edit";
  if (Doc().gHierarchyLevel != 0) text = View().gSelectMode != 0 ? Format(" Select %s", SelectModeWord()) : " View only";
  // The engine goes on in the background while the schematic is edited;
  // the field is narrow, so its word stands for the mode meanwhile.
  if (RunningSimulationCount() > 0) text = " Simulating...";
  return text;
}

// The page index counts from 0, so index 0 of 3 pages reads " Page 1 of 3"; at hierarchy level 2
// it becomes " [-2]  Page 1 of 3".
std::string StatusPageText() {
  if (Doc().gHierarchyLevel != 0) return Format(" [-%d]  Page %d of %d", Doc().gHierarchyLevel, Doc().gCurrentPage + 1, Doc().gPageCount);
  return Format(" Page %d of %d", Doc().gCurrentPage + 1, Doc().gPageCount);
}

void StatusBarUpdate() {
  int number = 0;
  // The text is made in its own statement because the call also sets number; inside one argument
  // list the order of evaluation would not be fixed.
  std::string document = StatusDocumentText(&number);
  StatusBarSetText(1, document.c_str(), number);
  StatusBarSetText(2, StatusModeText().c_str(), 0);
  StatusBarSetText(3, StatusPageText().c_str(), 0);
}

void StatusBarShowMessage(const char* text) {
  std::snprintf(View().gStatusMessageText, sizeof View().gStatusMessageText, "%s", text ? text : "");
  View().gStatusMessageShown = 1;
  CurrentShellWindows().ShowStatusMessageWindow(View().gStatusMessageText);
}

// Does nothing unless a message is up, so it may be called repeatedly.
void StatusBarCloseMessage() {
  if (!View().gStatusMessageShown) return;
  View().gStatusMessageShown = 0;
  CurrentShellWindows().CloseStatusMessageWindow();
}
