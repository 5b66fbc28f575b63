// Netlists as the engine adapter translates them for ngspice, with the run
// series and output tables it plans from them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_lines.h"
#include "engine/qvxspice/deck_translation.h"
#include "engine/qvxspice/output_tables.h"
#include "engine/qvxspice/run_series.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines =
      qv::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
  const qv::TranslatedDeck deck = qv::TranslateDeck(lines, qvfuzz::FuzzFolder(), qvfuzz::FuzzFolder() + "/work");
  const qv::RunSeries series = qv::PlanRunSeries(deck.run);
  // Every run's commands, as a job writes them (a few: a series may be long).
  for (std::size_t k = 0; k < series.runs.size() && k < 16; ++k) qv::RunChangeCommands(series.runs[k]);
  const qv::OutputPlan outputs = qv::PlanOutputs(deck.run);
  qv::OutputCommands(outputs, "fuzz-");
  return 0;
}
