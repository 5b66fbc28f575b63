// Automatic saves of the schematic while the editor runs, and before
// simulation runs.
#pragma once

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
// Options > Auto Save (195).
void AutoSaveOptionsDialog(void* owner);
