// Touchstone two-port files (.s2p) as the S-parameter import reads them:
// the option line's frequency unit and number format, then one line of nine
// numbers per frequency (frequency and the pairs of S11, S21, S12, S22).
//
// The waveform viewer reads the same file type for plotting with rules of
// its own (any port count, default unit and format); the import is stricter
// and keeps its own reader, so a file it refuses is refused with a reason.
#pragma once

#include <array>
#include <string>
#include <vector>

enum TouchstoneFormat { kTouchstoneNone = 0, kTouchstoneRealImag = 1, kTouchstoneMagAngle = 2, kTouchstoneDbAngle = 3 };

constexpr int kMaxTouchstoneImportPoints = 8000;

struct TouchstonePoint {
  double frequency = 0;            // as written, before the unit factor
  std::array<double, 8> values{};  // the pairs of S11, S21, S12, S22 as written
};

struct TouchstoneData {
  TouchstoneFormat format = kTouchstoneNone;
  double frequencyScale = 1;  // 1, 1e3, 1e6 or 1e9
  std::vector<TouchstonePoint> points;
};

// Reads the file; no points after its message box (wrong port count, file
// not opened, no RI/MA/DB option line, no data line). Reading ends at the
// first line that is not nine numbers, after 8000 points, or at the end.
TouchstoneData ReadTouchstoneImportFile(const std::string& path);

// In place: a (real, imaginary) pair into magnitude and angle in degrees; a
// magnitude below 1e-20 has angle 0.
void RealImagToMagPhase(double* first, double* second, int count);
