#include "schematic/shell/bill_of_materials.h"

void ExportBillOfMaterials(void*) {}
