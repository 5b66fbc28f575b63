/*
 * Carries requests from the model and simulation layers to the shell without those layers having
 * to name it. Small adapter objects override the listener interfaces and forward each call to the
 * current ShellWindows, the status bar or a shell function. The accessors hand out one static
 * object each, and InstallShellListeners registers them together with the paste buffer callback
 * and the hierarchy hooks.
 */
#include "schematic/shell/shell_listeners.h"

#include "schematic/model/document_clear.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_objects.h"
#include "schematic/shell/auto_junctions.h"
#include "schematic/shell/hierarchy_navigation.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/command_dispatch.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/status_bar.h"
#include "schematic/shell/text_tool.h"

namespace {

class ShellScreenListener : public ScreenListener {
 public:
  // The windows are looked up at each call, so a later SetShellWindows takes effect without
  // installing the listener again.
  void InvalidateSheet() override { CurrentShellWindows().InvalidateSheet(); }
  void RefreshSheetOverlays() override { CurrentShellWindows().RefreshSheetOverlays(); }
  int SetStatusText(int field, const char* text, int value) override { return StatusBarSetText(field, text, value); }
  void UpdateStatusBar() override { StatusBarUpdate(); }
  void ShowWaitCursor(bool on) override { CurrentShellWindows().ShowWaitCursor(on); }
  void ShowStatusMessage(const char* text) override { StatusBarShowMessage(text); }
  void CloseStatusMessage() override { StatusBarCloseMessage(); }
};

// The junction dots of a file below version 7.00 are placed again by the
// editor's own rules; version 1 texts are measured in the editor's font.
class RedoConnectionsListener : public OlderFileListener {
 public:
  void OlderFileRead() override { RedoConnections(); }
  // Measured as the text tool measures it; the placement box it fills is
  // given back.
  bool MeasureText(const TextRecord& text, int* width, int* height) override {
    const PlacementBox kept = View().gPlacementBox;
    TextRecord copy = text;
    // The copied record still points at the caller's lines; clearing the pointer keeps the
    // measuring from reaching them through the copy.
    copy.boxLines = nullptr;
    copy.boxFlag = 0;
    MeasureTextObject(&copy);
    *width = View().gPlacementBox.width;
    *height = View().gPlacementBox.height;
    // Put back only after both sizes are read, since they come from the same box.
    View().gPlacementBox = kept;
    return true;
  }
};

class ShellRunHooksImpl : public SimulationRunHooks {
 public:
  // The leading :: picks the free function; without it the method would call itself without end.
  // The same holds for the two methods below.
  void AutoSaveNow() override { ::AutoSaveNow(); }
  void ToggleBiasVoltages(bool checked) override { ::ToggleBiasVoltages(checked); }
  void ToggleBiasCurrents(bool checked) override { ::ToggleBiasCurrents(checked); }
};

}  // namespace

ScreenListener* ShellScreen() {
  // Built on the first call and kept until the program ends, so the registered pointer stays
  // valid.
  static ShellScreenListener listener;
  return &listener;
}

OlderFileListener* ShellOlderFileListener() {
  static RedoConnectionsListener listener;
  return &listener;
}

SimulationRunHooks* ShellRunHooks() {
  static ShellRunHooksImpl hooks;
  return &hooks;
}

void InstallShellListeners() {
  SetScreenListener(ShellScreen());
  SetSimulationRunHooks(ShellRunHooks());
  SetPartCopiesListener(ClearPasteBufferPartLinks);
  SetOlderFileListener(ShellOlderFileListener());
  InstallHierarchyNetlistHooks();
}
