// Copy puts the paste buffer on the system clipboard, and Paste Clipboard
// (or Paste with an empty buffer) in another editor takes it from there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "schematic/model/document_clear.h"
#include "schematic/model/part_records.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/private_clipboard.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_input.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

// The clipboard of the test: whatever was put last.
class MemoryClipboard : public PrivateClipboardPort {
 public:
  bool Put(const std::vector<std::uint8_t>& b) override {
    ++puts;
    bytes = b;
    return true;
  }
  // Get overwrites the caller's vector even when nothing was put, so the return value alone tells
  // an empty clipboard from a filled one.
  bool Get(std::vector<std::uint8_t>* b) override {
    *b = bytes;
    return !bytes.empty();
  }
  bool Holds() override { return !bytes.empty(); }
  std::vector<std::uint8_t> bytes;
  // Counts the calls of Put, so a test can tell a copy that skipped the clipboard from one that
  // wrote the same bytes again.
  int puts = 0;
};

class PrivateClipboardTest : public EditingFixture {
 protected:
  void SetUp() override {
    EditingFixture::SetUp();
    // The setter hands back the port it replaces, which TearDown needs to put back.
    previous_ = SetPrivateClipboardPort(&clipboard_);
  }
  void TearDown() override {
    // clipboard_ dies with the fixture, so the earlier port returns first and no later test
    // reaches a destroyed object.
    SetPrivateClipboardPort(previous_);
    ClearPasteBuffer(Buffer());
    EditingFixture::TearDown();
  }
  MemoryClipboard clipboard_;
  PrivateClipboardPort* previous_ = nullptr;
};

// What a second editor sees: an empty paste buffer and the clipboard.
TEST_F(PrivateClipboardTest, ACopiedGroupPastesFromTheClipboardAlone) {
  PlaceRcCircuit();
  EXPECT_FALSE(FindCommand(kCmdPasteClipboard)->enabled());
  View().gSelectMode = kSelectGroup;
  MarkAllSelected();
  View().gSelectedCount = CountSelectedObjects();
  Command(kCmdCopy);
  ASSERT_EQ(clipboard_.puts, 1);
  // Taken now because NewSchematic below replaces the document these counts describe.
  const int parts = Doc().gPartCount, wires = Doc().gWireCount, labels = Doc().gLabelCount;

  NewSchematic();
  ClearPasteBuffer(Buffer());
  EXPECT_TRUE(CommandBuilt(kCmdPasteClipboard));
  EXPECT_TRUE(FindCommand(kCmdPasteClipboard)->enabled());
  EXPECT_TRUE(FindCommand(kCmdPaste)->enabled());
  // Plain Paste, not Paste Clipboard: with the buffer just cleared, the group can only come from
  // the clipboard bytes.
  Command(kCmdPaste);
  ASSERT_EQ(View().gEditState, EditPasteGroup);
  Move(640, 480);
  Press(640, 480);
  // The new document started empty, so the totals after the drop must equal those of the copied
  // circuit.
  EXPECT_EQ(Doc().gPartCount, parts);
  EXPECT_EQ(Doc().gWireCount, wires);
  EXPECT_EQ(Doc().gLabelCount, labels);
  EXPECT_STREQ(Doc().gPartListHead->reference, "R1");
  EXPECT_TRUE(messages_->Shown().empty());
}

// A single junction is not worth the clipboard: it keeps what it held.
TEST_F(PrivateClipboardTest, AJunctionLeavesTheClipboardAsItWas) {
  PlaceRcCircuit();
  View().gSelectMode = kSelectObject;
  SelectWire(Doc().gWireListHead);
  Command(kCmdCopy);
  // A copy by value, so that a second Put could not change what is compared below.
  const std::vector<std::uint8_t> wire = clipboard_.bytes;
  ASSERT_FALSE(wire.empty());
  Doc().gSelectedJunction = Doc().gJunctionListHead;
  Doc().gJunctionListHead->selected = 1;
  Command(kCmdCopy);
  EXPECT_EQ(clipboard_.bytes, wire);
  // Still the one Put of the wire; equal bytes alone would not rule out a second write.
  EXPECT_EQ(clipboard_.puts, 1);
}

TEST_F(PrivateClipboardTest, DataThatCannotBeReadIsReportedAndLeavesTheBufferEmpty) {
  // These 25 bytes make Holds and Get return true, so the message comes from reading the content
  // and not from an empty clipboard.
  clipboard_.bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  Command(kCmdPasteClipboard);
  EXPECT_EQ(messages_->LastText(), "Cannot retrieve clipboard paste data");
  EXPECT_FALSE(PasteBufferHolds(Buffer()));
  EXPECT_EQ(View().gEditState, EditIdle);
}

}  // namespace
