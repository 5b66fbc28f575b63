#include "schematic/shell/shell_listeners.h"

#include "schematic/model/document_clear.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/command_dispatch.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/status_bar.h"

namespace {

class ShellScreenListener : public ScreenListener {
 public:
  void InvalidateSheet() override { CurrentShellWindows().InvalidateSheet(); }
  void RefreshSheetOverlays() override { CurrentShellWindows().RefreshSheetOverlays(); }
  int SetStatusText(int field, const char* text, int value) override { return StatusBarSetText(field, text, value); }
  void UpdateStatusBar() override { StatusBarUpdate(); }
  void ShowWaitCursor(bool on) override { CurrentShellWindows().ShowWaitCursor(on); }
  void ShowStatusMessage(const char* text) override { StatusBarShowMessage(text); }
  void CloseStatusMessage() override { StatusBarCloseMessage(); }
};

class ShellRunHooksImpl : public SimulationRunHooks {
 public:
  void AutoSaveNow() override { ::AutoSaveNow(); }
  void ToggleBiasVoltages(bool checked) override { ::ToggleBiasVoltages(checked); }
  void ToggleBiasCurrents(bool checked) override { ::ToggleBiasCurrents(checked); }
};

}  // namespace

ScreenListener* ShellScreen() {
  static ShellScreenListener listener;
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
}
