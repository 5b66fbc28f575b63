// Small ASCII text helpers: case, blanks, trimming, prefixes.
//
// Every file format of the suite (netlists, listings, raw files, QUORVANE.INI,
// symbol libraries) is ASCII text whose keywords compare without regard to
// case; these helpers look at ASCII only, so no user locale can change what a
// keyword or a blank is. Two kinds of blank are told apart by name: a
// "blank" is a space or a tab (what separates words on a line), a "space" is
// any of the C locale's white space (" \t\n\v\f\r", what ends a line too).
#pragma once

#include <string>
#include <string_view>

namespace qv {

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A space or a tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// Any white space of the C locale.
constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string Upper(std::string_view text);
std::string Lower(std::string_view text);

// text without blanks (space, tab) at its start / at both ends.
std::string_view TrimLeftBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);
// text without white space at its end / at both ends.
std::string_view TrimRightSpace(std::string_view text);
std::string_view TrimSpace(std::string_view text);

bool StartsWith(std::string_view text, std::string_view prefix);
// Prefix and equality tests ignoring ASCII case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace qv
