// Touchstone s-parameter files (.S1P to .S4P): the frequency and every
// s-parameter of an n-port, read into data class 0 as complex AC vectors.
#pragma once

#include <string>
#include <vector>

#include "viewer/data/data_read.h"

namespace qv::viewer {

constexpr int kMaxTouchstonePoints = 16000;

// The number of ports a file name stands for (".S1P" .. ".S4P", any case);
// 0 for any other name.
int TouchstonePorts(const std::string& path);

// The vector names after FREQ, in the order the file stores them: S11 S21
// S12 S22 for a 2-port, the matrix row by row (S11 S12 S13, S21 ...) for
// three ports and more.
std::vector<std::string> TouchstoneParameterNames(int ports);

// Reads the file; the code is the number of s-parameter vectors added.
// takeTexts: when it gave data, the texts are "Touchstone s-parameter data",
// "FREQUENCY", "Sn" and an empty fourth text.
DataRead ReadTouchstoneFile(const std::string& path, bool takeTexts);

}  // namespace qv::viewer
