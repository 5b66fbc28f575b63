// The waveform viewer's data store: the loaded data file with its names and
// runs, the vectors read from it, the expression evaluator's state and the
// directives a listing carries. Opening another data file replaces it.
//
// A fresh object is the state of a program that just started; the partial
// resets the program needs (ResetDataFileNames and the rest) stay functions
// over it. Tests install fresh objects with ScopedViewerState (plot_state.h).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "viewer/data/autoplot.h"
#include "viewer/data/calc_directive.h"
#include "viewer/data/data_directive.h"
#include "viewer/data/data_file_kind.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_file_texts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directives.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/fft.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/measure_settings.h"
#include "viewer/data/measure_specs.h"
#include "viewer/data/output_listing.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/run_list.h"
#include "viewer/data/tabulate.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/writedata.h"

namespace qv::viewer {

// What the viewer holds of the data it reads.
struct ViewerData {
  // -1 none, else an AnalysisKind.
  int gCurrentAnalysis = -1;
  // 0 simulation data, 1 listing tables.
  int gCurrentDataClass = 0;
  // The set-up the statements are parsed into, and the one the plots are
  // filled from.
  AutoplotSetup gAutoplotSetup{};
  AutoplotSetup gActiveAutoplot{};
  // An interactive chart or probe command used the active set-up up; the next
  // Auto Plot commits it anew.
  bool gActiveAutoplotUsedUp = false;
  std::string gDataFileName{};  // full path; empty when none is loaded
  std::string gDataFolder{};  // its folder; the system temporary folder while none
  std::string gWaveformDataName{};  // <base>.SAV, or <base>.RAW for an LTspice log
  std::string gFormatBase{};  // <base>.F
  std::string gHistoryBase{};  // <base>.W
  std::string gRunListFile{};  // <base>.RUNS
  std::string gAudioFileName{};
  DataFileKind gDataFileKind = kKindListing;
  // The label of the run being loaded (a run list entry, "#%d"); PROBE blocks
  // without a name take it as their run-info name.
  std::string gCurrentRunLabel{};
  DataFileTexts gDataFileTexts{};
  DataClass gDataClasses[kMaxDataClasses]{};
  int gDataClassCount = 0;
  long gTotalVectorCount = 0;
  ProbeSourceFile gProbeSourceFiles[kMaxProbeSources]{};
  int gProbeSourceCount = 0;
  int gCurrentProbeSource = 0;
  // The PROBE data file whose vectors are being read now.
  ProbeSourceState gSource{};
  // The staging files of the readers.
  TempSlot gTempSlots[kTempSlots]{};
  DeferredDirective*gDeferredHead = nullptr;
  DeferredDirective*gDeferredTail = nullptr;
  int gDeferredCount = 0;
  // The script named by #RUNSCRIPT or the Run Script command; empty = none.
  std::string gPendingScriptName{};
  SubtitleRequest gSubtitleRequest{};
  // The statements of the post-processing directives.
  CalcState gCalc{};
  // The measurements' settings and the #MEASURE specs waiting to run.
  MeasureState gMeasure{};
  DataCommand gDataCommand{};
  TabulateState gTabulate{};
  WritedataState gWritedata{};
  ExpressionState gExpr{};
  // The token list of the expression last scanned, and the upper-cased copy
  // of its text with the scan position.
  std::array<ExprToken, kMaxExprTokens> gTokens{};
  int gTokenCount = 0;
  int gTokenRead = 0;
  std::string gScan{};
  std::size_t gPos = 0;
  // Where the last InterpolateAt search ended.
  long gInterpolationIndex = 0;
  int gFftMaxSampleSizeN2 = kDefaultFftMaxSampleSizeN2;
  // What the scratch stores may hold in memory before values go to their
  // files, in megabytes; negative: a quarter of the physical memory.
  int gScratchMemoryMegabytes = -1;
  ListingInfo gListingInfo{};
  // The listing being read, open while it loads (for #TABULATE); null
  // otherwise.
  std::FILE* gListing = nullptr;
  // A ".MC " or ".WC " line was seen: the listing holds Monte Carlo or
  // worst-case runs.
  bool gListingMonteCarlo = false;
  RunListEntry gRunList[kMaxRunListRuns + 1]{};
  int gRunCount = 0;  // entries after entry 0
  int gCurrentRunIndex = -1;  // -1 while no data file is open
  UserParameter gUserParameters[kMaxUserParameters]{};
  int gUserParameterCount = 0;
  // The progress window of long loads and computations: shown or not, the
  // number of nested users and its text. It lives here because the readers
  // show it.
  bool gStatusShown = false;
  int gStatusCount = 0;
  std::string gStatusText{};
  // A data file is being read, and whether the user asked to stop it.
  bool gLoadRunning = false;
  bool gLoadCancelRequested = false;
  // Lines the text readers have read in this load, for LoadStopAsked.
  long gLoadLinesRead = 0;
};

ViewerData& Data();

// The data object the program uses now; the plot layer's scope swaps it.
ViewerData* SwapViewerData(ViewerData* data);

}  // namespace qv::viewer
