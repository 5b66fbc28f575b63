// Trace history files (.W00 upward): traces kept from earlier runs.
#pragma once

namespace qv::viewer {

// Keeps the traces shown in the next history file: 1 when written.
int SaveTraceHistory();

}  // namespace qv::viewer
