#include "viewer/data/measure_specs.h"

namespace qv::viewer {

// The statements take effect once the post-processor that runs them exists;
// until then they are accepted and dropped.
void ParseMeasureCommand(const char*) {}
void RunMeasureSpecs() {}
void FreeMeasureSpecs() {}

}  // namespace qv::viewer
