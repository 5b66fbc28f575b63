// The schematic fixtures the model tests read.
#pragma once

#include <string>

inline const std::string kDataDir = std::string(QV_TEST_DATA_DIR) + "/schematic/";
