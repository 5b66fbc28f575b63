// Rows of a table as a reader meets them, handed back column by column.
//
// Data files store their values point after point, the data store wants
// them vector after vector. Small tables stay in memory; a table larger than
// the memory budget spills into temporary work file 0 of the data store, so
// a text file larger than memory still loads.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qv::viewer {

class RowStager {
 public:
  // width: doubles in each row.
  explicit RowStager(int width, std::size_t memoryBudgetBytes = kDefaultBudget);
  ~RowStager();
  RowStager(const RowStager&) = delete;
  RowStager& operator=(const RowStager&) = delete;

  // Appends one row of width doubles. False when the work file cannot be
  // made or written (the rows staged before stay readable).
  bool Append(const double* row);
  // After a failed Append: the message what, naming the work file and
  // saying why it could not be made or written.
  std::string FailureMessage(const std::string& what) const;
  long Rows() const { return rows_; }
  int Width() const { return width_; }
  bool Spilled() const { return file_ != nullptr; }

  // The values of the given columns of every row, row by row (one column
  // gives a plain column; two give interleaved pairs). False on a read error.
  bool Gather(const std::vector<int>& columns, std::vector<double>* out);
  bool Column(int column, std::vector<double>* out) { return Gather({column}, out); }

  static constexpr std::size_t kDefaultBudget = std::size_t(64) << 20;

 private:
  bool Spill();

  int width_;
  std::size_t budgetValues_;
  long rows_ = 0;
  std::vector<double> memory_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  int error_ = 0;       // the system's error of the failed write
  std::string path_;    // the work file
};

}  // namespace qv::viewer
