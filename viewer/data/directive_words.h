// The words of a post-processor directive: split at blanks, commas and tabs
// outside brackets, so that V(IN,OUT) or {V(OUT)*2} stay one word.
#pragma once

#include <string>
#include <vector>

namespace qv::viewer {

// With quotesGroup, a quoted name ("my file.txt") is one word too.
std::vector<std::string> DirectiveWords(const std::string& line, bool quotesGroup);

}  // namespace qv::viewer
