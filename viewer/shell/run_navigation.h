// File > Runs: the runs of a multiple or parallel simulation loaded one
// after another (Next, Previous, First, Last) or all at once. A run's
// vectors carry its run label ("#2", "#3", ...), so its traces read
// V(OUT)#3 beside those of the other runs.
#pragma once

namespace qv::viewer {

// Loads the run of the current run index: 0 failure, 1 loaded and plotted
// anew, 2 loaded and added to the plots on show.
int LoadRun();
void LoadNextRun();
void LoadPreviousRun();
void LoadFirstRun();
void LoadLastRun();
void LoadAllRuns();

}  // namespace qv::viewer
