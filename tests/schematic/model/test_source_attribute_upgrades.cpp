// Source options of older files brought to the current attribute layout.
#include <gtest/gtest.h>

#include <string>

#include "schematic/model/memory.h"
#include "schematic/model/part_records.h"
#include "schematic/model/source_attribute_upgrades.h"
#include "schematic/model/text_utils.h"

namespace {

struct Part {
  PartRecord record;
  explicit Part(int count) {
    InitPart(&record);
    AllocPartAttributes(&record, count);
  }
  ~Part() { FreePartAttributes(&record); }
  PartAttribute& operator[](int i) { return record.attributes[i]; }
};

std::string Text(const PartAttribute& a) { return a.text ? a.text : "-"; }

TEST(SourceAttributeUpgrades, FunctionEntriesMoveToTwenty) {
  Part p(25);
  for (int i = 0; i < 25; ++i) {
    p[i].code = 100 + i;
    p[i].value = i;
    p[i].text = DuplicateString(("t" + std::to_string(i)).c_str());
  }
  p[8].code = 12;  // the function entries start at 12
  p[9].code = 14;  // the active function's entry
  ConvertSourceAttributeLayout(&p.record);
  ASSERT_EQ(p.record.attributeCount, 35);
  EXPECT_EQ(p[0].code, 100);
  EXPECT_EQ(Text(p[7]), "t7");
  EXPECT_EQ(p[8].code, 20);
  EXPECT_EQ(p[9].code, 22);
  for (int i = 10; i < 20; ++i) EXPECT_EQ(Text(p[i]), "-") << i;
  EXPECT_EQ(p[20].code, 112);
  EXPECT_EQ(Text(p[20]), "t12");
  EXPECT_EQ(Text(p[32]), "t24");
  EXPECT_EQ(Text(p[33]), "-");

  // A layout that starts at 20 already stays as it is.
  ConvertSourceAttributeLayout(&p.record);
  EXPECT_EQ(p.record.attributeCount, 35);
}

TEST(SourceAttributeUpgrades, PiecewiseLinearPointsBecomeTexts) {
  Part p(40);
  p[8].code = 20;
  // A SIN block (kind 6) with two parameters, then a PWL block (kind 4)
  // without parameters and with two points.
  p[20].code = 6;
  p[22].code = 2;
  p[25].code = 4;
  p[27].code = 0;
  p[28].code = 2;
  p[29].value = 0;
  p[30].value = 0;
  p[31].value = 1e-3;
  p[32].value = 5;
  ConvertOldPwlPoints(&p.record);
  char time[40], value[40];
  FormatEngineering(1e-3, -1, time);
  FormatEngineering(5, -1, value);
  EXPECT_EQ(Text(p[29]), "0,0");
  EXPECT_EQ(Text(p[30]), std::string(time) + "," + value);
  EXPECT_EQ(p[31].value, 1e-3);  // the numbers stay
  EXPECT_EQ(Text(p[31]), "-");
}

TEST(SourceAttributeUpgrades, DamagedCountsStayInsideTheArray) {
  Part p(21);
  p[8].code = 15;
  p[15].code = 4;
  p[17].code = 0x7fffffff;  // parameters
  ConvertOldPwlPoints(&p.record);
  p[8].code = 20;
  p[20].code = 4;
  ConvertOldPwlPoints(&p.record);
  p[8].code = -5;
  ConvertOldPwlPoints(&p.record);
  SUCCEED();
}

}  // namespace
