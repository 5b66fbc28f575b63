/*
 * The functions here have empty bodies, so calling them changes nothing.
 */
#include "schematic/shell/shell_services.h"

void InvalidateSheet() {}
void SetStatusText(int, const char*, int) {}
void UpdateStatusBar() {}
void ShowWaitCursor(bool) {}
