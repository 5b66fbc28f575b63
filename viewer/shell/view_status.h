// The Status dialog (VIEW_STATUS_DLG): what the listing said and how much
// data and how many traces the viewer holds.
#pragma once

#include <string>

namespace qv::viewer {

// Columns of the vector count rows, in the dialog's order: DC, transient,
// AC, noise, distortion, other.
inline constexpr int kStatusColumns = 6;
inline constexpr int kStatusColumnKinds[kStatusColumns] = {1, 2, 3, 4, 5, 0};

struct ViewStatusInfo {
  std::string title;    // 130
  std::string banner;   // 131: without its leading blanks and asterisks
  std::string jobTime;  // 132
  int errorLines = 0;   // 119
  int warningLines = 0; // 120
  int printVectors[kStatusColumns] = {};  // ".PRINT": data class 1
  int saveVectors[kStatusColumns] = {};   // ".SAVE": data class 0
  int totalVectors[kStatusColumns] = {};
  unsigned long points[kStatusColumns] = {};
  int dataVariables = 0;     // 127
  int traces = 0;            // 129
  int longestTrace = 0;      // 128: points of the longest shown trace
};

ViewStatusInfo FillViewStatusDialog();

}  // namespace qv::viewer
