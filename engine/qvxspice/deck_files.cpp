/*
 * Moves netlist text between files and descriptors in blocks. The reader refills one buffer and
 * cuts lines from it, counting consumed bytes in offset_. The writer gathers text until a block is
 * full and keeps its first failure in ok_ and error_; later text is dropped, so a caller can write
 * on unchecked and look at Close() once.
 */
#include "engine/qvxspice/deck_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/regular_file.h"
#include "common/text_lines.h"
#include "common/write_failure.h"

namespace qv {

namespace {

constexpr std::size_t kReadBlock = 1 << 16;
constexpr std::size_t kWriteBlock = 1 << 18;
constexpr std::size_t kCopyBlock = 1 << 20;

}  // namespace

// A write may take only part of the data, so the loop goes on from where it stopped. On false,
// errno holds the reason and some bytes may already be written.
bool WriteBytes(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // nothing taken, and no reason given
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

DeckLineReader::~DeckLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool DeckLineReader::Open(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  // A device or a pipe would be waited for or read without end.
  fd_ = qv::OpenRegularFile(path);
  if (fd_ < 0) return false;
  buffer_.resize(kReadBlock);
  begin_ = end_ = 0;
  offset_ = 0;
  atEnd_ = failed_ = skippedMark_ = false;
  return true;
}

// Overwrites the whole buffer, so it is called only once begin_ has reached end_. The end and a
// read error both set atEnd_; failed_ tells them apart.
bool DeckLineReader::Fill() {
  begin_ = end_ = 0;
  if (atEnd_ || failed_ || fd_ < 0) return false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed_ = true;
    if (n <= 0) {
      atEnd_ = true;
      return false;
    }
    end_ = static_cast<std::size_t>(n);
    return true;
  }
}

// False only when no byte was left: an empty line gives true, and so does a last line without a
// newline.
bool DeckLineReader::Next(std::string& line) {
  line.clear();
  const bool first = offset_ == 0;
  bool any = false;
  for (;;) {
    if (begin_ == end_ && !Fill()) break;
    any = true;
    const char* start = buffer_.data() + begin_;
    const void* nl = std::memchr(start, '\n', end_ - begin_);
    if (nl) {
      const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
      line.append(start, n);
      begin_ += n + 1;
      // Counts raw bytes, newline included: "ab\r\n" gives "ab" but moves offset_ by 4.
      offset_ += n + 1;
      break;
    }
    line.append(start, end_ - begin_);
    offset_ += end_ - begin_;
    begin_ = end_;
  }
  // Done on the joined line, since \r and \n can fall into different blocks.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A file saved by an editor that marks UTF-8 starts with the mark.
  if (first) {
    const std::size_t mark = line.size() - qv::WithoutByteOrderMark(line).size();
    line.erase(0, mark);
    skippedMark_ = mark > 0;
  }
  return any;
}

bool DeckLineReader::Seek(std::uint64_t offset) {
  if (fd_ < 0 || ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    failed_ = true;
    return false;
  }
  begin_ = end_ = 0;
  offset_ = offset;
  // Lets reading resume after the end was reached; failed_ stays set, so Fill still refuses after
  // an error.
  atEnd_ = false;
  return true;
}

DeckLineWriter::~DeckLineWriter() { Close(); }

bool DeckLineWriter::Open(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  owned_ = true;
  ok_ = true;
  error_ = 0;
  if (fd_ < 0) Fail(errno);
  buffer_.clear();
  buffer_.reserve(kWriteBlock);
  return ok_;
}

// The descriptor stays the caller's: Close() flushes to it but does not close it.
void DeckLineWriter::Attach(int fd) {
  Close();
  fd_ = fd;
  owned_ = false;
  ok_ = true;
  error_ = 0;
  if (fd_ < 0) Fail(EBADF);
  buffer_.clear();
  buffer_.reserve(kWriteBlock);
}

void DeckLineWriter::Text(std::string_view text) {
  if (!ok_) return;
  buffer_.append(text);
  if (buffer_.size() >= kWriteBlock) Flush();
}

void DeckLineWriter::Line(std::string_view line) {
  if (!ok_) return;
  buffer_.append(line);
  buffer_ += '\n';
  if (buffer_.size() >= kWriteBlock) Flush();
}

bool DeckLineWriter::AppendFile(const std::string& path, const std::atomic<bool>* cancel) {
  // The copy bypasses buffer_, so text gathered earlier must go out first to keep the order.
  if (!Flush()) return false;
  if (!CopyFileInto(fd_, path, cancel)) {
    // A cancelled copy returns false without marking the writer as failed.
    if (!CancelAsked(cancel)) Fail(errno);
    return false;
  }
  return true;
}

bool DeckLineWriter::Flush() {
  if (ok_ && !buffer_.empty() && !WriteBytes(fd_, buffer_.data(), buffer_.size())) Fail(errno);
  buffer_.clear();
  return ok_;
}

bool DeckLineWriter::Close() {
  // Also reached after a failed Open or a second Close, and then repeats the stored result.
  if (fd_ < 0) return ok_;
  Flush();
  if (owned_ && ::close(fd_) != 0) Fail(errno);
  fd_ = -1;
  return ok_;
}

void DeckLineWriter::Fail(int error) {
  if (ok_) error_ = error ? error : EIO;
  ok_ = false;
}

bool CopyFileInto(int fd, const std::string& path, const std::atomic<bool>* cancel) {
  const int in = qv::OpenRegularFile(path);
  if (in < 0) return false;
  std::vector<char> buffer(kCopyBlock);
  bool ok = true;
  while (ok) {
    if (CancelAsked(cancel)) {
      ok = false;
      break;
    }
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A read of 0 bytes is the file's end and so success.
      ok = n == 0;
      break;
    }
    ok = WriteBytes(fd, buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(in);
  return ok;
}

bool WriteDeckLines(const std::string& path, const std::vector<std::string>& lines, std::string* reason) {
  DeckLineWriter out;
  if (out.Open(path))
    for (const std::string& line : lines) out.Line(line);
  // Covers a failed Open too, since ok_ is then already false.
  if (out.Close()) return true;
  if (reason) *reason = WriteFailureReason(out.error());
  return false;
}

}  // namespace qv
