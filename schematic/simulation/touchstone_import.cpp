#include "schematic/simulation/touchstone_import.h"

void ImportSParameterFile(void*) {}
