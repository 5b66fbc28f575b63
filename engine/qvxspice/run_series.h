// The runs of a multiple-run job: parametric steps (.STEP), temperatures
// (.TEMP of several values), Monte Carlo (.MC) and worst case (.WC) runs.
//
//   .STEP [LIN|DEC|OCT] [PARAM] name start stop step|points
//   .STEP [PARAM] name LIST value ...
// step a resistor, capacitor or inductor (its value), a voltage or current
// source (its DC value), TEMP or a global parameter; the mode words with
// "%" (LIST%, LIN%, ...) give deviations in percent of the nominal value.
// Several .STEP statements nest, the first outermost.
//
//   .MC runs [SEED=n]        the first run nominal, the others with every
//                            tolerance drawn anew (model_tolerances.h)
//   .WC [CORNERS|NOCORNER]   nominal and all corners / the corners only /
//                            nominal and each parameter alone at its limits
// A resistor, capacitor or inductor whose RES, CAP or IND model varies its
// value (R, C or L with DEV or LOT) varies on its own (DEV) and with its
// model's other devices (LOT); any other model parameter varies for the
// model as a whole. A Gaussian tolerance is three standard deviations, and
// the limit a worst case run takes.
//
// Each run is ngspice run once with its changes made through the control
// language (alterparam, alter, altermod, option temp).
#pragma once

#include <string>
#include <vector>

#include "engine/qvxspice/deck_run_facts.h"
#include "engine/qvxspice/engine_message.h"

namespace qv {

// One change of the circuit before a run.
struct RunChange {
  enum class Target { kParameter, kElement, kModel, kTemperature };
  Target target = Target::kElement;
  std::string name;      // parameter, element or model name, lower case
  std::string property;  // element: resistance, capacitance, inductance or dc; model: the parameter
  // The new value: (fromNominal ? the nominal value : base) * factor + offset.
  bool fromNominal = true;
  double base = 0;
  double factor = 1;
  double offset = 0;
};

struct PlannedRun {
  std::string label;  // "" for the one run of a job without a series
  std::vector<RunChange> changes;
  std::string temperature;  // the run's temperature as the tables show it
  // Statements the run adds to the deck: those of its .ALTER block.
  std::vector<std::string> deckLines;
};

struct RunSeries {
  std::vector<PlannedRun> runs;
  std::vector<EngineMessage> messages;  // an error means no run
  std::vector<std::string> notes;       // for the listing's log ("Monte Carlo seed 7")
};

// Never more runs than this in one job.
constexpr std::size_t kMaxSeriesRuns = 100000;

RunSeries PlanRunSeries(const DeckRunFacts& facts);

// The control language lines that make a run's changes before it runs.
std::vector<std::string> RunChangeCommands(const PlannedRun& run);

}  // namespace qv
