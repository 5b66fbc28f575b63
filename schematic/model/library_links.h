// The project's links to model files: SPICE library files (.LIB, optionally
// one section of an HSPICE-style library "file|section"), include files
// (.INC), model database models ("library model [index]") and hierarchy block
// files. Parts point at their link; the schematic file stores the list in its
// header and each part the index of its link.
//
// Stored link (28 bytes): int32 index (renumbered 0..n-1 when written), int32
// kind, uint32 text word, int32 scope, two reserved int32, uint32 successor
// word; the text follows as a 16-bit counted string.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/byte_codec.h"

struct SchematicDocument;

constexpr int kLibraryLinkSize = 28;
// The reader refuses a link count above this as damage.
constexpr int kMaxLibraryLinks = 100000;

enum LibraryLinkKind : std::int32_t {
  kLinkLibraryFile = 0,   // .LIB
  kLinkIncludeFile = 1,   // .INC
  kLinkDatabaseModel = 2, // model database model
  kLinkHierarchyFile = 3, // hierarchy block (.hsc) or a part's own model link
};

enum LibraryLinkScope : std::int32_t {
  kLinkScopeProject = 0,   // added in the links dialog
  kLinkScopeUserPart = 1,  // a user part symbol's model library statement
  kLinkScopePart = 2,      // a part on a page
};

struct LibraryLink {
  std::int32_t index = -1;
  std::int32_t kind = 0;
  char* path = nullptr;  // heap text; a file in the schematic's folder by its bare name
  std::int32_t scope = 0;
  std::int32_t reserved[2] = {};
  LibraryLink* next = nullptr;
};

struct LibraryLinkList {
  LibraryLink* head = nullptr;
  LibraryLink* tail = nullptr;
  int count = 0;
};

void InitLibraryLink(LibraryLink* link);
// Index, kind, a copy of the text and scope; reserved words and successor 0.
// 0 when the text cannot be copied.
int CopyLibraryLink(LibraryLink* destination, const LibraryLink& source);
void FreeLibraryLinkPath(LibraryLink* link);
// A new initialised link appended to gLibraryLinks; null when out of memory.
LibraryLink* NewLibraryLink();
// Unlinks and frees the link; 0 when it is not in the list.
int RemoveLibraryLink(LibraryLink* link);
int RemoveLibraryLink(SchematicDocument& document, LibraryLink* link);
// Frees every link but the hierarchy file links, which keep their order.
void RemoveNonHierarchyLinks();
// Frees the whole list.
void FreeLibraryLinks();
// The link whose stored index is n; null for n below 0, not below the count,
// or no match.
LibraryLink* FindLibraryLinkByIndex(int n);
// The link of that kind (and, for kinds 0 to 2, scope) whose text equals
// text ignoring case, appended when there is none; a text in the schematic's
// folder is taken as its bare file name. Null for an empty text or when out
// of memory.
LibraryLink* FindOrAddLibraryLink(const char* text, int kind, int scope);
// "file|section": 1 with both parts; else 0 and both empty.
int SplitLibrarySection(const char* text, char* file, char* section, std::size_t size);

// The 28-byte image (text and successor words written as 0) and its reader
// (index, kind, scope and reserved words taken).
std::vector<std::uint8_t> LibraryLinkImage(const LibraryLink& link);
void ReadLibraryLinkImage(qv::ByteReader& in, LibraryLink* link);
// Writes every link (index renumbered to its position), each image followed
// by its text; the caller writes the count first. 0, or 1 when a write failed.
int WriteLibraryLinks(std::FILE* file);
// Reads count links appended to gLibraryLinks; 0, or 1 on a short read or
// when out of memory (reading stops). A text of any length the writer can
// store is taken.
int ReadLibraryLinks(int count, std::FILE* file);
