// Symbol records: their file images, copies, comparison, validation and what
// a part takes from its symbol.
#include "schematic/model/symbol_records.h"

#include <cstdlib>
#include <cstring>

#include "common/memory.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

class SymbolRecordsTest : public SchematicFixture {};

// A symbol with a distinct value in every field and both views.
SymbolRecord* FullSymbol() {
  // The pin arrays here come from new[], so a symbol made by this function has to go through
  // FreeFullSymbol and not straight to SymbolFree.
  SymbolRecord* s = SymbolNew();
  s->kind = 2;
  s->amValue = 7;
  std::strcpy(s->name, "QNPN");
  std::strcpy(s->description, "NPN transistor");
  std::strcpy(s->value, "2N2222");
  std::strcpy(s->package, "TO92");
  std::strcpy(s->refPrefix, "Q");
  std::strcpy(s->deviceLetter, "X");
  s->region = {-8, -24, 32, 24};
  // The last argument picks the target: 0 compiles into the normal view's commands, 2 into the
  // second view's, which also leaves viewKind at 2.
  CompileDrawCommands("M(0,0);V(16,0);T(\"a b\",1,1.5)", s, 0);
  CompileDrawCommands("R(0,0,8,8)", s, 2);
  s->viewRegion = {0, 0, 8, 8};
  s->pinCount = 2;
  s->pins = new PinRecord[2]{{2, -8, 0, 0, 1, 0, "B", {0, 0}}, {4, 32, -16, 16, -1, 0, "C", {0, 0}}};
  s->viewPins = new PinRecord[2]{{1, 0, -8, 0, 1, 0, "B", {0, 0}}, {3, 0, 8, 0, 2, 0, "C", {0, 0}}};
  s->spareText = DuplicateString("spare");
  s->netlistTemplate = DuplicateString("Q%r %1 %2 %3 %v");
  s->ntpText = DuplicateString("ntp");
  s->modelLinkKind = 2;
  s->modelLibrary = DuplicateString(".LIB bjt.lib");
  s->sourceLibraryPath = DuplicateString("/lib/bjt.sym");
  s->reserved1[5] = 0x55;
  s->reserved3[2] = 9;
  return s;
}

// Releases the new[] pin arrays with the matching delete[] and clears both pointers, so SymbolFree
// finds no stale pin array to release a second time.
void FreeFullSymbol(SymbolRecord* s) {
  delete[] s->pins;
  delete[] s->viewPins;
  s->pins = s->viewPins = nullptr;
  SymbolFree(s);
}

// Pins down the fixed layout by absolute offset, then reads the image back and writes it again to
// show that nothing is lost on the way.
TEST_F(SymbolRecordsTest, SymbolImageHoldsEveryFieldAtItsOffset) {
  SymbolRecord* s = FullSymbol();
  qv::ByteWriter w;
  WriteSymbolImage(w, *s);
  ASSERT_EQ(w.bytes().size(), kSymbolRecordSize);
  qv::ByteReader r(w.bytes());
  EXPECT_EQ(r.I32At(0), -1);
  EXPECT_EQ(r.I32At(4), 2);
  EXPECT_EQ(r.I32At(8), 7);
  // The text fields lie back to back, each starting where the last one ends: 12 + 32 = 44, 44 + 64
  // = 108, 108 + 64 = 172, 172 + 32 = 204. The region's four integers then run from 208 to 220.
  EXPECT_EQ(r.FixedTextAt(12, 32), "QNPN");
  EXPECT_EQ(r.FixedTextAt(44, 64), "NPN transistor");
  EXPECT_EQ(r.FixedTextAt(108, 64), "2N2222");
  EXPECT_EQ(r.FixedTextAt(172, 32), "TO92");
  EXPECT_EQ(r.FixedTextAt(204, 2), "Q");
  EXPECT_EQ(r.FixedTextAt(206, 2), "X");
  EXPECT_EQ(r.I32At(208), -8);
  EXPECT_EQ(r.I32At(220), 24);
  EXPECT_EQ(r.I32At(224), 2);
  EXPECT_EQ(r.I32At(228), 1);  // pins follow
  // Three commands were compiled from the text: M, V and T.
  EXPECT_EQ(r.I32At(232), 3);
  EXPECT_EQ(r.I32At(236), 1);
  // Byte 5 of reserved1, which therefore starts at offset 240. Reserved bytes have to survive a
  // round trip too.
  EXPECT_EQ(w.bytes()[245], 0x55);
  EXPECT_EQ(r.I32At(432), 1);
  EXPECT_EQ(r.I32At(436), 2);
  EXPECT_EQ(r.I32At(440), 1);
  EXPECT_EQ(r.I32At(444), 1);
  EXPECT_EQ(r.I32At(640), 0);
  EXPECT_EQ(r.I32At(652), 8);
  EXPECT_EQ(r.I32At(656), 1);  // view pins follow
  EXPECT_EQ(r.I32At(660), 1);
  EXPECT_EQ(r.I32At(672), 9);
  EXPECT_EQ(r.I32At(680), 1);
  EXPECT_EQ(r.I32At(684), 1);
  EXPECT_EQ(r.I32At(688), 2);
  EXPECT_EQ(r.I32At(692), 1);
  EXPECT_EQ(r.I32At(696), 1);

  SymbolRecord back;
  SymbolImageSlots slots;
  // The At calls above leave the reader's position alone, so this sequential read still begins at
  // offset 0.
  ASSERT_TRUE(ReadSymbolImage(r, &back, &slots));
  // An image holds only a mark for each array or text, not its address. The reader reports the
  // marks in slots and leaves the pointers null, and the caller loads the data and attaches it.
  EXPECT_TRUE(slots.pins && slots.commands && slots.viewCommands && slots.viewPins && slots.spareText &&
              slots.netlistTemplate && slots.ntpText && slots.modelLibrary && slots.sourceLibraryPath);
  EXPECT_EQ(back.pins, nullptr);
  EXPECT_STREQ(back.name, "QNPN");
  EXPECT_EQ(back.region.y2, 24);
  EXPECT_EQ(back.viewKind, 2);
  // With its arrays and texts given back (as a file reader does) it writes
  // the same bytes again.
  back.pins = s->pins;
  // These pointers are only borrowed from s, which stays their owner and is released once at the
  // end. Without the texts attached, the second image would mark them as absent.
  back.commands = s->commands;
  back.viewCommands = s->viewCommands;
  back.viewPins = s->viewPins;
  back.spareText = s->spareText;
  back.netlistTemplate = s->netlistTemplate;
  back.ntpText = s->ntpText;
  back.modelLibrary = s->modelLibrary;
  back.sourceLibraryPath = s->sourceLibraryPath;
  qv::ByteWriter again;
  WriteSymbolImage(again, back);
  EXPECT_EQ(ImageDifferences(w.bytes(), again.bytes()), "");
  FreeFullSymbol(s);
}

TEST_F(SymbolRecordsTest, PinAndDrawCommandImages) {
  // Six four-byte integers come before the name, which puts the pin number at 16 and the name at
  // 24.
  PinRecord pin{6, -16, 24, 0, 3, 0, "IN+", {0, 0}};
  qv::ByteWriter w;
  WritePinImage(w, pin);
  ASSERT_EQ(w.bytes().size(), kPinRecordSize);
  qv::ByteReader r(w.bytes());
  EXPECT_EQ(r.I32At(0), 6);
  EXPECT_EQ(r.I32At(4), -16);
  EXPECT_EQ(r.I32At(8), 24);
  EXPECT_EQ(r.I32At(16), 3);
  EXPECT_EQ(r.FixedTextAt(24, 8), "IN+");
  PinRecord back{};
  ASSERT_TRUE(ReadPinImage(r, &back));
  qv::ByteWriter again;
  WritePinImage(again, back);
  EXPECT_EQ(ImageDifferences(w.bytes(), again.bytes()), "");

  DrawCommand c{};
  // The leading 3 is the number of points and is not kept as a parameter. That leaves six values,
  // 0,0,10,0,5,8, so the parameter at index 4 is 5.
  ParseDrawCommand("P(3,0,0,10,0,5,8)", &c);
  DrawCommand t{};
  ParseDrawCommand("T(VCC,1,2)", &t);
  qv::ByteWriter cw;
  WriteDrawCommandImage(cw, c);
  WriteDrawCommandImage(cw, t);
  ASSERT_EQ(cw.bytes().size(), 2 * kDrawCommandSize);
  qv::ByteReader cr(cw.bytes());
  EXPECT_EQ(cw.bytes()[0], 'P');
  EXPECT_EQ(cr.I32At(4), 6);
  EXPECT_EQ(cr.I32At(8 + 4 * 4), 5);
  EXPECT_EQ(cw.bytes()[88], 'T');
  // A command image takes 88 bytes: letter at 0, parameter count at 4, sixteen parameters from 8
  // and a 16-byte text at 72. The second command thus starts at 88, and its parameter at index 1
  // holds the 2 from the text as 200.
  EXPECT_EQ(cr.I32At(88 + 12), 200);
  EXPECT_EQ(cr.FixedTextAt(88 + 72, 16), "VCC");
  DrawCommand c2{}, t2{};
  // Each read moves the reader on by one image, so the commands must be read in the order they
  // were written.
  ASSERT_TRUE(ReadDrawCommandImage(cr, &c2));
  ASSERT_TRUE(ReadDrawCommandImage(cr, &t2));
  qv::ByteWriter cagain;
  WriteDrawCommandImage(cagain, c2);
  WriteDrawCommandImage(cagain, t2);
  EXPECT_EQ(ImageDifferences(cw.bytes(), cagain.bytes()), "");
}

TEST_F(SymbolRecordsTest, ShortImagesFailAndTextsStayInsideTheirFields) {
  // An image filled with 'A' has no terminator anywhere, so the reader has to end each text
  // itself: 31 characters in the 32-byte name, one in the two-byte prefix.
  std::vector<std::uint8_t> bytes(kSymbolRecordSize, 'A');
  qv::ByteReader cut(bytes.data(), 600);
  SymbolRecord s;
  EXPECT_FALSE(ReadSymbolImage(cut, &s, nullptr));
  qv::ByteReader whole(bytes);
  ASSERT_TRUE(ReadSymbolImage(whole, &s, nullptr));
  EXPECT_EQ(std::strlen(s.name), 31u);
  EXPECT_EQ(std::strlen(s.refPrefix), 1u);
}

TEST_F(SymbolRecordsTest, CopyIsDeepAndCutsOversizedParameterCounts) {
  SymbolRecord* s = FullSymbol();
  // More than the sixteen parameters a command has room for. The copy must cut the count to 16, or
  // later code would run past the array.
  s->commands[0].paramCount = 20;
  SymbolRecord* copy = SymbolDuplicate(s);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Doc().gSymbolCount, 2);
  EXPECT_NE(copy->commands, s->commands);
  EXPECT_EQ(copy->commands[0].paramCount, 16);
  EXPECT_NE(copy->pins, s->pins);
  EXPECT_EQ(copy->pins[1].y, -16);
  EXPECT_NE(copy->viewPins, s->viewPins);
  EXPECT_NE(copy->netlistTemplate, s->netlistTemplate);
  EXPECT_STREQ(copy->sourceLibraryPath, "/lib/bjt.sym");
  // Still equal although the first command's count is 20 in one symbol and 16 in the other, as
  // parameter counts are not compared.
  EXPECT_EQ(SymbolEqual(s, copy), 1);
  // The copy owns everything it holds, so plain SymbolFree is enough for it and the original stays
  // usable.
  SymbolFree(copy);
  FreeFullSymbol(s);
  EXPECT_EQ(Doc().gSymbolCount, 0);
}

TEST_F(SymbolRecordsTest, EqualityComparesWhatSharingSymbolsNeeds) {
  SymbolRecord* a = MakeSymbol("RES", 2, "M(0,0);V(16,0)");
  SymbolRecord* b = MakeSymbol("RES", 2, "M(0,0);V(32,8)");
  std::strcpy(a->value, "1k");
  std::strcpy(b->value, "1K");
  std::strcpy(a->description, "one");
  EXPECT_EQ(SymbolEqual(a, b), 1);  // command parameters, value case, description don't count
  // Unlike the value, the name is compared with case.
  std::strcpy(b->name, "res");
  EXPECT_EQ(SymbolEqual(a, b), 0);
  std::strcpy(b->name, "RES");
  // A template on one side only makes the symbols differ. Once both have one, the text decides and
  // not the pointer, since the two are separate allocations.
  a->netlistTemplate = DuplicateString("R%r");
  EXPECT_EQ(SymbolEqual(a, b), 0);
  b->netlistTemplate = DuplicateString("R%r");
  EXPECT_EQ(SymbolEqual(a, b), 1);
  b->region.x2 = 99;
  EXPECT_EQ(SymbolEqual(a, b), 0);
  EXPECT_EQ(SymbolEqual(a, nullptr), 0);
}

TEST_F(SymbolRecordsTest, ValidationReportsTheFirstFault) {
  // Each case breaks one rule: an unknown kind (7), a region of zero width though its height is
  // 10, and no plot commands.
  struct Case {
    int kind;
    SchBox region;
    const char* text;
    const char* message;
  } cases[] = {
      {3 + 4, {0, 0, 8, 8}, "M(0,0)", "Symbol S: invalid type"},
      {2, {0, 0, 0, 10}, "M(0,0)", "Symbol S: invalid region coordinates"},
      {2, {0, 0, 8, 8}, nullptr, "Symbol S: plot commands not defined"},
  };
  for (const Case& c : cases) {
    messages_->Clear();
    SymbolRecord* s = MakeSymbol("S", c.kind, c.text, c.region);
    EXPECT_EQ(SymbolValidate(s), 1);
    EXPECT_EQ(messages_->LastText(), c.message);
    // The prefix is filled in only when validation succeeds, so a rejected symbol keeps its empty
    // one.
    EXPECT_EQ(s->refPrefix[0], '\0');
  }
  SymbolRecord* ok = MakeSymbol("QNPN", 2, "M(0,0)", {0, 0, 8, 8});
  EXPECT_EQ(SymbolValidate(ok), 0);
  // With no prefix set, validation takes the first letter of the name: QNPN gives Q.
  EXPECT_STREQ(ok->refPrefix, "Q");
  ok->viewKind = 1;
  // Claims one view command while the array behind it is still missing, which is the fault to be
  // reported.
  ok->viewCommandCount = 1;
  ok->viewRegion = {0, 0, 8, 8};
  EXPECT_EQ(SymbolValidate(ok), 1);
  EXPECT_EQ(messages_->LastText(), "Symbol QNPN: rotated view plot commands not defined");
  // Back to 0, so the symbol no longer promises a command that no array holds.
  ok->viewCommandCount = 0;
  EXPECT_EQ(SymbolValidate(nullptr), 1);
  EXPECT_EQ(messages_->LastText(), "NULL symbol pointer");
}

TEST_F(SymbolRecordsTest, PartsTakeValueLetterBoxPinsAndTemplate) {
  // The part's box is the symbol's region times this scale: -8 becomes -16 and -16 becomes -32.
  Doc().gSymbolScale = 2;
  SymbolRecord* rail = MakeSymbol("VCC", 4, "M(0,0)", {-8, -16, 8, 0});
  PartRecord* p = AddPart(rail, "");
  EXPECT_STREQ(p->deviceLetter, "V");
  EXPECT_EQ(p->box.x1, -16);
  EXPECT_EQ(p->box.y1, -32);

  SymbolRecord* res = MakeSymbol("RES", 2, "M(0,0)");
  // A device letter set in the symbol goes to the part as it is, even though the name starts with
  // R.
  std::strcpy(res->deviceLetter, "X");
  std::strcpy(res->value, "10k");
  res->netlistTemplate = DuplicateString("X%r");
  res->pinCount = 2;
  res->pins = static_cast<PinRecord*>(calloc(2, sizeof(PinRecord)));
  PartRecord* q = AddPart(res, "");
  EXPECT_STREQ(q->deviceLetter, "X");
  EXPECT_STREQ(q->value, "10k");
  ASSERT_NE(q->pinNodes, nullptr);
  // The part gets one node entry per symbol pin, and each starts at -1, not 0.
  EXPECT_EQ(q->pinNodes[1].node, -1);
  ASSERT_NE(q->netlistTemplate, nullptr);
  // The part has its own copy of the template, so changing or freeing one leaves the other intact.
  EXPECT_NE(q->netlistTemplate, res->netlistTemplate);

  // Out of memory for the pin table: the part goes without one and the
  // shared symbol keeps its pins.
  PartRecord* s = NewPart();
  // Armed only after NewPart, so that the single failure hits the pin table and not the part
  // itself.
  qv::FailNextAllocations(1);
  AttachSymbolToPart(s, res);
  EXPECT_EQ(s->pinNodes, nullptr);
  EXPECT_EQ(res->pinCount, 2);
}

TEST_F(SymbolRecordsTest, DefaultNameFromPath) {
  char name[32] = "";
  DefaultSymbolNameFromPath("/home/u/parts/my part.sym", name);
  // The folder is dropped and the file name ends at its first space, so "my part.sym" gives "my".
  EXPECT_STREQ(name, "my");
  // A name that is already set is kept; only an empty one is filled from the path.
  DefaultSymbolNameFromPath("/x/other.sym", name);
  EXPECT_STREQ(name, "my");
}

}  // namespace
