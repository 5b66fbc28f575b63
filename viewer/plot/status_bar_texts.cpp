#include "viewer/plot/status_bar_texts.h"

namespace qv::viewer {

namespace {

std::string gStatusTexts[kStatusBarParts];
int gStatusNumbers[kStatusBarParts] = {};

}  // namespace

void SetStatusBarText(int part, const std::string& text, int number) {
  if (part < 0 || part >= kStatusBarParts) return;
  gStatusTexts[part] = text.substr(0, 255);
  if (number >= 0) gStatusNumbers[part] = number;
}

const std::string& StatusBarText(int part) {
  static const std::string kNone;
  return part >= 0 && part < kStatusBarParts ? gStatusTexts[part] : kNone;
}

void ClearStatusBarTexts() {
  SetStatusBarText(0, "", -1);
  SetStatusBarText(1, "All", -1);
  SetStatusBarText(2, "", -1);
}

void ResetStatusBarParts() {
  for (std::string& t : gStatusTexts) t.clear();
  for (int& n : gStatusNumbers) n = 0;
}

}  // namespace qv::viewer
