/*
 * Gives the numbering and compile state its storage and start values; the reset repeats every
 * initialiser, so a variable added here needs the same value in both places.
 */
#include "schematic/simulation/netlist_globals.h"

NodeRecord* gNodeTable = nullptr;
int gNodeCount = 0;
int gNodeCapacity = 0;
int gFirstNodeNumber = 1;
int gNextNodeNumber = 1;
int gNodesDirty = 0;
int gNodeTablesRebuilt = 0;
int gBadLabelCount = 0;
int gOpenPinCount = 0;
int gFloatingWireCount = 0;
int gLabelBatch = 0;
int gPreferFreeTargets = 0;
int gWireLabelConflicts = 0;
int gPinLabelConflicts = 0;
int gLabelsReported = 0;
std::FILE* gMapFile = nullptr;
std::FILE* gNetlistFile = nullptr;
int gStatementCount = 0;
int gOutputCommandsFlag = 0;

void ResetNetlistGlobals() {
  gNodeTable = nullptr;
  gNodeCount = 0;
  gNodeCapacity = 0;
  gFirstNodeNumber = 1;
  gNextNodeNumber = 1;
  gNodesDirty = 0;
  gNodeTablesRebuilt = 0;
  gBadLabelCount = 0;
  gOpenPinCount = 0;
  gFloatingWireCount = 0;
  gLabelBatch = 0;
  gPreferFreeTargets = 0;
  gWireLabelConflicts = 0;
  gPinLabelConflicts = 0;
  gLabelsReported = 0;
  // Only the pointer is cleared, nothing is closed or flushed: a stream still open must be ended
  // by its owner first.
  gMapFile = nullptr;
  gNetlistFile = nullptr;
  gStatementCount = 0;
  gOutputCommandsFlag = 0;
}
