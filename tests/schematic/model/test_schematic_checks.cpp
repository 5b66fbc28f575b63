// The page checks run after every read and before every write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/wires.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

// Runs the page checks over documents that are damaged on purpose and looks at what is deleted,
// moved or repaired, what the user is told or asked, and whether the document counts as modified.
// Most tests place parts of the one symbol made in SetUp and then spoil a field, a pointer or a
// count. Answers have to be queued before a check runs, because it asks its questions while it
// works. TakeMessages hands over the texts shown since it was last called, so each check can be
// judged by itself.
class SchematicChecksTest : public SchematicFileFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the symbol is added to the document it prepares.
    SchematicFileFixture::SetUp();
    // The box is 64 wide and 16 high; the unequal sides let a test tell a rotated box from an
    // unrotated one.
    res_ = AddSymbol("R", kSymbolPart, "M(-16,0);V(16,0)", {-32, -8, 32, 8}, {{2, -32, 0, -16}, {4, 32, 0, 16}});
  }
  SymbolRecord* res_ = nullptr;
};

TEST_F(SchematicChecksTest, InvalidPartsAreDeleted) {
  AddPart(res_, "R1", 0, 0);     // at the origin: invalid
  AddPart(res_, "R2", 0, 16);    // on the left edge: kept
  PartRecord* orphan = AddPart(res_, "R3", 64, 64);
  SubcktRecord stranger{};
  orphan->owner = &stranger;     // owned by no circuit of the page
  SymbolRecord loose;
  SymbolInit(&loose);
  AddPart(res_, "R4", 96, 96)->symbol = &loose;  // a symbol outside the table
  // Set to zero after the parts are placed, so that what is counted below comes from the check
  // alone.
  Doc().gModifiedCount = 0;
  EXPECT_EQ(CheckSchematicData(), 1);
  EXPECT_EQ(Doc().gPartCount, 1);
  EXPECT_STREQ(Doc().gPartListHead->reference, "R2");
  // Three deletions in one check count as one modification, and they share one message.
  EXPECT_EQ(Doc().gModifiedCount, 1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"3 invalid parts found and deleted"});
}

TEST_F(SchematicChecksTest, MisalignedPartsMoveOnlyWithYes) {
  AddPart(res_, "R1", 203, 200);
  AddPart(res_, "R2", 300, 301);
  messages_->QueueAnswer(qv::BoxAnswer::No);
  CheckSchematicData();
  // No leaves both parts where they are. The message names only the first misaligned part, and R2
  // is not asked about separately.
  EXPECT_EQ(Doc().gPartListHead->x, 203);
  EXPECT_EQ(Doc().gPartListHead->next->y, 301);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Misaligned part R1 found, realign part?"});

  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  Doc().gModifiedCount = 0;
  CheckSchematicData();
  // Coordinates go to the nearest multiple of 8: 203 down to 200 and 301 up to 304.
  EXPECT_EQ(Doc().gPartListHead->x, 200);
  EXPECT_EQ(Doc().gPartListHead->next->y, 304);
  EXPECT_EQ(Doc().gModifiedCount, 1);
  EXPECT_EQ(TakeMessages().size(), 1u);  // one question for both
}

// An old file stores no boxes: the check gives each rotated part the box of
// its orientation, also after the realignment was declined.
TEST_F(SchematicChecksTest, DeclinedRealignmentStillGivesRotatedPartsTheirBoxes) {
  AddPart(res_, "V1", 203, 200);
  PartRecord* rotated = AddPart(res_, "R1", 400, 400);
  rotated->orientCount = 1;
  rotated->orientOps[0] = kOrientRotate;
  rotated->box = {-32, -8, 32, 8};  // as read: the symbol's unrotated box
  messages_->QueueAnswer(qv::BoxAnswer::No);
  CheckSchematicData();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Misaligned part V1 found, realign part?"});
  EXPECT_EQ(Doc().gPartListHead->x, 203);
  // The symbol's box is 64 by 16, so one rotation makes it 16 wide and 64 high. Only the extents
  // are compared, not where the corners lie.
  EXPECT_EQ(rotated->box.x2 - rotated->box.x1, 16);
  EXPECT_EQ(rotated->box.y2 - rotated->box.y1, 64);
}

TEST_F(SchematicChecksTest, ListsThatDisagreeWithTheirCountsAreRepaired) {
  AddPart(res_, "R1", 200, 200);
  AddPart(res_, "R2", 264, 200);
  Doc().gPartCount = 5;  // the list ends early
  WireRecord* w = NewWire();
  w->orientation = kWireHorizontal;
  w->x1 = 203;
  w->y1 = 100;
  // Only the start and the length are given. The check works out x2 itself: 203 goes to 200, and
  // 200 + 64 = 264.
  w->dx = 64;
  w->owner = Doc().gSubcktListHead;
  // One wire exists but two are counted, the same disagreement as the 5 for two parts.
  Doc().gWireCount = 2;
  CheckSchematicData();
  EXPECT_EQ(Doc().gPartCount, 2);
  EXPECT_EQ(Doc().gWireCount, 1);
  // The wire is put on the grid, its end following its start.
  EXPECT_EQ(w->x1, 200);
  EXPECT_EQ(w->x2, 264);
  std::vector<std::string> messages = TakeMessages();
  EXPECT_EQ(messages[0], "Corrupted parts list detected - list truncated");
  EXPECT_EQ(messages[1], "Corrupted wire list detected - list truncated");

  // A list that runs on past its count is cut after the counted records.
  PartRecord* second = Doc().gPartListHead->next;
  // The second part is remembered before this, because the check cuts the link that leads to it.
  Doc().gPartCount = 1;
  CheckSchematicData();
  EXPECT_EQ(Doc().gPartListTail, Doc().gPartListHead);
  EXPECT_EQ(Doc().gPartListHead->next, nullptr);
  EXPECT_EQ(TakeMessages()[0], "Unterminated parts list detected - list truncated");
  // The check unlinks the surplus part without freeing it, so the test frees the chain itself,
  // with a count of its own that starts at the one record in it.
  int cut = 1;
  FreePartChain(second, &cut);
}

TEST_F(SchematicChecksTest, EmptyLabelsTextsAndBlocksAreDeleted) {
  WireRecord* w = NewWire();
  w->orientation = kWireHorizontal;
  w->x1 = 200;
  w->y1 = 200;
  w->dx = 64;
  w->x2 = 264;
  w->y2 = 200;
  w->owner = Doc().gSubcktListHead;
  NodeLabelRecord* empty = NewNodeLabel();
  empty->x = 216;
  empty->y = 200;
  // A label of zero width is taken as empty, although its position lies on the wire.
  empty->width = 0;
  empty->owner = Doc().gSubcktListHead;
  w->label = empty;
  TextRecord* blank = NewTextObject();
  blank->owner = Doc().gSubcktListHead;
  TextRecord* box = NewTextObject();
  // The box flag does not save a text without characters: this one and the blank one make up the 2
  // in the message.
  box->boxFlag = 1;
  box->owner = Doc().gSubcktListHead;
  TextRecord* odd = NewTextObject();
  std::strcpy(odd->text, "kept");
  // The text has content, so it is kept and mended instead: the unknown netlist use becomes
  // automatic, and the null owner becomes the top-level circuit.
  odd->netlistUse = 7;
  odd->owner = nullptr;
  SubcktRecord* block = NewSubckt();
  std::strcpy(block->name, "EMPTY");
  JunctionRecord* dot = NewJunction();
  dot->x = 200;
  dot->y = 200;
  dot->owner = block;  // a dot alone does not keep a block
  CheckSchematicData();
  EXPECT_EQ(Doc().gLabelCount, 0);
  EXPECT_EQ(w->label, nullptr);  // the wire let go of the deleted label
  EXPECT_EQ(Doc().gTextCount, 1);
  EXPECT_EQ(Doc().gTextListHead, odd);
  EXPECT_EQ(odd->netlistUse, kTextNetlistAuto);
  EXPECT_EQ(odd->owner, Doc().gSubcktListHead);
  EXPECT_EQ(Doc().gSubcktCount, 1);
  EXPECT_EQ(dot->owner, Doc().gSubcktListHead);  // moved to the top-level circuit with its block gone
  std::vector<std::string> messages = TakeMessages();
  // Searches all the messages, so the test does not depend on their order or on what else the
  // checks report.
  auto shown = [&messages](const std::string& text) {
    for (const std::string& m : messages)
      if (m == text) return true;
    return false;
  };
  EXPECT_TRUE(shown("1 invalid node labels found and deleted"));
  EXPECT_TRUE(shown("2 NULL text objects found and deleted"));
  EXPECT_TRUE(shown("1 empty subcircuit blocks found and deleted"));
}

TEST_F(SchematicChecksTest, TopLevelNameIsKeptOnlyForHierarchySchematics) {
  std::strcpy(Doc().gSubcktListHead->name, "TOP");
  Doc().gModifiedCount = 0;
  CheckSchematicData();
  // Nothing in this test marks the document as a hierarchy schematic, so the name is cleared, and
  // the clearing counts as a modification.
  EXPECT_STREQ(Doc().gSubcktListHead->name, "");
  EXPECT_EQ(Doc().gModifiedCount, 1);
}

// Each part off the sheet is asked about once, in list order; Yes deletes
// it, any other answer keeps it.
TEST_F(SchematicChecksTest, EachPartOutsideTheSheetIsOfferedForDeletionOnce) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> places;  // part R<i+1> at each point
    std::vector<qv::BoxAnswer> answers;
    std::vector<std::string> asked;
    std::vector<std::string> kept;
  };
  // The answers are used up in the order of the questions. In "some off" R1, R3 and R4 lie off the
  // sheet and get No, Yes and Yes; R2 is inside and uses up no answer, so R1 and R2 remain.
  // Closing or cancelling the box keeps the part just as No does.
  const std::vector<Case> cases = {
      {"none off", {{200, 200}, {400, 200}}, {}, {}, {"R1", "R2"}},
      {"some off",
       {{4000, 200}, {200, 200}, {200, 5000}, {-300, 200}},
       {qv::BoxAnswer::No, qv::BoxAnswer::Yes, qv::BoxAnswer::Yes},
       {"R1", "R3", "R4"},
       {"R1", "R2"}},
      {"all off, the head and the tail deleted",
       {{4000, 200}, {200, 5000}, {-300, 200}},
       {qv::BoxAnswer::Yes, qv::BoxAnswer::Closed, qv::BoxAnswer::Yes},
       {"R1", "R2", "R3"},
       {"R2"}},
      {"all off and all deleted", {{4000, 200}, {200, 5000}}, {qv::BoxAnswer::Yes, qv::BoxAnswer::Yes}, {"R1", "R2"}, {}},
      {"all off, a cancelled box keeps its part",
       {{4000, 200}, {200, 5000}},
       {qv::BoxAnswer::Cancel, qv::BoxAnswer::No},
       {"R1", "R2"},
       {"R1", "R2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < c.places.size(); ++i)
      AddPart(res_, ("R" + std::to_string(i + 1)).c_str(), c.places[i].first, c.places[i].second);
    for (qv::BoxAnswer answer : c.answers) messages_->QueueAnswer(answer);
    Doc().gModifiedCount = 0;
    CheckPartsInsidePage();
    std::vector<std::string> asked;
    for (const std::string& name : c.asked) asked.push_back("Part " + name + " outside of page boundaries, delete part?");
    EXPECT_EQ(TakeMessages(), asked);
    std::vector<std::string> kept;
    // Stays null when no part is left, so the tail is also required to be null for an emptied
    // list.
    const PartRecord* last = nullptr;
    for (const PartRecord* p = Doc().gPartListHead; p; p = p->next) {
      kept.push_back(p->reference);
      last = p;
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(Doc().gPartCount, static_cast<int>(c.kept.size()));
    EXPECT_EQ(Doc().gPartListTail, last);
    // However many parts go, the count rises by one; when every part is kept it stays at 0.
    EXPECT_EQ(Doc().gModifiedCount, c.kept.size() < c.places.size() ? 1 : 0);
    // All cases share one document, so the parts left over must go before the next case places its
    // own.
    FreePartList();
  }
}

// Ten thousand parts off the sheet: every one is asked about and deleted.
TEST_F(SchematicChecksTest, ManyPartsOutsideTheSheetAreAllDeleted) {
  // The x positions run from 4000 to 13999, all beyond the right edge. The part to keep is added
  // last, so the list head has to move past ten thousand deleted records to reach it.
  for (int i = 0; i < 10000; ++i) AddPart(res_, "R", 4000 + i, 200);
  AddPart(res_, "KEEP", 200, 200);
  // No answer is queued here, and the parts are still deleted: with an empty queue the box answers
  // this question with Yes.
  CheckPartsInsidePage();
  ASSERT_EQ(Doc().gPartCount, 1);
  EXPECT_STREQ(Doc().gPartListHead->reference, "KEEP");
  EXPECT_EQ(TakeMessages().size(), 10000u);
}

TEST_F(SchematicChecksTest, LabelPinPartsAreCounted) {
  SymbolRecord* pin = AddSymbol("LPIN", kSymbolLabelPin, "M(0,0);V(8,0)", {-8, -8, 8, 8}, {{2, 0, 0, 0}});
  AddPart(pin, "N1", 200, 200);
  AddPart(pin, "N2", 264, 200);
  AddPart(res_, "R1", 400, 200);
  CheckSchematicData();
  // The count is of parts, not of symbols: N1 and N2 share one label pin symbol and count as two,
  // while R1 is of another kind and adds nothing.
  EXPECT_EQ(Doc().gLabelPinPartCount, 2);
}

}  // namespace
