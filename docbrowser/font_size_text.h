// The format bar's font size box: what is typed in it and what it shows.
// Sizes are character heights in twentieths of a point (twips).
#pragma once

#include <string>

namespace qv::docbrowser {

constexpr int kFontSizeEmpty = -1;      // nothing typed
constexpr int kFontSizeNotNumber = -2;  // something other than one number

extern const char* const kMsgNotANumber;     // message 120
extern const char* const kMsgFontSizeRange;  // message 121

// Blanks and tabs around one decimal number of points; n points give
// n × 20, negative numbers 0.
int ParseFontSizeText(const std::string& text);
// Whole points as "%ld", half points as "%.1f" (the value rounded to half
// points); negative values show nothing.
std::string FormatFontSizeText(int twips);
// The size to apply from a typed text: the value when it lies in 20 to
// 32760 twips; otherwise message 120 or 121 is shown and the result is
// negative (an empty box gives kFontSizeEmpty without a message).
int AcceptFontSizeText(const std::string& text);
// The list a scalable font's size box drops down, in points.
const int* ScalableFontSizes(int* count);

}  // namespace qv::docbrowser
