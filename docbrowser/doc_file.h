// The files through which a document's contents pass: a file that reports
// its progress in the status bar, a file that converts MS-DOS (code page
// 437) text, and (text_converter.h) a file driven by a text converter.
//
// Written files never touch their target until they are finished: the bytes
// go through the suite's one write path (common/atomic_file.h), which
// replaces the target only when everything was written. A failed save so
// leaves an existing file as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/atomic_file.h"

namespace qv::docbrowser {

// Why a file operation failed, numbered as the messages that report them
// expect.
enum class FileCause : int {
  kNone = 0,
  kGeneric = 1,
  kFileNotFound = 2,
  kBadPath = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidFile = 6,
  kRemoveCurrentDir = 7,
  kDirectoryFull = 8,
  kBadSeek = 9,
  kHardIO = 10,
  kSharingViolation = 11,
  kLockViolation = 12,
  kDiskFull = 13,
  kEndOfFile = 14,
};

struct FileError {
  FileCause cause = FileCause::kNone;
  int osError = 0;              // errno, 0 when none
  bool writeProtected = false;  // access denied by a read-only file system
  std::string fileName;
};

FileError FileErrorFromErrno(int err, const std::string& fileName);

class FileException : public std::runtime_error {
 public:
  explicit FileException(FileError error)
      : std::runtime_error("file error"), error_(std::move(error)) {}
  const FileError& error() const { return error_; }

 private:
  FileError error_;
};

// A conversion or operation the file kind cannot do (the converter file's
// seek, for one).
class NotSupportedException : public std::runtime_error {
 public:
  NotSupportedException() : std::runtime_error("not supported") {}
};

// Where a file shows its progress: the frame's status bar, or nothing.
class StatusSink {
 public:
  virtual ~StatusSink() = default;
  virtual void SetStatusText(const std::string& text) = 0;
};

enum class FileMode { kRead, kWrite };

extern const char* const kStatusPercent;           // "%d%% complete"
extern const char* const kStatusPercentFormatting; // "%d%% complete  Formatting ... please wait"
extern const char* const kStatusSaving;            // "Saving File.  Please Wait."
extern const char* const kStatusIdle;              // "For Help, press F1"

// kStatusPercent or kStatusPercentFormatting with the percentage.
std::string PercentStatus(const char* format, int percent);

class DocFile {
 public:
  virtual ~DocFile() = default;
  // False with the error filled when the file cannot be opened.
  virtual bool Open(const std::string& path, FileMode mode, FileError& error) = 0;
  // Reads at most count bytes; 0 at the end. Throws FileException.
  virtual std::size_t Read(char* buffer, std::size_t count) = 0;
  // Throws FileException.
  virtual void Write(const char* buffer, std::size_t count) = 0;
  // Ends the file; a written file replaces its target now. Throws
  // FileException. A file destroyed without Finish leaves its target alone.
  virtual void Finish() = 0;
};

// A plain file that shows the percentage read, or that it is saving.
class ProgressFile : public DocFile {
 public:
  explicit ProgressFile(StatusSink* status) : status_(status) {}
  ~ProgressFile() override;

  bool Open(const std::string& path, FileMode mode, FileError& error) override;
  std::size_t Read(char* buffer, std::size_t count) override;
  void Write(const char* buffer, std::size_t count) override;
  void Finish() override;


 protected:
  void ShowPercent(int percent);
  void ShowStatus(const std::string& text);
  // Raw access for derived files.
  std::size_t ReadRaw(char* buffer, std::size_t count);
  void WriteRaw(const char* buffer, std::size_t count);
  // Opens and closes the target once, to see that it can be opened.
  static bool ProbeOpen(const std::string& path, FileMode mode, FileError& error);

 private:
  void Discard();

  StatusSink* status_;
  std::string path_;
  std::unique_ptr<qv::FileReplacement> replacement_;  // writing: the new file
  int fd_ = -1;  // reading
  FileMode mode_ = FileMode::kRead;
  std::uint64_t total_ = 0;
  std::uint64_t position_ = 0;
  int lastPercent_ = -1;
};

// MS-DOS text: the file's code page 437 bytes are read as UTF-8 text, and
// UTF-8 text is written as code page 437 bytes.
class OemTextFile : public ProgressFile {
 public:
  using ProgressFile::ProgressFile;
  std::size_t Read(char* buffer, std::size_t count) override;
  void Write(const char* buffer, std::size_t count) override;
  void Finish() override;

 private:
  std::string converted_;   // read: converted text not yet handed out
  std::size_t handedOut_ = 0;
  std::string pending_;     // write: an incomplete UTF-8 sequence
};

// Reads the whole file through f in chunks (so progress shows).
std::string ReadWholeFile(DocFile& f);

}  // namespace qv::docbrowser
