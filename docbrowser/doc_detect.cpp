/*
 * Decides a file's type from at most eight leading bytes, then asks the matching converter where a
 * signature alone is not enough. A file that the converter refuses, or with no known signature, is
 * treated as text.
 */
#include "docbrowser/doc_detect.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "common/regular_file.h"
#include "docbrowser/compound_file.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/text_converter.h"

namespace qv::docbrowser {
namespace {

// The length is passed because a signature may contain a zero byte; a file shorter than the
// signature does not match.
bool StartsWith(const unsigned char* head, std::size_t have, const char* magic, std::size_t n) {
  return have >= n && std::memcmp(head, magic, n) == 0;
}

}  // namespace

int DetectDocumentType(const std::string& path, FileError& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = FileErrorFromErrno(EISDIR, path);
    return -1;
  }
  std::FILE* in = qv::OpenRegularStream(path, "rb");
  if (!in) {
    // An errno of 0 would describe no error, so ENOENT stands in for it.
    error = FileErrorFromErrno(errno ? errno : ENOENT, path);
    return -1;
  }
  unsigned char head[8] = {};
  std::size_t have = std::fread(head, 1, sizeof head, in);
  std::fclose(in);
  if (have == 0) {
    std::size_t n = path.size();
    // A path shorter than four characters has no extension to compare and ends up as text.
    const char* ext = n >= 4 ? path.c_str() + n - 4 : "";
    if (strcasecmp(ext, ".doc") == 0) return kDocTypeWord6;
    if (strcasecmp(ext, ".rtf") == 0) return kDocTypeRtf;
    return kDocTypeText;
  }
  if (StartsWith(head, have, "{\\rtf", 5)) return kDocTypeRtf;
  if (StartsWith(head, have, "\xDB\xA5\x2D\x00", 4)) return kDocTypeWord2;
  if (StartsWith(head, have, "MZ", 2)) return kDocTypeProgram;
  if (StartsWith(head, have, "\x31\xBE", 2) || StartsWith(head, have, "\x32\xBE", 2)) {
    return ConverterAcceptsFile(kWriteConverter, path) ? kDocTypeWrite : kDocTypeText;
  }
  if (StartsWith(head, have, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
    if (!ConverterAcceptsFile(kWord6Converter, path)) return kDocTypeText;
    // Both results share one option slot; the summary stream only tells them apart.
    return HasSummaryInformation(path) ? kDocTypeWord6Original : kDocTypeWord6;
  }
  return kDocTypeText;
}

}  // namespace qv::docbrowser
