// A DC sweep of a global parameter: ".DC PARAM RV 1K 10K 1K", alone or
// nested with a source, resistor, TEMP or another parameter
// (".DC V1 0 5 1 PARAM RV 1K 2K 1K", the first sweep the inner one).
//
// ngspice's .dc sweeps sources, resistors and the temperature only. The
// adapter runs the sweep through the control language: for each value of
// the parameter it changes it (alterparam), reads the circuit again and
// runs an operating point (the parameter is the inner sweep) or the inner
// DC sweep (the parameter is the outer one); the plots go into a raw file
// of their own, which becomes one "DC transfer characteristic" plot whose
// scale is the inner sweep, as ngspice's own nested sweeps give it.
#pragma once

#include <string>
#include <vector>

#include "engine/qvxspice/deck_run_facts.h"
#include "engine/qvxspice/engine_message.h"
#include "engine/qvxspice/run_series.h"

namespace qv {

struct ParameterSweep {
  struct Sweep {
    bool parameter = false;  // a .PARAM name; else a source, resistor or TEMP
    std::string name;        // as written
    std::string start, stop, step;  // as written, for ngspice's own dc
    std::vector<double> values;
  };
  std::string at;
  Sweep inner;
  bool nested = false;
  Sweep outer;
};

// The words of a .DC statement (after .DC) sweep a parameter.
bool DcSweepsParameter(const std::string& rest);

// The sweep of a .DC statement that sweeps a parameter; false with an error
// in messages when it cannot be run.
bool PlanParameterSweep(const DeckStatement& s, ParameterSweep& sweep, std::vector<EngineMessage>& messages);

// The control lines of one run's sweep, with the run's own changes made
// again after each reading of the circuit; its plots go into file (relative
// to ngspice's working folder, no blanks).
std::vector<std::string> ParameterSweepCommands(const ParameterSweep& sweep, const PlannedRun& run,
                                                const std::string& file);

// Joins the plots ngspice wrote into file into one plot written to merged;
// "" when it worked, else why not.
std::string JoinParameterSweep(const ParameterSweep& sweep, const std::string& file, const std::string& merged);

}  // namespace qv
