#include "schematic/shell/auto_save.h"

#include <cstdlib>

#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/unasked_save.h"

namespace {

AutoSaveDialog gAutoSaveDialog = nullptr;

bool TimerWanted() { return Session().gAutoSaveMode != 0 && Session().gAutoSaveTimer > 0; }

bool StartTimer(void* window) {
  if (Session().gAutoSaveTimer > kMaxAutoSaveMinutes) Session().gAutoSaveTimer = kMaxAutoSaveMinutes;
  if (!CurrentShellWindows().StartAutoSaveTimer(Session().gAutoSaveTimer)) return false;
  View().gAutoSaveTimerWindow = window;
  return true;
}

// A save never runs in the middle of a tool's mouse sequence or while a
// subcircuit block is open.
bool EditingIdleAtTopLevel() { return View().gEditState == -1 && Doc().gCurrentCircuit == Doc().gSubcktListHead; }

}  // namespace

void StartAutoSaveTimer(void* mainWindow) {
  if (!TimerWanted()) return;
  if (!StartTimer(mainWindow)) WarningBox("Auto save timer start failed");
}

void StopAutoSaveTimer(void*) {
  if (!View().gAutoSaveTimerWindow) return;
  CurrentShellWindows().StopAutoSaveTimer();
  View().gAutoSaveTimerWindow = nullptr;
}

void RestartAutoSaveTimer(void* mainWindow) {
  if (!TimerWanted()) return;
  StopAutoSaveTimer(mainWindow);
  if (!StartTimer(mainWindow)) WarningBox("Auto save timer restart failed");
}

int AutoSaveTimerRunning() { return View().gAutoSaveTimerWindow != nullptr; }

int OnAutoSaveTimer(void*, int timerId) {
  if (!Session().gAutoSaveMode || Doc().gModifiedCount == 0 || timerId != kAutoSaveTimerId) return 0;
  if (EditingIdleAtTopLevel()) {
    View().gAutoSavePending = 0;
    AutoSaveNow();
  } else {
    View().gAutoSavePending = 1;
  }
  return 1;
}

void AutoSaveIfPending() {
  if (!Session().gAutoSaveMode || !View().gAutoSavePending || !EditingIdleAtTopLevel()) return;
  View().gAutoSavePending = 0;
  AutoSaveNow();
}

void AutoSaveNow() {
  // A file read only in part is replaced only when the user saves it.
  if (!Session().gAutoSaveMode || Doc().gModifiedCount == 0 || SavingReplacesPartlyReadFile()) return;
  ShowWaitCursor(true);
  SetStatusText(1, "AUTO SAVE IN PROGRESS...", 0);
  // Saved under its current name, "untitled.sch" included, unless that would
  // replace a file the document did not read: then under a new name beside
  // it. The writer reports its own errors and the document stays modified
  // for the next tick.
  SaveWithoutAsking(nullptr);
  UpdateStatusBar();
  ShowWaitCursor(false);
}

void SetAutoSaveDialog(AutoSaveDialog dialog) { gAutoSaveDialog = dialog; }

AutoSaveDialogValues ShowAutoSaveOptions() {
  AutoSaveDialogValues values;
  values.saveAutomatically = Session().gAutoSaveMode != 0;
  values.minutes = std::to_string(Session().gAutoSaveTimer);
  values.saveBeforeRuns = Session().gAutoSaveRun != 0;
  return values;
}

void ReadAutoSaveOptions(const AutoSaveDialogValues& values) {
  Session().gAutoSaveMode = values.saveAutomatically ? 1 : 0;
  if (!values.minutes.empty()) Session().gAutoSaveTimer = std::atoi(values.minutes.substr(0, 31).c_str());
  Session().gAutoSaveRun = values.saveBeforeRuns ? 1 : 0;
}

int AutoSaveOptionsDialog(void* owner) {
  const int minutes = Session().gAutoSaveTimer;
  AutoSaveDialogValues values = ShowAutoSaveOptions();
  int shown = 1;
  const bool ok = gAutoSaveDialog && gAutoSaveDialog(owner, &values, &shown);
  if (!gAutoSaveDialog || shown < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  if (!ok) return 0;
  ReadAutoSaveOptions(values);
  const bool changed = Session().gAutoSaveTimer != minutes;
  if (!Session().gAutoSaveMode || changed) StopAutoSaveTimer(owner);
  // Switching auto save on with the same minutes starts no timer here: the
  // next New, Open or Save (or the next start) does.
  if (changed) StartAutoSaveTimer(owner);
  return 1;
}
