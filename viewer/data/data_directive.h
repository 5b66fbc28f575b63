// #DATA statements: limited, windowed and interpolated copies of vectors.
#pragma once

namespace qv::viewer {

void ParseDataCommand(const char* line);
// Runs the statement, then resets it.
void RunDataCommands();

}  // namespace qv::viewer
