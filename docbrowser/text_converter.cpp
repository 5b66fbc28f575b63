/*
 * Runs an installed converter on a worker thread and passes the RTF between it and the calling
 * thread through one buffer. The two events hand over the turn: readerEvent_ lets the worker go
 * on, converterEvent_ tells the caller that data, a request or the end has come. transfer_,
 * available_ and offset_ have no lock and rely on this alternation. Open starts the worker, Read
 * or Write exchanges blocks with it, and Finish ends it and puts a written file in place.
 */
#include "docbrowser/text_converter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "docbrowser/browser_globals.h"

namespace qv::docbrowser {
namespace {

std::unique_ptr<ConverterLibrary> LoadConverterLibrary(const std::string& fileName) {
  auto it = gConverterLibraries.find(Upper(fileName));
  // An unknown name and an empty factory both leave the file object without a library, which Open
  // reports later.
  if (it == gConverterLibraries.end() || !it->second) return nullptr;
  return it->second();
}

FileException GenericFailure(const std::string& path) {
  FileError e;
  e.cause = FileCause::kGeneric;
  e.fileName = path;
  return FileException(e);
}

}  // namespace

void InstallConverterLibrary(const std::string& fileName, ConverterFactory factory) {
  gConverterLibraries[Upper(fileName)] = std::move(factory);
}

bool ConverterLibraryInstalled(const std::string& fileName) {
  return gConverterLibraries.count(Upper(fileName)) != 0;
}

void ManualResetEvent::Set() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
  }
  cv_.notify_all();
}

void ManualResetEvent::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  set_ = false;
}

void ManualResetEvent::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition covers a Set that came before the wait as well as spurious wake-ups.
  cv_.wait(lock, [this] { return set_; });
}

TextConverterFile::TextConverterFile(const std::string& libraryName, StatusSink* status,
                                     const std::string& appName)
    : ProgressFile(status), library_(LoadConverterLibrary(libraryName)) {
  if (library_ && library_->initConverter) library_->initConverter(Upper(appName));
}

TextConverterFile::~TextConverterFile() {
  // Destroying a std::thread that is still joinable would terminate the program.
  StopWorker();
}

bool TextConverterFile::AcceptsFile(const std::string& path) {
  if (!library_ || !library_->isFormatCorrect) return false;
  std::string className;
  return library_->isFormatCorrect(path, className) == 1;
}

bool TextConverterFile::Open(const std::string& path, FileMode mode, FileError& error) {
  // An earlier worker uses the fields reset below, so it has to be gone first.
  StopWorker();
  reading_ = mode == FileMode::kRead;
  path_ = path;
  target_.clear();
  output_.reset();
  if (!ProbeOpen(path, mode, error)) return false;
  if (reading_) {
    struct stat st {};
    // No worker is needed: on a new object done_ is still true and available_ 0, so Read reports
    // the end at once.
    if (::stat(path.c_str(), &st) == 0 && st.st_size == 0) return true;  // nothing to convert
  }
  if (!library_) {
    error.cause = FileCause::kGeneric;
    error.fileName = path;
    return false;
  }
  if (!reading_) {
    // The converter writes a file of its own: let it write the new file
    // beside the target, which the finished conversion then replaces.
    output_ = std::make_unique<qv::FileReplacement>(path);
    if (!output_->open()) {
      error = FileErrorFromErrno(output_->error(), path);
      output_.reset();
      return false;
    }
    target_ = output_->target();
    path_ = output_->temporaryPath().empty() ? target_ : output_->temporaryPath();
  }
  done_ = false;
  error_ = false;
  abandon_ = false;
  available_ = 0;
  offset_ = 0;
  transfer_.assign(kConverterTransferSize, 0);
  // A signal left from an earlier run would let one side go ahead out of turn, so both events are
  // cleared before the thread starts.
  converterEvent_.Reset();
  readerEvent_.Reset();
  worker_ = std::thread(&TextConverterFile::Convert, this);
  return true;
}

void TextConverterFile::Convert() {
  percent_ = 0;
  // Stays -1 when the library lacks the entry point, which then counts as a failed conversion.
  int result = -1;
  if (reading_) {
    if (library_->foreignToRtf) {
      result = library_->foreignToRtf(path_, transfer_, [this](int n, int p) { return OnOutput(n, p); });
    }
    // The reader takes the end only when it asks for more.
    if (!abandon_) {
      // Without this wait done_ could be set before the first Read, whose early return would pass
      // a failure off as an empty file.
      readerEvent_.Wait();
      readerEvent_.Reset();
    }
  } else if (library_->rtfToForeign) {
    result = library_->rtfToForeign(path_, transfer_, [this](int f, int p) { return OnInput(f, p); });
  }
  // Stored before done_ and the event, so a caller that sees the end also sees the error.
  if (result != 0) error_ = true;
  percent_ = 100;
  done_ = true;
  converterEvent_.Set();
}

int TextConverterFile::OnOutput(int byteCount, int percent) {
  percent_ = percent;
  if (transfer_.empty()) return -9;
  // A call without data only reports progress and takes no turn.
  if (byteCount <= 0) return 0;
  if (abandon_) return -1;
  readerEvent_.Wait();
  readerEvent_.Reset();
  if (abandon_) return -1;
  available_ = std::min<std::size_t>(static_cast<std::size_t>(byteCount), transfer_.size());
  converterEvent_.Set();
  // Holds the converter here until the block has been used up, since it may refill the buffer as
  // soon as this returns.
  readerEvent_.Wait();  // left set for the next call
  return abandon_ ? -1 : 0;
}

int TextConverterFile::OnInput(int, int percent) {
  percent_ = percent;
  if (transfer_.empty()) return -8;
  converterEvent_.Set();  // data wanted
  readerEvent_.Wait();
  readerEvent_.Reset();
  if (abandon_) return 0;
  return static_cast<int>(available_);
}

void TextConverterFile::RaiseIfFailed() {
  // While writing, path_ may be the temporary file, so the error names the target instead.
  if (error_) throw GenericFailure(target_.empty() ? path_ : target_);
}

std::size_t TextConverterFile::Read(char* buffer, std::size_t count) {
  if (done_ && available_ == 0) return 0;
  std::size_t delivered = 0;
  while (delivered < count) {
    if (available_ == 0) {
      readerEvent_.Set();
      converterEvent_.Wait();
      converterEvent_.Reset();
      RaiseIfFailed();
      if (done_) break;
      offset_ = 0;
    }
    // A block may outlast a call: reading 1000 of 4096 bytes leaves 3096, which the next Read
    // takes from offset_ without waking the worker.
    std::size_t take = std::min(available_, count - delivered);
    std::memcpy(buffer + delivered, transfer_.data() + offset_, take);
    offset_ += take;
    available_ -= take;
    delivered += take;
    ShowPercent(percent_);
  }
  return delivered;
}

// Each block waits for the converter's request, so 10000 bytes go over as 4096, 4096 and 1808. The
// call returns once the last block is handed over; a failure on it shows up in a later Write or in
// Finish.
void TextConverterFile::Write(const char* buffer, std::size_t count) {
  totalWritten_ += count;
  while (count > 0) {
    converterEvent_.Wait();
    converterEvent_.Reset();
    RaiseIfFailed();
    // A converter that stopped taking data lost the rest.
    if (done_) throw GenericFailure(target_);
    std::size_t chunk = std::min(count, kConverterTransferSize);
    std::memcpy(transfer_.data(), buffer, chunk);
    available_ = chunk;
    readerEvent_.Set();
    buffer += chunk;
    count -= chunk;
  }
  ShowStatus(kStatusSaving);
}

void TextConverterFile::StopWorker() {
  if (!worker_.joinable()) return;
  abandon_ = true;
  // The worker may stop at more than one wait before it ends, so it is released again until done_
  // is set.
  while (!done_) {
    available_ = 0;  // end of data for a converter that waits for input
    readerEvent_.Set();
    converterEvent_.Wait();
    converterEvent_.Reset();
  }
  worker_.join();
}

void TextConverterFile::Finish() {
  if (reading_) {
    // The caller may stop before the end of the text; the rest of the conversion is dropped
    // without raising an error.
    StopWorker();
    return;
  }
  if (worker_.joinable()) {
    // An empty input ends the converter's input; then it finishes the file.
    converterEvent_.Wait();
    converterEvent_.Reset();
    if (!done_) {
      available_ = 0;
      readerEvent_.Set();
      converterEvent_.Wait();
      converterEvent_.Reset();
    }
    worker_.join();
  }
  // Checked after the join and before Commit, so a failed conversion does not replace the target.
  RaiseIfFailed();
  if (output_) {
    // Taken out of the member first, so a failed Commit is not tried again by a second Finish.
    std::unique_ptr<qv::FileReplacement> output = std::move(output_);
    if (!output->Commit()) throw FileException(FileErrorFromErrno(output->error(), target_));
    path_ = target_;
    target_.clear();
  }
}

bool ConverterAcceptsFile(const std::string& libraryName, const std::string& path) {
  // Open is not called, so this test starts no worker thread.
  TextConverterFile converter(libraryName, nullptr);
  return converter.AcceptsFile(path);
}

}  // namespace qv::docbrowser
