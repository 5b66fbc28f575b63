/*
 * Converts between the text of the font size box and a height in twips. Parsing reports empty or
 * malformed text as negative codes; AcceptFontSizeText adds the range check and the messages on
 * top of it.
 */
#include "docbrowser/font_size_text.h"

#include <cstdio>
#include <cstdlib>

#include "docbrowser/browser_messages.h"

namespace qv::docbrowser {

const char* const kMsgNotANumber = "This is not a valid number.";
const char* const kMsgFontSizeRange = "The number must be between 1 and 1638.";

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int ParseFontSizeText(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  if (begin == end) return kFontSizeEmpty;
  const std::string number = text.substr(begin, end - begin);
  // Digits with at most one point, and a leading sign.
  std::size_t i = number[0] == '-' || number[0] == '+' ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; i < number.size(); ++i) {
    if (number[i] >= '0' && number[i] <= '9') {
      digits = true;
    } else if (number[i] == '.' && !point) {
      point = true;
    } else {
      return kFontSizeNotNumber;
    }
  }
  // Catches text that passed the character loop without a digit, such as "." or "-".
  if (!digits) return kFontSizeNotNumber;
  const double points = std::strtod(number.c_str(), nullptr);
  if (points <= 0) return 0;
  // Adding 0.5 rounds to the nearest twip, as points is positive here: "10.5" gives 210.
  return static_cast<int>(points * 20 + 0.5);
}

std::string FormatFontSizeText(int twips) {
  if (twips < 0) return {};
  // Rounds to half points first, and an odd count needs the decimal: 210 gives 21 and "10.5",
  // while 215 gives 22 and "11".
  const long halfPoints = (twips + 5) / 10;
  char buffer[32];
  if (halfPoints % 2 == 0)
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>((twips + 5) / 20));
  else
    std::snprintf(buffer, sizeof buffer, "%.1f", halfPoints / 2.0);
  return buffer;
}

int AcceptFontSizeText(const std::string& text) {
  const int value = ParseFontSizeText(text);
  if (value == kFontSizeEmpty) return kFontSizeEmpty;
  if (value == kFontSizeNotNumber) {
    BrowserMessage(kMsgNotANumber, BoxIcon::Information);
    return kFontSizeNotNumber;
  }
  // These are 1 and 1638 points at 20 twips each. Zero and negative entries were parsed as 0, so
  // they get the range message too.
  if (value < 20 || value > 32760) {
    BrowserMessage(kMsgFontSizeRange, BoxIcon::Information);
    return kFontSizeNotNumber;
  }
  return value;
}

const int* ScalableFontSizes(int* count) {
  static const int sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  *count = static_cast<int>(sizeof sizes / sizeof sizes[0]);
  return sizes;
}

}  // namespace qv::docbrowser
