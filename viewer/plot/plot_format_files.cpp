#include "viewer/plot/plot_format_files.h"

namespace qv::viewer {

// Format files are not written yet: nothing is recalled, nothing is kept.
int RecallLastSessionFormat() { return 0; }
int SaveLastSessionFormat() { return 0; }

}  // namespace qv::viewer
