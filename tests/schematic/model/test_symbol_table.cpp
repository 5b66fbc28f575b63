// The symbols-in-use table: interning, growth, refresh with merging, and
// reloading the symbols from the default library.
#include "schematic/model/symbol_table.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "schematic/model/app_symbols.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/undo.h"
#include "tests/schematic/drawing/library_fixture.h"

namespace {

// Symbols reach the table by two routes. SymbolTableIntern stores a copy, so the tests pass it
// symbols from MakeSymbol and keep them; SymbolTableAdd stores the pointer itself, so it gets
// symbols from Owned. Swapping the two would leave a symbol with two owners or with none.
class SymbolTableTest : public LibraryFixture {
 protected:
  // The reload test installs a lambda that captures its local vector by reference. The runner is
  // global and would outlive that vector, so it is removed after each test.
  void TearDown() override {
    SetInputTextDialogRunner(nullptr);
    LibraryFixture::TearDown();
  }

  // A symbol the table owns (added with SymbolTableAdd): not kept by the
  // fixture.
  SymbolRecord* Owned(const char* name, const char* draw = "M(0,0);V(8,0)") {
    // Two calls with the same name and the default draw text give equal symbols at different
    // addresses, which is what the merge tests need. A test that wants symbols to differ passes
    // its own draw text.
    SymbolRecord* s = SymbolNew();
    std::snprintf(s->name, sizeof s->name, "%s", name);
    s->kind = kSymbolPart;
    s->region = {0, -8, 8, 8};
    CompileDrawCommands(draw, s, 0);
    return s;
  }
};

TEST_F(SymbolTableTest, InterningSharesEqualSymbolsOfOneKind) {
  SymbolRecord* r = MakeSymbol("R", kSymbolPart, "M(0,0);V(8,0)");
  int index = -1;
  SymbolRecord* a = SymbolTableIntern("R", r, kSourceLibrary, &index);
  EXPECT_EQ(index, 0);
  EXPECT_NE(a, r);  // a copy: the caller keeps its own
  // Names are compared without regard to case, so "r" finds the entry made for "R" and the count
  // stays 1.
  EXPECT_EQ(SymbolTableIntern("r", r, kSourceLibrary, &index), a);
  EXPECT_EQ(Doc().gSymbolsInUse.count, 1);
  // The source kind is part of the match: the same name and symbol under kSourceKept get a second
  // entry, at index 1.
  SymbolRecord* b = SymbolTableIntern("R", r, kSourceKept, &index);
  EXPECT_NE(b, a);
  EXPECT_EQ(index, 1);
  // A null symbol is refused even though "R" is in the table, and the index is overwritten with
  // -1, so the 1 from the call before does not linger.
  EXPECT_EQ(SymbolTableIntern("R", nullptr, kSourceLibrary, &index), nullptr);
  EXPECT_EQ(index, -1);
  // Keys count up across re-creations of the table.
  int key = Doc().gSymbolsInUse.entries[1].key;
  SymbolTableInit(0);
  SymbolTableIntern("R", r, kSourceLibrary, &index);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[0].key, key + 1);
  EXPECT_EQ(SymbolTableFindByKey(key + 1, ""), Doc().gSymbolsInUse.entries[0].symbol);
  // The key alone does not decide: the entry under it is named R, so asking for C gives null.
  EXPECT_EQ(SymbolTableFindByKey(key + 1, "C"), nullptr);
  EXPECT_EQ(SymbolTableFind("r", -1), Doc().gSymbolsInUse.entries[0].symbol);
}

TEST_F(SymbolTableTest, GrowsByBlocksOfSixteen) {
  std::vector<SymbolRecord*> added;
  for (int i = 0; i < 129; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%d", i);
    added.push_back(Owned(name));
    ASSERT_EQ(SymbolTableAdd(name, added.back(), kSourceKept), 1);
  }
  // The table starts with room for 16 and adds 16 when full. Symbol 129 finds 128 places taken, so
  // the capacity becomes 128 + 16 = 144.
  EXPECT_EQ(Doc().gSymbolsInUse.capacity, 144);
  // Growth must keep both the order and the pointers, since parts refer to symbols by address.
  for (int i = 0; i < 129; ++i) EXPECT_EQ(Doc().gSymbolsInUse.entries[i].symbol, added[static_cast<std::size_t>(i)]);
  EXPECT_EQ(SymbolTableInit(1001), 0);
  EXPECT_EQ(messages_->LastText(), "Symbol count in use 1001 - exceeds limit");
  // A given count is not rounded up to a block; one block is added to it: 200 + 16 = 216.
  EXPECT_EQ(SymbolTableInit(200), 1);
  EXPECT_EQ(Doc().gSymbolsInUse.capacity, 216);
}

TEST_F(SymbolTableTest, RefreshDropsUnusedAndMergesEqualSymbols) {
  SymbolRecord* used = Owned("USED");
  SymbolRecord* unused = Owned("UNUSED", "M(0,0)");
  SymbolRecord* kept = Owned("KEPT", "M(0,0);V(1,1);V(2,2)");
  SymbolTableAdd("USED", used, kSourceLibrary);
  SymbolTableAdd("UNUSED", unused, kSourceLibrary);
  SymbolTableAdd("KEPT", kept, kSourceKept);
  // This part is the only thing that keeps USED. KEPT has no part either, but its source kind
  // protects it from the refresh, and it closes up from index 2 to index 1 when UNUSED goes.
  AddPart(used, "X1");
  SymbolTableRefresh();
  ASSERT_EQ(Doc().gSymbolsInUse.count, 2);
  EXPECT_STREQ(Doc().gSymbolsInUse.entries[0].name, "USED");
  EXPECT_STREQ(Doc().gSymbolsInUse.entries[1].name, "KEPT");
  // Two equal symbols of kinds 0 and 4: parts move to the kept one, which
  // takes the earlier position.
  FreePartList();
  // The parts were freed first, because emptying the table with X1 still in the list would leave
  // that part pointing at a symbol that is gone.
  SymbolTableInit(0);
  SymbolRecord* first = Owned("SAME");
  SymbolRecord* second = Owned("SAME");
  SymbolTableAdd("SAME", first, kSourceLibrary);
  SymbolTableAdd("SAME", second, kSourceKept);
  // Only the library symbol has a part, so the merge has to rewrite this pointer. Merging without
  // that would leave the part on the entry that was dropped.
  PartRecord* p = AddPart(first, "X2");
  SymbolTableRefresh();
  ASSERT_EQ(Doc().gSymbolsInUse.count, 1);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[0].symbol, second);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[0].sourceKind, kSourceKept);
  EXPECT_EQ(p->symbol, second);
  // A used symbol cannot be deleted; an unused one can.
  EXPECT_EQ(SymbolTableDelete(0), 0);
  EXPECT_EQ(messages_->LastText(), "Symbol is in use - cannot be deleted");
  // The kept kind guards against a refresh, not against a delete: once no part points at the
  // symbol, the entry can go.
  FreePartList();
  EXPECT_EQ(SymbolTableDelete(0), 1);
  EXPECT_EQ(Doc().gSymbolsInUse.count, 0);
}

// An undo after a refresh brings back parts whose symbols are still alive:
// a merge moves the undo record's copies along, and a symbol only the
// record still uses stays until the record goes.
TEST_F(SymbolTableTest, RefreshKeepsTheSymbolsOfTheUndoRecord) {
  SymbolRecord* first = Owned("SAME");
  SymbolRecord* second = Owned("SAME");
  SymbolTableAdd("SAME", first, kSourceLibrary);
  SymbolTableAdd("SAME", second, kSourceKept);
  AddPart(first, "X1");
  // The snapshot comes before the refresh so that the record's part copy still points at the
  // symbol the merge will drop.
  UndoSnapshot();
  ASSERT_EQ(Doc().gUndoState, kUndoSnapshotHeld);
  SymbolTableRefresh();
  ASSERT_EQ(Doc().gSymbolsInUse.count, 1);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[0].symbol, second);
  EXPECT_EQ(UndoHoldsSymbol(first), 0);
  EXPECT_EQ(UndoHoldsSymbol(second), 1);
  // Restoring puts the record's copies back as the part list. Had the merge changed only the live
  // parts, the restored part would point at the dropped symbol.
  ASSERT_EQ(UndoRestoreSnapshot(), 1);
  ASSERT_NE(Doc().gPartListHead, nullptr);
  EXPECT_EQ(Doc().gPartListHead->symbol, second);
  // The record still holds a symbol, so it is released before the table is emptied for the second
  // half.
  UndoClear();

  // The part is deleted after the snapshot: its symbol is unused but held.
  FreePartList();
  SymbolTableInit(0);
  SymbolRecord* gone = Owned("GONE", "M(0,0);V(3,3)");
  SymbolTableAdd("GONE", gone, kSourceLibrary);
  AddPart(gone, "X2");
  UndoSnapshot();
  // With the live part gone, the undo record is the last user of GONE.
  FreePartList();
  SymbolTableRefresh();
  ASSERT_EQ(Doc().gSymbolsInUse.count, 1);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[0].symbol, gone);
  // A delete respects the undo record just as the refresh does, although no live part uses the
  // symbol.
  EXPECT_EQ(SymbolTableDelete(0), 0);
  ASSERT_EQ(UndoRestoreSnapshot(), 1);
  ASSERT_NE(Doc().gPartListHead, nullptr);
  EXPECT_EQ(Doc().gPartListHead->symbol, gone);
  EXPECT_EQ(SymbolTableIndexOf(gone), 0);
  // Both users have to go before the refresh: the record, and the part that the restore brought
  // back. Either one alone would keep the entry.
  UndoClear();
  FreePartList();
  SymbolTableRefresh();
  EXPECT_EQ(Doc().gSymbolsInUse.count, 0);
}

TEST_F(SymbolTableTest, CircuitSymbolsStayWhileACircuitUsesThem) {
  SymbolRecord* block = Owned("XBLOCK");
  SymbolTableAdd("XBLOCK", block, kSourceCircuit);
  // No part is placed here; the circuit's own symbol pointer is the use that the refresh has to
  // notice. Clearing it below lets the same entry go, so the circuit kind gives no protection by
  // itself.
  topLevel_.symbol = block;
  SymbolTableRefresh();
  ASSERT_EQ(Doc().gSymbolsInUse.count, 1);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[0].sourceKind, kSourceCircuit);
  topLevel_.symbol = nullptr;
  SymbolTableRefresh();
  EXPECT_EQ(Doc().gSymbolsInUse.count, 0);
}

TEST_F(SymbolTableTest, PointerChecks) {
  EXPECT_EQ(SymbolTableCheckPointer(nullptr, 1), 0);
  EXPECT_EQ(messages_->LastText(), "NULL symbol pointer");
  SymbolRecord* loose = MakeSymbol("LOOSE", kSymbolPart, "M(0,0)");
  // The symbol is valid memory but not in the table, so the check goes by membership. The interned
  // copy below passes.
  EXPECT_EQ(SymbolTableCheckPointer(loose, 1), 0);
  EXPECT_EQ(messages_->LastText(), "Bad symbol pointer");
  SymbolRecord* in = SymbolTableIntern("LOOSE", loose, kSourceLibrary, nullptr);
  EXPECT_EQ(SymbolTableCheckPointer(in, 1), 1);
  std::snprintf(in->name, sizeof in->name, "RENAMED");
  // An entry carries a name beside the one in its symbol. Changing the symbol's name leaves the
  // entry behind until this call copies it over.
  EXPECT_EQ(SymbolTableRenameEntry(in), 1);
  EXPECT_STREQ(Doc().gSymbolsInUse.entries[0].name, "RENAMED");
  EXPECT_EQ(SymbolTableSetKind(in, kSourceKept), 1);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[0].sourceKind, kSourceKept);
}

TEST_F(SymbolTableTest, ReloadTakesTheDefaultLibrarysSymbols) {
  std::snprintf(Session().gSuiteSymbolsFolder, sizeof Session().gSuiteSymbolsFolder, "%s", folder_.c_str());
  WriteFile("default.sym",
            "[RV  ;Resistor, vertical]\nR[-8,-32,8,32]\nD[\nM(0,-16);V(0,16)\n]\nNP[2]\nP[1,0,-32,-16]\nP[3,0,32,16]\n"
            ".END\n\n[NEWCAP]\nR[-8,-8,8,8]\nD[\nM(0,0)\n]\n.END\n");
  // A part of the old vertical resistor, and one whose symbol has gone.
  SymbolRecord* oldR = Owned("R(VERT)");
  SymbolRecord* oldC = Owned("OLDCAP", "M(1,1)");
  SymbolTableAdd("R(VERT)", oldR, kSourceLibrary);
  SymbolTableAdd("OLDCAP", oldC, kSourceLibrary);
  PartRecord* r = AddPart(oldR, "R1");
  PartRecord* c = AddPart(oldC, "C1");
  // The answer is queued beforehand because the question comes up inside the reload call.
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  std::vector<std::string> asked;
  // The text argument goes both ways: it arrives holding the old name and leaves with the new one.
  // Returning 1 accepts it.
  SetInputTextDialogRunner([&](const char* caption, const char* prompt, std::string* text) {
    asked.push_back(std::string(caption) + "|" + prompt + "|" + *text);
    *text = "NEWCAP";
    return 1;
  });
  ReloadSchematicSymbols();
  // The library has no R(VERT), yet the part gets RV and only OLDCAP is asked about: this older
  // name is translated without a question.
  EXPECT_STREQ(r->symbol->name, "RV");
  // Owned gives a symbol no pins, so two pins show that the library's entry was really read.
  EXPECT_EQ(r->symbol->pinCount, 2);
  EXPECT_STREQ(c->symbol->name, "NEWCAP");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "SYMBOL NAME|Enter new name:|OLDCAP");
  EXPECT_EQ(messages_->Shown()[0].text, "Symbol OLDCAP not found - alternate name?");
  // Two parts changed symbol, but the whole reload counts as one modification.
  EXPECT_EQ(Doc().gModifiedCount, 1);
  // The old symbols went with the refresh; the new ones are in the table.
  EXPECT_EQ(Doc().gSymbolsInUse.count, 2);
  EXPECT_EQ(SymbolTableIndexOf(r->symbol) >= 0, true);
  EXPECT_EQ(Session().gSymbolLibrary.state, kLibraryDefault);
}

// A ground symbol read from a file is no symbol of default.sym: it comes
// back from the application symbols, without a question.
TEST_F(SymbolTableTest, ReloadTakesGroundsFromTheApplicationSymbols) {
  std::snprintf(Session().gSuiteSymbolsFolder, sizeof Session().gSuiteSymbolsFolder, "%s", folder_.c_str());
  WriteFile("default.sym", "[RV  ;Resistor, vertical]\nR[-8,-32,8,32]\nD[\nM(0,-16);V(0,16)\n]\n.END\n");
  WriteFile("app.sym", "[0  ;Ground (node 0)]\nR[-8,0,8,16]\nD[\nM(0,0);V(0,8)\n]\nNP[1]\nP[1,0,0,0]\n.END\n");
  LoadApplicationSymbols();
  ASSERT_NE(Session().gAppSymbols[kAppGround], nullptr);
  SymbolRecord* read = Owned("0", "M(0,0);V(0,9)");
  // Owned makes a plain part, so the kind is set here to mark the symbol as a ground.
  read->kind = kSymbolGround;
  SymbolTableAdd("0", read, kSourceLibrary);
  PartRecord* ground = AddPart(read, "0");
  ReloadSchematicSymbols();
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
  EXPECT_STREQ(ground->symbol->name, "0");
  EXPECT_NE(ground->symbol, read);
  EXPECT_GE(SymbolTableIndexOf(ground->symbol), 0);
  SymbolTableInit(0);
  FreeApplicationSymbols();
}

}  // namespace
