// Text converters: outside libraries that turn a foreign word-processor file
// into RTF and back, run on a worker thread while the GUI thread reads or
// writes the RTF through a 4096-byte transfer buffer.
//
// Converter libraries are never looked for on a search path or loaded from
// disk: a converter exists only when the program installs one under its
// library file name (InstallConverterLibrary). None is installed in the
// shipped program, so the rows that need one are neither readable nor
// writable, as on a system without the libraries.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "docbrowser/doc_file.h"

namespace qv::docbrowser {

constexpr std::size_t kConverterTransferSize = 4096;

// Converter to browser: byteCount bytes are ready in the transfer buffer;
// 0 goes on, anything else stops the conversion.
using ConverterOutputCallback = std::function<int(int byteCount, int percent)>;
// Browser to converter: answers the bytes placed in the transfer buffer
// (0 ends the input), or a negative error.
using ConverterInputCallback = std::function<int(int flags, int percent)>;

// The four entry points of a converter library; each may be missing.
struct ConverterLibrary {
  std::function<void(const std::string& appNameUpper)> initConverter;
  // 1 when the file is in the converter's format.
  std::function<int(const std::string& path, std::string& className)> isFormatCorrect;
  // 0 on success.
  std::function<int(const std::string& path, std::vector<char>& transfer, const ConverterOutputCallback&)>
      foreignToRtf;
  std::function<int(const std::string& path, std::vector<char>& transfer, const ConverterInputCallback&)>
      rtfToForeign;
};

using ConverterFactory = std::function<std::unique_ptr<ConverterLibrary>()>;

// Installs a converter under its library file name ("MSWD6_32.WPC").
void InstallConverterLibrary(const std::string& fileName, ConverterFactory factory);
bool ConverterLibraryInstalled(const std::string& fileName);

// A manual-reset event: stays set until reset.
class ManualResetEvent {
 public:
  void Set();
  void Reset();
  void Wait();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool set_ = false;
};

// A document file read or written through a converter library.
class TextConverterFile : public ProgressFile {
 public:
  // appName is handed to the converter's initialisation in upper case.
  TextConverterFile(const std::string& libraryName, StatusSink* status,
                    const std::string& appName = "Quorvane File Browser");
  ~TextConverterFile() override;

  bool Open(const std::string& path, FileMode mode, FileError& error) override;
  std::size_t Read(char* buffer, std::size_t count) override;
  void Write(const char* buffer, std::size_t count) override;
  void Finish() override;

  bool loaded() const { return library_ != nullptr; }
  bool workerStarted() const { return worker_.joinable(); }
  // True when the library is there, has its format test, and the test
  // answers 1 for the file.
  bool AcceptsFile(const std::string& path);

 private:
  void Convert();
  int OnOutput(int byteCount, int percent);
  int OnInput(int flags, int percent);
  void RaiseIfFailed();
  void StopWorker();

  std::unique_ptr<ConverterLibrary> library_;
  std::string path_;
  std::string target_;  // writing: the file that the finished conversion replaces
  std::unique_ptr<qv::FileReplacement> output_;  // writing: the new file, path_ while converted
  std::vector<char> transfer_;
  std::size_t available_ = 0;
  std::size_t offset_ = 0;  // reading: bytes of the buffer already handed out
  std::uint64_t totalWritten_ = 0;
  std::atomic<int> percent_{0};
  std::atomic<bool> done_{true};
  std::atomic<bool> error_{false};
  std::atomic<bool> abandon_{false};
  bool reading_ = false;
  ManualResetEvent converterEvent_;  // set by the worker
  ManualResetEvent readerEvent_;     // set by the GUI thread
  std::thread worker_;
};

// ConverterAcceptsFile: whether the named converter is installed and takes
// the file.
bool ConverterAcceptsFile(const std::string& libraryName, const std::string& path);

}  // namespace qv::docbrowser
