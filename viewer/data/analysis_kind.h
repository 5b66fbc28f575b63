// Analysis kinds of the viewer's vectors; the names are those shown in
// analysis lists.
#pragma once

namespace qv::viewer {

enum AnalysisKind : int {
  kAnalysisOther = 0,
  kAnalysisDcSweep = 1,
  kAnalysisTransient = 2,
  kAnalysisAc = 3,
  kAnalysisNoise = 4,
  kAnalysisDistortion = 5,
  kAnalysisPoleZero = 6,
  kAnalysisFourier = 7,
  kAnalysisDcOp = 8,
};

// The per-kind tables of a data class have this many slots.
constexpr int kAnalysisKindSlots = 10;

// "OTHER", "DC SWEEP", "TRANSIENT", "AC", "NOISE", "DISTORTION", "PZ",
// "FOURIER", "DC OP"; empty for any other code.
const char* AnalysisKindName(int kind);

}  // namespace qv::viewer
