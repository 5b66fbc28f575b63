#include "schematic/shell/auto_save.h"

void StartAutoSaveTimer(void*) {}
void StopAutoSaveTimer(void*) {}
void RestartAutoSaveTimer(void*) {}
int OnAutoSaveTimer(void*, int) { return 0; }
void AutoSaveIfPending() {}
void AutoSaveNow() {}
void AutoSaveOptionsDialog(void*) {}
