// #DATA statements: limited, windowed and interpolated copies of vectors.
#pragma once

#include <string>

namespace qv::viewer {

struct DataVector;

// Values that were not given.
constexpr double kDataNotGiven = 9.99e299;
// Resampling asks before making more points than this, and never makes more
// than the hard cap.
constexpr long kDataAskPoints = 1000000;
constexpr long kDataMaxPoints = 100000000;

enum DataOption : int { kDataNone = 0, kDataLimit = 1, kDataWindow = 2, kDataInterpolate = 3 };

struct DataCommand {
  int option = kDataNone;
  int analysisKind = 0;
  int run = 0;  // -1 every run
  std::string newName;
  std::string variable;
  double dx = kDataNotGiven;
  double min = kDataNotGiven;
  double max = kDataNotGiven;
  bool clipOrZero = false;
};

void ParseDataCommand(const char* line);
// Runs the statement, then resets it.
void RunDataCommands();
// The class holding the variable (0 or 1), or -1 (reported).
int FindDataCommandVariable(const std::string& name);
int DataLimit();
int DataWindow();
int DataInterpolate();
// The number of points from start to end at step dx (the whole part of the
// span over dx, plus 1), computed in floating point; 0 when dx is not
// positive or the span is not finite, and capped at cap + 1 so a caller can
// tell "too many".
long DataInterpolationCount(double start, double end, double dx, long cap);
int SaveDataCommandResult(DataVector* sourceX, const std::string& newName, int dataClass, int count, const double* x,
                          const double* y, bool xUnchanged);

}  // namespace qv::viewer
