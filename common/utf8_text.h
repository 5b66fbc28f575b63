// Cutting text that may hold UTF-8 letters (a path with "é" in it) without
// splitting one.
//
// Messages are cut by bytes where their boxes or records are small; a cut
// inside a letter leaves a broken byte that a message box refuses (it shows
// nothing) and a terminal prints as garbage. The cut moves back to the start
// of the letter it would split; bytes that are no UTF-8 (a Latin-1 name)
// are single characters and cut anywhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The longest start of text of at most maxBytes bytes that ends on a
// character boundary.
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes);
// text cut in place the same way.
void CutAtCharacter(std::string* text, std::size_t maxBytes);

}  // namespace qv
