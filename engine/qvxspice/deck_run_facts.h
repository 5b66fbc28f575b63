// What the deck translation learns for the run besides ngspice's deck: the
// statements the adapter carries out itself (output tables, run series),
// the tolerances of the models and a few facts of the circuit.
//
// ngspice prints nothing in raw-file mode and knows no run series, so
// .PRINT, .FOUR, .STEP, .MC, .WC, .FRA, a .TEMP of several temperatures,
// .ALTER blocks and a .DC of a parameter leave ngspice's deck and are run by
// the adapter through ngspice's control language (engine_job.h); so are the
// second and further outputs of a .SENS, whose first stays.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qv {

// One statement the adapter runs itself.
struct DeckStatement {
  std::string at;       // where it stands, for messages ("line 12", "line 3 of /x/user.mis")
  std::string keyword;  // upper case: ".PRINT", ".STEP", ...
  std::string rest;     // the text after the keyword, continuations joined
};

// A tolerance of a model parameter: "DEV=5%", "LOT/GAUSS=0.1".
struct Tolerance {
  bool set = false;
  double value = 0;
  bool percent = false;  // value is in percent of the nominal value
  bool gauss = false;    // Gaussian with value as three standard deviations; else uniform within +-value
};

struct ModelTolerance {
  std::string at;
  std::string model;      // lower case
  std::string type;       // upper case (RES, CAP, IND, D, NPN, ...)
  std::string parameter;  // lower case
  std::string nominal;    // the parameter's value as written
  Tolerance dev;          // for each device of the model
  Tolerance lot;          // for all devices of the model together
};

// A resistor, capacitor or inductor of the top level with the words of its
// statement that may name a model (RES, CAP and IND models vary their devices).
struct ModelElement {
  std::string element;             // lower case
  std::vector<std::string> words;  // lower case
};

// A voltage source of the top level and its nodes (lower case): the test
// signal of a frequency response analysis.
struct VoltageSource {
  std::string name;
  std::string plus;
  std::string minus;
  bool sine = false;  // it has a SIN function, which the analysis steps
};

// An .ALTER block: the circuit run again with the statements after it (up
// to the next .ALTER or the netlist's end) in place of those of the same
// name.
struct AlterBlock {
  std::string at;
  std::string title;                  // the words after .ALTER
  std::vector<std::string> lines;     // its statements for ngspice
  std::vector<std::string> replaces;  // "r1", "model rm": what its statements replace, lower case
};

// An analysis run after the deck's others, in the same ngspice: a .TF or
// .PZ of a deck that names what it saves (ngspice runs those only when
// they save everything: "no data saved ...; analysis not run", which ends
// the whole run), and every .SENS, whose ngspice may end with a crash (of
// circuits with bipolar transistors): the others' results are then kept.
struct ApartAnalysis {
  std::string at;
  std::string keyword;  // ".TF", ".PZ", ".SENS"
  std::string command;  // in ngspice's control language: "tf v(out) v1"
};

// A device vector a .PROBE of everything adds to ngspice's save list
// ("@r1[i]"), in the list's order: ngspice writes those after the circuit's
// own vectors, in that order. The current of a plain resistor (bias_point.h)
// is not saved but computed by the data file's copy, point by point, as
// ngspice computes it: (V(plus) - V(minus)) times 1/resistance. ngspice's
// save list costs it time with the square of its length.
struct EverythingVector {
  std::string vector;      // ngspice's name, "@r1[i]"
  std::string name;        // the data file's, "i(r1)"
  double resistance = 0;   // above 0 when computed
  std::string plus{};      // its nodes, lower case, "0" the ground
  std::string minus{};
};

struct DeckRunFacts {
  std::vector<DeckStatement> statements;  // in deck order
  std::vector<ModelTolerance> tolerances;
  std::vector<ModelElement> modelElements;
  std::vector<VoltageSource> voltageSources;
  // .PARAM values of the top level: name (lower case) and value as written.
  std::vector<std::pair<std::string, std::string>> parameters;
  // The analyses the deck asks for (".AC", ".TRAN", ...), each once.
  std::vector<std::string> analyses;
  std::string dcSweepVariable;  // the first word after the first .DC, as written
  bool dcSweepsParameter = false;  // a .DC sweeps a parameter (parameter_sweep.h)
  double tranStep = 0;          // of the netlist's .TRAN; 0 when it has none
  double tranStop = 0;
  double tranStart = 0;     // its data out delay, where the saved data begins
  std::string temperature;  // the value of a .TEMP of one temperature, as written
  bool namesSaved = false;  // a .save names vectors: ngspice then saves only those named
  std::string randomSeed;   // the seed of the first RANDOM source that names one
  // Vectors ngspice saves under a name of its own that the data file gives
  // under the name the netlist wrote: ngspice's name ("@r1[i]") and the
  // netlist's ("i(r1)").
  std::vector<std::pair<std::string, std::string>> dataNames;
  // The device vectors of a .PROBE of everything, saved (also among
  // dataNames) or computed, in save order.
  std::vector<EverythingVector> everythingVectors;
  std::vector<AlterBlock> alters;  // in deck order
  // Top-level resistors, capacitors and inductors whose RES, CAP or IND
  // model multiplies the value they give: name and multiplier (lower case,
  // as written).
  std::vector<std::pair<std::string, std::string>> elementMultipliers;
  double saveInterval = 0;         // .PROBE TSAVEMIN=: the least time between saved transient points
  bool voltagesOnly = false;       // .PROBE VONLY
  // The adapter's own parts and nodes (sense sources, the bridges of logic
  // parts, the sources of noise beside a waveform), lower case: the data
  // file leaves their vectors out.
  std::vector<std::string> hiddenNames;
  // The adapter placed sense sources (current_sense.h), whose vectors the
  // data file knows by their form, inside subcircuits too.
  bool senses = false;
  // A .PROBE of everything sensed all but the last terminal of its
  // field-effect transistors: the data file derives that one
  // (DerivesLastTerminal).
  bool derivesLastTerminals = false;
  // Statements the adapter adds to the circuit (the sense sources), which
  // each run's deck end carries.
  std::vector<std::string> addedStatements;
  bool twoPointAc = false;         // an .AC LIN 2 runs as 3 points (deck_check.h)
  std::vector<ApartAnalysis> apartAnalyses;  // in deck order; not among analyses
};

}  // namespace qv
