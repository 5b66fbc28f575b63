// Netlists, decks and listings read and written line by line.
//
// A netlist may be far larger than the memory a run should take: the
// adapter never holds one whole, but reads it a line at a time and writes
// what ngspice and the listing get a line at a time. A reader knows where
// each line starts, so a statement can be read again from its first line.
// The files written here live in the run's private work folder and are
// written once; the results go through the temporary-file-and-rename path.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Lines of a text file with CRLF or LF line ends, as SplitLines gives them.
class DeckLineReader {
 public:
  DeckLineReader() = default;
  ~DeckLineReader();
  DeckLineReader(const DeckLineReader&) = delete;
  DeckLineReader& operator=(const DeckLineReader&) = delete;

  // False when the file cannot be opened (or is no regular file).
  bool Open(const std::string& path);
  // The next line without its line end; false at the end of the file or on
  // a read error.
  bool Next(std::string& line);
  // Where the next line starts.
  std::uint64_t offset() const { return offset_; }
  bool Seek(std::uint64_t offset);
  bool failed() const { return failed_; }
  // The first line began with the UTF-8 mark, which Next left out.
  bool skippedMark() const { return skippedMark_; }

 private:
  bool Fill();

  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t offset_ = 0;  // of buffer_[begin_]
  bool atEnd_ = false;
  bool failed_ = false;
  bool skippedMark_ = false;
};

// Lines written into a new file, through a buffer of its own.
class DeckLineWriter {
 public:
  DeckLineWriter() = default;
  ~DeckLineWriter();
  DeckLineWriter(const DeckLineWriter&) = delete;
  DeckLineWriter& operator=(const DeckLineWriter&) = delete;

  // Creates (or empties) the file.
  bool Open(const std::string& path);
  // Writes into a descriptor the caller owns and closes.
  void Attach(int fd);
  void Line(std::string_view line);
  void Text(std::string_view text);
  // The bytes of another file; stops early (and answers false) when cancel
  // turns true.
  bool AppendFile(const std::string& path, const std::atomic<bool>* cancel = nullptr);
  // Writes out the buffer; false when any write failed.
  bool Flush();
  // Flush and close; false when anything failed since Open.
  bool Close();
  bool ok() const { return ok_; }
  // The system's error number of the first write that failed (0 when none
  // did), so that the message can say why.
  int error() const { return error_; }

 private:
  void Fail(int error);

  int fd_ = -1;
  bool owned_ = false;
  bool ok_ = true;
  int error_ = 0;
  std::string buffer_;
};

// True once cancel is set (a null cancel never is).
inline bool CancelAsked(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

// Writes all of data to a descriptor; false on an error.
bool WriteBytes(int fd, const char* data, std::size_t size);

// Copies a file's bytes to a descriptor; false on an error or, between
// blocks, once cancel is set.
bool CopyFileInto(int fd, const std::string& path, const std::atomic<bool>* cancel);

// Writes lines into a new file; false on failure, with why in reason (when
// given).
bool WriteDeckLines(const std::string& path, const std::vector<std::string>& lines, std::string* reason = nullptr);

}  // namespace qv
