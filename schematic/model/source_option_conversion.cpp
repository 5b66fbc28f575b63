#include "schematic/model/source_option_conversion.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/source_attribute_upgrades.h"
#include "schematic/model/source_options.h"
#include "schematic/model/text_utils.h"

namespace {

constexpr int kConversionSlots = 6;  // EXP, FILE, PULSE, PWL, SFFM, SIN
constexpr int kFirstSlotEntry = 7;   // entries 7 to 12 point at the slots' data
constexpr int kReadableTable = 13;   // entries a table needs to be read at all

// The working record of one conversion.
struct SourceConversion {
  bool read = false;
  std::int32_t dcEnable = -1;
  char dcText[128] = {};
  std::int32_t acEnable = -1;
  char magnitude[64] = "1";
  char phase[64] = " ";
  std::int32_t function = -1;
  std::int32_t userWord = 1;
  std::int32_t slotKind[kConversionSlots] = {-1, -1, -1, -1, -1, -1};
  char slotTexts[kConversionSlots][kSourceFunctionParams][64] = {};
  std::vector<double> pwlTimes;
  std::vector<double> pwlValues;

  SourceConversion() {
    // EXP, PULSE, SFFM and SIN start at 0.
    for (int slot : {0, 2, 4, 5}) std::strcpy(slotTexts[slot][0], "0");
  }
};

// A text into a fixed field, cut to what the field holds.
template <std::size_t N>
void Copy(char (&field)[N], const char* text) {
  std::size_t n = std::strlen(text);
  if (n > N - 1) n = N - 1;
  std::memset(field, 0, N);
  std::memcpy(field, text, n);
}

// Entries are counted in 64 bits: an index word of the file plus the offset
// of a slot's last entry must not wrap (2147483647 + 6) into the table.
class OldTable {
 public:
  explicit OldTable(const PartRecord* part) : part_(part) {}
  bool Has(std::int64_t entry) const { return entry >= 0 && entry < part_->attributeCount; }
  std::int32_t Word(std::int64_t entry) const { return Has(entry) ? part_->attributes[entry].code : 0; }
  double Value(std::int64_t entry) const { return Has(entry) ? part_->attributes[entry].value : 0; }
  const char* Text(std::int64_t entry) const { return Has(entry) ? part_->attributes[entry].text : nullptr; }

 private:
  const PartRecord* part_;
};

// Texts of a slot: how many each slot has, by slot (FILE: its file name).
int SlotTextCount(int slot, int pulseTexts) {
  switch (slot) {
    case 0: return 6;
    case 1: return 1;
    case 2: return pulseTexts;
    case 3: return 5;
    case 4: return 5;
    default: return 6;
  }
}

// Whether the data of a slot whose first entry is n lie wholly inside the
// table (PWL: up to its point count).
bool SlotFits(const OldTable& t, int slot, std::int64_t n, int pulseTexts) {
  return t.Has(n + SlotTextCount(slot, pulseTexts)) && (slot != 3 || t.Has(n + 6));
}

void ReadOldTable(const OldTable& t, int pulseTexts, SourceConversion* c) {
  c->read = true;
  c->dcEnable = t.Word(0);
  if (t.Text(1)) Copy(c->dcText, t.Text(1));
  c->acEnable = t.Word(2);
  char number[64];
  if (t.Text(3)) {
    Copy(c->magnitude, t.Text(3));
  } else {
    std::snprintf(number, sizeof number, "%G", t.Value(3));
    Copy(c->magnitude, number);
  }
  if (t.Text(4)) {
    Copy(c->phase, t.Text(4));
  } else if (t.Value(4) != 0) {
    std::snprintf(number, sizeof number, "%G", t.Value(4));
    Copy(c->phase, number);
  }
  c->function = t.Word(5);
  c->userWord = t.Word(6);
  for (int slot = 0; slot < kConversionSlots; ++slot) {
    const std::int64_t n = t.Word(kFirstSlotEntry + slot);
    const int texts = SlotTextCount(slot, pulseTexts);
    // A slot whose data do not lie wholly inside the table keeps its defaults.
    if (n < 0 || !SlotFits(t, slot, n, pulseTexts)) continue;
    c->slotKind[slot] = t.Word(n);
    for (int j = 0; j < texts; ++j)
      if (t.Text(n + 1 + j)) Copy(c->slotTexts[slot][j], t.Text(n + 1 + j));
    if (slot == 3) {
      const std::int64_t points = t.Word(n + 6);
      for (std::int64_t j = 0; j < points && t.Has(n + 8 + 2 * j); ++j) {
        c->pwlTimes.push_back(t.Value(n + 7 + 2 * j));
        c->pwlValues.push_back(t.Value(n + 8 + 2 * j));
      }
    }
  }
}

// Into gSourceEditState, which has been reset.
void CopySourceConversion(const SourceConversion& c) {
  SourceEditState& s = Session().gSourceEditState;
  s.anySpec = c.read ? 1 : 0;
  s.dcEnabled = c.dcEnable;
  Copy(s.dcValue, c.dcText);
  s.acEnabled = c.acEnable;
  Copy(s.acMagnitude, c.magnitude);
  Copy(s.acPhase, c.phase);
  s.functionKind = c.function;
  if (c.userWord == 0) s.userAttributes = 1;
  for (int slot = 0; slot < kConversionSlots; ++slot) {
    SourceFunctionState& f = s.functions[slot + 1];
    f.state = c.slotKind[slot];
    if (slot + 1 == kSourceFile) {
      Copy(s.fileName, c.slotTexts[slot][0]);
      continue;
    }
    for (int j = 0; j < kSourceFunctionParams; ++j) Copy(f.params[j], c.slotTexts[slot][j]);
  }
  int points = static_cast<int>(c.pwlTimes.size());
  if (points > 0 && AllocSourcePwlPoints(points)) {
    for (int j = 0; j < points; ++j) {
      char time[64], value[64];
      FormatEngineering(c.pwlTimes[j], -1, time);
      FormatEngineering(c.pwlValues[j], -1, value);
      Copy(s.pwlPoints[j], (std::string(time) + "," + value).c_str());
    }
  }
}

void StoreConversion(PartRecord* part, const SourceConversion& c) {
  ResetSourceEditState();
  CopySourceConversion(c);
  StoreSourceOptions(part);
  FreeSourcePwlPoints();
}

}  // namespace

bool OldSourceTableFits(const PartRecord* part, int pulseTexts) {
  if (!part || !part->attributes || part->attributeCount < kReadableTable) return true;
  const OldTable t(part);
  for (int slot = 0; slot < kConversionSlots; ++slot) {
    const std::int64_t n = t.Word(kFirstSlotEntry + slot);
    if (n >= 0 && !SlotFits(t, slot, n, pulseTexts)) return false;
  }
  return true;
}

void ConvertSourceOptions(PartRecord* part) {
  if (!part || !part->attributes || part->attributeCount == 0) return;
  SourceConversion c;
  if (part->attributeCount >= kReadableTable) {
    ReadOldTable(OldTable(part), 8, &c);
  } else if (part->value[0]) {
    c.userWord = 0;
  }
  StoreConversion(part, c);
}

int ConvertSourceOptionsBefore585(PartRecord* part) {
  if (!part || !part->attributes || part->attributeCount < kReadableTable) return 0;
  SourceConversion c;
  ReadOldTable(OldTable(part), 7, &c);
  StoreConversion(part, c);
  return 1;
}

void ConvertSourcePartsOfAllPages(int versionNumber) {
  for (int page = 0; page < Doc().gPageCount && page < kMaxPages; ++page) {
    // A page is walked in its slot; the current page only in the live lists
    // when it was never saved.
    const bool current = page == Doc().gCurrentPage && !Doc().gPageTable[page].used;
    PartRecord* p = current ? Doc().gPartListHead : Doc().gPageTable[page].partHead;
    int count = current ? Doc().gPartCount : Doc().gPageTable[page].partCount;
    for (int i = 0; p && i < count; ++i, p = p->next) {
      if (IndependentSourceKind(p) == 0) continue;
      if (versionNumber < 585)
        ConvertSourceOptionsBefore585(p);
      else
        ConvertSourceOptions(p);
      ConvertSourceAttributeLayout(p);
    }
  }
}
