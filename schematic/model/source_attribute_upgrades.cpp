/*
 * Brings the attribute array of a source part to the layout where function entries start at 20 and
 * each PWL point is one text. One routine moves the entries into a larger array, the other walks
 * the function blocks and rewrites points in place. Both find the first block through the code of
 * entry 8.
 */
#include "schematic/model/source_attribute_upgrades.h"

#include <cstdio>
#include <cstring>

#include "schematic/model/memory.h"
#include "schematic/model/part_records.h"
#include "schematic/model/text_utils.h"

namespace {

constexpr int kFunctionEntriesStart = 20;
constexpr int kMaxFunctionBlocks = 10;
constexpr int kPwlKind = 4;

void ReplaceText(PartAttribute* entry, const char* text) {
  MemFree(entry->text);
  entry->text = text ? DuplicateString(text) : nullptr;
}

}  // namespace

void ConvertSourceAttributeLayout(PartRecord* part) {
  if (!part || !part->attributes || part->attributeCount <= 9) return;
  int count = part->attributeCount;
  int s = part->attributes[8].code;
  if (s < 10 || s > 19) return;
  int newCount = count + 10;
  auto* entries = static_cast<PartAttribute*>(MemAlloc(static_cast<std::size_t>(newCount) * sizeof(PartAttribute)));
  if (!entries) return;
  for (int i = 0; i < newCount; ++i) entries[i] = {0, 0.0, nullptr};
  PartAttribute* old = part->attributes;
  for (int i = 0; i < 10; ++i) {
    entries[i] = old[i];
    // The text now belongs to the new array; without the null, the freeing loop below would
    // release it.
    old[i].text = nullptr;
  }
  for (int i = s; i < count; ++i) {
    // Ten extra entries are enough because s is at least 10. With s = 12 and count = 30, entries
    // 12 to 29 land at 20 to 37 of 40.
    entries[kFunctionEntriesStart + i - s] = old[i];
    old[i].text = nullptr;
  }
  // The entries between 10 and s held nothing the current layout keeps.
  for (int i = 0; i < count; ++i) MemFree(old[i].text);
  MemFree(old);
  entries[8].code = kFunctionEntriesStart;
  entries[9].code += kFunctionEntriesStart - s;
  part->attributes = entries;
  part->attributeCount = newCount;
}

void ConvertOldPwlPoints(PartRecord* part) {
  if (!part || !part->attributes || part->attributeCount < 11) return;
  PartAttribute* a = part->attributes;
  const int count = part->attributeCount;
  int i = a[8].code;
  for (int block = 0; block < kMaxFunctionBlocks && i >= 0 && i < count; ++block) {
    int kind = a[i].code;
    if (kind <= 0) break;
    i += 2;  // the kind entry and the one after it
    if (i >= count) break;
    int params = a[i].code;
    ++i;
    if (params < 0) params = 0;
    if (params >= count) break;  // more parameters than entries: damage
    i += kind == 2 ? 1 : params;
    if (kind == kPwlKind) {
      if (i >= count) break;
      int points = a[i].code;
      int last = i;
      for (int p = 0; p < points; ++p) {
        // Numbers come from the value member and results go to the text member, so storing one
        // point cannot spoil a later pair. With the count at 30, point 1 is read from 33 and 34
        // and stored at 32.
        int timeEntry = i + 1 + 2 * p;
        int valueEntry = timeEntry + 1;
        if (valueEntry >= count) break;
        char timeText[40], valueText[40], text[96];
        FormatEngineering(a[timeEntry].value, -1, timeText);
        FormatEngineering(a[valueEntry].value, -1, valueText);
        std::snprintf(text, sizeof text, "%s,%s", timeText, valueText);
        if (std::strlen(text) < 3) break;
        ReplaceText(&a[i + 1 + p], text);
        last = valueEntry;
      }
      i = last + 1;
    }
  }
}
