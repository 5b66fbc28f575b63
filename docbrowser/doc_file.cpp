/*
 * Reads and writes document files while reporting progress on a status line. Writing goes to a
 * replacement file that takes the target's place only in Finish, so a writer must call Finish, and
 * leaving early keeps the old file. The OEM variant converts between code page 437 and UTF-8 on
 * top of the same reads and writes. Failures after opening are thrown as FileException, while
 * opening reports through its error argument.
 */
#include "docbrowser/doc_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/atomic_file.h"
#include "common/regular_file.h"
#include "docbrowser/text_codepages.h"

namespace qv::docbrowser {

const char* const kStatusPercent = "%d%% complete";
const char* const kStatusPercentFormatting = "%d%% complete  Formatting ... please wait";
const char* const kStatusSaving = "Saving File.  Please Wait.";
const char* const kStatusIdle = "For Help, press F1";

// Groups system errors into the causes shown to the user. The number itself stays in osError, so
// errors that share a cause can still be told apart.
FileError FileErrorFromErrno(int err, const std::string& fileName) {
  FileError e;
  e.osError = err;
  e.fileName = fileName;
  switch (err) {
    case ENOENT: e.cause = FileCause::kFileNotFound; break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: e.cause = FileCause::kBadPath; break;
    case EMFILE:
    case ENFILE: e.cause = FileCause::kTooManyOpenFiles; break;
    case EACCES:
    case EPERM: e.cause = FileCause::kAccessDenied; break;
    case EROFS:
      e.cause = FileCause::kAccessDenied;
      // Shares its cause with a plain refusal, so this flag is what marks a read-only file system.
      e.writeProtected = true;
      break;
    case EISDIR:
    case qv::kNotRegularFile: e.cause = FileCause::kInvalidFile; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: e.cause = FileCause::kDiskFull; break;
    case EMLINK: e.cause = FileCause::kDirectoryFull; break;
    case EBUSY:
    case ETXTBSY: e.cause = FileCause::kSharingViolation; break;
    case EIO: e.cause = FileCause::kHardIO; break;
    case ESPIPE: e.cause = FileCause::kBadSeek; break;
    default: e.cause = FileCause::kGeneric; break;
  }
  return e;
}

ProgressFile::~ProgressFile() {
  // Comes first, so a replacement that was never finished is given up and not committed.
  Discard();
  ShowPercent(100);
  ShowStatus(kStatusIdle);
}

void ProgressFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  replacement_.reset();
}

// Works on local objects only, so a file already open in this object is not disturbed.
bool ProgressFile::ProbeOpen(const std::string& path, FileMode mode, FileError& error) {
  if (mode == FileMode::kRead) {
    int fd = qv::OpenRegularFile(path);
    if (fd < 0) {
      error = FileErrorFromErrno(errno, path);
      return false;
    }
    ::close(fd);
    return true;
  }
  // Writing leaves nothing yet: the new file is made beside the target and
  // given up again.
  qv::FileReplacement probe(path);
  if (probe.open()) return true;
  error = FileErrorFromErrno(probe.error(), path);
  return false;
}

bool ProgressFile::Open(const std::string& path, FileMode mode, FileError& error) {
  // Lets go of an earlier file first, so one object can be opened again; unfinished writing is
  // lost.
  Discard();
  path_ = path;
  mode_ = mode;
  position_ = 0;
  if (mode == FileMode::kRead) {
    fd_ = qv::OpenRegularFile(path);
    if (fd_ < 0) {
      error = FileErrorFromErrno(errno, path);
      return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      error = FileErrorFromErrno(EISDIR, path);
      return false;
    }
    // A size that cannot be read becomes 0, which turns the percentage off in Read.
    total_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return true;
  }
  // The new file replaces the old one only when it is complete.
  replacement_ = std::make_unique<qv::FileReplacement>(path);
  if (!replacement_->open()) {
    error = FileErrorFromErrno(replacement_->error(), path);
    replacement_.reset();
    return false;
  }
  total_ = 0;
  return true;
}

// May return fewer bytes than asked; 0 means the end, or no file open for reading. A read
// interrupted by a signal is tried again, and other errors are thrown.
std::size_t ProgressFile::ReadRaw(char* buffer, std::size_t count) {
  if (fd_ < 0 || mode_ != FileMode::kRead) return 0;
  for (;;) {
    ssize_t n = ::read(fd_, buffer, count);
    if (n >= 0) {
      position_ += static_cast<std::uint64_t>(n);
      return static_cast<std::size_t>(n);
    }
    if (errno != EINTR) throw FileException(FileErrorFromErrno(errno, path_));
  }
}

void ProgressFile::WriteRaw(const char* buffer, std::size_t count) {
  if (!replacement_ || mode_ != FileMode::kWrite) throw FileException(FileErrorFromErrno(EBADF, path_));
  if (!replacement_->Write(buffer, count)) throw FileException(FileErrorFromErrno(replacement_->error(), path_));
  position_ += count;
}

std::size_t ProgressFile::Read(char* buffer, std::size_t count) {
  std::size_t n = ReadRaw(buffer, count);
  // With 3000 of 12000 bytes read this shows 25. The test keeps an empty file from dividing by
  // zero.
  if (total_ != 0) ShowPercent(static_cast<int>(position_ * 100 / total_));
  return n;
}

void ProgressFile::Write(const char* buffer, std::size_t count) {
  WriteRaw(buffer, count);
  ShowStatus(kStatusSaving);
}

void ProgressFile::Finish() {
  if (mode_ == FileMode::kRead) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return;
  }
  if (!replacement_) return;
  // Taken out of the member before the commit, so even when that throws, a second Finish does
  // nothing.
  std::unique_ptr<qv::FileReplacement> file = std::move(replacement_);
  if (!file->Commit()) throw FileException(FileErrorFromErrno(file->error(), path_));
}

std::string PercentStatus(const char* format, int percent) {
  char text[64];
  std::snprintf(text, sizeof text, format, percent);
  return text;
}

void ProgressFile::ShowPercent(int percent) {
  // Many small reads give the same percentage, and repeating it would only redraw the same text.
  if (!status_ || percent == lastPercent_) return;
  lastPercent_ = percent;
  status_->SetStatusText(PercentStatus(percent == 100 ? kStatusPercentFormatting : kStatusPercent, percent));
}

void ProgressFile::ShowStatus(const std::string& text) {
  if (status_) status_->SetStatusText(text);
}

// One raw byte can become up to three in UTF-8, so converted text may exceed the caller's buffer;
// the rest waits in converted_, with handedOut_ marking how far it has been delivered. The loop
// fills the buffer unless the file ends, and a call may stop in the middle of a character.
std::size_t OemTextFile::Read(char* buffer, std::size_t count) {
  std::size_t delivered = 0;
  while (delivered < count) {
    if (handedOut_ == converted_.size()) {
      converted_.clear();
      handedOut_ = 0;
      char raw[4096];
      std::size_t n = ProgressFile::Read(raw, sizeof raw);
      if (n == 0) break;
      converted_ = Cp437ToUtf8(std::string_view(raw, n));
    }
    std::size_t take = std::min(count - delivered, converted_.size() - handedOut_);
    converted_.copy(buffer + delivered, take, handedOut_);
    handedOut_ += take;
    delivered += take;
  }
  return delivered;
}

void OemTextFile::Write(const char* buffer, std::size_t count) {
  pending_.append(buffer, count);
  // Keep an incomplete UTF-8 sequence at the end for the next write.
  std::size_t cut = pending_.size();
  // An unfinished sequence is at most three bytes long, so looking back three is enough. If the
  // text ends in E2 94, the lead byte two back needs three, so both bytes are held; once 80
  // arrives, the character is whole and goes out.
  for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
    unsigned char c = static_cast<unsigned char>(pending_[pending_.size() - back]);
    if ((c & 0xC0) == 0x80) continue;
    int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (need > static_cast<int>(back)) cut = pending_.size() - back;
    break;
  }
  std::string bytes = Utf8ToCp437(std::string_view(pending_).substr(0, cut));
  pending_.erase(0, cut);
  ProgressFile::Write(bytes.data(), bytes.size());
}

void OemTextFile::Finish() {
  // What is still pending is a sequence that never got its last bytes. It has to be written before
  // the base class commits the file.
  if (!pending_.empty()) {
    std::string bytes = Utf8ToCp437(pending_);
    pending_.clear();
    ProgressFile::Write(bytes.data(), bytes.size());
  }
  ProgressFile::Finish();
}

// Relies on Read giving 0 only at the end; short reads are appended as they come, and exceptions
// pass to the caller.
std::string ReadWholeFile(DocFile& f) {
  std::string out;
  char buffer[1 << 16];
  for (;;) {
    std::size_t n = f.Read(buffer, sizeof buffer);
    if (n == 0) break;
    out.append(buffer, n);
  }
  return out;
}

}  // namespace qv::docbrowser
