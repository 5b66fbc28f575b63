// The format-70 records read at their offsets and converted into current
// records: which field lands where, what is cut, and what the intermediate
// form hands over.
#include <gtest/gtest.h>

#include <cstring>

#include "common/byte_codec.h"
#include "schematic/model/format70_records.h"
#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/source_options.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

class Format70RecordsTest : public SchematicFileFixture {};

// Two text fields are written without a terminator and the orientation count is too high. Reading
// and copying are checked as separate steps: ReadPartRecord200 only picks the fields up at their
// offsets, and CopyPartRecord200 cuts and bounds them.
TEST_F(Format70RecordsTest, PartRecordFieldsAreCutAndBounded) {
  qv::ByteWriter w(kPartRecord200Size);
  w.FixedTextAt(4, "V", 2);
  w.Seek(6);
  w.Bytes("ABCDEFGHIJKLMNOP", 16);  // 16 characters, no terminator
  // The value starts right behind the reference, at 22, and its 34 digits run on to offset 55; the
  // copy is expected to keep 31 of them.
  w.Seek(22);
  w.Bytes("0123456789012345678901234567890123", 34);
  w.I32At(60, 1);  // second parameter line present
  w.I32At(76, 1);
  w.I32At(88, -8);
  w.I32At(104, 160);
  w.I32At(108, 96);
  w.I32At(112, 12);  // more orientation operations than a part holds
  // The operations are numbered 1 to 8, so a shifted or reversed copy would show: slot 7 lies at
  // 116 + 28 = 144 and must come out as 8.
  for (int i = 0; i < 8; ++i) w.I32At(116 + 4 * i, i + 1);
  w.I32At(160, 1);
  w.Seek(164);
  w.F32(2.0f);
  w.I32At(172, 13);
  w.I32At(180, 1);
  w.I32At(188, 1);
  qv::ByteReader in(w.bytes());
  PartRecord200 r;
  ASSERT_TRUE(ReadPartRecord200(in, &r));
  // The reader has to end at the full record size, although the last word set here is at 188,
  // because whatever is read next starts there.
  EXPECT_EQ(in.pos(), kPartRecord200Size);
  EXPECT_TRUE(r.paramLinePresent[1]);
  EXPECT_TRUE(r.netlistTemplatePresent);
  EXPECT_FALSE(r.secondTemplatePresent);

  PartRecord part;
  InitPart(&part);
  CopyPartRecord200(r, &part);
  // A to P were stored; the sixteenth letter gives way to the terminator, so P is missing.
  EXPECT_STREQ(part.reference, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(std::strlen(part.value), 31u);
  EXPECT_STREQ(part.deviceLetter, "V");
  EXPECT_EQ(part.showFlags[1], 1);
  EXPECT_EQ(part.box.x1, -8);
  EXPECT_EQ(part.x, 160);
  // The stored 12 is held to the eight slots. Without that, a loop up to orientCount would run
  // past orientOps.
  EXPECT_EQ(part.orientCount, 8);
  EXPECT_EQ(part.orientOps[7], 8);
  EXPECT_EQ(part.disabled, 1);
  EXPECT_EQ(part.scale, 2.0f);
  EXPECT_EQ(part.attributeCount, 13);
  EXPECT_EQ(part.modelLink, nullptr);
  EXPECT_EQ(part.paramLines[1], nullptr);  // the reader reads the lines

  // The other end of the bound: a negative count becomes 0, not a loop limit below zero.
  r.orientCount = -4;
  CopyPartRecord200(r, &part);
  EXPECT_EQ(part.orientCount, 0);
}

// The texts of the part are compared only after the intermediate record has been reset, so a part
// still leaning on memory of the record would show here.
TEST_F(Format70RecordsTest, IntermediatePartHandsOverItsDataAndReportsAModelLink) {
  PartRecord200 r;
  InitPartRecord200(&r);
  std::strcpy(r.reference, "R7");
  r.paramLines[2] = DuplicateString("line 3");
  r.netlistTemplate = DuplicateString("R%r");
  // A nonzero link word stands for a model link that the conversion cannot carry over: the part's
  // modelLink stays null and one message names the part.
  r.modelLinkWord = 1;
  PartRecord part;
  InitPart(&part);
  ConvertPartRecord200(&r, &part);
  ResetPartRecord200(&r);
  EXPECT_EQ(r.paramLines[2], nullptr);
  EXPECT_STREQ(part.paramLines[2], "line 3");
  EXPECT_STREQ(part.netlistTemplate, "R%r");
  EXPECT_EQ(part.modelLink, nullptr);
  std::vector<std::string> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Part R7 model link conversion internal error");
  // The duplicated texts belong to the part by now, so they are released through it and not
  // through the record.
  ClearPart(&part);
}

// Covers both conversions on the same records: ConvertSymbolRecord276 fills in the plain fields,
// and the variant with pins also deals with the two arrays.
TEST_F(Format70RecordsTest, SymbolAndPinRecords) {
  qv::ByteWriter w(kSymbolRecord276Size);
  w.I32At(0, 7);
  w.I32At(4, 2);
  w.I32At(8, 3);
  w.FixedTextAt(12, "XAMP", 32);
  w.FixedTextAt(44, "amplifier", 64);
  w.FixedTextAt(108, "10", 32);
  // This is the field right behind the value, so a value read 32 bytes too far would give this
  // text instead of "10".
  w.FixedTextAt(140, "dropped", 32);
  // Only the outer two of the region's four words are set: x1 at 172 and y2 at 172 + 12 = 184.
  w.I32At(172, -16);
  w.I32At(184, 24);
  w.I32At(188, 2);
  w.I32At(196, 5);
  w.I32At(204, 1);
  w.I32At(256, 1);
  w.I32At(264, 2);
  w.I32At(272, 1);
  qv::ByteReader in(w.bytes());
  SymbolRecord276 r;
  ASSERT_TRUE(ReadSymbolRecord276(in, &r));
  EXPECT_TRUE(r.netlistTemplatePresent);
  EXPECT_FALSE(r.modelLibraryPresent);
  EXPECT_TRUE(r.sourceLibraryPathPresent);
  SymbolRecord s;
  SymbolInit(&s);
  ConvertSymbolRecord276(r, &s);
  EXPECT_EQ(s.marker, 7);
  EXPECT_EQ(s.amValue, 3);
  // Of the stored "XAMP" the current record keeps just the first letter.
  EXPECT_STREQ(s.refPrefix, "X");
  EXPECT_STREQ(s.description, "amplifier");
  EXPECT_STREQ(s.value, "10");
  EXPECT_EQ(s.region.x1, -16);
  EXPECT_EQ(s.region.y2, 24);
  EXPECT_EQ(s.pinCount, 2);
  EXPECT_EQ(s.commandCount, 5);
  EXPECT_EQ(s.rotateFlag, 1);
  EXPECT_EQ(s.modelLinkKind, 2);
  EXPECT_EQ(s.viewCommandCount, 0);

  // With its intermediate arrays: commands taken over, pins converted.
  r.pinCount = 1;
  // Allocated with MemAlloc and not placed on the stack, because the arrays are released by the
  // model's own functions.
  r.pins = static_cast<PinRecord36*>(MemAlloc(sizeof(PinRecord36)));
  *r.pins = PinRecord36();
  r.pins->side = 4;
  r.pins->x = 16;
  std::memcpy(r.pins->name, "OUTPUT_PIN_NAME_", 16);  // no terminator
  r.commandCount = 1;
  r.commands = static_cast<DrawCommand*>(MemAlloc(sizeof(DrawCommand)));
  std::memset(r.commands, 0, sizeof(DrawCommand));
  r.commands->letter = 'M';
  // The first conversion left its values in s; starting afresh keeps them from hiding a field that
  // the second one misses.
  SymbolClear(&s);
  SymbolInit(&s);
  EXPECT_EQ(ConvertSymbolRecord276WithPins(&r, &s), 0);
  // Freed before the checks, so s has to stand on its own. The commands pointer of r must be null,
  // or two owners would release one array.
  FreeSymbolRecord276Pins(&r);
  EXPECT_EQ(r.commands, nullptr);
  ASSERT_EQ(s.commandCount, 1);
  EXPECT_EQ(s.commands[0].letter, 'M');
  ASSERT_EQ(s.pinCount, 1);
  EXPECT_EQ(s.pins[0].side, 4);
  EXPECT_EQ(s.pins[0].x, 16);
  EXPECT_STREQ(s.pins[0].name, "OUTPUT_");  // a pin keeps 7 characters
  SymbolClear(&s);
}

TEST_F(Format70RecordsTest, CircuitAndSettingsRecords) {
  qv::ByteWriter w(kSubcktRecord220Size);
  w.I32At(0, 2);
  w.I32At(4, 1);
  // The 32 characters fill the field from 8 to 39 and leave no room for a terminator, hence the 31
  // checked below.
  w.Seek(8);
  w.Bytes("NAME_OF_THIRTY_TWO_CHARACTERS_XX", 32);
  w.I32At(40, 4);
  w.I32At(48, 3);
  w.I32At(52, 1);
  // One 32-bit counter per letter from offset 56 on; R is number 17 counting A as 0, which gives
  // 56 + 68 = 124.
  w.I32At(56 + 4 * 17, 12);  // counter of R
  w.I32At(160, 8);
  w.I32At(172, 96);
  w.I32At(176, 1);
  w.I32At(180, 50);
  w.I32At(184, 30);
  w.I32At(188, 20);
  w.I32At(192, 1);
  w.I32At(200, 1);
  w.I32At(204, 1);
  w.I32At(216, 77);
  qv::ByteReader in(w.bytes());
  SubcktRecord220 r;
  ASSERT_TRUE(ReadSubcktRecord220(in, &r));
  EXPECT_TRUE(r.descriptionPresent);
  EXPECT_TRUE(r.paramsPresent);
  EXPECT_TRUE(r.settingsPresent);
  EXPECT_FALSE(r.symbolPresent);
  SubcktRecord c;
  InitSubckt(&c);
  CopySubcktRecord220(r, &c);
  EXPECT_EQ(std::strlen(c.name), 31u);
  EXPECT_EQ(c.pinCount, 0);
  EXPECT_EQ(c.paramCount, 3);
  EXPECT_EQ(c.referenceCounters[17], 12);
  EXPECT_EQ(c.areaX1, 8);
  EXPECT_EQ(c.areaY2, 96);
  EXPECT_EQ(c.drawBorder, 1);
  EXPECT_EQ(c.firstNode, 50);
  // The nonzero words written at 184 and 188 do not turn up here: the node list starts empty, with
  // rebuildNodes set.
  EXPECT_EQ(c.nodeCapacity, 0);
  EXPECT_EQ(c.nodeCount, 0);
  EXPECT_EQ(c.rebuildNodes, 1);
  EXPECT_EQ(c.autoSymbol, 1);
  EXPECT_EQ(c.reserved2, 77);
  // The record said that settings are present, but the plain copy leaves the pointer null; it is
  // ConvertSubcktRecord220 that creates them.
  EXPECT_EQ(c.symbolSettings, nullptr);

  qv::ByteWriter g(kGenSettings184Size);
  g.FixedTextAt(0, "GEN", 32);
  g.FixedTextAt(32, "generated", 64);
  // The text behind this one, at 128, is expected in reserved1; read one field early it would be
  // "dropped".
  g.FixedTextAt(96, "dropped", 32);
  g.FixedTextAt(128, "kept", 32);
  g.I32At(160, 4);
  g.I32At(172, 9);
  g.I32At(176, 2);
  g.I32At(180, 1);
  qv::ByteReader gin(g.bytes());
  GenSettings184 settings;
  ASSERT_TRUE(ReadGenSettings184(gin, &settings));
  EXPECT_TRUE(settings.pinDefsPresent);
  // The intermediate circuit gets new settings that take the pin list over.
  r.settings = &settings;
  // Two definitions, to match the pin count of 2 stored at 176. Only the second gets a name, so
  // the check on pinDefs[1] shows that the array arrived beyond its first element.
  settings.pinDefs = static_cast<GenPinDef*>(MemAlloc(2 * sizeof(GenPinDef)));
  std::memset(settings.pinDefs, 0, 2 * sizeof(GenPinDef));
  std::strcpy(settings.pinDefs[1].name, "B");
  r.description = DuplicateString("described");
  SubcktRecord d;
  InitSubckt(&d);
  // The source settings are a local variable, so d needs settings of its own. Only the pin array
  // changes hands, which leaves null behind in the source.
  EXPECT_EQ(ConvertSubcktRecord220(&r, &d), 0);
  EXPECT_EQ(settings.pinDefs, nullptr);
  EXPECT_STREQ(d.description, "described");
  ASSERT_NE(d.symbolSettings, nullptr);
  EXPECT_STREQ(d.symbolSettings->name, "GEN");
  EXPECT_STREQ(d.symbolSettings->reserved1, "kept");
  EXPECT_EQ(d.symbolSettings->shapeCode, 4);
  EXPECT_EQ(d.symbolSettings->maxPins, 9);
  ASSERT_EQ(d.symbolSettings->pinCount, 2);
  EXPECT_STREQ(d.symbolSettings->pinDefs[1].name, "B");
  // The record counted three parameters but no parameter array was supplied, so the count is set
  // to 0 before ClearSubckt to leave it none to walk.
  d.paramCount = 0;
  ClearSubckt(&d);
}

TEST_F(Format70RecordsTest, LabelAndTextRecords) {
  qv::ByteWriter w(kLabelRecord68Size);
  w.I32At(0, 4);
  w.Seek(4);
  w.Bytes("LABEL_NAME_OF_THIRTY_TWO_CHARS__", 32);
  w.I32At(36, 40);
  w.I32At(40, 80);
  w.I32At(44, 96);
  w.I32At(48, 5);
  qv::ByteReader in(w.bytes());
  LabelRecord68 r;
  ASSERT_TRUE(ReadLabelRecord68(in, &r));
  NodeLabelRecord label;
  InitNodeLabel(&label);
  CopyLabelRecord68(r, &label);
  EXPECT_EQ(label.fileIndex, 4);
  EXPECT_EQ(std::strlen(label.name), 31u);
  EXPECT_EQ(label.width, 40);
  EXPECT_EQ(label.x, 80);
  EXPECT_EQ(label.y, 96);
  EXPECT_EQ(label.colour, 5);
  // Only the address of this circuit is compared, so it is not initialised.
  SubcktRecord owner;
  r.owner = &owner;
  // The label still has index 4 from the copy above, so the -1 shows that the conversion
  // overwrites it.
  ConvertLabelRecord68(r, &label);
  EXPECT_EQ(label.fileIndex, -1);  // labels of the intermediate form are found by no index
  EXPECT_EQ(label.owner, &owner);

  qv::ByteWriter t(kTextRecord76Size);
  t.I32At(0, 1);
  t.I32At(4, 2);
  t.I32At(8, 99);
  // Six different values from offset 12 on: 10 and 20 are the position, 30 to 60 the extent, the
  // last one at offset 32.
  for (int i = 0; i < 6; ++i) t.I32At(12 + 4 * i, 10 * (i + 1));
  t.Seek(44);
  t.F32(1.5f);
  qv::ByteReader tin(t.bytes());
  TextRecord76 tr;
  ASSERT_TRUE(ReadTextRecord76(tin, &tr));
  EXPECT_TRUE(tr.textPresent);
  TextRecord text;
  InitTextObject(&text);
  ConvertTextRecord76(tr, &text);
  EXPECT_EQ(text.netlistUse, 2);
  EXPECT_EQ(text.x, 10);
  EXPECT_EQ(text.y, 20);
  EXPECT_EQ(text.extentX1, 30);
  EXPECT_EQ(text.extentY2, 60);
  EXPECT_EQ(text.sizeFactor, 1.5f);
  // The record says that a text is present but none was attached to it; the result has to be an
  // empty string, not a null pointer.
  EXPECT_STREQ(text.text, "");
}

}  // namespace
