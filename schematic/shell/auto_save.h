// Automatic saves of the schematic while the editor runs, and before
// simulation runs.
//
// The interval runs on the main window's auto save timer (through
// ShellWindows). A save that falls due while a tool is active or a
// subcircuit block is open waits until editing is idle again at the top
// level. An interval of zero or less minutes runs no timer.
#pragma once

#include <string>

// The timer id the main window hands to OnAutoSaveTimer.
constexpr int kAutoSaveTimerId = 2;
// The longest interval, in minutes.
constexpr int kMaxAutoSaveMinutes = 100;

// Starts the auto save timer of the main window when auto save is on.
void StartAutoSaveTimer(void* mainWindow);
// Stops the auto save timer.
void StopAutoSaveTimer(void* mainWindow);
// Stops the timer and starts it again with the configured interval.
void RestartAutoSaveTimer(void* mainWindow);
// A tick of the main window's timer id: 1 when it was the auto save timer.
int OnAutoSaveTimer(void* mainWindow, int timerId);
// Runs an automatic save the timer left pending once editing is idle.
void AutoSaveIfPending();
// Saves a modified schematic now while auto save is on (the timer, and the
// runs before they compile when AutoSaveRun is on).
void AutoSaveNow();
// 1 while the auto save timer runs.
int AutoSaveTimerRunning();

// What the Auto Save Setup dialog shows and reads: the minutes as the text
// of their field, so the logic decides what a typed text means.
struct AutoSaveDialogValues {
  bool saveAutomatically = false;
  std::string minutes;
  bool saveBeforeRuns = false;
};
// The dialog: shows values, answers true after OK with the user's values in
// it, false after Cancel; -1 in shown when it could not be shown.
using AutoSaveDialog = bool (*)(void* owner, AutoSaveDialogValues* values, int* shown);
void SetAutoSaveDialog(AutoSaveDialog dialog);
// The dialog's values from the settings, and the settings from the values
// after OK ("" keeps the minutes; letters give 0).
AutoSaveDialogValues ShowAutoSaveOptions();
void ReadAutoSaveOptions(const AutoSaveDialogValues& values);
// Options > Auto Save (195): 1 after OK, 0 after Cancel or when the dialog
// cannot be shown.
int AutoSaveOptionsDialog(void* owner);
