// Whole numbers from doubles that came from a file or from arithmetic on
// its values.
//
// Converting a NaN, an infinity or a double beyond the range of the integer
// is undefined behaviour in C++: on x86 it gives INT_MIN, a count or a pixel
// position far from anything drawn. A damaged plot format or history file
// gives such values (a range of NaN, a span of 1e308 scaled by 1.1), so the
// readers and the plot code convert through these: a NaN gives the
// fallback, anything else is held to the integer's range.
#pragma once

namespace qv {

// value truncated toward zero, held to [INT_MIN, INT_MAX]; fallback for NaN.
int CheckedInt(double value, int fallback = 0);
// value rounded to the nearest (halves away from zero), held the same way.
int CheckedRound(double value, int fallback = 0);
// The same for long.
long CheckedLong(double value, long fallback = 0);
long CheckedRoundLong(double value, long fallback = 0);

}  // namespace qv
