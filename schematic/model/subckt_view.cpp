#include "schematic/model/subckt_view.h"

// Subcircuits cannot be opened for editing yet, so no view is ever open.
void CloseSubcktView() {}
