#include "common/text_limit.h"

#include <algorithm>

namespace qv {

LimitedEdit LimitEdit(const std::wstring& before, const std::wstring& after, std::size_t limit) {
  // What the edit inserted lies between the text it kept in front and the
  // text it kept behind.
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t front = 0;
  while (front < shorter && before[front] == after[front]) ++front;
  std::size_t back = 0;
  while (back < shorter - front && before[before.size() - 1 - back] == after[after.size() - 1 - back]) ++back;
  if (after.size() <= limit) return {after, after.size() - back};
  const std::size_t kept = front + back;
  const std::size_t room = limit > kept ? limit - kept : 0;
  const std::size_t inserted = std::min(room, after.size() - kept);
  LimitedEdit edit;
  edit.text = after.substr(0, front) + after.substr(front, inserted) + after.substr(after.size() - back);
  // Kept text already over the limit (a value set whole) is cut too.
  if (edit.text.size() > limit) edit.text.resize(limit);
  edit.caret = std::min(front + inserted, edit.text.size());
  return edit;
}

}  // namespace qv
