// #AUTOPLOT set-ups: the plots a listing asks for.
#pragma once

namespace qv::viewer {

// Parses one statement (upper-cased, and as written) into the working set-up.
void ParseAutoplotStatement(const char* upperLine, const char* line);
// Empties the working set-up.
void ClearAutoplotSetup();

}  // namespace qv::viewer
