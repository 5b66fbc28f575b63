#include "schematic/simulation/model_import.h"

void ImportModelAsUserPart(void*) {}
