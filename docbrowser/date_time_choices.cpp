/*
 * Formats one moment with each pattern in three lists and collects the distinct texts in list
 * order. Names and the locale's own forms follow the C library's current locale.
 */
#include "docbrowser/date_time_choices.h"

#include <algorithm>

namespace qv::docbrowser {
namespace {

// The locale's own forms first ("%x", "%X"), then the common forms a
// document is dated with.
constexpr const char* kShortDates[] = {"%x", "%d/%m/%Y", "%m/%d/%Y", "%Y-%m-%d", "%d.%m.%Y", "%d/%m/%y", "%m/%d/%y"};
constexpr const char* kLongDates[] = {"%A, %d %B %Y", "%d %B %Y", "%A, %B %d, %Y", "%B %d, %Y"};
constexpr const char* kTimes[] = {"%X", "%H:%M:%S", "%H:%M", "%I:%M:%S %p", "%I:%M %p"};

void AddFormatted(std::vector<std::string>& out, const std::tm& t, const char* format) {
  char buffer[256];
  std::size_t n = std::strftime(buffer, sizeof buffer, format, &t);
  // Zero means an empty text or one that did not fit, and the buffer is not to be used then.
  if (n == 0) return;
  std::string s(buffer, n);
  // In the C locale "%x" equals "%m/%d/%y", so the second is dropped and the first keeps its
  // place.
  if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
}

}  // namespace

std::vector<std::string> DateTimeChoices(const std::tm& moment) {
  std::vector<std::string> out;
  for (const char* f : kShortDates) AddFormatted(out, moment, f);
  for (const char* f : kLongDates) AddFormatted(out, moment, f);
  for (const char* f : kTimes) AddFormatted(out, moment, f);
  return out;
}

}  // namespace qv::docbrowser
