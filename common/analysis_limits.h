// The bounds of an analysis's fields and sweeps, which the set-up dialogs
// and the engine adapter hold alike: what a dialog lets through, the run
// takes.
#pragma once

#include <cmath>

namespace qv {

// A number beyond this in an analysis's field is no value anyone means: a
// dialog's mark of an empty field (9.99E+299) written out, or a typo of the
// exponent. ngspice computes with such a frequency or time until its
// numbers overflow, and writes a data file of infinities.
constexpr double kMostAnalysisValue = 1e100;

// The most points a DC sweep of a source or the temperature (its sweeps'
// points multiplied) or an AC sweep may run: past it a run goes on for
// hours, and its data fills the disk or the memory.
constexpr long long kMaxSourceSweepPoints = 1000000;

// The points of a linear sweep whose step leads from start to stop.
inline double LinearSweepPoints(double start, double stop, double step) {
  return std::floor((stop - start) / step + 1e-9) + 1;
}

// The points of a sweep of perRatio points for each ratio (10 a decade, 2
// an octave) from start to stop, both above 0.
inline double RatioSweepPoints(double perRatio, double start, double stop, double ratio) {
  return std::floor(perRatio * std::log(stop / start) / std::log(ratio) + 1e-9) + 1;
}

}  // namespace qv
