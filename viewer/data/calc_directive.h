// #CALC statements: vectors computed from expressions after the data is loaded.
#pragma once

namespace qv::viewer {

void ParseCalcStatement(const char* line);
// Evaluates every statement, then empties the list.
void EvaluateCalcStatements();
void ClearCalcStatements();

}  // namespace qv::viewer
