// The document browser's type detection: a file's first bytes, and for a
// compound file (with a Word converter installed that takes any file) its
// directory searched for the summary-information stream.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "docbrowser/doc_detect.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/text_converter.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void InstallAcceptingConverters() {
  static const bool installed = [] {
    auto accepting = [] {
      auto library = std::make_unique<qv::docbrowser::ConverterLibrary>();
      library->isFormatCorrect = [](const std::string&, std::string&) { return 1; };
      return library;
    };
    qv::docbrowser::InstallConverterLibrary(qv::docbrowser::kWord6Converter, accepting);
    qv::docbrowser::InstallConverterLibrary(qv::docbrowser::kWriteConverter, accepting);
    return true;
  }();
  (void)installed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallAcceptingConverters();
  qv::docbrowser::FileError error;
  qv::docbrowser::DetectDocumentType(qvfuzz::WriteFuzzFile("fuzz.doc", data, size), error);
  return 0;
}
