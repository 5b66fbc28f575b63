/*
 * Checks the title block of a schematic: default texts, revision and date stamps, the shortened
 * file path, the edit dialog and the binary image. The fixture puts a fixed time in place of the
 * clock, and a lambda stands in for the dialog, so no result depends on the day or on a user.
 * Stamping follows two counters: StampRevision acts when gModifiedCount has moved since the last
 * stamp, and InitTitleBlock sets gTitleStampCount level with it.
 */
#include "schematic/model/title_block.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <string>

#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

// 5 March 2026, 14:07 local time.
std::time_t FixedTime() {
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 are March 2026. With tm_isdst at -1
  // mktime works out daylight saving itself, and the local hour is 14 in any time zone.
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class TitleBlockTest : public SchematicFixture {
 protected:
  void SetUp() override {
    SchematicFixture::SetUp();
    SetTitleBlockClock(FixedTime);
  }
  void TearDown() override {
    SetTitleBlockClock(nullptr);
    // A runner may hold references to locals of the test that set it, so it must not stay in place
    // for the next one.
    SetTitleBlockDialogRunner(nullptr);
    Doc().gSchematicPath[0] = '\0';
    SchematicFixture::TearDown();
  }
};

TEST_F(TitleBlockTest, NewBlockDefaults) {
  // A count other than 0 shows that a new block takes over the current count and so starts as
  // already stamped.
  Doc().gModifiedCount = 4;
  InitTitleBlock();
  const TitleBlock& t = Doc().gTitleBlock;
  EXPECT_STREQ(t.title, "");
  EXPECT_STREQ(t.file, "File: ");
  EXPECT_STREQ(t.page, "Page: 1 of 1");
  EXPECT_STREQ(t.number, "No:");
  EXPECT_STREQ(t.revision, "Rev: 0");
  EXPECT_STREQ(t.drawnBy, "Drawn by:");
  EXPECT_STREQ(t.created, "Created: 05-Mar-2026");
  EXPECT_STREQ(t.revised, "");
  EXPECT_STREQ(t.size, "Size: A");
  EXPECT_EQ(Doc().gTitleStampCount, 4);
  // Pages count from 0 in gCurrentPage and from 1 in the text, so 2 is shown as page 3.
  Doc().gCurrentPage = 2;
  Doc().gPageCount = 3;
  UpdateTitlePageField();
  EXPECT_STREQ(t.page, "Page: 3 of 3");
}

TEST_F(TitleBlockTest, DatesAreInTheCLocale) {
  if (!std::setlocale(LC_TIME, "de_DE.utf8")) GTEST_SKIP() << "no German locale installed";
  InitTitleBlock();
  Doc().gModifiedCount = 1;
  StampRevision();
  // The locale belongs to the whole process, so it is put back before the checks and cannot reach
  // later tests.
  std::setlocale(LC_TIME, "C");
  EXPECT_STREQ(Doc().gTitleBlock.created, "Created: 05-Mar-2026");
  EXPECT_STREQ(Doc().gTitleBlock.revised, "05-Mar-2026 14:07");
}

TEST_F(TitleBlockTest, RevisionStamp) {
  struct Case {
    const char* before;
    const char* after;
  };
  // "Rev: " is matched in either case but needs its blank: "Rev:7" stays as it is. A negative
  // number restarts at 1, and text after the number is dropped, so "12b" becomes 13. The date in
  // revised is set even where the revision text stays.
  const Case cases[] = {
      {"Rev: 0", "Rev: 1"}, {"rev: 7", "Rev: 8"}, {"Rev: -3", "Rev: 1"}, {"REV: 12b", "Rev: 13"},
      {"R7", "R7"},         {"Rev:7", "Rev:7"},
      // The highest number stays the last revision, beyond too.
      {"Rev: 2147483646", "Rev: 2147483647"}, {"Rev: 2147483647", "Rev: 2147483647"},
      {"Rev: 9999999999", "Rev: 2147483647"},
  };
  for (const Case& c : cases) {
    Doc().gModifiedCount = 0;
    InitTitleBlock();
    std::snprintf(Doc().gTitleBlock.revision, sizeof Doc().gTitleBlock.revision, "%s", c.before);
    Doc().gModifiedCount = 0;
    StampRevision();  // an unchanged document is not stamped
    EXPECT_STREQ(Doc().gTitleBlock.revision, c.before);
    EXPECT_STREQ(Doc().gTitleBlock.revised, "");
    Doc().gModifiedCount = 1;
    StampRevision();
    EXPECT_STREQ(Doc().gTitleBlock.revision, c.after) << c.before;
    EXPECT_STREQ(Doc().gTitleBlock.revised, "05-Mar-2026 14:07");
    StampRevision();  // no change since the last stamp
    EXPECT_STREQ(Doc().gTitleBlock.revision, c.after);
  }
  // InitTitleBlock starts the stamp from the current count.
  Doc().gModifiedCount = 5;
  InitTitleBlock();
  StampRevision();
  EXPECT_STREQ(Doc().gTitleBlock.revision, "Rev: 0");
  Doc().gModifiedCount = 6;
  StampRevision();
  EXPECT_STREQ(Doc().gTitleBlock.revision, "Rev: 1");
}

TEST_F(TitleBlockTest, FileFieldShortensLongPaths) {
  std::snprintf(Doc().gSchematicPath, kMaxPath, "/home/user/amp.sch");
  UpdateTitleFileField();
  EXPECT_STREQ(Doc().gTitleBlock.file, "File: /home/user/amp.sch");
  // With the 181 characters of the folder the path no longer fits the field, so the folder is
  // replaced by "..".
  std::string folder = "/" + std::string(180, 'd');
  std::snprintf(Doc().gSchematicPath, kMaxPath, "%s/amp.sch", folder.c_str());
  UpdateTitleFileField();
  EXPECT_STREQ(Doc().gTitleBlock.file, "File: ../amp.sch");
  std::string name(130, 'n');
  std::snprintf(Doc().gSchematicPath, kMaxPath, "%s/%s", folder.c_str(), name.c_str());
  UpdateTitleFileField();
  // "File: ../" and the name make 139 characters. The first 125 and two dots give 127, which
  // leaves one byte of the 128-byte field for the terminator.
  std::string expected = ("File: ../" + name).substr(0, 125) + "..";
  EXPECT_EQ(std::string(Doc().gTitleBlock.file), expected);
  EXPECT_EQ(std::string(Doc().gTitleBlock.file).size(), 127u);
}

TEST_F(TitleBlockTest, DialogReadsChangedFieldsWithinTheirLimits) {
  InitTitleBlock();
  std::string shownTitle;
  int answer = 0;
  // Each field is filled with its own letter, 'a' for field 0 up to 'j' for field 9, so a value
  // stored in the wrong place shows. All are overwritten but only four are flagged, and only those
  // may reach the block.
  SetTitleBlockDialogRunner([&](void*, TitleBlockDialogState* s) {
    shownTitle = s->fields[3];
    for (int i = 0; i < kTitleFieldCount; ++i) s->fields[i] = std::string(200, 'a' + i);
    s->changed[0] = s->changed[3] = s->changed[5] = s->changed[9] = true;
    return answer;
  });
  Doc().gModifiedCount = 7;
  // Answer 0 must leave the block and the change count alone, although the runner has filled and
  // flagged fields.
  EXPECT_EQ(EditTitleBlockDialog(nullptr), 0);
  EXPECT_STREQ(Doc().gTitleBlock.revision, "Rev: 0");
  EXPECT_EQ(Doc().gModifiedCount, 7);
  answer = 1;
  EXPECT_EQ(EditTitleBlockDialog(nullptr), 1);
  EXPECT_EQ(shownTitle, "Page: 1 of 1");
  EXPECT_EQ(std::string(Doc().gTitleBlock.title), std::string(127, 'a'));
  // The dialog limits are tighter than the stored widths: page keeps 19 characters of a 32-byte
  // field, revision 11 of 16 and size 9 of 16.
  EXPECT_EQ(std::string(Doc().gTitleBlock.page), std::string(19, 'd'));
  EXPECT_EQ(std::string(Doc().gTitleBlock.revision), std::string(11, 'f'));
  EXPECT_EQ(std::string(Doc().gTitleBlock.size), std::string(9, 'j'));
  EXPECT_STREQ(Doc().gTitleBlock.number, "No:");  // not changed in the dialog
  EXPECT_EQ(Doc().gModifiedCount, 8);  // one change more, counted
  SetTitleBlockDialogRunner(nullptr);
  EXPECT_EQ(EditTitleBlockDialog(nullptr), 0);
  EXPECT_EQ(messages_->LastText(), "Unable to display dialog");
}

TEST_F(TitleBlockTest, ImageIsTheTenFieldsInOrder) {
  InitTitleBlock();
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Amplifier");
  qv::ByteWriter out;
  WriteTitleBlockImage(out, Doc().gTitleBlock);
  ASSERT_EQ(out.bytes().size(), kTitleBlockSize);
  qv::ByteReader in(out.bytes());
  // The two fields not compared here fill the gaps at 128 to 255 and 560 to 591.
  EXPECT_EQ(in.FixedTextAt(0, 128), "Amplifier");
  EXPECT_EQ(in.FixedTextAt(256, 128), "File: ");
  EXPECT_EQ(in.FixedTextAt(384, 32), "Page: 1 of 1");
  EXPECT_EQ(in.FixedTextAt(416, 32), "No:");
  EXPECT_EQ(in.FixedTextAt(448, 16), "Rev: 0");
  EXPECT_EQ(in.FixedTextAt(464, 64), "Drawn by:");
  EXPECT_EQ(in.FixedTextAt(528, 32), "Created: 05-Mar-2026");
  EXPECT_EQ(in.FixedTextAt(592, 16), "Size: A");
  TitleBlock back;
  ASSERT_TRUE(ReadTitleBlockImage(in, &back));
  qv::ByteWriter again;
  // Writing the block read back and comparing both images covers all the fields, those two
  // included.
  WriteTitleBlockImage(again, back);
  EXPECT_EQ(ImageDifferences(out.bytes(), again.bytes()), "");
  // 600 bytes end inside the last field, which runs from 592 to 607, so the read has to refuse.
  qv::ByteReader cut(out.bytes().data(), 600);
  EXPECT_FALSE(ReadTitleBlockImage(cut, &back));
}

}  // namespace
