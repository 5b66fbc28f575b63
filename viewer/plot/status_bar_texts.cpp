/*
 * Keeps the status bar texts in the shared plot state; an out-of-range part is ignored on writing
 * and reads as empty.
 */
#include "viewer/plot/status_bar_texts.h"

#include "common/utf8_text.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {

void SetStatusBarText(int part, const std::string& text, int number) {
  if (part < 0 || part >= kStatusBarParts) return;
  Plots().gStatusTexts[part] = std::string(qv::CutAtCharacter(text, 255));
  // A negative number keeps the stored one, so clearing resets only the texts.
  if (number >= 0) Plots().gStatusNumbers[part] = number;
}

const std::string& StatusBarText(int part) {
  static const std::string kNone;
  return part >= 0 && part < kStatusBarParts ? Plots().gStatusTexts[part] : kNone;
}

void ClearStatusBarTexts() {
  SetStatusBarText(0, "", -1);
  SetStatusBarText(1, "All", -1);
  SetStatusBarText(2, "", -1);
}

}  // namespace qv::viewer
