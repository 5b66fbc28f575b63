#include "schematic/shell/edit_commands.h"

void DeleteSelection(void*) {}
void RotateSelectedPart(int) {}
void DisableSelection() {}
void EnableSelection() {}
void EnableAll() {}
void DeleteSimulatorTempFiles() {}
