// The texts of the main window's status bar, kept here so that the plot
// drawing and the window show the same ones: three parts, ending at 100 and
// 170 pixels and at the right edge.
#pragma once

#include <string>

namespace qv::viewer {

inline constexpr int kStatusBarParts = 3;
inline constexpr int kStatusPartEnds[2] = {100, 170};
// Part 1 while the plot is zoomed, its longest text.
inline constexpr const char* kZoomedStatusText = "Zoom area";
void SetStatusBarText(int part, const std::string& text, int number);
const std::string& StatusBarText(int part);
// "", "All", "".
void ClearStatusBarTexts();

}  // namespace qv::viewer
