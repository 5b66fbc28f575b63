/*
 * Rows go into a memory vector until the next one would pass the budget; then the whole vector is
 * written to a temporary file and later rows are appended there. The file handle tells which place
 * holds the rows, so appending and gathering both branch on it. Gathering picks columns out of the
 * row-major values and can come between appends, while a failed write stops further appending.
 */
#include "viewer/data/row_staging.h"

#include <algorithm>
#include <cerrno>

#include "common/write_failure.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {
namespace {

constexpr int kWorkSlot = 0;
constexpr std::size_t kReadRows = 4096;

}  // namespace

RowStager::RowStager(int width, std::size_t memoryBudgetBytes)
    : width_(std::max(width, 1)), budgetValues_(std::max<std::size_t>(memoryBudgetBytes / sizeof(double), 1)) {}

RowStager::~RowStager() {
  if (file_) DeleteTempDataFile(kWorkSlot);
}

bool RowStager::Spill() {
  // Cleared so that a failure that sets no errno is not reported with the reason of an earlier
  // call.
  errno = 0;
  file_ = CreateTempDataFile(kWorkSlot);
  if (!file_) {
    failed_ = true;
    error_ = errno;
    return false;
  }
  path_ = Data().gTempSlots[kWorkSlot].name;
  if (!memory_.empty() && std::fwrite(memory_.data(), sizeof(double), memory_.size(), file_) != memory_.size()) {
    failed_ = true;
    error_ = errno;
    return false;
  }
  memory_.clear();
  memory_.shrink_to_fit();
  return true;
}

bool RowStager::Append(const double* row) {
  if (failed_) return false;
  const std::size_t w = static_cast<std::size_t>(width_);
  // With width 3 and a budget of 8 values, two rows (6 values) stay in memory; the third would
  // make 9, so it spills first and is itself written to the file.
  if (!file_ && memory_.size() + w > budgetValues_ && !Spill()) return false;
  if (file_) {
    if (std::fwrite(row, sizeof(double), w, file_) != w) {
      failed_ = true;
      error_ = errno;
      return false;
    }
  } else {
    memory_.insert(memory_.end(), row, row + w);
  }
  ++rows_;
  return true;
}

std::string RowStager::FailureMessage(const std::string& what) const {
  const std::string reason = qv::WriteFailureReason(error_);
  return path_.empty() ? qv::WithWriteFailureReason(what, reason) : qv::WriteFailureMessage(what, path_, reason);
}

bool RowStager::Gather(const std::vector<int>& columns, std::vector<double>* out) {
  out->clear();
  for (int c : columns) {
    if (c < 0 || c >= width_) return false;
  }
  const std::size_t w = static_cast<std::size_t>(width_);
  out->reserve(static_cast<std::size_t>(rows_) * columns.size());
  if (!file_) {
    for (long r = 0; r < rows_; ++r) {
      const double* row = memory_.data() + static_cast<std::size_t>(r) * w;
      for (int c : columns) out->push_back(row[c]);
    }
    return true;
  }
  // A stream just written must be flushed or repositioned before it is read.
  if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) return false;
  std::vector<double> block(kReadRows * w);
  long left = rows_;
  while (left > 0) {
    // The last block is short: 10000 rows are read as 4096, 4096 and 1808.
    std::size_t n = static_cast<std::size_t>(std::min<long>(left, static_cast<long>(kReadRows)));
    if (std::fread(block.data(), sizeof(double), n * w, file_) != n * w) return false;
    for (std::size_t r = 0; r < n; ++r) {
      for (int c : columns) out->push_back(block[r * w + static_cast<std::size_t>(c)]);
    }
    left -= static_cast<long>(n);
  }
  // Appending goes on at the end of the file.
  return std::fseek(file_, 0, SEEK_END) == 0;
}

}  // namespace qv::viewer
