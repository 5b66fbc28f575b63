// The sections of an HSPICE-style library file (".LIB name" up to ".ENDL"),
// scanned once per file: the links dialog lists them so that a link can name
// one section. The scan is kept for the program's run and emptied each time
// the links dialog opens, so an edited library is read again.
#pragma once

#include <string>
#include <vector>

constexpr int kMaxLibrarySections = 512;
constexpr int kMaxLibrarySectionName = 127;

struct LibrarySection {
  std::string name;   // upper case
  long position = 0;  // file offset after its ".LIB" line
};

struct LibrarySectionCache {
  std::string file;  // empty: nothing scanned
  std::vector<LibrarySection> sections;
};

void ClearHspiceSectionCache();
// Scans the file into the cache: the number of sections found, or -1 after
// the message "Error opening HSPICE library file" when it cannot be read.
int ScanHspiceLibrarySections(const char* path);
// The cache's sections of the file, scanned again when the cache holds
// another file (names compared ignoring case) or nothing; -1 as above.
int HspiceLibrarySections(const char* path);
const LibrarySectionCache& HspiceSectionCache();
