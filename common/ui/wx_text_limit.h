// Text controls limited to a number of characters. The toolkit's own limit
// (wxTextCtrl::SetMaxLength on GTK) refuses an insertion that does not fit
// whole, so a longer value set or pasted into the field would leave it
// empty; these fields take what fits instead (common/text_limit.h).
#pragma once

#include <cstddef>

class wxTextCtrl;

namespace qv {

// From now on the control keeps at most limit characters, its current
// value included.
void LimitTextLength(wxTextCtrl* text, std::size_t limit);

}  // namespace qv
