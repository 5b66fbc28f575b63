// What a netlist needs to know of the engine it is written for. The compile
// takes these as its inputs; the session holds the user's choices, and
// NetlistEngineOptionsOf reads them from there.
#pragma once

#include <string>

struct SchematicSession;

struct NetlistEngineOptions {
  // The chosen engine (0 the suite's, 1 XSPICE, 2 LTspice, 3 another): it
  // decides between ".PROBE" and ".SAVE", the database model lines and the
  // bias point output option.
  int simulatorOption = 0;
  // The program folder, where the model database lies.
  std::string programFolder;
  // The engine's default statistics, included by a Monte Carlo run that
  // asks for them.
  std::string statisticsIncludePath;
};

NetlistEngineOptions NetlistEngineOptionsOf(const SchematicSession& session);
