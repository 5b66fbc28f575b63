/*
 * Exercises junction dots and node labels: picking at the cursor, selecting, editing a label's
 * text, deleting, copying lists and restoring them, and the stored images. The objects are created
 * through the shared fixture and live in the lists of Doc(), while the cursor and colours come
 * from View(). Arrays and chains made from a list are separate memory and are freed by the test.
 * In an image the owning circuit is an index, so a test reading one back sets the owner pointer
 * itself before it writes again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/memory.h"
#include "common/recording_target.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/object_fixture.h"

namespace {

class JunctionLabelTest : public ObjectFixture {
 protected:
  void TearDown() override {
    // The runner captures this test object, so it is taken out before the object goes; a later
    // dialog would otherwise call into a destroyed one.
    SetInputTextDialogRunner(nullptr);
    ObjectFixture::TearDown();
  }
  // The dialog answers with the given text, or Cancel for null.
  void AnswerDialog(const char* text) {
    // The pointer is captured, not the characters, so the text must live until the dialog has run.
    // The field is noted before it is overwritten and thus shows what the dialog was opened with.
    SetInputTextDialogRunner([this, text](const char* caption, const char* prompt, std::string* field) {
      asked_.push_back(std::string(caption) + "|" + prompt + "|" + *field);
      if (!text) return 0;
      *field = text;
      return 1;
    });
  }
  std::vector<std::string> asked_;
};

TEST_F(JunctionLabelTest, DotHitBoxGrowsWithTheSymbolScale) {
  JunctionRecord* dot = AddDot(100, 100);
  for (int scale : {1, 2}) {
    Doc().gSymbolScale = static_cast<std::int16_t>(scale);
    int reach = 3 * scale;
    for (int d = -8; d <= 8; ++d) {
      View().gCursorPoint = {100 + d, 100 + d};
      // The reach is 3 units per scale step: offsets -3 to 3 hit at scale 1 and -6 to 6 at scale
      // 2, and the loop goes to 8 to pass both limits.
      EXPECT_EQ(FindJunctionAtCursor() == dot, d >= -reach && d <= reach) << scale << " " << d;
    }
  }
}

TEST_F(JunctionLabelTest, LabelHitBandIsOneGridStepAboveAndBelow) {
  // The label covers x 50 to 80, both ends included, and y 192 to 208.
  NodeLabelRecord* label = AddLabel("OUT", 50, 200, 30);
  struct Probe {
    int x, y;
    bool hit;
  };
  for (const Probe& p : {Probe{50, 200, true}, Probe{80, 200, true}, Probe{81, 200, false}, Probe{49, 200, false},
                         Probe{60, 192, true}, Probe{60, 208, true}, Probe{60, 191, false}, Probe{60, 209, false}}) {
    View().gCursorPoint = {p.x, p.y};
    EXPECT_EQ(FindNodeLabelAtCursor() == label, p.hit) << p.x << "," << p.y;
  }
}

TEST_F(JunctionLabelTest, DeletingALabelClearsItsReferences) {
  NodeLabelRecord* label = AddLabel("A", 0, 0);
  NodeLabelRecord* other = AddLabel("B", 0, 40);
  WireRecord* w = AddWire(0, 0, 40, 0);
  w->label = label;
  PartRecord* r = AddResistor("R1", 100, 0);
  r->pinNodes[1].label = label;
  r->pinNodes[0].label = other;
  // Set to 0 after the objects are added, so the 1 checked at the end can only come from the
  // deletion.
  top_->rebuildNodes = 0;
  // Takes the label itself off the list as well as the pointers to it, so from here on label may
  // only be compared, not followed. The pin that names the other label must keep it.
  DeleteNodeLabelRefs(label);
  EXPECT_EQ(w->label, nullptr);
  EXPECT_EQ(r->pinNodes[1].label, nullptr);
  EXPECT_EQ(r->pinNodes[0].label, other);
  EXPECT_EQ(Doc().gLabelCount, 1);
  EXPECT_EQ(Doc().gLabelListHead, other);
  EXPECT_EQ(top_->rebuildNodes, 1);
}

TEST_F(JunctionLabelTest, SnapshotNumbersLabelsAndIndexesResolve) {
  AddLabel("A", 0, 0);
  AddLabel("B", 10, 0)->selected = 1;
  AddLabel("C", 20, 0);
  EXPECT_EQ(Doc().gLabelListHead->fileIndex, -1);
  int count = 0;
  // Numbers the labels in list order and writes the index to both the list and the copies; before
  // this call they have -1.
  NodeLabelRecord* array = SnapshotNodeLabelList(&count);
  ASSERT_EQ(count, 3);
  int i = 0;
  for (NodeLabelRecord* l = Doc().gLabelListHead; l; l = l->next, ++i) {
    EXPECT_EQ(l->fileIndex, i);
    EXPECT_EQ(array[i].fileIndex, i);
    EXPECT_EQ(array[i].selected, 0);
    EXPECT_EQ(array[i].owner, top_);
  }
  EXPECT_EQ(NodeLabelByIndex(-1), nullptr);
  // With three labels the last index is 2, so 3 is the first one past the end.
  EXPECT_EQ(NodeLabelByIndex(3), nullptr);
  EXPECT_STREQ(NodeLabelByIndex(2)->name, "C");
  FreeNodeLabelList();
  NodeLabelRecord* table[3] = {};
  // Slot i of the table receives the restored label with index i, which leads from a stored index
  // to the new record.
  ASSERT_EQ(RestoreNodeLabelList(array, count, table), 1);
  EXPECT_STREQ(table[1]->name, "B");
  EXPECT_EQ(table[1]->fileIndex, 1);
  EXPECT_EQ(NodeLabelByIndex(1), table[1]);
  FreeNodeLabelArray(array);
  qv::FailNextAllocations(1);
  EXPECT_EQ(SnapshotNodeLabelList(&count), nullptr);
  EXPECT_EQ(count, -1);
}

TEST_F(JunctionLabelTest, EditLabelTextKeepsToTheNameField) {
  NodeLabelRecord* label = AddLabel("OLD", 0, 0, 30);
  struct Case {
    const char* answer;
    const char* name;
    int changes;
    const char* box;
  };
  const std::string longName(40, 'N');
  // The order matters, since all cases work on one label: the three that change nothing expect
  // "OLD" and must come before "VOUT" replaces it.
  const Case cases[] = {
      {nullptr, "OLD", 0, ""},                                      // cancelled
      {"", "OLD", 0, ""},                                           // empty: nothing to name
      {"V OUT", "OLD", 0, "Spaces not allowed in node labels"},     // a blank splits the netlist name
      {"VOUT", "VOUT", 1, ""},
      {longName.c_str(), "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", 1, ""},  // 31 characters
  };
  for (const Case& c : cases) {
    messages_->Clear();
    Doc().gModifiedCount = 0;
    // EditNodeLabelText takes no argument and works on the selected label. The selection is gone
    // after each case, cancelled ones included, so it is made anew.
    SelectNodeLabel(label);
    AnswerDialog(c.answer);
    EditNodeLabelText();
    EXPECT_STREQ(label->name, c.name);
    EXPECT_EQ(Doc().gModifiedCount, c.changes);
    EXPECT_EQ(messages_->LastText(), c.box);
    EXPECT_EQ(Doc().gSelectedLabel, nullptr);
    EXPECT_EQ(label->selected, 0);
  }
  EXPECT_EQ(asked_.front(), "Edit Label Text|Enter node name:|OLD");
  // Without a window the width is estimated from the part font.
  EXPECT_GT(label->width, 0);
}

TEST_F(JunctionLabelTest, SelectionRedrawsThroughTheWindow) {
  qv::RecordingTarget target;
  SetSheetDrawTarget(&target);
  JunctionRecord* dot = AddDot(40, 40);
  EXPECT_EQ(SelectJunction(dot), 1);
  EXPECT_EQ(Doc().gSelectedJunction, dot);
  EXPECT_EQ(dot->colour, View().gDrawColours.highlight);
  UnselectJunction();
  EXPECT_EQ(dot->colour, View().gDrawColours.junctions);
  // One ellipse for the highlighted dot and one for its return to the normal colour.
  EXPECT_EQ(target.CallsOf("Ellipse").size(), 2u);
  // The drawing context is set only while something is drawn; left behind, it would point to a
  // target already finished with.
  EXPECT_EQ(View().gDrawDC, nullptr);
}

TEST_F(JunctionLabelTest, ListsAndCopies) {
  JunctionRecord* a = AddDot(0, 0);
  JunctionRecord* b = AddDot(8, 0);
  b->disabled = 1;
  b->selected = 1;
  int count = 0;
  JunctionRecord* array = SnapshotJunctionList(&count);
  ASSERT_EQ(count, 2);
  // The copy of b drops both its selection and its disabled mark.
  EXPECT_EQ(array[1].selected, 0);
  EXPECT_EQ(array[1].disabled, 0);
  EXPECT_EQ(DeleteJunction(a), 1);
  EXPECT_EQ(DeleteJunction(a), 0);
  EXPECT_EQ(Doc().gJunctionListHead, b);
  EXPECT_EQ(Doc().gJunctionListTail, b);
  // Restoring appends and does not replace: b is still in the list, so 1 + 2 gives 3, and the new
  // tail is the copy of b at x 8.
  ASSERT_EQ(RestoreJunctionList(array, count), 1);
  EXPECT_EQ(Doc().gJunctionCount, 3);
  EXPECT_EQ(Doc().gJunctionListTail->x, 8);
  EXPECT_EQ(Doc().gJunctionListTail->owner, top_);
  FreeJunctionArray(array);
  int chain = 0;
  // The list holds three junctions by now; the limit of 2 ends the copy early.
  JunctionRecord* copies = CopyJunctionList(&chain, Doc().gJunctionListHead, 2);
  EXPECT_EQ(chain, 2);
  FreeJunctionChain(copies, &chain);
  EXPECT_EQ(chain, 0);
}

TEST_F(JunctionLabelTest, ImagesAreByteExact) {
  SubcktRecord* block = NewSubckt();
  block->index = 1;
  JunctionRecord* dot = AddDot(24, 48);
  dot->colour = 4, dot->selected = 1, dot->disabled = 1, dot->owner = block;
  qv::ByteWriter out;
  WriteJunctionImage(out, *dot);
  ASSERT_EQ(out.bytes().size(), kJunctionRecordSize);
  qv::ByteReader in(out.bytes());
  // The box is stored relative to the dot, as -3 and 3, not in page coordinates around 24,48.
  EXPECT_EQ(in.I32At(8), -3);
  EXPECT_EQ(in.I32At(20), 3);
  EXPECT_EQ(in.I32At(32), 1);
  EXPECT_EQ(in.I32At(40), 1);
  JunctionRecord back{};
  int owner = -1;
  // The reader hands back the index of the owning circuit and leaves finding the circuit to the
  // caller.
  ASSERT_TRUE(ReadJunctionImage(in, &back, &owner));
  EXPECT_EQ(owner, 1);
  back.owner = block;
  qv::ByteWriter again;
  WriteJunctionImage(again, back);
  // Writing the record read back must give the same bytes; an empty string means no difference.
  EXPECT_EQ(ImageDifferences(out.bytes(), again.bytes()), "");

  NodeLabelRecord* label = AddLabel("VOUT", 64, 72, 40);
  label->fileIndex = 5, label->reserved = 77, label->colour = 9, label->owner = block;
  qv::ByteWriter labelOut;
  WriteNodeLabelImage(labelOut, *label);
  ASSERT_EQ(labelOut.bytes().size(), kNodeLabelRecordSize);
  qv::ByteReader labelIn(labelOut.bytes());
  EXPECT_EQ(labelIn.I32At(0), 5);
  EXPECT_EQ(labelIn.FixedTextAt(4, 32), "VOUT");
  EXPECT_EQ(labelIn.I32At(36), 40);
  // The reserved word has to survive the round trip, so it is given a value that a cleared field
  // would not have.
  EXPECT_EQ(labelIn.I32At(40), 77);
  EXPECT_EQ(labelIn.I32At(44), 64);
  EXPECT_EQ(labelIn.I32At(64), 1);
  NodeLabelRecord labelBack{};
  ASSERT_TRUE(ReadNodeLabelImage(labelIn, &labelBack, &owner));
  labelBack.owner = block;
  qv::ByteWriter labelAgain;
  WriteNodeLabelImage(labelAgain, labelBack);
  EXPECT_EQ(ImageDifferences(labelOut.bytes(), labelAgain.bytes()), "");
  // A name without its terminator is ended inside its field.
  std::vector<std::uint8_t> raw = labelOut.bytes();
  // Overwrites all 32 bytes of the name, terminator included; the reader has to give up the last
  // one and return 31.
  for (int i = 4; i < 36; ++i) raw[i] = 'X';
  qv::ByteReader rawIn(raw);
  ASSERT_TRUE(ReadNodeLabelImage(rawIn, &labelBack, &owner));
  EXPECT_EQ(std::string(labelBack.name), std::string(31, 'X'));
}

}  // namespace
