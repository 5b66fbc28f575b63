// Tokens of a program's command line text.
//
// The programs of the suite take their file and switches from one command
// line text: blanks separate tokens, and a token that starts with a double
// quote runs to the next double quote, so a file name may hold blanks. The
// quotes are not part of the token; there are no escapes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Advances cursor past blanks and tabs.
void SkipCommandLineBlanks(std::string_view& cursor);

// Copies the next token into token and advances cursor past it (and past a
// closing quote). Returns the token's length; 0 means there is no further
// token (an empty quoted token "" also ends the line). A quote that is never
// closed runs to the end of the text.
int NextCommandLineToken(std::string_view& cursor, std::string& token);

// The command line text of an argument list as a program here receives it:
// arguments joined by blanks, those holding a blank or a tab put in double
// quotes so NextCommandLineToken gives them back whole. Empty arguments are
// left out, since an empty token ends the line.
std::string JoinCommandLineArguments(const std::vector<std::string>& args);

// The tokens of a command line text, in order, up to the first empty one.
// A program takes the argument list it was started with as it stands; this
// is only for a command line that arrives as one text.
std::vector<std::string> CommandLineTokens(std::string_view text);

}  // namespace qv
