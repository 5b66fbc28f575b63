/*
 * Copies the session's engine choice and paths by value, so later session changes do not reach a
 * compile already started.
 */
#include "schematic/simulation/netlist_engine_options.h"

#include "schematic/model/schematic_state.h"

NetlistEngineOptions NetlistEngineOptionsOf(const SchematicSession& session) {
  NetlistEngineOptions options;
  options.simulatorOption = session.gSimulatorOption;
  options.programFolder = session.gProgramFolder;
  options.statisticsIncludePath = session.gStatisticsIncludePath;
  return options;
}
