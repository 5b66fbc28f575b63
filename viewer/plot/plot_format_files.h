// Plot format files (.F00 to .F99): the plots, axes and traces of a session
// kept beside the data file.
#pragma once

namespace qv::viewer {

// The format of the last session, laid over the data just loaded: 1 when it
// was recalled.
int RecallLastSessionFormat();
// Keeps the plots shown as the last session's format: 1 when written.
int SaveLastSessionFormat();

}  // namespace qv::viewer
