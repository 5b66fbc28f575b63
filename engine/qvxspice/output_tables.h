// .PRINT and .FOUR: tables in the listing, computed by ngspice.
//
// ngspice prints nothing while it writes a raw file, so a run that asks for
// tables keeps its data in memory and has ngspice's control language print
// it (wrdata for .PRINT, fourier for .FOUR) into files of its own; the
// tables then go into the listing in the form the viewer's listing reader
// takes:
//
//    ****     TRANSIENT ANALYSIS               TEMPERATURE =   27.000 DEG C
//
//   TIME            V(OUT)
//
//   0.0000000E+00   0.0000000E+00
//
// and for .FOUR the "FOURIER HARMONIC ANALYSIS" section with the harmonics
// 1 to n (9 unless the statement gives another number) of each variable.
// .PRINT TRAN prints at the transient's step, TRAN/ALL every point computed;
// AC values are magnitudes unless a modifier (VDB, VP in degrees, VR, VI,
// VG) says otherwise; NOISE prints INOISE and ONOISE. ".PRINT NUMDGT=n"
// sets the digits, ".PRINT FILE name" sends the tables to that file instead.
//
// .FRA (frequency response analysis) sets its test signal's SIN frequency
// to each frequency of its sweep in turn, runs a transient of TSS plus NPER
// periods (10 unless given), at most TDMAX a step, and takes the fundamental
// of the measurement node's voltage over the last NPER periods against the
// voltage across the test source: the gain in dB and the phase in the
// "FREQUENCY RESPONSE ANALYSIS" table.
#pragma once

#include <string>
#include <vector>

#include "engine/qvxspice/deck_run_facts.h"
#include "engine/qvxspice/engine_message.h"

namespace qv {

struct OutputPlan {
  struct Table {
    std::string at;
    std::string analysis;  // the heading's analysis ("TRANSIENT ANALYSIS", ...)
    std::string plot;      // ngspice's plot of the results ("tran1")
    bool atSteps = false;  // interpolated to the transient's step
    std::string scale;     // the first column's heading
    std::vector<std::string> names;        // the columns as the statement names them
    std::vector<std::string> expressions;  // the same for ngspice
    // An .AC LIN of 2 points runs as 3 (deck_check.h): the table leaves
    // out the middle row, as the data file leaves out the middle point.
    bool twoPointSweep = false;
  };
  struct Fourier {
    std::string at;
    std::string frequency;  // as written
    int harmonics = 9;
    std::vector<std::string> names;
    std::vector<std::string> expressions;
  };
  struct FrequencyResponse {
    std::string at;
    std::string source;            // the test signal's V source
    std::string measured;          // ngspice's expression of the measured voltage
    std::string reference;         // and of the voltage across the source
    std::vector<double> frequencies;
    double settle = 0;             // TSS
    int periods = 10;              // NPER
    double maxStep = 0;            // TDMAX; 0 when not given
  };
  std::vector<Table> tables;
  std::vector<Fourier> fouriers;
  std::vector<FrequencyResponse> responses;
  int digits = 8;
  std::string file;                 // the user's file for the tables; "" for the listing
  std::vector<std::string> saves;   // vectors ngspice must save for the tables
  bool savesEverything = false;     // and everything it saves by default as well
  // Analyses run after the deck's own, as control lines: the sensitivities
  // of the second and further outputs of a .SENS.
  std::vector<std::string> analyses;
  std::vector<EngineMessage> messages;

  bool empty() const { return tables.empty() && fouriers.empty() && responses.empty(); }
};

OutputPlan PlanOutputs(const DeckRunFacts& facts);

// The control lines that write one run's tables into files whose names
// begin with prefix (relative to ngspice's working folder, no blanks).
std::vector<std::string> OutputCommands(const OutputPlan& plan, const std::string& prefix);

// The listing lines of one run's tables, read from the files in folder that
// OutputCommands made. temperature: the run's, for the headings.
std::vector<std::string> OutputTableLines(const OutputPlan& plan, const std::string& folder, const std::string& prefix,
                                          const std::string& temperature, std::vector<EngineMessage>& messages);

}  // namespace qv
