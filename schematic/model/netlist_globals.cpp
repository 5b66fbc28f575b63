/*
 * Sets the netlist state to its start values, with node numbering from 1. The node table and file
 * pointers are only nulled, not freed or closed, so whatever they hold must be released
 * beforehand.
 */
#include "schematic/model/netlist_globals.h"
#include "schematic/model/schematic_state.h"

void ResetNetlistGlobals() {
  Doc().gNodeTable = nullptr;
  Doc().gNodeCount = 0;
  Doc().gNodeCapacity = 0;
  Doc().gFirstNodeNumber = 1;
  Doc().gNextNodeNumber = 1;
  Doc().gNodesDirty = 0;
  Doc().gNodeTablesRebuilt = 0;
  Doc().gBadLabelCount = 0;
  Doc().gOpenPinCount = 0;
  Doc().gFloatingWireCount = 0;
  Doc().gLabelBatch = 0;
  Doc().gPreferFreeTargets = 0;
  Doc().gWireLabelConflicts = 0;
  Doc().gPinLabelConflicts = 0;
  Doc().gLabelsReported = 0;
  Doc().gMapFile = nullptr;
  Doc().gNetlistFile = nullptr;
  Doc().gStatementCount = 0;
  Doc().gOutputCommandsFlag = 0;
}
