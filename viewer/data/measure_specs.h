// #MEASURE statements: each one names a measurement, the analysis it works
// on, a result name and its settings. They are parsed into a list while a
// listing or script is read and run over every run of their analysis once
// the data is loaded; the measurements themselves are in measurements.h.
#pragma once

#include <string>
#include <vector>

#include "viewer/data/measure_settings.h"

namespace qv::viewer {

// Spec codes, in the order of their words ("VALUE" is 1).
enum MeasureSpecCode : int {
  kSpecNone = 0,
  kSpecValue = 1,
  kSpecMin = 2,
  kSpecMax = 3,
  kSpecDelay = 4,
  kSpecDelta = 5,
  kSpecWidth = 6,
  kSpecFreq = 7,
  kSpecXMin = 8,
  kSpecXMax = 9,
  kSpecArea = 10,
  kSpecMean = 11,
  kSpecRms = 12,
};

struct MeasureSpec {
  int analysisKind = 0;
  int specCode = kSpecNone;
  std::string resultName;         // at most 63 characters, as are the names below
  std::string yVariable;          // YVAR, VAR1
  std::string xVariable;          // XVAR
  std::string secondVariable;     // VAR2
  double value1 = kMeasureUnset;  // XVAL, YVAL, VAL1
  double value2 = kMeasureUnset;  // VAL2
  double minimum = kMeasureUnset;
  double maximum = kMeasureUnset;
  int valueMode = kValueAbsolute;
  int levelMode = kLevelAuto;
  int firstEdge = 0;  // 0 any, 1 rising, -1 falling
  int secondEdge = 0;
  bool toParameter = false;

  bool operator==(const MeasureSpec&) const = default;
};

// The spec code of a spec word (compared exactly); 0 for none.
int MeasureSpecCodeOf(const std::string& word);
// Parses one statement (upper-cased, the directive's own word first) and
// appends its spec unless an equal one is listed already. Errors are shown
// and drop the statement.
void ParseMeasureCommand(const char* statement);
// The listed spec equal to spec in every field, or null.
const MeasureSpec* FindMeasureSpec(const MeasureSpec& spec);
// Runs every listed spec, then frees the list.
void RunMeasureSpecs();
void FreeMeasureSpecs();
// Runs one spec through its measurement: the measurement's result (1 saved,
// 0 nothing saved, -1 a setting missing).
int RunMeasureSpec(const MeasureSpec& spec);

}  // namespace qv::viewer
