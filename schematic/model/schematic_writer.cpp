#include "schematic/model/schematic_writer.h"

// The marker data are kept with the file writer; nothing holds them yet.
void ClearMarkerData() {}
