// The packed records of files below version 7.00: each read at its offsets
// from an image the fixture builder writes, and converted into the
// intermediate or the current record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/packed_records.h"
#include "schematic/model/part_records.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/title_block.h"
#include "schematic/model/wires.h"
#include "tests/schematic/model/legacy_fixture_builder.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

// Checks the path of an old record from its bytes to a record in memory. Each test fills a plain
// description, lets a builder pack it into an image, reads the image back and converts the result.
// Some records have two routes, one through an intermediate record and a direct one into the
// current record, and both are compared with the same source values. Current records are
// initialised before a conversion fills them. Pointers stay null even where the packed record says
// that further data exists.
class PackedRecordsTest : public SchematicFileFixture {};

// Reads a record with reader and checks that it took exactly its size.
template <typename Record, typename Reader>
Record ReadAll(const Bytes& bytes, Reader reader) {
  // A failed read does not stop the test, so the caller's own checks run too. The position check
  // matters because records follow one another in a file: a reader that takes a byte too few or
  // too many would shift everything after it.
  qv::ByteReader in(bytes);
  Record record;
  EXPECT_TRUE(reader(in, &record));
  EXPECT_EQ(in.pos(), bytes.size());
  return record;
}

TEST_F(PackedRecordsTest, PartRecordsOfBothLayouts) {
  LegacyPart p;
  p.reference = "R12";
  p.value = "4k7";
  p.box[0] = -8;
  p.box[3] = 24;
  p.x = 160;
  p.y = -96;
  p.orientOps = {1, 2, 3};
  p.scale = 2.0f;
  Bytes b = PackedPartRecord106(p);
  // A reference of 16 characters without a terminator keeps 15.
  std::memcpy(b.data() + 4, "ABCDEFGHIJKLMNOP", 16);
  // The record is initialised first, as the test gives the older layout no device letter or
  // colour; the empty letter and colour 9 below are defaults.
  PartRecord200 r;
  InitPartRecord200(&r);
  ConvertLegacyPartRecord(ReadAll<PartRecord106>(b, ReadPartRecord106), &r);
  EXPECT_STREQ(r.reference, "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(r.value, "4k7");
  EXPECT_STREQ(r.deviceLetter, "");
  EXPECT_EQ(r.box.x1, -8);
  EXPECT_EQ(r.box.y2, 24);
  EXPECT_EQ(r.y, -96);
  // The count of 3 comes from the length of the list, and the slot after the last operation stays
  // 0.
  EXPECT_EQ(r.orientCount, 3);
  EXPECT_EQ(r.orientOps[2], 3);
  EXPECT_EQ(r.orientOps[3], 0);
  EXPECT_EQ(r.colour, 9);
  EXPECT_EQ(r.scale, 2.0f);

  p.deviceLetter = "Q";
  // Forty characters are more than the field takes; 31 remain, followed by the terminator.
  p.value = std::string(40, 'v');
  p.showFlags[2] = 1;
  p.attributes.resize(3);
  p.netlistTemplate = "Q%r";
  p.storedOrientCount = 11;  // more than a part holds: 8
  Bytes c = PackedPartRecord142(p);
  PartRecord142 stored = ReadAll<PartRecord142>(c, ReadPartRecord142);
  EXPECT_TRUE(stored.netlistTemplatePresent);
  PartRecord part;
  InitPart(&part);
  ConvertPartRecord142(stored, &part);
  EXPECT_STREQ(part.deviceLetter, "Q");
  EXPECT_EQ(std::strlen(part.value), 31u);
  EXPECT_EQ(part.showFlags[2], 1);
  EXPECT_EQ(part.x, 160);
  EXPECT_EQ(part.orientCount, 8);
  // The count is taken over although no attribute has been read yet. Attributes have a record of
  // their own, checked below.
  EXPECT_EQ(part.attributeCount, 3);
  EXPECT_EQ(part.pinNodes, nullptr);

  PartAttribute a{};
  ConvertAttributeRecord14(
      ReadAll<AttributeRecord14>(PackedAttributeRecord14({-2, 1.5e-3, "x"}), ReadAttributeRecord14), &a);
  EXPECT_EQ(a.code, -2);
  // The comparison is exact on purpose. 1.5e-3 has no exact binary form, so a value that passed
  // through a float on the way would not compare equal.
  EXPECT_EQ(a.value, 1.5e-3);
}

TEST_F(PackedRecordsTest, SymbolHeadersCommandsAndPins) {
  LegacySymbol s;
  s.id = 7;
  s.kind = 5;
  s.name = "PORT";
  s.region[0] = -16;
  s.region[3] = 8;
  s.rotateFlag = 1;
  // For the header just the numbers of commands and pins count, so the elements can stay at their
  // defaults.
  s.commands.resize(4);
  s.pins.resize(2);
  s.netlistTemplate = "X";
  SymbolHeader62 h = ReadAll<SymbolHeader62>(PackedSymbolHeader62(s), ReadSymbolHeader62);
  SymbolRecord276 r;
  ConvertSymbolHeader62(h, &r);
  // The id of the old header arrives as the marker of the newer record.
  EXPECT_EQ(r.marker, 7);
  EXPECT_EQ(r.kind, 5);
  EXPECT_STREQ(r.name, "PORT");
  EXPECT_EQ(r.region.x1, -16);
  EXPECT_EQ(r.region.y2, 8);
  EXPECT_EQ(r.commandCount, 4);
  EXPECT_EQ(r.pinCount, 2);
  EXPECT_EQ(r.rotateFlag, 1);
  EXPECT_TRUE(r.netlistTemplatePresent);
  SymbolRecord direct;
  // The direct route skips the intermediate record. A field such as amValue, which the test never
  // sets, has to come out as 0.
  SymbolInit(&direct);
  ConvertSymbolHeader62Direct(h, &direct);
  EXPECT_EQ(direct.marker, 7);
  EXPECT_EQ(direct.pinCount, 2);
  EXPECT_EQ(direct.amValue, 0);

  // Versions 2.x to 4.x: the template word says nothing.
  SymbolHeader34 h34 = ReadAll<SymbolHeader34>(PackedSymbolHeader34(s), ReadSymbolHeader34);
  EXPECT_TRUE(h34.namePresent);
  SymbolRecord276 r34;
  ConvertSymbolHeader34(h34, &r34);
  EXPECT_FALSE(r34.netlistTemplatePresent);
  EXPECT_EQ(r34.commandCount, 4);
  EXPECT_EQ(r34.region.x1, -16);

  // The command is given a parameter count of 0, yet its stored words are still copied, as
  // params[2] shows.
  DrawCommand c;
  ConvertDrawCommand35(
      ReadAll<PackedDrawCommand>(PackedDrawCommand35({'T', 0, {1, 2, 3, 0}, "VOUT"}), ReadDrawCommand35), &c);
  EXPECT_EQ(c.letter, 'T');
  EXPECT_EQ(c.params[2], 3);
  EXPECT_STREQ(c.text, "VOUT");
  PackedDrawCommand p52 =
      ReadAll<PackedDrawCommand>(PackedDrawCommand52({'P', 20, {1, 2, 3, 4, 5, 6, 7}, ""}), ReadDrawCommand52);
  // Twenty parameters do not fit in the 52 bytes, so the record flags that more words follow it.
  EXPECT_TRUE(p52.furtherParamsPresent);
  ConvertDrawCommand52(p52, &c);
  EXPECT_EQ(c.paramCount, 20);  // the reader limits it with the words it reads after
  EXPECT_EQ(c.params[5], 6);

  // The eight letters of the name are cut to seven on both routes, which leaves room for the
  // terminator.
  LegacyPin pin{4, -16, 8, -8, 3, "LONGNAME"};
  PinRecord18 p18 = ReadAll<PinRecord18>(PackedPinRecord18(pin), ReadPinRecord18);
  PinRecord36 p36;
  ConvertPinRecord18(p18, &p36);
  EXPECT_EQ(p36.side, 4);
  EXPECT_EQ(p36.x, -16);
  EXPECT_EQ(p36.number, 3);
  EXPECT_STREQ(p36.name, "LONGNAM");
  PinRecord current;
  ConvertPinRecord18Direct(p18, &current);
  EXPECT_EQ(current.innerEnd, -8);
  EXPECT_STREQ(current.name, "LONGNAM");
}

// The arc corrections of versions 2.x to 4.x, and the parameter words a
// command takes (at most 16).
TEST_F(PackedRecordsTest, Pre5CommandsTakeTheirWords) {
  // The first row moves the start from 30 to 50 and the second moves the end from 330 to 312. The
  // third pairs the same 30 and 330 and changes neither, so the correction depends on both angles
  // together. The last row repeats the first with another letter to show that just arcs are
  // corrected.
  struct Case {
    char letter;
    int p4, p5;
    int want4, want5;
  };
  const Case cases[] = {
      {'A', 30, 90, 50, 90}, {'A', 270, 330, 270, 312}, {'A', 30, 330, 30, 330}, {'C', 30, 90, 30, 90}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(1, k.letter) + " " + std::to_string(k.p4) + " " + std::to_string(k.p5));
    // The short record carries the letter, the count and a flag for the text. The parameter words
    // are handed to the conversion separately, and the text stays empty there even though the flag
    // is set.
    PackedDrawCommand s =
        ReadAll<PackedDrawCommand>(PackedDrawCommand15({k.letter, 6, {0}, "dropped"}), ReadDrawCommand15);
    EXPECT_TRUE(s.textPresent);
    DrawCommand c;
    ConvertPre5DrawCommand(s, {0, 0, 16, 16, k.p4, k.p5}, &c);
    EXPECT_EQ(c.paramCount, 6);
    EXPECT_EQ(c.params[4], k.want4);
    EXPECT_EQ(c.params[5], k.want5);
    EXPECT_STREQ(c.text, "");
  }
  PackedDrawCommand many;
  many.letter = 'P';
  many.paramCount = 20;
  std::vector<std::int32_t> words(20);
  // Word i holds i + 1, so the last one kept, params[15], must be 16.
  for (int i = 0; i < 20; ++i) words[i] = i + 1;
  DrawCommand c;
  ConvertPre5DrawCommand(many, words, &c);
  EXPECT_EQ(c.paramCount, 16);
  EXPECT_EQ(c.params[15], 16);
}

TEST_F(PackedRecordsTest, CircuitRecordWithItsThreeByteCounters) {
  LegacyCircuit circuit;
  circuit.name = "FILTER";
  circuit.description = "x";
  circuit.params.resize(2);
  // Counters get 100 to 125, so a wrong stride or start shows up as a wrong number.
  for (int i = 0; i < 26; ++i) circuit.referenceCounters[i] = 100 + i;
  circuit.area[0] = 400;
  circuit.area[1] = 80;
  circuit.area[2] = 560;
  circuit.area[3] = 240;
  circuit.firstNode = 50;
  circuit.autoSymbol = 1;
  circuit.hasSettings = true;
  // The second argument is the file index that r.fileIndex returns below.
  Bytes b = PackedSubcktRecord158(circuit, 2);
  SubcktRecord158 s = ReadAll<SubcktRecord158>(b, ReadSubcktRecord158);
  qv::ByteReader at(b);
  EXPECT_EQ(s.referenceCounters[0], 100);
  EXPECT_EQ(s.referenceCounters[23], 123);
  // The counters lie three bytes apart, so counter 24 starts at offset 123 and counter 25 at 126.
  // The area overwrites part of them, so the expected values are read from the image instead of
  // being 124 and 125. The 123 expected for counter 23 is a value, not an offset.
  EXPECT_EQ(s.referenceCounters[24], at.I16At(123));  // counter 24 shares bytes with the area
  EXPECT_EQ(s.referenceCounters[25], at.I16At(126));
  EXPECT_TRUE(s.settingsPresent);
  EXPECT_FALSE(s.symbolPresent);
  SubcktRecord220 r;
  ConvertSubcktRecord158(s, &r);
  EXPECT_EQ(r.fileIndex, 2);
  EXPECT_STREQ(r.name, "FILTER");
  EXPECT_EQ(r.paramCount, 2);
  EXPECT_TRUE(r.descriptionPresent);
  EXPECT_EQ(r.areaX2, 560);
  EXPECT_EQ(r.firstNode, 50);
  EXPECT_EQ(r.autoSymbol, 1);
  SubcktRecord c;
  InitSubckt(&c);
  ConvertSubcktRecord158Direct(s, &c);
  EXPECT_EQ(c.areaY2, 240);
  EXPECT_EQ(c.referenceCounters[3], 103);
  EXPECT_EQ(c.pinCount, 0);
  EXPECT_EQ(c.nodeTable, nullptr);
  // The record says that settings exist, but they arrive in a record of their own, so the pointer
  // stays null here.
  EXPECT_EQ(c.symbolSettings, nullptr);

  LegacyGenSettings g;
  g.name = "FILTER";
  g.shapeCode = 3;
  g.showPinNames = 1;
  g.maxPins = 12;
  g.pinDefs.resize(4);
  GenSettings46 g46 = ReadAll<GenSettings46>(PackedGenSettings46(g), ReadGenSettings46);
  GenSettings184 g5;
  ConvertGenSettings46(g46, &g5);
  EXPECT_EQ(g5.shapeCode, 3);
  EXPECT_EQ(g5.maxPins, 12);
  // The intermediate record keeps the number of pins while the definitions are still to be read,
  // so a count of 4 beside a null pinDefs is expected.
  EXPECT_EQ(g5.pinCount, 4);
  EXPECT_EQ(g5.pinDefs, nullptr);
  GenSettings184 g4;
  ConvertGenSettings46(g46, &g4, true);  // versions 2.x to 4.x: name and pin count only
  EXPECT_STREQ(g4.name, "FILTER");
  EXPECT_EQ(g4.pinCount, 4);
  EXPECT_EQ(g4.shapeCode, 0);
  SymbolGenSettings direct;
  SymbolGenSettingsInit(&direct);
  ConvertGenSettings46Direct(g46, &direct);
  EXPECT_EQ(direct.showPinNames, 1);
  // Unlike the intermediate record, the current one keeps a count of 0 here, in step with the
  // definitions it holds at this point.
  EXPECT_EQ(direct.pinCount, 0);

  GenPinDef def{};
  const Bytes b15 = PackedGenPinDef15({"INPUT_ONE", 1, 2, 3});
  qv::ByteReader in15(b15);
  // Pin definitions are read straight into the current type with no packed form between. Nine
  // letters of the name are cut to eight.
  ASSERT_TRUE(ReadGenPinDef15(in15, &def));
  EXPECT_STREQ(def.name, "INPUT_ON");
  EXPECT_EQ(def.side, 2);
  EXPECT_EQ(def.position, 3);
  // The older layout stores type and side as letters. N gives type 1, A gives 2 and the unknown x
  // falls back to 0; the sides L, R, T and B give 0 to 3.
  const struct {
    char type, side;
    int wantType, wantSide;
  } letters[] = {{'N', 'T', 1, 2}, {'A', 'R', 2, 1}, {'x', 'B', 0, 3}, {'N', 'L', 1, 0}};
  for (const auto& l : letters) {
    const Bytes b13 = PackedGenPinDef13("CLK", l.type, l.side, 5);
    qv::ByteReader in13(b13);
    ASSERT_TRUE(ReadGenPinDef13(in13, &def));
    EXPECT_EQ(def.type, l.wantType) << l.type;
    EXPECT_EQ(def.side, l.wantSide) << l.side;
    EXPECT_EQ(def.position, 5);
  }
}

TEST_F(PackedRecordsTest, LabelsWiresJunctionsAndTexts) {
  LabelRecord52 l = ReadAll<LabelRecord52>(PackedLabelRecord52({"VOUT", 32, 240, 96, 0}, 3), ReadLabelRecord52);
  LabelRecord68 l68;
  ConvertLabelRecord52(l, &l68);
  EXPECT_EQ(l68.fileIndex, 3);
  EXPECT_STREQ(l68.name, "VOUT");
  EXPECT_EQ(l68.x, 240);
  EXPECT_EQ(l68.colour, 9);
  NodeLabelRecord label;
  InitNodeLabel(&label);
  ConvertLabelRecord52Direct(l, &label);
  EXPECT_EQ(label.fileIndex, 3);
  EXPECT_EQ(label.width, 32);
  EXPECT_EQ(label.y, 96);

  // The second end follows from the first and the deltas, whatever is stored.
  Bytes wb = PackedWireRecord32({0, 10, 8, 50, 8, 2, 0});
  // With these bytes zeroed, a reader that trusted the stored end would give x2 = 0. The 50 below
  // is 10 plus the delta 40, and y2 is 8 plus 0.
  wb[6] = wb[7] = 0;
  WireRecord32 w32 = ReadAll<WireRecord32>(wb, ReadWireRecord32);
  EXPECT_TRUE(w32.labelPresent);
  WireRecord wire;
  InitWire(&wire);
  ConvertWireRecord32(w32, &wire);
  EXPECT_EQ(wire.x2, 50);
  EXPECT_EQ(wire.y2, 8);
  EXPECT_EQ(wire.dx, 40);
  EXPECT_EQ(wire.node, 100);
  // The flag says that the wire has a label, but the pointer is left for a later step to fill.
  EXPECT_EQ(wire.label, nullptr);

  JunctionRecord dot{};
  ConvertJunctionRecord24(ReadAll<JunctionRecord24>(PackedJunctionRecord24({160, 240, 0}), ReadJunctionRecord24), &dot);
  EXPECT_EQ(dot.x, 160);
  // The box is relative to the junction: -3, not 160 - 3.
  EXPECT_EQ(dot.boxX1, -3);
  EXPECT_EQ(dot.colour, 9);

  LegacyText t;
  t.text = "note";
  t.netlistUse = 1;
  t.x = 96;
  t.y = 320;
  t.sizeFactor = 2.0f;
  // Both readers fill the same PackedTextRecord, so a single conversion serves the 40-byte and the
  // 36-byte layout. The trace shows the image size, which tells the two apart in a failure.
  for (auto [bytes, reader] :
       {std::pair{PackedTextRecord40(t), &ReadTextRecord40}, std::pair{PackedTextRecord36(t), &ReadTextRecord36}}) {
    SCOPED_TRACE(bytes.size());
    PackedTextRecord p = ReadAll<PackedTextRecord>(bytes, reader);
    EXPECT_TRUE(p.textPresent);
    TextRecord text;
    InitTextObject(&text);
    ConvertTextRecord40(p, &text);
    EXPECT_EQ(text.netlistUse, 1);
    EXPECT_EQ(text.x, 96);
    EXPECT_EQ(text.y, 320);
    EXPECT_EQ(text.extentY1, -16);
    EXPECT_EQ(text.extentX2, 40);
    EXPECT_EQ(text.sizeFactor, 2.0f);
    EXPECT_EQ(text.colour, 5);
  }
}

TEST_F(PackedRecordsTest, TitleBlocksOfBothLayouts) {
  LegacyPage page;
  page.title = std::string(100, 't');
  page.drawnBy = "someone with a long name";
  // The same page goes through both layouts. The larger one keeps the title of 100 characters
  // whole, and the smaller one cuts it to 71.
  struct Layout {
    Bytes bytes;
    bool (*reader)(qv::ByteReader&, TitleBlock*);
    std::size_t titleChars;
    const char* drawnBy;
  };
  const Layout layouts[] = {{PackedTitleBlock438(page), &ReadTitleBlock438, 100, "someone with a long name"},
                            {PackedTitleBlock282(page), &ReadTitleBlock282, 71, "someone with a long name"}};
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.bytes.size());
    TitleBlock block;
    // The old text is planted so that the check for an empty subtitle proves the reader clears it.
    std::strcpy(block.subtitle, "kept?");
    qv::ByteReader in(l.bytes);
    ASSERT_TRUE(l.reader(in, &block));
    EXPECT_EQ(in.pos(), l.bytes.size());
    EXPECT_EQ(std::strlen(block.title), l.titleChars);
    EXPECT_STREQ(block.subtitle, "");
    EXPECT_STREQ(block.file, "old.sch");
    EXPECT_STREQ(block.number, "42");
    EXPECT_STREQ(block.revision, "B");
    EXPECT_STREQ(block.drawnBy, l.drawnBy);
    EXPECT_STREQ(block.size, "Size: A4");
  }
}

TEST_F(PackedRecordsTest, ShortImagesAreNoticed) {
  Bytes b = PackedSubcktRecord158(LegacyCircuit{}, 0);
  // ReadAll expects success, so the readers are called directly here. The image ends 58 bytes
  // early.
  b.resize(100);
  qv::ByteReader in(b);
  SubcktRecord158 s;
  EXPECT_FALSE(ReadSubcktRecord158(in, &s));
  Bytes t = PackedTitleBlock438(LegacyPage{});
  // 300 bytes would be enough for the 282-byte title block, but the 438-byte reader still has to
  // refuse them.
  t.resize(300);
  qv::ByteReader tin(t);
  TitleBlock block;
  EXPECT_FALSE(ReadTitleBlock438(tin, &block));
}

}  // namespace
