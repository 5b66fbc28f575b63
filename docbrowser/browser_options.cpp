/*
 * Moves the browser's options between memory and a settings store, as integers and as small byte
 * blocks. Reading works over options the caller has already filled, because several missing values
 * leave what was there. A document type is first mapped to an option slot, and its wrap mode and
 * bar layouts are reached through that slot. The store in memory keeps both kinds of value in one
 * list under joined names.
 */
#include "docbrowser/browser_options.h"

#include <algorithm>
#include <langinfo.h>

#include "common/byte_codec.h"
#include "docbrowser/doc_types.h"

namespace qv::docbrowser {
namespace {

constexpr std::uint32_t kLayoutMagic = 0x4C425651;  // "QVBL"
constexpr std::uint32_t kMaxLayoutEntries = 64;

// Section names of the stored option sets, in the order they are read and
// written; the fallback has none.
constexpr const char* kSlotSections[kOptFallback] = {"Text", "RTF", "Word6", "Write", "IP"};

std::vector<std::uint8_t> EncodeRect(const Rect32& r) {
  ByteWriter w;
  w.I32(r.left);
  w.I32(r.top);
  w.I32(r.right);
  w.I32(r.bottom);
  return w.Take();
}

// Leaves r untouched when the block is not exactly four 32-bit values long; the page margins rely
// on this to keep their defaults.
bool DecodeRect(const std::vector<std::uint8_t>& bytes, Rect32& r) {
  if (bytes.size() != 16) return false;
  ByteReader rd(bytes);
  r.left = rd.I32();
  r.top = rd.I32();
  r.right = rd.I32();
  r.bottom = rd.I32();
  return rd.ok();
}

}  // namespace

std::vector<std::uint8_t> EncodeBarLayout(const BarLayout& layout) {
  ByteWriter w;
  w.U32(kLayoutMagic);
  w.U32(static_cast<std::uint32_t>(layout.size()));
  for (const BarState& b : layout) {
    w.I32(b.barId);
    w.I32(b.visible ? 1 : 0);
  }
  return w.Take();
}

BarLayout DecodeBarLayout(const std::vector<std::uint8_t>& bytes) {
  ByteReader r(bytes);
  if (r.U32() != kLayoutMagic || !r.ok()) return {};
  std::uint32_t count = r.U32();
  // The count is limited before it is multiplied, so the product cannot wrap: 0x20000000 entries
  // would give 0 in 32 bits. Two entries need exactly 16 bytes after the count; a shorter or
  // longer block is refused.
  if (!r.ok() || count > kMaxLayoutEntries || r.remaining() != count * 8u) return {};
  BarLayout layout;
  for (std::uint32_t i = 0; i < count; ++i) {
    BarState b;
    b.barId = r.I32();
    b.visible = r.I32() != 0;
    layout.push_back(b);
  }
  return r.ok() ? layout : BarLayout{};
}

bool BarShownInLayout(const BarLayout& layout, int barId) {
  if (layout.empty()) return true;
  // A bar that a non-empty layout does not list counts as hidden.
  return std::any_of(layout.begin(), layout.end(),
                     [barId](const BarState& b) { return b.barId == barId && b.visible; });
}

void SetBarShownInLayout(BarLayout& layout, int barId, bool shown) {
  for (BarState& b : layout) {
    if (b.barId == barId) b.visible = shown;
  }
}

int DefaultUnitsForLocale() {
  // glibc answers 1 for metric and 2 for US measurement.
  const char* m = nl_langinfo(_NL_MEASUREMENT_MEASUREMENT);
  // The item is a raw byte, not a digit, hence the comparison with 2 and not '2'. Any other value
  // gives centimetres.
  return m && m[0] == 2 ? 0 : 1;
}

// Sets only what differs by locale or slot; the rest comes from the member initialisers, which
// leave the layouts and the frame rectangle empty.
BrowserOptions DefaultBrowserOptions() {
  BrowserOptions o;
  o.units = DefaultUnitsForLocale();
  o.docTypes[kOptText].wrap = kWrapNone;
  o.docTypes[kOptRtf].wrap = kWrapToWindow;
  o.docTypes[kOptWord6].wrap = kWrapToRuler;
  o.docTypes[kOptWrite].wrap = kWrapToRuler;
  o.docTypes[kOptEmbedded].wrap = kWrapToRuler;
  o.docTypes[kOptFallback].wrap = kWrapNone;
  return o;
}

int DocTypeOptionsSlotFor(int docType) {
  switch (docType) {
    case kDocTypeWord6Original:
    case kDocTypeWord6: return kOptWord6;
    case kDocTypeWrite: return kOptWrite;
    case kDocTypeRtf: return kOptRtf;
    case kDocTypeText:
    case kDocTypeOemText: return kOptText;
    case kDocTypeEmbedded: return kOptEmbedded;
    // Unknown types share this slot, so the result is always a valid index. The registry loops
    // stop before it, so changes made there are not stored.
    default: return kOptFallback;
  }
}

DocTypeOptions& DocTypeOptionsFor(BrowserOptions& options, int docType) {
  return options.docTypes[DocTypeOptionsSlotFor(docType)];
}

// The reference points into options, so a change through it is what the next write stores.
BarLayout& BarLayoutFor(BrowserOptions& options, int docType, bool primary) {
  DocTypeOptions& o = DocTypeOptionsFor(options, docType);
  return primary ? o.primary : o.auxiliary;
}

// On a 1920 by 1080 screen {-50, 20, 800, 600} becomes {0, 20, 800, 600}, while {1915, 0, 2500,
// 900} keeps a width of 5 and comes back empty.
Rect32 ClampFrameRect(const Rect32& rect, int screenWidth, int screenHeight) {
  Rect32 r;
  r.left = std::max(rect.left, 0);
  r.top = std::max(rect.top, 0);
  r.right = std::min(rect.right, screenWidth);
  r.bottom = std::min(rect.bottom, screenHeight);
  if (r.right - r.left < 10 || r.bottom - r.top < 10) return Rect32{};
  return r;
}

void ReadRegistryOptions(SettingsStore& store, BrowserOptions& options, int screenWidth, int screenHeight) {
  int v = 0;
  if (store.ReadInt("Options", "WordSel", v)) options.wordSel = v;
  // Set before the read, so a missing or out-of-range stored value falls back to the locale and
  // not to what the caller had.
  options.units = DefaultUnitsForLocale();
  if (store.ReadInt("Options", "Units", v) && v >= 0 && v <= 3) options.units = v;
  if (store.ReadInt("Options", "Maximized", v)) options.maximized = v;
  std::vector<std::uint8_t> bytes;
  Rect32 rect;
  // A missing or malformed rectangle becomes empty and stays so through the clamp.
  if (!(store.ReadBytes("Options", "FrameRect", bytes) && DecodeRect(bytes, rect))) rect = Rect32{};
  options.frameRect = ClampFrameRect(rect, screenWidth, screenHeight);
  Rect32 margins{1800, 1440, 1800, 1440};
  // The result can be ignored, since a block of the wrong size leaves the defaults in margins.
  if (store.ReadBytes("Options", "PageMargin", bytes)) DecodeRect(bytes, margins);
  options.pageMargins = margins;
  for (int slot = 0; slot < kOptFallback; ++slot) {
    DocTypeOptions& o = options.docTypes[slot];
    // A block that is present but does not decode replaces the layout with an empty one; an absent
    // block leaves the layout alone.
    if (store.ReadBytes(kSlotSections[slot], "Layout2", bytes)) o.primary = DecodeBarLayout(bytes);
    if (store.ReadBytes(kSlotSections[slot], "LayoutAux2", bytes)) o.auxiliary = DecodeBarLayout(bytes);
    if (store.ReadInt(kSlotSections[slot], "Wrap", v) && v >= kWrapNone && v <= kWrapToRuler) o.wrap = v;
  }
}

// Sections and value names must match those ReadRegistryOptions uses, or a value is lost at the
// next start. Flush follows the last write so that it covers the whole set.
void WriteRegistryOptions(SettingsStore& store, const BrowserOptions& options) {
  store.WriteInt("Options", "WordSel", options.wordSel);
  store.WriteInt("Options", "Units", options.units);
  store.WriteInt("Options", "Maximized", options.maximized);
  store.WriteBytes("Options", "FrameRect", EncodeRect(options.frameRect));
  store.WriteBytes("Options", "PageMargin", EncodeRect(options.pageMargins));
  for (int slot = 0; slot < kOptFallback; ++slot) {
    const DocTypeOptions& o = options.docTypes[slot];
    store.WriteBytes(kSlotSections[slot], "Layout2", EncodeBarLayout(o.primary));
    store.WriteBytes(kSlotSections[slot], "LayoutAux2", EncodeBarLayout(o.auxiliary));
    store.WriteInt(kSlotSections[slot], "Wrap", o.wrap);
  }
  store.Flush();
}

// The pointer leads into the vector and is good only until the next entry is appended.
MemorySettingsStore::Value* MemorySettingsStore::Find(const std::string& name) {
  for (auto& [n, v] : values_) {
    if (n == name) return &v;
  }
  return nullptr;
}

bool MemorySettingsStore::ReadInt(const std::string& section, const std::string& key, int& value) {
  Value* v = Find(section + "/" + key);
  // A value stored as bytes counts as missing here, as an integer does in ReadBytes.
  if (!v || !v->isInt) return false;
  value = v->i;
  return true;
}

void MemorySettingsStore::WriteInt(const std::string& section, const std::string& key, int value) {
  Value* v = Find(section + "/" + key);
  if (!v) {
    values_.emplace_back(section + "/" + key, Value{});
    v = &values_.back().second;
  }
  v->isInt = true;
  v->i = value;
}

bool MemorySettingsStore::ReadBytes(const std::string& section, const std::string& key,
                                    std::vector<std::uint8_t>& value) {
  Value* v = Find(section + "/" + key);
  if (!v || v->isInt) return false;
  value = v->bytes;
  return true;
}

void MemorySettingsStore::WriteBytes(const std::string& section, const std::string& key,
                                     const std::vector<std::uint8_t>& value) {
  Value* v = Find(section + "/" + key);
  if (!v) {
    values_.emplace_back(section + "/" + key, Value{});
    v = &values_.back().second;
  }
  // Both kinds share one entry per name, so the last write decides which of the two reads
  // succeeds.
  v->isInt = false;
  v->bytes = value;
}

}  // namespace qv::docbrowser
