/*
 * Cuts a command line text into tokens and joins an argument list into such a text. The cursor is
 * a view that NextCommandLineToken shortens from the front, so a caller repeats the call until it
 * returns 0, as CommandLineTokens does.
 */
#include "common/command_line_token.h"

#include "common/ascii_text.h"

namespace qv {

void SkipCommandLineBlanks(std::string_view& cursor) {
  std::size_t n = 0;
  while (n < cursor.size() && IsBlank(cursor[n])) ++n;
  cursor.remove_prefix(n);
}

int NextCommandLineToken(std::string_view& cursor, std::string& token) {
  token.clear();
  SkipCommandLineBlanks(cursor);
  if (cursor.empty()) return 0;
  if (cursor.front() == '"') {
    cursor.remove_prefix(1);
    std::size_t close = cursor.find('"');
    if (close == std::string_view::npos) close = cursor.size();
    token.assign(cursor.substr(0, close));
    // An unclosed quote has already run to the end, so there is no closing quote to step over.
    cursor.remove_prefix(close < cursor.size() ? close + 1 : close);
  } else {
    // Only a leading quote is special: a"b c" gives the tokens a"b and c".
    std::size_t end = 0;
    while (end < cursor.size() && !IsBlank(cursor[end])) ++end;
    token.assign(cursor.substr(0, end));
    cursor.remove_prefix(end);
  }
  return static_cast<int>(token.size());
}

std::string JoinCommandLineArguments(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) {
    if (arg.empty()) continue;
    if (!line.empty()) line += ' ';
    if (arg.find_first_of(" \t") != std::string::npos)
      line += '"' + arg + '"';
    else
      line += arg;
  }
  return line;
}

std::vector<std::string> CommandLineTokens(std::string_view text) {
  std::vector<std::string> tokens;
  std::string token;
  while (NextCommandLineToken(text, token) > 0) tokens.push_back(token);
  return tokens;
}

}  // namespace qv
