// A text field that holds at most a number of characters takes what fits
// of an edit that would make it longer, as a limited edit field does: text
// typed or pasted is cut to the room left, and a value set longer than the
// limit is cut to it, never dropped.
#pragma once

#include <cstddef>
#include <string>

namespace qv {

struct LimitedEdit {
  std::wstring text;
  std::size_t caret = 0;  // after what the edit inserted
};

// The field's text after an edit turned before into after, kept within
// limit characters.
LimitedEdit LimitEdit(const std::wstring& before, const std::wstring& after, std::size_t limit);

}  // namespace qv
