#include "viewer/data/load_cancel.h"

#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

ScopedLoadRun::ScopedLoadRun() : outer_(!Data().gLoadRunning) {
  // A load inside a load (a log's raw file) belongs to the outer one.
  if (!outer_) return;
  Data().gLoadRunning = true;
  Data().gLoadCancelRequested = false;
}

ScopedLoadRun::~ScopedLoadRun() {
  if (!outer_) return;
  Data().gLoadRunning = false;
  Data().gLoadCancelRequested = false;
}

bool LoadRunning() { return Data().gLoadRunning; }

void AskToCancelLoad() {
  if (!Data().gLoadRunning || Data().gLoadCancelRequested) return;
  if (AskQuestionBox(0, "Cancel reading the data file?") == 1) RequestLoadCancel();
}

void RequestLoadCancel() {
  if (Data().gLoadRunning) Data().gLoadCancelRequested = true;
}

bool LoadCancelRequested() { return Data().gLoadRunning && Data().gLoadCancelRequested; }

}  // namespace qv::viewer
