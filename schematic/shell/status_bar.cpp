#include "schematic/shell/status_bar.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/message_box.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/subckt_records.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/shell/shell_windows.h"

namespace {

constexpr int kFieldParts[kStatusFieldCount] = {0, 4, 3, 2, 1};
constexpr const char* kSelectModeWords[] = {"object", "group", "subcircuit", "area", "all", "node net"};

const char* SelectModeWord() {
  return gSelectMode >= 0 && gSelectMode <= 5 ? kSelectModeWords[gSelectMode] : "";
}

bool ObjectsSelected() {
  return gSelectedCount > 0 || gSelectedPart || gSelectedWire || gSelectedJunction || gSelectedLabel ||
         gSelectedText || gSelectedGraphic;
}

// The texts are formatted in the C locale and cut at 255 characters.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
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
  for (StatusField& f : gStatusFields) f = StatusField{};
}

int SetStatusText(int field, const char* text, int value) {
  if (field < 0 || field >= kStatusFieldCount) return 0;
  StatusField& f = gStatusFields[field];
  std::snprintf(f.text, sizeof f.text, "%s", text ? text : "");
  if (value >= 0) f.number = value;
  CurrentShellWindows().SetStatusPart(kFieldParts[field], f.text);
  return 1;
}

std::string StatusDocumentText(int* number) {
  *number = 0;
  if (gCurrentCircuit && gCurrentCircuit != gSubcktListHead) {
    *number = 1;
    return Format(" SUBCIRCUIT OPEN:  %s", gCurrentCircuit->name);
  }
  if (gHierarchySchematic) {
    *number = 1;
    if (gHierarchyLevel >= 2) return Format(" HSC %d OPEN:  %s", gHierarchyLevel, gTitleBlock.title);
    return Format(" HSC OPEN:  %s", gTitleBlock.title);
  }
  return Format("%s", gTitleBlock.title);
}

std::string StatusModeText() {
  std::string text;
  if (ObjectsSelected())
    text = Format(" Edit %s", SelectModeWord());
  else if (gSelectMode != 0)
    text = Format(" Select %s", SelectModeWord());
  else
    text = " Edit";
  if (gHierarchyLevel != 0) text = gSelectMode != 0 ? Format(" Select %s", SelectModeWord()) : " View only";
  return text;
}

std::string StatusPageText() {
  if (gHierarchyLevel != 0) return Format(" [-%d]  Page %d of %d", gHierarchyLevel, gCurrentPage + 1, gPageCount);
  return Format(" Page %d of %d", gCurrentPage + 1, gPageCount);
}

void UpdateStatusBar() {
  int number = 0;
  std::string document = StatusDocumentText(&number);
  SetStatusText(1, document.c_str(), number);
  SetStatusText(2, StatusModeText().c_str(), 0);
  SetStatusText(3, StatusPageText().c_str(), 0);
}

void ShowStatusMessage(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = qv::FormatMessageV(sizeof gStatusMessageText, fmt, args);
  va_end(args);
  std::snprintf(gStatusMessageText, sizeof gStatusMessageText, "%s", text.c_str());
  gStatusMessageShown = 1;
  CurrentShellWindows().ShowStatusMessageWindow(gStatusMessageText);
}

void CloseStatusMessage() {
  if (!gStatusMessageShown) return;
  gStatusMessageShown = 0;
  CurrentShellWindows().CloseStatusMessageWindow();
}
