#include "schematic/simulation/part_list.h"

void WritePartListNodes() {}
