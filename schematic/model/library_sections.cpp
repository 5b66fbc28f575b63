/*
 * Reads an HSPICE-style library line by line and keeps the names and offsets of its sections in a
 * cache in the session. The cache holds one file at a time: HspiceLibrarySections answers from it
 * while the name matches and otherwise rescans, which replaces it. Changes to the file on disk are
 * not noticed until the cache is cleared or another file is scanned.
 */
#include "schematic/model/library_sections.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/regular_file.h"
#include "common/text_lines.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"

namespace {

// The read buffer adds two characters to this, for the newline and the terminator.
constexpr int kLineChars = 511;

LibrarySectionCache& Cache() { return Session().gLibrarySectionCache; }

// The line without its end, trailing and leading blanks, in upper case.
std::string CleanLine(const char* raw) {
  std::string line(raw);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  std::size_t start = line.find_first_not_of(" \t");
  line = start == std::string::npos ? std::string() : line.substr(start);
  // The cast is needed because toupper is undefined for negative char values.
  for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return line;
}

}  // namespace

void ClearHspiceSectionCache() { Cache() = {}; }

const LibrarySectionCache& HspiceSectionCache() { return Cache(); }

int ScanHspiceLibrarySections(const char* path) {
  // Emptied before the open, so after a failure the cache names no file and the next query tries
  // again.
  ClearHspiceSectionCache();
  std::FILE* file = qv::OpenRegularStream(path, "rb");
  if (!file) {
    InfoBox("Error opening HSPICE library file:\n%s", path);
    return -1;
  }
  LibrarySectionCache& cache = Cache();
  cache.file = path;
  char raw[kLineChars + 2];
  bool inside = false;
  qv::SkipByteOrderMark(file);
  while (std::fgets(raw, sizeof raw, file)) {
    // A line longer than the buffer goes on in the next read: its rest is
    // not a line of its own.
    const bool whole = std::strchr(raw, '\n') || std::feof(file);
    const std::string line = CleanLine(raw);
    // The rest is skipped before ftell is called below, so the stored position is the start of the
    // next line.
    if (!whole) {
      int c;
      while ((c = std::fgetc(file)) != EOF && c != '\n') {
      }
    }
    // While a section is open, further ".LIB" lines are ignored until ".ENDL". The line ".lib tt"
    // opens section "TT".
    if (!inside && line.rfind(".LIB ", 0) == 0) {
      std::size_t start = line.find_first_not_of(" \t", 5);
      if (start == std::string::npos) continue;
      std::size_t end = line.find_first_of(" \t", start);
      std::string name = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
      // Sections past the limit are dropped, but the inside flag still follows them.
      if (static_cast<int>(cache.sections.size()) < kMaxLibrarySections)
        cache.sections.push_back({name.substr(0, kMaxLibrarySectionName), std::ftell(file)});
      inside = true;
    } else if (line.rfind(".ENDL", 0) == 0) {
      inside = false;
    }
  }
  std::fclose(file);
  return static_cast<int>(cache.sections.size());
}

int HspiceLibrarySections(const char* path) {
  // A scanned file without sections also answers from here, with 0, because the test is on the
  // file name.
  if (!Cache().file.empty() && strcasecmp(Cache().file.c_str(), path) == 0)
    return static_cast<int>(Cache().sections.size());
  return ScanHspiceLibrarySections(path);
}
