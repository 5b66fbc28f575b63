#include "viewer/data/load_cancel.h"

#include "viewer/data/status_message.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

ScopedLoadRun::ScopedLoadRun() : outer_(!Data().gLoadRunning) {
  // A load inside a load (a log's raw file) belongs to the outer one.
  if (!outer_) return;
  Data().gLoadRunning = true;
  Data().gLoadCancelRequested = false;
  Data().gLoadLinesRead = 0;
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

bool LoadStopAsked() {
  if (!Data().gLoadRunning) return false;
  // Often enough to answer an Escape at once, seldom enough to cost nothing.
  constexpr long kLinesPerLook = 4096;
  if (++Data().gLoadLinesRead % kLinesPerLook == 0 && StatusWindowShown())
    UpdateStatusText("%s", StatusMessageText().c_str());
  return Data().gLoadCancelRequested;
}

}  // namespace qv::viewer
