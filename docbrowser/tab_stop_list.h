// The Tabs dialog's list of tab stops and its Set, Clear and Clear All.
#pragma once

#include <string>
#include <vector>

namespace qv::docbrowser {

constexpr int kMaxTabStops = 32;
extern const char* const kMsgTooManyTabs;  // "There are too many tab stops set in this paragraph."

enum class TabEditResult {
  kDone,       // the list changed (or already held the position)
  kNothing,    // an empty text: nothing to do
  kInvalid,    // not a measurement, or out of range: the message was shown
  kTooMany,    // the 33rd stop: the message was shown, the edit text is to be cleared
};

class TabStopList {
 public:
  TabStopList() = default;
  explicit TabStopList(std::vector<int> stops);

  // Set: the text is a measurement from 0 to 31680 twips.
  TabEditResult Set(const std::string& text);
  // Clear: the selected entry, or with none selected (-1) the stop the text names.
  TabEditResult Clear(int selected, const std::string& text);
  void ClearAll() { stops_.clear(); }

  const std::vector<int>& stops() const { return stops_; }
  // The entries as the list shows them, with precision 2.
  std::vector<std::string> Texts() const;

 private:
  std::vector<int> stops_;  // ascending
};

}  // namespace qv::docbrowser
