#include "schematic/shell/edit_commands.h"

int gDisabledCount = 0;

void DeleteSelection(void*) {}
void RotateSelectedPart(int) {}
void DisableSelection() {}
void EnableSelection() {}
void EnableAll() {}
void DeleteSimulatorTempFiles() {}
