/*
 * Keeps the ruler's markers as positions and turns them back into paragraph indents when a drag
 * ends. Press picks the marker, Drag moves it and Release returns the format and clears the drag
 * state. The printable width has to be set before FollowSelection, because the right marker is
 * derived from it.
 */
#include "docbrowser/indent_ruler_model.h"

#include <algorithm>
#include <cstdlib>

namespace qv::docbrowser {

void IndentRulerModel::FollowSelection(const ParagraphSelection& s) {
  first_ = s.startIndent;
  // The offset is relative to the first line: a start indent of 720 with offset -360 puts the left
  // marker at 360, a hanging indent. Release reverses this.
  left_ = s.startIndent + s.offset;
  right_ = width_ - s.rightIndent;
  tabs_.fill(0);
  for (std::size_t i = 0; i < s.tabs.size() && i < tabs_.size(); ++i) tabs_[i] = s.tabs[i];
}

RulerMarker IndentRulerModel::Press(int twips, int tolerance, bool lowerHalf) {
  auto near = [&](int at) { return std::abs(twips - at) <= tolerance; };
  marker_ = RulerMarker::kNone;
  tab_ = -1;
  removed_ = false;
  // The left marker is a triangle above a box, below the first-line marker.
  if (near(left_) && lowerHalf) {
    marker_ = RulerMarker::kLeftBox;
  } else if (near(left_) && !near(first_)) {
    marker_ = RulerMarker::kLeftTriangle;
  } else if (near(first_)) {
    marker_ = RulerMarker::kFirstLine;
  } else if (near(right_)) {
    marker_ = RulerMarker::kRight;
  } else {
    // Zero marks a free slot and is skipped; when several tabs lie within the tolerance, the last
    // slot wins.
    for (int i = 0; i < kRulerTabMarkers; ++i)
      if (tabs_[i] != 0 && near(tabs_[i])) tab_ = i;
    if (tab_ < 0) {
      for (int i = 0; i < kRulerTabMarkers && tab_ < 0; ++i)
        if (tabs_[i] == 0) tab_ = i;
      if (tab_ < 0) return marker_;
    }
    marker_ = RulerMarker::kTab;
    // Places a new tab at once, since its slot still holds 0; an existing tab is snapped to the
    // grid by the press alone.
    Drag(twips, false);
  }
  return marker_;
}

int IndentRulerModel::Snap(int twips) const {
  const int step = std::max(1, unit_.minMove);
  // Rounds to the nearest step: with a step of 90, 130 gives 90 and 140 gives 180. Negative
  // positions become 0 first.
  const int snapped = (std::max(0, twips) + step / 2) / step * step;
  return snapped;
}

void IndentRulerModel::Drag(int twips, bool outside) {
  const int at = Snap(twips);
  switch (marker_) {
    case RulerMarker::kLeftTriangle: left_ = std::clamp(at, 0, right_); break;
    case RulerMarker::kFirstLine: first_ = std::clamp(at, 0, right_); break;
    case RulerMarker::kLeftBox: {
      // Both move by the same distance, neither past its limits.
      int delta = at - left_;
      delta = std::clamp(delta, -std::min(left_, first_), right_ - std::max(left_, first_));
      left_ += delta;
      first_ += delta;
      break;
    }
    case RulerMarker::kRight: right_ = std::clamp(at, std::max(left_, first_), width_); break;
    case RulerMarker::kTab:
      // Only the latest move counts, so a tab dragged off the band and back is kept; the slot is
      // not freed until Release.
      removed_ = outside;
      tabs_[tab_] = std::clamp(at, 0, width_);
      break;
    case RulerMarker::kNone: break;
  }
}

int IndentRulerModel::DragPosition() const {
  switch (marker_) {
    case RulerMarker::kLeftBox:
    case RulerMarker::kLeftTriangle: return left_;
    case RulerMarker::kFirstLine: return first_;
    case RulerMarker::kRight: return right_;
    case RulerMarker::kTab: return tabs_[tab_];
    case RulerMarker::kNone: break;
  }
  return 0;
}

ParagraphSelection IndentRulerModel::Release() {
  if (marker_ == RulerMarker::kTab && removed_) tabs_[tab_] = 0;
  marker_ = RulerMarker::kNone;
  tab_ = -1;
  removed_ = false;
  ParagraphSelection s;
  s.mask = kPfStartIndent | kPfRightIndent | kPfOffset | kPfTabStops;
  s.startIndent = first_;
  s.offset = left_ - first_;
  s.rightIndent = width_ - right_;
  for (int t : tabs_)
    if (t != 0) s.tabs.push_back(t);
  // Slots fill in the order tabs were placed, so the result is sorted, which also brings equal
  // stops together for unique to merge.
  std::sort(s.tabs.begin(), s.tabs.end());
  s.tabs.erase(std::unique(s.tabs.begin(), s.tabs.end()), s.tabs.end());
  return s;
}

std::vector<RulerTick> IndentRulerModel::Ticks() const {
  std::vector<RulerTick> ticks;
  const int large = std::max(1, unit_.largeDiv);
  const int medium = std::max(1, unit_.mediumDiv);
  const int small = std::max(1, unit_.smallDiv);
  for (int at = 0; at <= width_; at += large) ticks.push_back({at, 0, at / std::max(1, unit_.twipsPerUnit)});
  auto add = [&](int step, int length) {
    for (int at = step; at < width_; at += step)
      if (at % large != 0 && at != right_) ticks.push_back({at, length, 0});
  };
  add(medium, 5);
  // Small ticks are left out where a medium or large one stands, so that no position is drawn
  // twice; medium and small ticks also leave the right marker's position free.
  for (int at = small; at < width_; at += small)
    if (at % large != 0 && at % medium != 0 && at != right_) ticks.push_back({at, 2, 0});
  std::sort(ticks.begin(), ticks.end(), [](const RulerTick& a, const RulerTick& b) { return a.position < b.position; });
  return ticks;
}

std::vector<int> IndentRulerModel::DefaultTabs() const {
  int last = 0;
  for (int t : tabs_) last = std::max(last, t);
  std::vector<int> positions;
  // Starts at the first multiple of 720 strictly beyond the last tab: 1000 and 720 both give 1440,
  // and no tabs give 720.
  for (int at = (last / 720 + 1) * 720; at < width_; at += 720) positions.push_back(at);
  return positions;
}

}  // namespace qv::docbrowser
