/*
 * Splits a directive line in one pass, with a nesting level deciding whether a blank, comma or tab
 * ends the current word or becomes part of it.
 */
#include "viewer/data/directive_words.h"

namespace qv::viewer {

std::vector<std::string> DirectiveWords(const std::string& line, bool quotesGroup) {
  std::vector<std::string> words;
  std::string word;
  int level = 0;
  for (char c : line) {
    if (c == '(' || c == '[' || c == '{')
      ++level;
    else if ((c == ')' || c == ']' || c == '}') && level > 0)
      --level;
    else if (quotesGroup && (c == '"' || c == '\''))
      level = level > 0 ? level - 1 : level + 1;
    if (level == 0 && (c == ' ' || c == ',' || c == '\t')) {
      // Empty words are skipped, so "A, B" gives two words.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace qv::viewer
