// Trace expressions: scanned, checked and evaluated over a small store of
// transient vectors, in a fresh viewer state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "tests/fuzz/fuzz_support.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_evaluator.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::viewer;
  // The input has no terminating zero and may contain zero bytes, so the string is built with its
  // length.
  const std::string text(reinterpret_cast<const char*>(data), size);
  ScopedViewerState state;
  qv::ScopedScriptedMessages boxes;
  InitDataFileNames();
  Data().gDataFolder = qvfuzz::FuzzFolder() + "/";
  SetDataClassCount(kViewerDataClasses);
  for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
    // A failed setup has to stop the fuzzer; otherwise it would go on without a usable store and
    // test nothing.
    if (!OpenDataClassScratch(c, 0)) __builtin_trap();
  }
  const std::vector<double> time{0, 1e-3, 2e-3, 3e-3, 4e-3};
  // Zeros and negative values in both traces let expressions reach cases such as division by zero
  // or the logarithm of a negative number.
  const std::vector<double> out{0, 0.5, 1, -1, 2};
  const std::vector<double> current{1e-3, 0, -1e-3, 2e-3, 0};
  // Added first, because the two traces after it take it as their x vector.
  DataVector* x = AddDataVector(time.data(), 5, "TIME", kSimulationDataClass, kAnalysisTransient, 0, 0, nullptr, -1, -1);
  AddDataVector(out.data(), 5, "V(OUT)", kSimulationDataClass, kAnalysisTransient, 0, 0, x, -1, -1);
  AddDataVector(current.data(), 5, "I(R1)", kSimulationDataClass, kAnalysisTransient, 0, 0, x, -1, -1);
  SetExpressionContext(kSimulationDataClass, kAnalysisTransient, 0);
  CheckExpressionSyntax(text);
  std::string name;
  MakeExpressionResultName(text, &name);
  if (DataVector* v = EvaluateExpression(text, nullptr)) {
    std::vector<double> values;
    ReadDataVector(v, &values);
  }
  // The process runs many inputs in a row, so nothing of this one may remain for the next.
  ResetExpressionState();
  ResetDataStore();
  ResetDataFileNames();
  return 0;
}
