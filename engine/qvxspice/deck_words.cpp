/*
 * Cuts the text of a netlist statement into words and turns number words into doubles and back.
 * The field splitter keeps bracketed text inside its word and stops at a comment, while the token
 * splitter breaks at round brackets and records positions. ExpressionTerm builds on
 * ParseDeckNumber and DeckNumber; nothing here keeps state between calls.
 */
#include "engine/qvxspice/deck_words.h"

#include <cctype>
#include <cmath>

#include "common/c_locale.h"
#include "common/spice_number.h"

namespace qv {

void SplitDeckFieldViews(std::string_view text, std::vector<std::string_view>& fields) {
  fields.clear();
  // A word is never broken: every character outside the separators belongs
  // to the word it stands in.
  int depth = 0;
  std::size_t start = 0;
  bool inWord = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ';' && depth == 0) break;
    // Both bracket kinds share one depth, so "V(a, b)=1" gives "V(a, b)" and "1". A stray closing
    // bracket leaves the depth at 0, and later separators still split.
    if (c == '(' || c == '{') ++depth;
    if ((c == ')' || c == '}') && depth > 0) --depth;
    if (depth == 0 && (c == ' ' || c == '\t' || c == ',' || c == '=')) {
      if (inWord) fields.push_back(text.substr(start, i - start));
      inWord = false;
    } else if (!inWord) {
      start = i;
      inWord = true;
    }
  }
  // Here i is the end of the text or the ';' that stopped the loop, so the last word excludes the
  // comment.
  if (inWord) fields.push_back(text.substr(start, i - start));
}

std::vector<std::string> SplitDeckFields(std::string_view text) {
  std::vector<std::string_view> views;
  SplitDeckFieldViews(text, views);
  return std::vector<std::string>(views.begin(), views.end());
}

std::vector<DeckToken> SplitDeckTokens(std::string_view text) {
  std::vector<DeckToken> tokens;
  auto separates = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')'; };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const std::size_t begin = i;
    if (separates(c)) {
      ++i;
      continue;
    }
    if (c == '=') {
      ++i;
    } else if (c == '"' || c == '\'') {
      // A quote that is never closed takes the rest of the text as one word.
      const std::size_t close = text.find(c, i + 1);
      i = close == std::string_view::npos ? text.size() : close + 1;
    } else {
      int braces = 0;
      while (i < text.size()) {
        const char d = text[i];
        if (d == '{') ++braces;
        if (d == '}' && braces > 0) --braces;
        if (braces == 0 && (separates(d) || d == '=')) break;
        ++i;
      }
    }
    // The end is one past the last character: "w=2" gives w at 0 to 1, = at 1 to 2 and 2 at 2 to
    // 3.
    tokens.push_back({begin, i, std::string(text.substr(begin, i - begin))});
  }
  return tokens;
}

bool ParseDeckNumber(std::string_view word, double& value) {
  value = 0;
  if (word.empty()) return false;
  const char first = word[0];
  if (!std::isdigit(static_cast<unsigned char>(first)) && first != '.' && first != '+' && first != '-') return false;
  // A view need not end in a null character, so the parser gets a copy that does.
  std::string copy(word);
  // An overflowing exponent reads as infinity, which no step or time can be.
  return ParseSpiceNumber(copy.data(), &value, true) > 0 && std::isfinite(value);
}

std::string DeckNumber(double value) { return FormatC("%.12g", value); }

std::string ExpressionTerm(std::string_view word) {
  double value = 0;
  if (ParseDeckNumber(word, value)) return DeckNumber(value);
  // The round brackets keep "{a+b}" one operand when the caller puts an operator beside it.
  if (word.size() >= 2 && word.front() == '{' && word.back() == '}') word = word.substr(1, word.size() - 2);
  return "(" + std::string(word) + ")";
}

std::string DeckLocation(const std::string& where, std::size_t line) {
  std::string at = "line " + FormatInt(static_cast<long long>(line + 1));
  if (!where.empty()) at += " of " + where;
  return at;
}

}  // namespace qv
