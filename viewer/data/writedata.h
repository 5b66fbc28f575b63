// #WRITEDATA statements: vectors written to data files.
#pragma once

namespace qv::viewer {

void ParseWritedataDirective(const char* line);
void RunWritedataStatements();
void ClearWritedataStatements();

}  // namespace qv::viewer
