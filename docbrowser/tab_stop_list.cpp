/*
 * Keeps one paragraph's tab stops in twips, ascending, without duplicates and at most kMaxTabStops
 * long. The constructor establishes that order and the edits preserve it, which the binary search
 * in Set depends on.
 */
#include "docbrowser/tab_stop_list.h"

#include <algorithm>

#include "docbrowser/browser_messages.h"
#include "docbrowser/measure_units.h"

namespace qv::docbrowser {

const char* const kMsgTooManyTabs = "There are too many tab stops set in this paragraph.";

TabStopList::TabStopList(std::vector<int> stops) : stops_(std::move(stops)) {
  std::sort(stops_.begin(), stops_.end());
  stops_.erase(std::unique(stops_.begin(), stops_.end()), stops_.end());
  // Cutting after the sort drops the largest positions, not the last ones passed in.
  if (stops_.size() > kMaxTabStops) stops_.resize(kMaxTabStops);
}

TabEditResult TabStopList::Set(const std::string& text) {
  if (text.empty()) return TabEditResult::kNothing;
  MeasurementFieldResult r = ReadMeasurementField(text);
  if (!r.ok) return TabEditResult::kInvalid;
  if (!ValidateMeasurement(r.twips, 0, kIndentLimit)) return TabEditResult::kInvalid;
  // One search serves the duplicate test and the insertion: with stops 720 and 1440, 1000 goes in
  // before 1440. Testing for a duplicate first lets a full list still accept a position it holds.
  auto it = std::lower_bound(stops_.begin(), stops_.end(), r.twips);
  if (it != stops_.end() && *it == r.twips) return TabEditResult::kDone;
  if (static_cast<int>(stops_.size()) >= kMaxTabStops) {
    BrowserMessage(kMsgTooManyTabs);
    return TabEditResult::kTooMany;
  }
  stops_.insert(it, r.twips);
  return TabEditResult::kDone;
}

TabEditResult TabStopList::Clear(int selected, const std::string& text) {
  // A valid selection wins over the text; any other index falls through to it.
  if (selected >= 0 && selected < static_cast<int>(stops_.size())) {
    stops_.erase(stops_.begin() + selected);
    return TabEditResult::kDone;
  }
  if (text.empty()) return TabEditResult::kNothing;
  MeasurementFieldResult r = ReadMeasurementField(text);
  if (!r.ok) return TabEditResult::kInvalid;
  auto it = std::find(stops_.begin(), stops_.end(), r.twips);
  // A measurement that matches no stop leaves the list alone and still counts as done.
  if (it != stops_.end()) stops_.erase(it);
  return TabEditResult::kDone;
}

std::vector<std::string> TabStopList::Texts() const {
  std::vector<std::string> out;
  for (int t : stops_) out.push_back(FormatMeasurement(t, 2));
  return out;
}

}  // namespace qv::docbrowser
