// A run that the adapter leads through ngspice's control language: the
// output tables of .PRINT and .FOUR (output_tables.h) and the run series of
// .STEP, .TEMP, .MC and .WC (run_series.h).
//
// Each run of the series is one ngspice process in batch mode on the
// translated deck with a control section of its own: the run's changes,
// "run", the data written into a raw file of its own and the tables into
// files. The runs go in parallel on the machine's processors; their raw
// files are joined in run order into <title>.RAW, one plot per analysis and
// run, so the viewer numbers the runs of each vector 1, 2, 3 ... . A cancel
// ends every ngspice of the job; a run that fails fails the job (its runs'
// numbers would no longer match their labels).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/qvxspice/deck_translation.h"
#include "engine/qvxspice/engine_message.h"
#include "engine/qvxspice/raw_header.h"

namespace qv {

struct EngineJobRequest {
  std::string program;        // ngspice
  std::string netlistFolder;  // ngspice's working folder; the runs' own files go there too
  std::string workFolder;     // the decks and ngspice's output
  std::string rawPath;        // the data file of the whole job
  const TranslatedDeck* deck = nullptr;
  const std::atomic<bool>* cancel = nullptr;
  // Told of each run that has ended (run number from 1, count); may be empty.
  void (*progress)(int run, int runs) = nullptr;
};

struct EngineJobOutcome {
  bool worked = false;
  bool cancelled = false;
  std::vector<EngineMessage> messages;  // the plan's and the runs'
  std::vector<std::string> logLines;    // notes of the plan, then the first run's output
  std::vector<std::string> tableLines;  // the output tables for the listing
  int runs = 0;
};

// True when the deck asks for what only a job runs.
bool DeckNeedsJob(const TranslatedDeck& deck);

EngineJobOutcome RunEngineJob(const EngineJobRequest& request);

// What the data file changes of what ngspice wrote: the names the netlist
// gave vectors ngspice names otherwise, .PROBE TSAVEMIN's interval, and
// VONLY's voltages (ngspice's "allv" keeps the sources' currents).
RawCopyOptions DataFileChanges(const DeckRunFacts& facts);
// The same for a single run, which takes the computed currents' vectors
// out of facts instead of copying them: 100,000 of them cost a run of a
// big netlist more than their copy is worth, and nothing after the copy
// of the data file needs them.
RawCopyOptions TakeDataFileChanges(DeckRunFacts& facts);

// Whether ngspice's control language takes path as one word of a file
// name (no blanks, quotes or other signs of its own): the runs' own files
// then go into the work folder, beside the rest of the run, rather than
// into the netlist's folder (ngspice's working folder), where they would
// fill the user's disk and name no reason when it is full.
bool PathFitsControlLanguage(const std::string& path);

// The lines that end every deck the adapter gives ngspice: the statements
// it adds to the circuit, the seed of the random sources and ".end".
std::vector<std::string> DeckEndLines(const DeckRunFacts& facts);

}  // namespace qv
