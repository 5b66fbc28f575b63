// What each of the nine measurements keeps between one use and the next:
// the names and values its dialog shows and a #MEASURE spec fills in, and
// the list of specs waiting to run. The state lives in the data store
// (ViewerData::gMeasure) from start-up to shutdown.
#pragma once

#include <string>
#include <vector>

namespace qv::viewer {

struct MeasureSpec;

// Not given, in settings, specs and dialogs.
inline constexpr double kMeasureUnset = 9.99e299;
inline constexpr std::size_t kMeasureNameChars = 63;
// Default result names are cut to this many characters.
inline constexpr std::size_t kMeasureDefaultNameChars = 31;

enum MeasureKind : int {
  kMeasureArea = 0,
  kMeasureMean,
  kMeasureRms,
  kMeasureMinMax,
  kMeasureValue,
  kMeasureDelta,
  kMeasureDelay,
  kMeasureFreq,
  kMeasureWidth,
  kMeasureKinds
};

enum MeasureValueMode : int { kValueAbsolute = 0, kValueRelative = 1, kValueOffset = 2 };
enum MeasureLevelMode : int { kLevelAuto = 0, kLevelHigh = 1, kLevelLow = 2 };

// One record type for all nine; each measurement uses the fields its
// dialog shows.
struct MeasureSettings {
  std::string resultName;
  std::string yVariable;  // DELAY: waveform 1
  std::string xVariable;
  std::string secondVariable;      // DELAY: waveform 2
  double value1 = kMeasureUnset;   // X value, level, level 1
  double value2 = kMeasureUnset;   // X value 2, level 2
  double minimum = kMeasureUnset;  // the X window, or VALUE's Y accept range
  double maximum = kMeasureUnset;
  int valueMode = kValueAbsolute;
  int levelMode = kLevelAuto;
  int edge1 = 0;
  int edge2 = 0;
  bool toParameter = false;
  // MIN/MAX: the maximum is sought, and its X is the result.
  bool seekMaximum = false;
  bool xPosition = false;
};

struct MeasureState {
  std::vector<MeasureSpec> specs;
  MeasureSettings settings[kMeasureKinds];
  // The last measurement's result count and first result, for the report.
  int resultCount = 0;
  double firstResult = 0.0;
  std::string resultName;
};

// Every measurement's settings back to empty names, unset values, zero
// flags.
void ResetMeasureSpecs();
MeasureSettings& MeasureSettingsOf(int kind);

}  // namespace qv::viewer
