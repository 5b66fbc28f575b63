// Measurement units in which margins, indents and tab stops are typed and
// shown. Positions are twips (1/1440 inch).
#pragma once

#include <string>

namespace qv::docbrowser {

struct MeasureUnit {
  int twipsPerUnit;
  int smallDiv;
  int mediumDiv;
  int largeDiv;
  int minMove;  // the ruler's snapping step
  const char* abbreviation;
  bool blank;   // a blank between number and abbreviation
};

constexpr int kMeasureUnitRows = 7;
// Rows 0 to 3 are the units the user chooses; rows 4 to 6 only add
// abbreviations that typing accepts. A centimetre is 568 twips here.
extern const MeasureUnit gMeasureUnitTable[kMeasureUnitRows];

// An unset measurement field.
constexpr int kUnsetMeasurement = 2147483647;
constexpr int kIndentLimit = 31680;  // 22 inches

// The current unit is the options' units row (0 to 3).
const MeasureUnit& CurrentMeasureUnit();

// True with the value when text is a measurement: a number and, optionally,
// one of the seven abbreviations in any case; without one the current unit.
bool ParseMeasurement(const std::string& text, int& twips);
// The value in the current unit with at most `precision` decimals, no
// trailing zeros, and the unit's abbreviation.
std::string FormatMeasurement(int twips, int precision);

extern const char* const kMsgNotAMeasurement;    // "This is not a valid measurement."
extern const char* const kMsgMeasurementRange;   // "The measurement must be between %1 and %2."

// Reading a measurement field of a dialog. An empty text gives the unset
// value; an unreadable one fails with kMsgNotAMeasurement shown; a readable
// one is rounded to what two decimals show.
struct MeasurementFieldResult {
  bool ok = false;
  int twips = kUnsetMeasurement;
};
MeasurementFieldResult ReadMeasurementField(const std::string& text);
// The text a field shows for a value; an unset value leaves the field as it
// was (returns false).
bool MeasurementFieldText(int twips, std::string& text);
// Fails (after the range message with the limits in the current unit) when
// the value is outside [minimum, maximum]; an unset value fails too.
bool ValidateMeasurement(int twips, int minimum, int maximum);

}  // namespace qv::docbrowser
