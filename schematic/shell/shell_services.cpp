#include "schematic/shell/shell_services.h"

void InvalidateSheet() {}
void SetStatusText(int, const char*, int) {}
void ShowWaitCursor(bool) {}
