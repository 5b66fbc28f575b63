// The older option table of independent sources brought to the current
// layout: what each entry becomes, the defaults of what the table lacks, and
// which tables are left alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "schematic/model/memory.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/source_option_conversion.h"
#include "schematic/model/source_options.h"
#include "schematic/model/text_utils.h"
#include "tests/schematic/model/legacy_fixture_builder.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

class SourceConversionTest : public SchematicFileFixture {
 protected:
  void TearDown() override {
    for (PartRecord& p : parts_) ClearPart(&p);
    ResetSourceEditState();
    SchematicFileFixture::TearDown();
  }

  // A voltage source part holding the table (entries as stored).
  PartRecord* Source(const std::vector<LegacyAttribute>& table, const char* value = "") {
    parts_.emplace_back();
    PartRecord* p = &parts_.back();
    InitPart(p);
    p->deviceLetter[0] = 'V';
    std::snprintf(p->value, sizeof p->value, "%s", value);
    if (table.empty()) return p;
    p->attributes = static_cast<PartAttribute*>(MemAlloc(table.size() * sizeof(PartAttribute)));
    p->attributeCount = static_cast<int>(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
      p->attributes[i] = {table[i].code, table[i].value,
                          table[i].text.empty() ? nullptr : DuplicateString(table[i].text.c_str())};
    return p;
  }

  const SourceEditState& Loaded(PartRecord* p) {
    LoadSourceOptions(p);
    return Session().gSourceEditState;
  }

  std::vector<PartRecord> parts_ = std::vector<PartRecord>(0);

 public:
  SourceConversionTest() { parts_.reserve(8); }
};

TEST_F(SourceConversionTest, EveryEntryLandsInItsOption) {
  PartRecord* p = Source(OlderSourceTable());
  ConvertSourceOptions(p);
  const SourceEditState& s = Loaded(p);
  EXPECT_EQ(s.dcEnabled, 1);
  EXPECT_STREQ(s.dcValue, "5");
  EXPECT_EQ(s.acEnabled, 1);
  EXPECT_STREQ(s.acMagnitude, "1");  // the number, as %G
  EXPECT_STREQ(s.acPhase, " ");      // a phase of 0 keeps the default
  EXPECT_EQ(s.functionKind, kSourcePulse);
  EXPECT_EQ(s.userAttributes, 0);
  EXPECT_EQ(s.functions[kSourcePulse].state, 1);
  EXPECT_STREQ(s.functions[kSourcePulse].params[0], "0");
  EXPECT_STREQ(s.functions[kSourcePulse].params[7], "3");  // the eighth PULSE text
  // Slots whose index word is -1 keep their defaults.
  EXPECT_EQ(s.functions[kSourceExp].state, -1);
  EXPECT_EQ(s.functions[kSourceSin].state, -1);
  ASSERT_EQ(s.pwlCount, 2);
  EXPECT_STREQ(s.pwlPoints[0], "0,0");
  EXPECT_STREQ(s.pwlPoints[1], "1m,5");
}

TEST_F(SourceConversionTest, NumbersForMagnitudeAndPhaseAndTheUserWord) {
  std::vector<LegacyAttribute> t = OlderSourceTable();
  t[3] = {0, 2.5, ""};
  t[4] = {0, -90, ""};
  t[6].code = 0;
  PartRecord* p = Source(t);
  ConvertSourceOptions(p);
  const SourceEditState& s = Loaded(p);
  EXPECT_STREQ(s.acMagnitude, "2.5");
  EXPECT_STREQ(s.acPhase, "-90");
  EXPECT_EQ(s.userAttributes, 1);
}

TEST_F(SourceConversionTest, FilesBefore585TakeSevenPulseTexts) {
  PartRecord* p = Source(OlderSourceTable());
  EXPECT_EQ(ConvertSourceOptionsBefore585(p), 1);
  const SourceEditState& s = Loaded(p);
  EXPECT_STREQ(s.functions[kSourcePulse].params[6], "2u");
  EXPECT_STREQ(s.functions[kSourcePulse].params[7], "");
}

TEST_F(SourceConversionTest, ShortOrMissingTables) {
  // No table: neither conversion touches the part.
  PartRecord* none = Source({}, "DC 1");
  ConvertSourceOptions(none);
  EXPECT_EQ(ConvertSourceOptionsBefore585(none), 0);
  EXPECT_EQ(none->attributeCount, 0);
  EXPECT_EQ(none->attributes, nullptr);

  // A table of 5 entries is not read: the defaults are stored, and a value
  // typed by the user keeps the netlist on the user's texts.
  std::vector<LegacyAttribute> five(5, LegacyAttribute{1, 0, "x"});
  PartRecord* typed = Source(five, "DC 1");
  EXPECT_EQ(ConvertSourceOptionsBefore585(typed), 0);
  EXPECT_EQ(typed->attributeCount, 5);
  ConvertSourceOptions(typed);
  const SourceEditState& s = Loaded(typed);
  EXPECT_EQ(s.dcEnabled, -1);
  EXPECT_EQ(s.userAttributes, 1);
}

TEST_F(SourceConversionTest, DataBeyondTheTableKeepTheDefaults) {
  std::vector<LegacyAttribute> t = OlderSourceTable();
  t[12].code = 30;     // SIN data would run past the end
  t[28].code = 40000;  // PWL point count far beyond the table
  PartRecord* p = Source(t);
  ConvertSourceOptions(p);
  const SourceEditState& s = Loaded(p);
  EXPECT_EQ(s.functions[kSourceSin].state, -1);
  EXPECT_EQ(s.pwlCount, 2);  // the points the table holds
}

// An index word of a damaged file at the end of the int range: the entries
// of its slot are counted without wrapping into the table (2147483647 + 6
// once read far outside it), the slot keeps its defaults, and the table is
// told not to fit, which the readers take as damage.
TEST_F(SourceConversionTest, SlotIndexOverflowKeepsTheDefaultsAndDoesNotFit) {
  EXPECT_TRUE(OldSourceTableFits(Source(OlderSourceTable()), 8));
  EXPECT_TRUE(OldSourceTableFits(Source({}), 8));  // no table: nothing to fit
  for (int slot = 0; slot < 6; ++slot) {
    for (std::int32_t word : {0x7fffffff, 0x7ffffffa, 33, 40}) {
      SCOPED_TRACE(testing::Message() << "slot " << slot << " word " << word);
      std::vector<LegacyAttribute> t = OlderSourceTable();
      t[7 + slot].code = word;
      PartRecord* p = Source(t);
      EXPECT_FALSE(OldSourceTableFits(p, 8));
      ConvertSourceOptions(p);
      const SourceEditState& s = Loaded(p);
      EXPECT_EQ(s.functions[slot + 1].state, -1);
      EXPECT_EQ(s.dcEnabled, 1);  // the rest of the table is read
    }
  }
  // Files before 5.85: PULSE data of seven texts fit where eight would not.
  std::vector<LegacyAttribute> t = OlderSourceTable();
  t.resize(30);
  t[9].code = 22;  // PULSE in the PWL's place: entries 22 to 29
  t[10].code = -1;
  EXPECT_TRUE(OldSourceTableFits(Source(t), 7));
  EXPECT_FALSE(OldSourceTableFits(Source(t), 8));
}

TEST_F(SourceConversionTest, AllPagesByVersion) {
  for (int page = 0; page < 2; ++page) {
    if (page > 0) AddPage(page);
    PartRecord* p = NewPart();
    p->deviceLetter[0] = 'V';
    const std::vector<LegacyAttribute> t = OlderSourceTable();
    AllocPartAttributes(p, static_cast<int>(t.size()));
    for (std::size_t i = 0; i < t.size(); ++i)
      p->attributes[i] = {t[i].code, t[i].value, t[i].text.empty() ? nullptr : DuplicateString(t[i].text.c_str())};
    SavePageState(page);
  }
  Doc().gPageCount = 2;
  ConvertSourcePartsOfAllPages(580);
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    const SourceEditState& s = Loaded(Doc().gPageTable[page].partHead);
    EXPECT_EQ(s.functionKind, kSourcePulse);
    EXPECT_STREQ(s.functions[kSourcePulse].params[7], "");  // before 5.85: seven texts
    ASSERT_EQ(s.pwlCount, 2);
  }
}

}  // namespace
