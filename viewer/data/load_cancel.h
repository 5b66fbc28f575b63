// Stopping a long load.
//
// While a data file is read, the message pump watches for Escape as it does
// during a long draw, and asks whether to stop; the readers look at the
// answer between blocks of values and give up. The load then takes out the
// vectors it added, so the data loaded before stays as it was.
#pragma once

namespace qv::viewer {

// Marks a data file load from construction to destruction; a stop asked
// before it began is forgotten.
class ScopedLoadRun {
 public:
  ScopedLoadRun();
  ~ScopedLoadRun();
  ScopedLoadRun(const ScopedLoadRun&) = delete;
  ScopedLoadRun& operator=(const ScopedLoadRun&) = delete;

 private:
  bool outer_;
};

bool LoadRunning();
// Asks whether to stop the load; a yes is noted for the readers.
void AskToCancelLoad();
void RequestLoadCancel();
bool LoadCancelRequested();
// For the readers that go line by line (the line readers ask it): every few
// thousand lines of a load the progress text is painted again, which lets
// the window see an Escape; true once the load is to stop.
bool LoadStopAsked();

}  // namespace qv::viewer
