// Edit > Attributes on parts: the dialog that fits each part kind, and what
// each writes into the part.
#include "schematic/shell/part_attribute_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/library_links.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "tests/schematic/shell/setup_form_fixture.h"
#include "tests/schematic/simulation/compile_fixture.h"

namespace {

class PartAttributeDialogsTest : public CompileFixture {
 protected:
  void TearDown() override {
    SetFileDialogRunner(nullptr);
    EXPECT_TRUE(dialogs_.AllPlayed()) << "a dialog the test expected never opened";
    CompileFixture::TearDown();
  }
  void Edit(PartRecord* part) {
    View().gSelectMode = 0;
    Doc().gSelectedPart = part;
    EditPartAttributes(nullptr);
  }
  // The file dialog answers with this path.
  void Browse(const std::string& path) {
    SetFileDialogRunner([path](void*, const FileDialogRequest& request) {
      EXPECT_EQ(request.title, "Select Model Link File");
      return FileDialogResult{FileDialogResult::kChosen, path, 0};
    });
  }
  ScriptedSetupDialogs dialogs_;
};

TEST_F(PartAttributeDialogsTest, GeneralDialogStoresEveryFieldAndItsModelLink) {
  PartRecord* r = Place("R", "R1", "1k", 0, 0);
  Doc().gModifiedCount = 0;
  dialogs_.Expect("Part Attributes - [R]", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(101), "R1");
    EXPECT_EQ(f.Text(102), "1k");
    EXPECT_EQ(f.Focused(), 102);
    EXPECT_TRUE(f.IsEnabled(110));
    // A reference with a blank keeps the dialog open; what was typed beside
    // it is already stored.
    f.Type(101, "R 1");
    f.Type(102, std::string(35, 'v') + "  ");
    f.Type(103, "TC=0.01");
    EXPECT_TRUE(f.Checked(106));
    f.Click(106);
    f.Type(110, "%R %1 %2 %V");
    f.Type(112, "parts.lib");
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(f.Focused(), 101);
    f.Type(101, "RLOAD");
    return OkResult(f);
  });
  Edit(r);
  EXPECT_EQ(messages_->Shown().size(), 2u);
  EXPECT_EQ(messages_->Shown()[0].text, "Spaces not allowed in part reference names");
  EXPECT_EQ(messages_->Shown()[1].text, "Value attribute truncated to limit of 31 characters.");
  EXPECT_STREQ(r->reference, "RLOAD");
  EXPECT_EQ(std::string(r->value), std::string(31, 'v'));
  EXPECT_STREQ(r->paramLines[0], "TC=0.01");
  EXPECT_EQ(r->showFlags[0], 0);
  EXPECT_STREQ(r->netlistTemplate, "%R %1 %2 %V");
  ASSERT_NE(r->modelLink, nullptr);
  EXPECT_EQ(r->modelLink->kind, kLinkLibraryFile);  // no kind checked
  EXPECT_EQ(r->modelLink->scope, kLinkScopePart);
  EXPECT_EQ(Doc().gModifiedCount, 1);
  EXPECT_EQ(Doc().gSelectedPart, nullptr);

  // A browsed hierarchy block in the schematic's folder is linked by its
  // bare name as a hierarchy file; an emptied link text removes the link.
  Browse(Folder() + "/amp.hsc");
  dialogs_.Expect("Part Attributes - [R]", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(112), "parts.lib");
    EXPECT_TRUE(f.Checked(113));
    f.Click(117);
    EXPECT_EQ(f.Text(112), "amp.hsc");
    EXPECT_TRUE(f.Checked(116));
    return OkResult(f);
  });
  Edit(r);
  ASSERT_NE(r->modelLink, nullptr);
  EXPECT_STREQ(r->modelLink->path, "amp.hsc");
  EXPECT_EQ(r->modelLink->kind, kLinkHierarchyFile);
  dialogs_.Expect("Part Attributes - [R]", [](FakeSetupForm& f) {
    f.Type(112, "");
    return OkResult(f);
  });
  Edit(r);
  EXPECT_EQ(r->modelLink, nullptr);
}

TEST_F(PartAttributeDialogsTest, EachPartKindReachesItsOwnDialog) {
  // Ground: no SPICE, layout or link fields.
  PartRecord* ground = Place("GND", "", "", 0, 0);
  dialogs_.Expect("Part Attributes - [GND]", [](FakeSetupForm& f) {
    for (int id : {109, 110, 111, 112, 117}) EXPECT_FALSE(f.IsEnabled(id)) << id;
    EXPECT_TRUE(f.IsEnabled(102));
    return 0;
  });
  Edit(ground);

  // Coupled inductors: the twin dialog without the hierarchy kind.
  PartRecord* k = Place("K", "K1", "L1 L2 0.99", 100, 0);
  dialogs_.Expect("Part Attributes - [K]", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(102), "L1 L2 0.99");
    EXPECT_TRUE(f.IsEnabled(110));
    f.Type(102, "L1 L2 0.95");
    return OkResult(f);
  });
  Edit(k);
  EXPECT_STREQ(k->value, "L1 L2 0.95");

  // Current-controlled sources: the value names the controlling source, the
  // transfer value is always shown.
  PartRecord* f = Place("F", "F1", "VSENSE", 200, 0);
  dialogs_.Expect("F Linear Current-Controlled Source Setup", [](FakeSetupForm& d) {
    EXPECT_EQ(d.Focused(), 102);
    d.Type(102, std::string(40, 'V'));
    d.Type(103, "10");
    d.Click(107);
    return OkResult(d);
  });
  Edit(f);
  EXPECT_EQ(messages_->LastText(), "V source name attribute truncated to limit of 31 characters.");
  EXPECT_STREQ(f->paramLines[0], "10");
  EXPECT_EQ(f->showFlags[0], 1);
  EXPECT_EQ(f->showFlags[1], 1);

  // An I/O pin turned to an output takes the output pin symbol and its box.
  PartRecord* pin = Place("PINL", "1", "IN", 300, 0);
  const SchBox inputBox = pin->box;
  dialogs_.Expect("Edit I/O Pin", [](FakeSetupForm& d) {
    EXPECT_TRUE(d.Checked(102));
    d.Type(101, "OUT");
    d.Click(103);
    return OkResult(d);
  });
  Edit(pin);
  EXPECT_STREQ(pin->symbol->name, "PINR");
  EXPECT_STREQ(pin->value, "OUT");
  EXPECT_NE(pin->box.x1, inputBox.x1);

  // Not in object select mode, or nothing selected: a message only.
  View().gSelectMode = 1;
  Doc().gSelectedPart = pin;
  EditPartAttributes(nullptr);
  EXPECT_EQ(messages_->LastText(), "Must select a single part (use select object mode)");
  View().gSelectMode = 0;
  Doc().gSelectedPart = nullptr;
  EditPartAttributes(nullptr);
  EXPECT_EQ(messages_->LastText(), "No part selected");
}

// Undo takes back the last change or nothing: attribute edits made after a
// wire was drawn leave Undo with nothing to take back, never the wire.
TEST_F(PartAttributeDialogsTest, UndoAfterAttributeEditsKeepsTheWireDrawnBefore) {
  PartRecord* r = Place("R", "R1", "1k", 0, 0);
  auto wires = [] {
    int n = 0;
    for (WireRecord* w = Doc().gWireListHead; w; w = w->next) ++n;
    return n;
  };
  const int before = wires();
  UndoMarkInsert(kMarkWire);
  Connect(Pin(r, 1), SchPoint{-64, 0});
  ASSERT_EQ(wires(), before + 1);
  for (const char* value : {"2k", "3k", "4k", "5k", "6k", "7k"}) {
    dialogs_.Expect("Part Attributes - [R]", [value](FakeSetupForm& f) {
      f.Type(102, value);
      return OkResult(f);
    });
    Edit(r);
  }
  EXPECT_STREQ(r->value, "7k");
  std::vector<std::pair<int, bool>> items;
  EnableUndoMenuItem([&](int id, bool enabled) { items.push_back({id, enabled}); });
  EXPECT_EQ(items, (std::vector<std::pair<int, bool>>{{kMenuUndo, false}}));
  UndoCommand();
  EXPECT_EQ(wires(), before + 1);
  EXPECT_STREQ(r->value, "7k");
}

TEST_F(PartAttributeDialogsTest, APartOnTheCursorStaysSelected) {
  PartRecord& pending = View().gPendingPart;
  pending = *Place("R", "R9", "1k", 0, 0);
  pending.next = nullptr;
  dialogs_.Expect("Part Attributes - [R]", [](FakeSetupForm&) { return 0; });
  Edit(&pending);
  EXPECT_EQ(Doc().gSelectedPart, &pending);
  pending = PartRecord{};
}

}  // namespace
