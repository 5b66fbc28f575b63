/*
 * Turns typed measurements into twips and twips back into text, both through one unit table and
 * the unit chosen in gBrowserOptions. ReadMeasurementField parses a dialog field, formats the
 * result with two decimals and parses that again, so the value returned is the one displayed.
 * ValidateMeasurement uses the same formatter to show its limits.
 */
#include "docbrowser/measure_units.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "docbrowser/browser_globals.h"
#include "docbrowser/browser_messages.h"

namespace qv::docbrowser {

// Row order matters: CurrentMeasureUnit indexes rows 0 to 3 directly, so further abbreviations
// belong after them.
const MeasureUnit gMeasureUnitTable[kMeasureUnitRows] = {
    {1440, 180, 720, 1440, 90, "\"", false},
    {568, 142, 284, 568, 142, "cm", true},
    {20, 120, 720, 720, 100, "pt", true},
    {240, 240, 1440, 1440, 120, "pi", true},
    {1440, 180, 720, 1440, 90, "in", false},
    {1440, 180, 720, 1440, 90, "inch", false},
    {1440, 180, 720, 1440, 90, "inches", false},
};

const char* const kMsgNotAMeasurement = "This is not a valid measurement.";
const char* const kMsgMeasurementRange = "The measurement must be between %1 and %2.";

const MeasureUnit& CurrentMeasureUnit() {
  int u = gBrowserOptions.units;
  return gMeasureUnitTable[u >= 0 && u <= 3 ? u : 1];
}

bool ParseMeasurement(const std::string& text, int& twips) {
  if (text.empty()) return false;
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  const char* p = begin;
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are passed over by
  // hand.
  if (p < end && *p == '+') ++p;
  // Numbers are read in the C locale whatever the user's locale says.
  float value = 0.0f;
  auto [next, ec] = std::from_chars(p, end, value, std::chars_format::general);
  // A number too large for a float lands here too; its digits then match no abbreviation and the
  // text is refused. A bare "cm" yields 0 twips.
  if (ec != std::errc()) {
    value = 0.0f;
    next = begin;  // no number: the whole text must be a unit
  }
  while (next < end && (*next == ' ' || *next == '\t')) ++next;
  const MeasureUnit* unit = &CurrentMeasureUnit();
  if (next < end) {
    unit = nullptr;
    for (const MeasureUnit& u : gMeasureUnitTable) {
      if (strcasecmp(next, u.abbreviation) == 0) {
        unit = &u;
        break;
      }
    }
    if (!unit) return false;
  }
  double t = static_cast<double>(value) * unit->twipsPerUnit;
  // The comparison is negated so that NaN, which from_chars can read, is refused along with
  // infinity and values too big for int.
  if (!(std::fabs(t) < 2147483647.0)) return false;
  twips = static_cast<int>(std::lround(t));  // halves away from zero
  return true;
}

std::string FormatMeasurement(int twips, int precision) {
  const MeasureUnit& unit = CurrentMeasureUnit();
  double value = static_cast<double>(twips) / unit.twipsPerUnit;
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  std::string number = ec == std::errc() ? std::string(buffer, end) : std::string("0");
  // Zeros are stripped only behind a decimal point; otherwise "10" at precision 0 would shrink to
  // "1".
  if (number.find('.') != std::string::npos) {
    while (!number.empty() && number.back() == '0') number.pop_back();
    if (!number.empty() && number.back() == '.') number.pop_back();
  }
  // -1 twip in centimetres is about -0.0018, which two decimals show as "-0.00" and the stripping
  // leaves as "-0".
  if (number == "-0") number = "0";
  std::string out = number;
  if (unit.blank) out += ' ';
  out += unit.abbreviation;
  return out;
}

// With inches current, "0.694" parses to 999 twips, is shown as 0.69 and so is returned as 994.
MeasurementFieldResult ReadMeasurementField(const std::string& fieldText) {
  MeasurementFieldResult r;
  std::string text = fieldText.substr(0, 63);
  if (text.empty()) {
    r.ok = true;
    return r;
  }
  int twips = 0;
  if (!ParseMeasurement(text, twips)) {
    BrowserMessage(kMsgNotAMeasurement, BoxIcon::Information);
    return r;
  }
  // The value is what the field shows with two decimals.
  ParseMeasurement(FormatMeasurement(twips, 2), twips);
  r.ok = true;
  r.twips = twips;
  return r;
}

bool MeasurementFieldText(int twips, std::string& text) {
  if (twips == kUnsetMeasurement) return false;
  text = FormatMeasurement(twips, 2);
  return true;
}

bool ValidateMeasurement(int twips, int minimum, int maximum) {
  if (twips >= minimum && twips <= maximum) return true;
  std::string text = kMsgMeasurementRange;
  // Both placeholders must be in the message: replace throws std::out_of_range when find returns
  // npos.
  text.replace(text.find("%1"), 2, FormatMeasurement(minimum, 2));
  text.replace(text.find("%2"), 2, FormatMeasurement(maximum, 2));
  BrowserMessage(text, BoxIcon::Warning);
  return false;
}

}  // namespace qv::docbrowser
