#include "schematic/simulation/part_list_export.h"

void ExportPartList(void*) {}
