// Words and numbers of netlist statements, as the adapter's translation
// rules read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Words at blanks, tabs, commas and '=' outside brackets; text from a ';' on
// is a comment (the netlist writes such comments after commands).
std::vector<std::string> SplitDeckFields(std::string_view text);

// The same words as views into text, into fields (cleared first): the
// statement pass looks at every part's words, and a string per word costs
// more than the look.
void SplitDeckFieldViews(std::string_view text, std::vector<std::string_view>& fields);

// A word of a statement and where it stands in the statement's text.
struct DeckToken {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string text;
};

// Words at blanks, tabs, commas and brackets; '=' is a word of its own, a
// quoted name and an expression in braces one word each (quotes kept).
std::vector<DeckToken> SplitDeckTokens(std::string_view text);

// A SPICE number with its scale suffix ("4.7k", "10MEG", "1e-3"); units after
// it ("5V", "10uF") are allowed, as SPICE reads them. False for anything else
// (names, expressions in braces, numbers beyond the range of a double).
bool ParseDeckNumber(std::string_view word, double& value);

// A number as the adapter writes it into a deck: C locale, 12 digits.
std::string DeckNumber(double value);

// A value as ngspice reads it inside a brace expression: a number stays, an
// expression loses its braces and is bracketed ("{a*2}" -> "(a*2)").
std::string ExpressionTerm(std::string_view word);

// "line 5" for the netlist (where ""), "line 5 of /path/file.lib" for an
// included file; line counts from 0.
std::string DeckLocation(const std::string& where, std::size_t line);

}  // namespace qv
