// #MEASURE statements: measurements over every run.
#pragma once

namespace qv::viewer {

void ParseMeasureCommand(const char* statement);
// Runs every listed spec, then frees the list.
void RunMeasureSpecs();
void FreeMeasureSpecs();

}  // namespace qv::viewer
