/*
 * Keeps the document's singly linked list of model file links and moves it to and from the
 * schematic file. Links are appended by NewLibraryLink, either for FindOrAddLibraryLink or while
 * reading, and each owns its heap text. Head, tail and count must agree, since the walks stop at
 * whichever of count and chain ends first. Parts hold raw pointers to these nodes and are not
 * updated here, so they must be detached before a link they use is freed. Writing renumbers the
 * links, and the stored numbers are what FindLibraryLinkByIndex looks up.
 */
#include "schematic/model/library_links.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "schematic/model/file_paths.h"
#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"

namespace {

// The longest text a 16-bit counted string holds.
constexpr std::size_t kMaxLinkText = 32767;

// Does not unlink: the caller must have read the successor and taken the node out of the list, or
// be about to replace the list.
void FreeLink(LibraryLink* link) {
  FreeLibraryLinkPath(link);
  MemFree(link);
}

}  // namespace

void InitLibraryLink(LibraryLink* link) { *link = LibraryLink(); }

// The destination is overwritten without freeing its old text, so it must not own one. On failure
// the numbers are copied but the path is null.
int CopyLibraryLink(LibraryLink* destination, const LibraryLink& source) {
  InitLibraryLink(destination);
  destination->index = source.index;
  destination->kind = source.kind;
  destination->scope = source.scope;
  if (source.path) {
    destination->path = DuplicateString(source.path);
    if (!destination->path) return 0;
  }
  return 1;
}

void FreeLibraryLinkPath(LibraryLink* link) {
  MemFree(link->path);
  link->path = nullptr;
}

LibraryLink* NewLibraryLink() {
  auto* link = static_cast<LibraryLink*>(MemAlloc(sizeof(LibraryLink)));
  if (!link) return nullptr;
  // MemAlloc gives raw storage; the placement new sets the defaults, such as index -1 and a null
  // path.
  new (link) LibraryLink();
  if (Doc().gLibraryLinks.tail) {
    Doc().gLibraryLinks.tail->next = link;
  } else {
    Doc().gLibraryLinks.head = link;
  }
  Doc().gLibraryLinks.tail = link;
  ++Doc().gLibraryLinks.count;
  return link;
}

// The pointer is only compared until it is found, so a link that is not in the list is neither
// read nor freed.
int RemoveLibraryLink(SchematicDocument& doc, LibraryLink* link) {
  if (!link) return 0;
  LibraryLink* previous = nullptr;
  LibraryLink* l = doc.gLibraryLinks.head;
  for (int i = 0; l && i < doc.gLibraryLinks.count; ++i, previous = l, l = l->next) {
    if (l != link) continue;
    if (previous) {
      previous->next = l->next;
    } else {
      doc.gLibraryLinks.head = l->next;
    }
    // When the last link goes, the tail steps back to its predecessor, or to null if it was the
    // only one.
    if (doc.gLibraryLinks.tail == l) doc.gLibraryLinks.tail = previous;
    --doc.gLibraryLinks.count;
    FreeLink(l);
    return 1;
  }
  return 0;
}
int RemoveLibraryLink(LibraryLink* link) { return RemoveLibraryLink(Doc(), link); }

// The kept nodes are relinked, not copied, so pointers that parts hold to hierarchy file links
// stay valid.
void RemoveNonHierarchyLinks() {
  LibraryLink* l = Doc().gLibraryLinks.head;
  LibraryLinkList kept;
  for (int i = 0; l && i < Doc().gLibraryLinks.count; ++i) {
    LibraryLink* next = l->next;
    if (l->kind == kLinkHierarchyFile) {
      // Cut from the old chain; otherwise the last kept link could still lead to one that was
      // freed.
      l->next = nullptr;
      if (kept.tail) {
        kept.tail->next = l;
      } else {
        kept.head = l;
      }
      kept.tail = l;
      ++kept.count;
    } else {
      FreeLink(l);
    }
    l = next;
  }
  Doc().gLibraryLinks = kept;
}

void FreeLibraryLinks() {
  LibraryLink* l = Doc().gLibraryLinks.head;
  for (int i = 0; l && i < Doc().gLibraryLinks.count; ++i) {
    LibraryLink* next = l->next;
    FreeLink(l);
    l = next;
  }
  Doc().gLibraryLinks = LibraryLinkList();
}

// Compares the stored index, not the position. Links added since the last write or read still
// carry -1 and cannot be found.
LibraryLink* FindLibraryLinkByIndex(int n) {
  if (n < 0 || n >= Doc().gLibraryLinks.count) return nullptr;
  LibraryLink* l = Doc().gLibraryLinks.head;
  for (int i = 0; l && i < Doc().gLibraryLinks.count; ++i, l = l->next) {
    if (l->index == n) return l;
  }
  return nullptr;
}

LibraryLink* FindOrAddLibraryLink(const char* text, int kind, int scope) {
  if (!text || !text[0]) return nullptr;
  // The buffer is as large as the incoming text; the resize below drops the padding after the
  // terminator.
  std::string bare(std::strlen(text) + 1, '\0');
  MakeRelativeToSchematic(text, bare.data(), bare.size());
  bare.resize(std::strlen(bare.c_str()));

  LibraryLink* l = Doc().gLibraryLinks.head;
  for (int i = 0; l && i < Doc().gLibraryLinks.count; ++i, l = l->next) {
    if (l->kind != kind || !l->path) continue;
    // For hierarchy file links the scope is ignored, so one link serves them all.
    if (kind <= kLinkDatabaseModel && l->scope != scope) continue;
    if (strcasecmp(l->path, bare.c_str()) == 0) return l;
  }
  // The text is copied before the link is made, so running out of memory leaves no empty link in
  // the list.
  char* copy = DuplicateString(bare.c_str());
  if (!copy) return nullptr;
  LibraryLink* link = NewLibraryLink();
  if (!link) {
    MemFree(copy);
    return nullptr;
  }
  link->kind = kind;
  link->scope = scope;
  link->path = copy;
  return link;
}

// Splits at the first bar: "a.lib|tt" gives "a.lib" and "tt", and a second bar stays in the
// section. Plain "a.lib" returns 0 with both buffers empty, so the caller must then use the text
// itself. Both buffers must hold size characters.
int SplitLibrarySection(const char* text, char* file, char* section, std::size_t size) {
  if (size == 0) return 0;
  file[0] = section[0] = '\0';
  const char* bar = text ? std::strchr(text, '|') : nullptr;
  if (!bar) return 0;
  std::string f(text, bar), s(bar + 1);
  std::snprintf(file, size, "%s", f.c_str());
  std::snprintf(section, size, "%s", s.c_str());
  return 1;
}

std::vector<std::uint8_t> LibraryLinkImage(const LibraryLink& link) {
  qv::ByteWriter w(kLibraryLinkSize);
  w.I32(link.index);
  w.I32(link.kind);
  w.U32(0);  // the text follows the record
  w.I32(link.scope);
  w.I32(link.reserved[0]);
  w.I32(link.reserved[1]);
  w.U32(0);  // successor
  return w.Take();
}

// The text and successor words are read and dropped to keep the following fields at their offsets;
// path and next are left alone.
void ReadLibraryLinkImage(qv::ByteReader& in, LibraryLink* link) {
  link->index = in.I32();
  link->kind = in.I32();
  in.U32();
  link->scope = in.I32();
  link->reserved[0] = in.I32();
  link->reserved[1] = in.I32();
  in.U32();
}

int WriteLibraryLinks(std::FILE* file) {
  bool ok = true;
  LibraryLink* l = Doc().gLibraryLinks.head;
  for (int i = 0; l && i < Doc().gLibraryLinks.count; ++i, l = l->next) {
    // Saving changes the live links: from here on the index equals the position in the list.
    l->index = i;
    std::vector<std::uint8_t> image = LibraryLinkImage(*l);
    // The write stands left of the "&& ok", so later links are still written after a failure and
    // the error is reported at the end.
    ok = qv::WriteFileBytes(file, image.data(), image.size()) && ok;
    // Written whole: the reader takes any length a counted string holds.
    ok = WriteCountedString16(file, l->path) && ok;
  }
  return ok ? 0 : 1;
}

// Each link joins the list before its data is read, so a failure leaves the links so far, the last
// perhaps incomplete, for the caller to free.
int ReadLibraryLinks(int count, std::FILE* file) {
  for (int i = 0; i < count; ++i) {
    LibraryLink* link = NewLibraryLink();
    if (!link) return 1;
    std::uint8_t image[kLibraryLinkSize];
    if (!qv::ReadFileBytes(file, image, sizeof image)) return 1;
    qv::ByteReader in(image, sizeof image);
    ReadLibraryLinkImage(in, link);
    // The writer stores a text whole, so every length a counted string holds
    // is taken: cutting here would leave a saved file that cannot be opened.
    qv::CountedString text = qv::ReadCountedString16(file, kMaxLinkText);
    if (text.result == qv::CountedStringResult::ReadError) return 1;
    // An empty text leaves the path null, which the purge treats as a link without text.
    if (text.result == qv::CountedStringResult::Ok && !text.text.empty()) {
      link->path = DuplicateString(text.text.c_str());
      if (!link->path) {
        ReportOutOfMemory(0);
        return 1;
      }
    }
  }
  return 0;
}
