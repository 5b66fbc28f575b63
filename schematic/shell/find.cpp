#include "schematic/shell/find.h"

void FindCommand(void*) {}
void ResetFindOptions() {}
