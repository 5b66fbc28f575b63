#include "schematic/shell/auto_junctions.h"

void RedoConnections() {}
