// Netlists as the engine adapter translates them for ngspice, with the run
// series and output tables it plans from them, and the listing's deck.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/qvxspice/deck_files.h"
#include "engine/qvxspice/deck_translation.h"
#include "engine/qvxspice/engine_listing.h"
#include "engine/qvxspice/output_tables.h"
#include "engine/qvxspice/parameter_sweep.h"
#include "engine/qvxspice/run_series.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string netlist = qvfuzz::WriteFuzzFile("netlist.cir", data, size);
  const std::string work = qvfuzz::FuzzFolder() + "/work";
  ::mkdir(work.c_str(), 0700);
  const qv::TranslatedDeck deck = qv::TranslateDeck(netlist, work);
  const qv::RunSeries series = qv::PlanRunSeries(deck.run);
  // Every run's commands, as a job writes them (a few: a series may be long).
  for (std::size_t k = 0; k < series.runs.size() && k < 16; ++k) qv::RunChangeCommands(series.runs[k]);
  for (const qv::DeckStatement& s : deck.run.statements) {
    qv::ParameterSweep sweep;
    std::vector<qv::EngineMessage> messages;
    if (s.keyword == ".DC" && qv::PlanParameterSweep(s, sweep, messages) && !series.runs.empty()) {
      qv::ParameterSweepCommands(sweep, series.runs[0], "fuzz-sweep.raw");
    }
  }
  const qv::OutputPlan outputs = qv::PlanOutputs(deck.run);
  qv::OutputCommands(outputs, "fuzz-");
  qv::DeckLineWriter listing;
  if (listing.Open(work + "/listing.txt")) qv::WriteListingDeck(listing, netlist, deck.listingInserts);
  return 0;
}
