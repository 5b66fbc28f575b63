/*
 * Turns a description of a schematic into the bytes of its older file formats. WriteFormat70
 * writes one file of 32-bit records, WriteLegacyFiles a main file of packed 16-bit records with
 * sheet files beside it when the page count calls for them, and WriteVersion1 a single page whose
 * parts carry their own symbols. The record functions fill fixed offsets, and the writers join the
 * records with markers, counts and texts while noting named byte positions. Stored counts and
 * lengths can be set apart from the real data, which gives damaged files on purpose. Ready-made
 * sample documents and a builder for the old set-up file complete it.
 */
#include "tests/schematic/model/legacy_fixture_builder.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace {

// Block markers take this fixed width whatever their text, so the count that follows always starts
// 16 bytes after the marker's mark.
constexpr std::size_t kMarker = 16;

// The file being written, with its marks.
class FileWriter {
 public:
  // The file is borrowed and must outlive the writer: marks go into it as they are set, but its
  // bytes arrive only with Finish().
  explicit FileWriter(LegacyFile* file) : file_(file) {}
  qv::ByteWriter& out() { return out_; }
  // A mark is the offset of the next byte to be written, so it has to be set before the block it
  // names. Setting the same name twice keeps the later position.
  void Mark(const std::string& name) { file_->marks[name] = out_.pos(); }
  void Marker(const char* text) { out_.FixedText(text, kMarker); }
  void I32(std::int32_t v) { out_.I32(v); }
  void Fixed(const std::string& text, std::size_t width) { out_.FixedText(text, width); }
  // int16 length, then the text and its NUL when not empty.
  void Counted(const std::string& text) { qv::WriteCountedString16(out_, text); }
  // int32 length L, then L + 1 bytes (text and NUL) when L > 0.
  void LengthText(const std::string& text, int storedLength = -1000) {
    // The value -1000 means no override; other values, negative ones included, are stored as
    // given. The bytes below depend on the text alone, so "abc" with a stored length of 50 writes
    // 50 and then four bytes.
    I32(storedLength != -1000 ? storedLength : static_cast<std::int32_t>(text.size()));
    if (!text.empty()) {
      out_.Bytes(text.data(), text.size());
      out_.U8(0);
    }
  }
  void Record(const qv::ByteWriter& record) { out_.Bytes(record.bytes().data(), record.bytes().size()); }
  void Finish() {
    // The end mark comes before the bytes are handed over, so it equals the length of the finished
    // file.
    Mark("end");
    file_->bytes = out_.Take();
  }

 private:
  LegacyFile* file_;
  qv::ByteWriter out_;
};

// The offset is absolute within the record, so fields can be filled in any order and gaps between
// them are left as the writer was created.
void Word(qv::ByteWriter& r, std::size_t at, std::int32_t v) { r.I32At(at, v); }
void Text(qv::ByteWriter& r, std::size_t at, const std::string& text, std::size_t width) {
  r.FixedTextAt(at, text, width);
}

// ---- Format 70 records at their offsets ----

qv::ByteWriter SymbolRecord276(const LegacySymbol& s) {
  // The words at 192, 200, 256, 268 and 272 only tell whether pins, commands and texts follow the
  // record. They must agree with what WriteFormat70 writes after it, and in that order: commands,
  // pins, template, model library, source path.
  qv::ByteWriter r(276);
  Word(r, 0, s.id);
  Word(r, 4, s.kind);
  Text(r, 12, s.name, 32);
  Text(r, 44, s.description, 64);
  Text(r, 108, s.value, 32);
  Text(r, 140, "further", 32);
  for (int i = 0; i < 4; ++i) Word(r, 172 + 4 * i, s.region[i]);
  // Here -1 means no override, so another stored count can contradict the pins that really follow.
  Word(r, 188, s.storedPinCount != -1 ? s.storedPinCount : static_cast<int>(s.pins.size()));
  Word(r, 192, s.pins.empty() ? 0 : 1);
  Word(r, 196, s.storedCommandCount != -1 ? s.storedCommandCount : static_cast<int>(s.commands.size()));
  Word(r, 200, s.commands.empty() ? 0 : 1);
  Word(r, 204, s.rotateFlag);
  Word(r, 256, s.netlistTemplate.empty() ? 0 : 1);
  Word(r, 264, s.modelLinkKind);
  Word(r, 268, s.modelLibrary.empty() ? 0 : 1);
  Word(r, 272, s.sourceLibraryPath.empty() ? 0 : 1);
  return r;
}

// Sixteen parameters fill bytes 8 to 71 and the text starts at 72, which is why the loop stops at
// 16. The count is stored as described, even when it differs from the number of parameters: the
// samples give their 'M' commands two parameters and a count of 0.
qv::ByteWriter DrawCommand88(const LegacyCommand& c) {
  qv::ByteWriter r(88);
  r.Seek(0);
  r.U8(static_cast<std::uint8_t>(c.letter));
  Word(r, 4, c.paramCount);
  for (std::size_t i = 0; i < c.params.size() && i < 16; ++i) Word(r, 8 + 4 * i, c.params[i]);
  Text(r, 72, c.text, 16);
  return r;
}

// The pin's words take the first 20 bytes and the name the last 16. The packed forms of this
// record keep fewer characters of the name.
qv::ByteWriter PinRecord36(const LegacyPin& p) {
  qv::ByteWriter r(36);
  Word(r, 0, p.side);
  Word(r, 4, p.x);
  Word(r, 8, p.y);
  Word(r, 12, p.innerEnd);
  Word(r, 16, p.number);
  Text(r, 20, p.name, 16);
  return r;
}

// The index is the circuit's place in its page's list, and labels, parts and other objects name
// their owner by that number.
qv::ByteWriter SubcktRecord220(const LegacyCircuit& c, int index) {
  qv::ByteWriter r(220);
  Word(r, 0, index);
  // An overridden length also sets this word, because the page writer then stores a length even
  // for an empty description.
  Word(r, 4, c.description.empty() && c.storedDescriptionLength == -1000 ? 0 : 1);
  Text(r, 8, c.name, 32);
  Word(r, 40, 3);  // a pin count that the reader drops
  Word(r, 48, static_cast<int>(c.params.size()));
  Word(r, 52, c.params.empty() ? 0 : 1);
  // One counter for each letter from A to Z: the counter of 'R' is number 17 and lies at 56 + 68 =
  // 124.
  for (int i = 0; i < 26; ++i) Word(r, 56 + 4 * i, c.referenceCounters[i]);
  for (int i = 0; i < 4; ++i) Word(r, 160 + 4 * i, c.area[i]);
  Word(r, 176, c.drawBorder);
  Word(r, 180, c.firstNode);
  Word(r, 184, 40);  // a node table the reader never takes over
  Word(r, 188, 7);
  Word(r, 192, 1);
  Word(r, 196, 0);
  Word(r, 200, c.autoSymbol);
  Word(r, 204, c.hasSettings ? 1 : 0);
  // A symbol id of -2 means that none is stored: this word is 0 and the page writer leaves the id
  // out. The value -1 still counts as an id and is written.
  Word(r, 208, c.hierarchySymbolId != -2 ? 1 : 0);
  return r;
}

// The number of pin definitions and the word after it must match the GenPinDef28 records that the
// page writer puts directly behind this one.
qv::ByteWriter GenSettings184(const LegacyGenSettings& g) {
  qv::ByteWriter r(184);
  Text(r, 0, g.name, 32);
  Text(r, 32, g.description, 64);
  Text(r, 96, "further", 32);
  Text(r, 128, g.reservedText, 32);
  Word(r, 160, g.shapeCode);
  Word(r, 164, g.showPinNames);
  Word(r, 168, g.showPinOrder);
  Word(r, 172, g.maxPins);
  Word(r, 176, static_cast<int>(g.pinDefs.size()));
  Word(r, 180, g.pinDefs.empty() ? 0 : 1);
  return r;
}

qv::ByteWriter GenPinDef28(const LegacyGenPinDef& p) {
  qv::ByteWriter r(28);
  Text(r, 0, p.name, 16);
  Word(r, 16, p.type);
  Word(r, 20, p.side);
  Word(r, 24, p.position);
  return r;
}

qv::ByteWriter LabelRecord68(const LegacyLabel& l, int index) {
  qv::ByteWriter r(68);
  Word(r, 0, index);
  Text(r, 4, l.name, 32);
  Word(r, 36, l.width);
  Word(r, 40, l.x);
  Word(r, 44, l.y);
  Word(r, 48, 9);  // a colour the reader replaces
  return r;
}

// Like the symbol record, this one holds flag words for data that follow it: parameter lines, pin
// labels, attributes, two templates and the model link. Adding such data means changing both this
// record and the part loop of WriteFormat70Page.
qv::ByteWriter PartRecord200(const LegacyPart& p) {
  qv::ByteWriter r(200);
  Word(r, 0, 1);
  Text(r, 4, p.deviceLetter, 2);
  Text(r, 6, p.reference, 16);
  Text(r, 22, p.value, 34);
  for (int i = 0; i < 4; ++i) Word(r, 56 + 4 * i, p.paramLines[i].empty() ? 0 : 1);
  for (int i = 0; i < 4; ++i) Word(r, 72 + 4 * i, p.showFlags[i]);
  for (int i = 0; i < 4; ++i) Word(r, 88 + 4 * i, p.box[i]);
  Word(r, 104, p.x);
  Word(r, 108, p.y);
  // An override of 0 or more replaces the true number of orientation steps. The array below holds
  // at most eight of them, bytes 116 to 147, so further steps are counted but not stored.
  Word(r, 112, p.storedOrientCount >= 0 ? p.storedOrientCount : static_cast<int>(p.orientOps.size()));
  for (std::size_t i = 0; i < p.orientOps.size() && i < 8; ++i) Word(r, 116 + 4 * i, p.orientOps[i]);
  Word(r, 152, 9);  // a colour the reader replaces
  Word(r, 160, p.disabled);
  r.Seek(164);
  r.F32(p.scale);
  Word(r, 168, p.pinLabels.empty() ? 0 : 1);
  Word(r, 172, static_cast<int>(p.attributes.size()));
  Word(r, 176, p.attributes.empty() ? 0 : 1);
  Word(r, 180, p.netlistTemplate.empty() ? 0 : 1);
  Word(r, 184, p.secondTemplate.empty() ? 0 : 1);
  // The link number itself follows the part whether or not this word is set; a negative number
  // means no link.
  Word(r, 188, p.modelLink >= 0 ? 1 : 0);
  Word(r, 192, 1);
  return r;
}

// The value is a double at offset 8, with the four bytes after the code left unused; the packed
// form of 14 bytes has no such gap.
qv::ByteWriter Attribute24(const LegacyAttribute& a) {
  qv::ByteWriter r(24);
  Word(r, 0, a.code);
  r.F64At(8, a.value);
  Word(r, 16, a.text.empty() ? 0 : 1);
  return r;
}

// Label and owner are stored here and once more as loose words after the record, so a change to
// one place needs the other too.
qv::ByteWriter Wire60(const LegacyWire& w, int index) {
  qv::ByteWriter r(60);
  Word(r, 0, w.orientation);
  Word(r, 4, w.x1);
  Word(r, 8, w.y1);
  Word(r, 12, w.x2);
  Word(r, 16, w.y2);
  // Only the difference along the wire's own direction is stored and the other is 0. A wire of
  // orientation 0 from 80,96 to 136,96 gets 56 and 0.
  Word(r, 20, w.orientation == 0 ? w.x2 - w.x1 : 0);
  Word(r, 24, w.orientation == 0 ? 0 : w.y2 - w.y1);
  Word(r, 28, 9);
  Word(r, 44, 100 + index);  // a node number the reader keeps as stored
  Word(r, 48, w.label);
  Word(r, 52, w.owner);
  return r;
}

qv::ByteWriter Junction48(const LegacyJunction& j) {
  qv::ByteWriter r(48);
  Word(r, 0, j.x);
  Word(r, 4, j.y);
  Word(r, 8, -3);
  Word(r, 12, -3);
  Word(r, 16, 3);
  Word(r, 20, 3);
  Word(r, 24, 9);
  return r;
}

qv::ByteWriter TextRecord76(const LegacyText& t) {
  qv::ByteWriter r(76);
  // A text with an overridden length counts as present even when it is empty. With a stored length
  // of 0 the record says 1 and a single zero word follows, with no characters.
  Word(r, 0, t.text.empty() && t.storedLength == -1000 ? 0 : 1);
  Word(r, 4, t.netlistUse);
  Word(r, 12, t.x);
  Word(r, 16, t.y);
  for (int i = 0; i < 4; ++i) Word(r, 20 + 4 * i, t.extent[i]);
  r.Seek(44);
  r.F32(t.sizeFactor);
  return r;
}

// Just three fields of the 608 bytes are filled; the offsets between them belong to title block
// entries that these documents leave out.
qv::ByteWriter TitleBlock608(const LegacyPage& p) {
  qv::ByteWriter r(608);
  Text(r, 0, p.title, 128);
  Text(r, 464, p.drawnBy, 64);
  Text(r, 592, "A4", 16);
  return r;
}

// Writes one page as header, title block and then the blocks in a fixed order, each with a marker
// and a count. Marks are built from the page number, so "page1.part0" is the first part of the
// second page and "page1.parts" is the start of that block's marker.
void WriteFormat70Page(FileWriter& w, const LegacyPage& page, int n) {
  const std::string p = "page" + std::to_string(n);
  w.Mark(p);
  w.Marker(">SHEET START<");
  for (int i = 0; i < 15; ++i) w.I32(0);
  // The order of these twelve words is the file layout. Together with the fifteen zero words and
  // the marker they put the title block 16 + 60 + 48 = 124 bytes after the page's mark.
  for (int v : {page.viewX, page.viewY, page.cursorX, page.cursorY, page.firstNode, page.zoomLevel, page.borderStyle,
                page.gridDotsShown, page.titleBlockShown, page.sheetSize, page.symbolScale, page.nodeNumbersShown})
    w.I32(v);
  w.Record(TitleBlock608(page));

  // Circuits come before the objects that name them as owner. Each one is a record followed by its
  // description, parameters, generator settings and symbol id, with the absent ones left out.
  w.Mark(p + ".circuits");
  w.Marker(">SUBCKT BLOCK<");
  w.I32(static_cast<int>(page.circuits.size()));
  for (std::size_t i = 0; i < page.circuits.size(); ++i) {
    const LegacyCircuit& c = page.circuits[i];
    w.Mark(p + ".circuit" + std::to_string(i));
    w.Record(SubcktRecord220(c, static_cast<int>(i)));
    if (!c.description.empty() || c.storedDescriptionLength != -1000)
      w.LengthText(c.description, c.storedDescriptionLength);
    // The 24-byte parameter record has a name, a float and a flag word; the description follows
    // directly, before the next parameter, not after the whole list.
    for (const LegacyParam& param : c.params) {
      qv::ByteWriter r(24);
      Text(r, 0, param.name, 16);
      r.Seek(16);
      r.F32(param.value);
      Word(r, 20, param.description.empty() ? 0 : 1);
      w.Record(r);
      if (!param.description.empty()) w.LengthText(param.description);
    }
    if (c.hasSettings) {
      w.Record(GenSettings184(c.settings));
      for (const LegacyGenPinDef& def : c.settings.pinDefs) w.Record(GenPinDef28(def));
    }
    if (c.hierarchySymbolId != -2) w.I32(c.hierarchySymbolId);
  }

  // Labels are written in list order, and wires and pins refer to them by that position, so
  // reordering the list changes what they connect to.
  w.Mark(p + ".labels");
  w.Marker(">LABEL BLOCK<");
  w.I32(static_cast<int>(page.labels.size()));
  for (std::size_t i = 0; i < page.labels.size(); ++i) {
    w.Record(LabelRecord68(page.labels[i], static_cast<int>(i)));
    w.I32(page.labels[i].owner);
  }

  w.Mark(p + ".parts");
  w.Marker(">PART BLOCK<");
  w.I32(static_cast<int>(page.parts.size()));
  // Each part is followed by its symbol id, four parameter lines, the pin labels, attributes,
  // templates, model link and owner. An empty parameter line still takes its length word, whereas
  // an empty template takes nothing.
  for (std::size_t i = 0; i < page.parts.size(); ++i) {
    const LegacyPart& part = page.parts[i];
    w.Mark(p + ".part" + std::to_string(i));
    w.Record(PartRecord200(part));
    w.I32(part.symbolId);
    for (int line = 0; line < 4; ++line)
      w.LengthText(part.paramLines[line], line == 0 ? part.storedParamLength : -1000);
    // The number of pin labels is written even when it is 0, although the record already has a
    // flag for them.
    w.I32(static_cast<int>(part.pinLabels.size()));
    for (int label : part.pinLabels) w.I32(label);
    for (const LegacyAttribute& a : part.attributes) {
      w.Record(Attribute24(a));
      w.Counted(a.text);
    }
    if (!part.netlistTemplate.empty()) w.Counted(part.netlistTemplate);
    if (!part.secondTemplate.empty()) w.Counted(part.secondTemplate);
    w.I32(part.modelLink);
    w.I32(part.owner);
  }

  w.Mark(p + ".wires");
  w.Marker(">WIRE BLOCK<");
  w.I32(static_cast<int>(page.wires.size()));
  for (std::size_t i = 0; i < page.wires.size(); ++i) {
    w.Record(Wire60(page.wires[i], static_cast<int>(i)));
    w.I32(page.wires[i].label);
    w.I32(page.wires[i].owner);
  }

  w.Mark(p + ".dots");
  w.Marker(">DOT BLOCK<");
  w.I32(static_cast<int>(page.junctions.size()));
  for (const LegacyJunction& j : page.junctions) {
    w.Record(Junction48(j));
    w.I32(j.owner);
  }

  w.Mark(p + ".texts");
  w.Marker(">TEXT BLOCK<");
  w.I32(static_cast<int>(page.texts.size()));
  for (const LegacyText& t : page.texts) {
    w.Record(TextRecord76(t));
    if (!t.text.empty() || t.storedLength != -1000) w.LengthText(t.text, t.storedLength);
    w.I32(t.owner);
  }

  w.Mark(p + ".empty");
  // These four blocks have a count and no entries. A page can give a count other than 0 to claim
  // entries that do not follow.
  for (int i = 0; i < 4; ++i) {
    w.Marker(">EMPTY BLOCK<");
    w.I32(page.countOnlyBlocks[i]);
  }
}

// Builds an upright symbol with pins at 0,-24 and 0,24 whose inner ends lie at -8 and 8, so the
// body between them matches the corners of its 'P' command. The description is made from the table
// name.
LegacySymbol TwoPinSymbol(int id, const std::string& table, const std::string& name) {
  LegacySymbol s;
  s.id = id;
  s.tableName = table;
  s.name = name;
  s.description = table + " symbol";
  s.region[0] = -8;
  s.region[1] = -24;
  s.region[2] = 8;
  s.region[3] = 24;
  s.commands = {{'M', 0, {0, -24}, ""},
                {'V', 0, {0, -8}, ""},
                {'M', 0, {0, 8}, ""},
                {'V', 0, {0, 24}, ""},
                {'P', 4, {-8, -8, 8, 8}, ""}};
  s.pins = {{1, 0, -24, -8, 1, "A"}, {3, 0, 24, 8, 2, "B"}};
  return s;
}

// The box is the one of TwoPinSymbol before any turning. A caller that adds orientation steps has
// to set the turned box itself, because the writers store both without comparing them.
LegacyPart TwoPinPart(int symbol, const std::string& reference, const std::string& value, int x, int y,
                      std::vector<int> labels) {
  LegacyPart p;
  p.symbolId = symbol;
  p.reference = reference;
  p.value = value;
  p.box[0] = -8;
  p.box[1] = -24;
  p.box[2] = 8;
  p.box[3] = 24;
  p.x = x;
  p.y = y;
  p.pinLabels = std::move(labels);
  return p;
}

// The id of each symbol equals its place in the returned list. Keep it so: parts refer to symbols
// by id, and WriteVersion1 uses that id as an index. Between them the five cover a netlist
// template, a model library, source paths and a symbol with one pin.
std::vector<LegacySymbol> SampleSymbols() {
  LegacySymbol res = TwoPinSymbol(0, "RES", "R");
  res.netlistTemplate = "R%r %1 %2 %v";
  LegacySymbol cap = TwoPinSymbol(1, "CAP", "C");
  cap.sourceLibraryPath = "C:\\QUORVANE\\SYM\\Default.Sym";
  LegacySymbol src = TwoPinSymbol(2, "VSRC", "V");
  src.modelLibrary = ".LIB sources.lib";
  src.sourceLibraryPath = "lib/mine.sym";
  src.sourceKind = 4;
  LegacySymbol gnd;
  gnd.id = 3;
  gnd.tableName = "GND";
  gnd.kind = 1;
  gnd.name = "GND";
  gnd.region[0] = -8;
  gnd.region[1] = 0;
  gnd.region[2] = 8;
  gnd.region[3] = 8;
  gnd.commands = {{'M', 0, {-8, 0}, ""}, {'V', 0, {8, 0}, ""}, {'T', 0, {0, 4, 0, 7}, "0"}};
  gnd.pins = {{1, 0, 0, 0, -1, ""}};
  gnd.sourceKind = 1;
  LegacySymbol block = TwoPinSymbol(4, "AMPBLOCK", "XAMP");
  // The first name has 14 characters and shows each format's limit: it fits whole in the 16 bytes
  // of format 70, becomes INPUTNAM in the packed 18-byte record and INPUTNAME1 in a version 1
  // file. The region is widened below to reach the pins at -16 and 16.
  block.pins = {{2, -16, 0, -8, 1, "INPUTNAME12345"}, {4, 16, 0, 8, 2, "OUT"}};
  block.region[0] = -16;
  block.region[2] = 16;
  return {res, cap, src, gnd, block};
}

}  // namespace

// Throws for a name that was never marked, so a misspelt mark stops the test at once instead of
// pointing at some other byte.
std::size_t LegacyFile::At(const std::string& mark) const {
  auto it = marks.find(mark);
  if (it == marks.end()) throw std::out_of_range("no mark " + mark);
  return it->second;
}

// Writes the file head, the links, the symbol table, the page table with the page names and then
// the pages, in one pass and with 32-bit words. Pages come last because they refer back to symbols
// by id.
LegacyFile WriteFormat70(const LegacySchematic& s) {
  LegacyFile file;
  FileWriter w(&file);
  qv::ByteWriter& out = w.out();
  out.FixedText("QUOSCH", 8);
  // The version takes exactly 8 bytes: a longer text is cut and a shorter one filled with zeros,
  // so "7.01  " gets two zero bytes.
  out.Bytes(s.versionText.data(), s.versionText.size() < 8 ? s.versionText.size() : 8);
  out.Zeros(8 - (s.versionText.size() < 8 ? s.versionText.size() : 8));
  w.I32(s.formatCode);
  w.I32(0);  // hierarchy flag
  for (int i = 0; i < 14; ++i) w.I32(0);
  w.I32(s.hierarchyLevel);
  w.I32(s.biasShown);
  w.I32(0);  // marker word

  w.Mark("links");
  // Each link is a 48-byte record and three counted texts. An empty path is still written as a
  // counted text, so the number of texts per link does not vary.
  w.I32(static_cast<int>(s.links.size()));
  for (std::size_t i = 0; i < s.links.size(); ++i) {
    qv::ByteWriter r(48);
    Word(r, 0, 77);  // a word the reader ignores
    Word(r, 4, s.links[i].kind);
    Word(r, 8, 1);
    w.Record(r);
    w.Counted(s.links[i].path);
    w.Counted("second");
    w.Counted("");
  }
  // The next two lists are counts alone. A value other than 0 promises entries that the file does
  // not contain.
  w.I32(s.secondListCount);
  w.I32(s.thirdListCount);

  w.Mark("symbols");
  w.Marker(">SYMBOL BLOCK<");
  w.I32(static_cast<int>(s.symbols.size()));
  // Compares the first four characters as text: "7.02" stores a source kind after each symbol,
  // while "7.00" and "7.01" do not. The choice is made once, so the symbols of one file share a
  // layout.
  const bool sourceKinds = s.versionText.compare(0, 4, "7.01") > 0 || s.versionText[0] > '7';
  for (const LegacySymbol& sym : s.symbols) {
    w.Fixed(sym.tableName, 32);
    w.Record(SymbolRecord276(sym));
    for (const LegacyCommand& c : sym.commands) w.Record(DrawCommand88(c));
    for (const LegacyPin& pin : sym.pins) w.Record(PinRecord36(pin));
    if (!sym.netlistTemplate.empty()) w.Counted(sym.netlistTemplate);
    if (!sym.modelLibrary.empty()) w.Counted(sym.modelLibrary);
    if (!sym.sourceLibraryPath.empty()) w.Counted(sym.sourceLibraryPath);
    if (sourceKinds) w.I32(sym.sourceKind);
  }

  w.Mark("sheets");
  w.Marker(">SHEETS BLOCK<");
  // The override changes this count only; the table below and the page loops still follow the real
  // pages.
  w.I32(s.storedPageCount >= 0 ? s.storedPageCount : static_cast<int>(s.pages.size()));
  w.I32(s.currentPage);
  // The table has a fixed 100 entries of four words, 1600 bytes in all. Entries past the last page
  // get 1, -1, 1 and 0.
  for (int i = 0; i < 100; ++i) {
    const LegacyPage* page = i < static_cast<int>(s.pages.size()) ? &s.pages[i] : nullptr;
    w.I32(page ? page->firstNode : 1);
    w.I32(page ? page->lastNode : -1);
    w.I32(1);
    w.I32(page && !page->name.empty() ? 1 : 0);
  }
  // Page names count differently from the other length texts here: "input" is stored as 6 and six
  // bytes, where LengthText would store 5 and the same six bytes. A page without a name takes one
  // zero word.
  for (const LegacyPage& page : s.pages) {
    if (page.name.empty()) {
      w.I32(0);
      continue;
    }
    w.I32(static_cast<int>(page.name.size()) + 1);  // the length counts the NUL
    out.Bytes(page.name.data(), page.name.size());
    out.U8(0);
  }
  for (std::size_t i = 0; i < s.pages.size(); ++i) WriteFormat70Page(w, s.pages[i], static_cast<int>(i));
  w.Finish();
  return file;
}

// Builds the flat attribute list of a source in its older form: 13 head entries, then the blocks
// of the waveforms. Entries 7 to 12 hold the index at which a waveform's block starts, or -1 when
// it has none.
std::vector<LegacyAttribute> OlderSourceTable() {
  std::vector<LegacyAttribute> t(13);
  t[0].code = 1;    // DC on
  t[1].text = "5";  // DC value
  t[2].code = 1;    // AC on
  t[3].value = 1;   // AC magnitude as a number
  t[4].value = 0;   // no phase: the default stays
  t[5].code = 3;    // PULSE
  t[6].code = 1;    // user word
  t[7].code = -1;   // no EXP data
  t[8].code = -1;   // no FILE data
  t[9].code = 13;   // PULSE from entry 13
  t[10].code = 22;  // PWL from entry 22
  t[11].code = -1;
  t[12].code = -1;
  // PULSE: kind and eight texts.
  t.push_back({1, 0, ""});
  // The kind and these eight texts take entries 13 to 21, so the next block starts at 22, the
  // number stored in entry 10. Adding a text here moves that start and needs the head entry
  // changed with it.
  for (const char* v : {"0", "5", "1n", "1n", "1n", "1u", "2u", "3"}) t.push_back({0, 0, v});
  // PWL: kind, five texts, point count 2, then (0, 0) and (1e-3, 5).
  t.push_back({1, 0, ""});
  for (int i = 0; i < 5; ++i) t.push_back({0, 0, ""});
  t.push_back({2, 0, ""});
  // Two points give four numbers, stored as values with empty texts. They must match the count of
  // 2 just above and bring the table to 13 + 9 + 11 = 33 entries.
  for (double v : {0.0, 0.0, 1e-3, 5.0}) t.push_back({0, v, ""});
  return t;
}

// Builds an RC filter with one added circuit block, using most of the optional data once. It
// counts on a new LegacySchematic having one page and that page one circuit, since both are
// indexed here without being added.
LegacySchematic Format70OnePage() {
  LegacySchematic s;
  s.biasShown = 5;
  s.links = {{0, "models.lib"}, {1, ""}, {1, "extra.inc"}};
  s.symbols = SampleSymbols();
  LegacyPage& p = s.pages[0];
  p.firstNode = 10;
  p.viewX = 16;
  p.viewY = 24;
  p.cursorX = 96;
  p.cursorY = 112;
  p.zoomLevel = 5;
  p.title = "RC filter";
  p.drawnBy = "format 70";
  // The counters agree with the parts placed below: R1 and R2 for the letter R, C1 for C. Change
  // them along with the parts.
  p.circuits[0].referenceCounters['R' - 'A'] = 2;
  p.circuits[0].referenceCounters['C' - 'A'] = 1;
  LegacyCircuit amp;
  amp.name = "AMP";
  amp.description = "an amplifier block";
  amp.params = {{"GAIN", 10.0f, "the gain"}, {"RIN", 1000.0f, ""}};
  amp.area[0] = 400;
  amp.area[1] = 80;
  amp.area[2] = 560;
  amp.area[3] = 240;
  amp.drawBorder = 1;
  amp.hasSettings = true;
  amp.settings.name = "AMP";
  amp.settings.description = "generated";
  amp.settings.shapeCode = 1;
  amp.settings.showPinNames = 1;
  amp.settings.maxPins = 8;
  amp.settings.pinDefs = {{"IN", 0, 0, 0}, {"OUT", 1, 1, 0}};
  // This is the id of AMPBLOCK in SampleSymbols(), the symbol that stands for the block.
  amp.hierarchySymbolId = 4;
  // The added circuit gets index 1, after the page's own circuit 0. R2 uses that number as its
  // owner and lies at 480,160, the middle of the area from 400,80 to 560,240.
  p.circuits.push_back(amp);
  p.labels = {{"IN", 16, 96, 96, 0}, {"OUT", 24, 240, 96, 0}};
  // The two numbers are the labels of its pins: the first pin is on label 0, "IN", and -1 leaves
  // the second without one.
  LegacyPart v1 = TwoPinPart(2, "V1", "DC 5", 80, 160, {0, -1});
  v1.attributes = OlderSourceTable();
  v1.paramLines[0] = "AC 1";
  v1.showFlags[1] = 1;
  LegacyPart r1 = TwoPinPart(0, "R1", "1k", 160, 96, {0, 1});
  // R1 is turned, so its box is set by hand with the sides exchanged. It reaches from 160 - 24 =
  // 136 to 160 + 24 = 184, where the wires at height 96 end.
  r1.orientOps = {1};
  r1.box[0] = -24;
  r1.box[1] = -8;
  r1.box[2] = 24;
  r1.box[3] = 8;
  // Link 0 is the first entry of the link list, a valid link, since only negative numbers mean
  // none.
  r1.modelLink = 0;
  r1.netlistTemplate = "R%r %1 %2 1k TC=0";
  r1.secondTemplate = "layout";
  LegacyPart c1 = TwoPinPart(1, "C1", "1n", 240, 160, {1, -1});
  c1.deviceLetter = "C";
  LegacyPart g1 = TwoPinPart(3, "GND1", "", 160, 240, {});
  g1.box[1] = 0;
  g1.box[3] = 8;
  LegacyPart r2 = TwoPinPart(0, "R2", "10k", 480, 160, {});
  r2.owner = 1;
  p.parts = {v1, r1, c1, g1, r2};
  // The wires close the loop: V1's upper end at 80,136 up to 80,96, along to R1, from R1 to 240,96
  // and down to C1 at 240,136. The lower ends at height 184 go down to a common wire at 240, where
  // the ground part sits at 160,240 with the junction.
  p.wires = {{1, 80, 96, 80, 136, 0, 0},    {0, 80, 96, 136, 96, 0, 0},    {0, 184, 96, 240, 96, 1, 0},
             {1, 240, 96, 240, 136, 1, 0},  {0, 80, 240, 240, 240, -1, 0}, {1, 80, 184, 80, 240, -1, 0},
             {1, 240, 184, 240, 240, -1, 0}};
  p.junctions = {{160, 240, 0}};
  LegacyText note;
  note.text = "a first order low pass";
  note.x = 96;
  note.y = 320;
  LegacyText empty;  // a text word with length 0: no object
  empty.storedLength = 0;
  empty.x = 8;
  empty.y = 8;
  p.texts = {note, empty};
  return s;
}

// Builds three pages that differ in name, first node, zoom, sheet size, cursor and values, so that
// a mix-up between pages shows. The middle one has no name, which exercises the zero length in the
// name list.
LegacySchematic Format70SeveralPages() {
  LegacySchematic s;
  s.versionText = "7.01  ";
  s.symbols = SampleSymbols();
  s.pages.resize(3);
  s.currentPage = 1;
  const char* names[] = {"input", "", "output stage"};
  for (int i = 0; i < 3; ++i) {
    LegacyPage& p = s.pages[i];
    p.name = names[i];
    // The first nodes are 1, 11 and 21, a different number for each page's entry in the page
    // table.
    p.firstNode = 1 + 10 * i;
    p.title = "page " + std::to_string(i + 1);
    p.zoomLevel = 3 + i;
    p.sheetSize = i;
    p.symbolScale = i == 2 ? 2 : 1;
    p.cursorX = 64 + 8 * i;
    p.cursorY = 64;
    p.labels = {{"N" + std::to_string(i), 16, 96, 96, 0}};
    std::string r = "R" + std::to_string(i + 1);
    p.parts = {TwoPinPart(0, r, std::to_string(i + 1) + "k", 160, 160, {0, -1}),
               TwoPinPart(1, "C" + std::to_string(i + 1), "1n", 320, 160, {-1, -1})};
    p.circuits[0].referenceCounters['R' - 'A'] = i + 1;
    p.circuits[0].referenceCounters['C' - 'A'] = i + 1;
    // The wires lead from 96,96 to 160,96 and down to 160,136, the upper pin of the resistor at
    // 160,160.
    p.wires = {{0, 96, 96, 160, 96, 0, 0}, {1, 160, 96, 160, 136, 0, 0}};
    LegacyText t;
    t.text = "sheet " + std::to_string(i + 1);
    t.x = 96;
    t.y = 400;
    p.texts = {t};
  }
  return s;
}

// ---- Packed records below version 7.00 ----

namespace {

// Values are cut to 16 bits, so coordinates and counts outside -32768 to 32767 do not survive in
// the packed records.
void W16(qv::ByteWriter& r, std::size_t at, int v) { r.I16At(at, static_cast<std::int16_t>(v)); }
// A flag takes four bytes even among 16-bit fields, so the field after a slot lies four bytes on.
// The bytes are a plain 1 or 0 that tells whether data follow.
void Slot(qv::ByteWriter& r, std::size_t at, bool set) { r.I32At(at, set ? 1 : 0); }

}  // namespace

// The part record of the layouts before 5.10. It keeps 16 characters of the value and has no place
// for the device letter, show flags, attributes or templates, so those parts of the description
// are lost in such files.
Bytes PackedPartRecord106(const LegacyPart& p) {
  qv::ByteWriter r(106);
  Slot(r, 0, true);
  Text(r, 4, p.reference, 16);
  Text(r, 20, p.value, 16);
  for (int i = 0; i < 4; ++i) Slot(r, 36 + 4 * i, !p.paramLines[i].empty());
  for (int i = 0; i < 4; ++i) W16(r, 52 + 2 * i, p.box[i]);
  W16(r, 60, p.x);
  W16(r, 62, p.y);
  W16(r, 64, p.storedOrientCount >= 0 ? p.storedOrientCount : static_cast<int>(p.orientOps.size()));
  for (std::size_t i = 0; i < p.orientOps.size() && i < 8; ++i) W16(r, 66 + 2 * i, p.orientOps[i]);
  W16(r, 82, 9);
  r.Seek(86);
  r.F32(p.scale);
  Slot(r, 94, !p.pinLabels.empty());
  return r.Take();
}

// The part record from 5.10 on: twice the room for the value, plus show flags, attributes and a
// netlist template. Unlike the 106-byte record it has no flag for pin labels, but the count of
// them still follows the record.
Bytes PackedPartRecord142(const LegacyPart& p) {
  qv::ByteWriter r(142);
  Slot(r, 0, true);
  Text(r, 4, p.deviceLetter, 2);
  Text(r, 6, p.reference, 16);
  Text(r, 22, p.value, 32);
  for (int i = 0; i < 4; ++i) Slot(r, 54 + 4 * i, !p.paramLines[i].empty());
  for (int i = 0; i < 4; ++i) W16(r, 70 + 2 * i, p.showFlags[i]);
  for (int i = 0; i < 4; ++i) W16(r, 78 + 2 * i, p.box[i]);
  W16(r, 86, p.x);
  W16(r, 88, p.y);
  W16(r, 90, p.storedOrientCount >= 0 ? p.storedOrientCount : static_cast<int>(p.orientOps.size()));
  for (std::size_t i = 0; i < p.orientOps.size() && i < 8; ++i) W16(r, 92 + 2 * i, p.orientOps[i]);
  W16(r, 108, 9);
  r.Seek(112);
  r.F32(p.scale);
  W16(r, 124, static_cast<int>(p.attributes.size()));
  Slot(r, 126, !p.attributes.empty());
  Slot(r, 130, !p.netlistTemplate.empty());
  return r.Take();
}

Bytes PackedAttributeRecord14(const LegacyAttribute& a) {
  qv::ByteWriter r(14);
  W16(r, 0, a.code);
  // The double directly follows the 16-bit code at offset 2, without alignment.
  r.F64At(2, a.value);
  Slot(r, 10, !a.text.empty());
  return r.Take();
}

// The symbol record of the layouts from 5.0 on, with the name inside it. The description and the
// library paths of format 70 are not stored.
Bytes PackedSymbolHeader62(const LegacySymbol& s) {
  qv::ByteWriter r(62);
  W16(r, 0, s.id);
  W16(r, 2, s.kind);
  Text(r, 4, s.name, 32);
  for (int i = 0; i < 4; ++i) W16(r, 36 + 2 * i, s.region[i]);
  W16(r, 44, s.storedCommandCount != -1 ? s.storedCommandCount : static_cast<int>(s.commands.size()));
  Slot(r, 46, !s.commands.empty());
  W16(r, 50, s.rotateFlag);
  W16(r, 52, s.storedPinCount != -1 ? s.storedPinCount : static_cast<int>(s.pins.size()));
  Slot(r, 54, !s.pins.empty());
  Slot(r, 58, !s.netlistTemplate.empty());
  return r.Take();
}

// The oldest symbol record holds a flag where the longer one has its name; WritePackedSymbols
// writes the name behind it as a length text. From offset 8 on its fields follow the order of the
// longer record.
Bytes PackedSymbolHeader34(const LegacySymbol& s) {
  qv::ByteWriter r(34);
  W16(r, 0, s.id);
  W16(r, 2, s.kind);
  Slot(r, 4, !s.name.empty());
  for (int i = 0; i < 4; ++i) W16(r, 8 + 2 * i, s.region[i]);
  W16(r, 16, s.storedCommandCount != -1 ? s.storedCommandCount : static_cast<int>(s.commands.size()));
  Slot(r, 18, !s.commands.empty());
  W16(r, 22, s.rotateFlag);
  W16(r, 24, s.storedPinCount != -1 ? s.storedPinCount : static_cast<int>(s.pins.size()));
  Slot(r, 26, !s.pins.empty());
  Slot(r, 30, !s.netlistTemplate.empty());
  return r.Take();
}

// Holds six parameters at most, in bytes 3 to 14. The flag at 15 set here depends on having more
// than six, but WritePackedSymbols replaces it with one that depends on the count.
Bytes PackedDrawCommand35(const LegacyCommand& c) {
  qv::ByteWriter r(35);
  r.Seek(0);
  r.U8(static_cast<std::uint8_t>(c.letter));
  W16(r, 1, c.paramCount);
  for (std::size_t i = 0; i < c.params.size() && i < 6; ++i) W16(r, 3 + 2 * i, c.params[i]);
  Slot(r, 15, c.params.size() > 6);
  Text(r, 19, c.text, 16);
  return r.Take();
}

// The same content as the 35-byte record with 32-bit words, used from version 6.60 on; here the
// flag lies at 32.
Bytes PackedDrawCommand52(const LegacyCommand& c) {
  qv::ByteWriter r(52);
  r.Seek(0);
  r.U8(static_cast<std::uint8_t>(c.letter));
  Word(r, 4, c.paramCount);
  for (std::size_t i = 0; i < c.params.size() && i < 6; ++i) Word(r, 8 + 4 * i, c.params[i]);
  Slot(r, 32, c.params.size() > 6);
  Text(r, 36, c.text, 16);
  return r.Take();
}

// Only the letter and the count are real content here. Parameters and text are flagged and stored
// behind the record by WriteCommand15.
Bytes PackedDrawCommand15(const LegacyCommand& c) {
  qv::ByteWriter r(15);
  r.Seek(0);
  r.U8(static_cast<std::uint8_t>(c.letter));
  W16(r, 1, c.paramCount);
  Slot(r, 3, !c.params.empty());
  Slot(r, 7, !c.text.empty());
  Slot(r, 11, true);
  return r.Take();
}

Bytes PackedPinRecord18(const LegacyPin& p) {
  qv::ByteWriter r(18);
  const int words[] = {p.side, p.x, p.y, p.innerEnd, p.number};
  for (int i = 0; i < 5; ++i) W16(r, 2 * i, words[i]);
  r.Seek(10);
  // At most 8 characters are copied, and a name of that length fills the record to its end with no
  // NUL.
  r.Bytes(p.name.data(), p.name.size() < 8 ? p.name.size() : 8);
  return r.Take();
}

Bytes PackedSubcktRecord158(const LegacyCircuit& c, int index) {
  qv::ByteWriter r(158);
  W16(r, 0, index);
  Slot(r, 2, !c.description.empty());
  Text(r, 6, c.name, 32);
  W16(r, 38, 3);
  W16(r, 44, static_cast<int>(c.params.size()));
  Slot(r, 46, !c.params.empty());
  // Each counter is a 16-bit word but the next one starts three bytes later, so the counter of 'C'
  // lies at 51 + 6 = 57.
  for (int i = 0; i < 26; ++i) W16(r, 51 + 3 * i, c.referenceCounters[i]);
  for (int i = 0; i < 4; ++i) W16(r, 122 + 2 * i, c.area[i]);
  W16(r, 130, c.drawBorder);
  W16(r, 132, c.firstNode);
  W16(r, 134, 40);
  W16(r, 136, 7);
  W16(r, 142, 0);
  W16(r, 144, c.autoSymbol);
  Slot(r, 146, c.hasSettings);
  Slot(r, 150, c.hierarchySymbolId != -2);
  return r.Take();
}

Bytes PackedGenSettings46(const LegacyGenSettings& g) {
  qv::ByteWriter r(46);
  Text(r, 0, g.name, 32);
  W16(r, 32, g.shapeCode);
  W16(r, 34, g.showPinNames);
  W16(r, 36, g.showPinOrder);
  W16(r, 38, g.maxPins);
  W16(r, 40, static_cast<int>(g.pinDefs.size()));
  Slot(r, 42, !g.pinDefs.empty());
  return r.Take();
}

Bytes PackedGenPinDef15(const LegacyGenPinDef& p) {
  qv::ByteWriter r(15);
  r.Seek(0);
  // The name has nine bytes here, one more than in the packed pin record, and the words after it
  // therefore lie at odd offsets.
  r.Bytes(p.name.data(), p.name.size() < 9 ? p.name.size() : 9);
  W16(r, 9, p.type);
  W16(r, 11, p.side);
  W16(r, 13, p.position);
  return r.Take();
}

// The oldest form stores type and side as one letter each. The caller passes letters already
// converted by TypeLetter and SideLetter, not the numbers of the description.
Bytes PackedGenPinDef13(const std::string& name, char type, char side, int position) {
  qv::ByteWriter r(13);
  r.Seek(0);
  r.Bytes(name.data(), name.size() < 9 ? name.size() : 9);
  r.Seek(9);
  r.U8(static_cast<std::uint8_t>(type));
  r.U8(static_cast<std::uint8_t>(side));
  W16(r, 11, position);
  return r.Take();
}

Bytes PackedLabelRecord52(const LegacyLabel& l, int index) {
  qv::ByteWriter r(52);
  W16(r, 0, index);
  Text(r, 2, l.name, 32);
  W16(r, 34, l.width);
  W16(r, 36, l.x);
  W16(r, 38, l.y);
  W16(r, 40, 9);
  return r.Take();
}

// Both differences are taken from the ends whatever the orientation, unlike in Wire60. The flag at
// 20 decides whether a label number follows the record, so it must use the same test as the wire
// loop in WritePackedPage.
Bytes PackedWireRecord32(const LegacyWire& w) {
  qv::ByteWriter r(32);
  W16(r, 0, w.orientation);
  W16(r, 2, w.x1);
  W16(r, 4, w.y1);
  W16(r, 6, w.x2);
  W16(r, 8, w.y2);
  W16(r, 10, w.x2 - w.x1);
  W16(r, 12, w.y2 - w.y1);
  W16(r, 14, 9);
  W16(r, 18, 100);
  Slot(r, 20, w.label >= 0);
  return r.Take();
}

Bytes PackedJunctionRecord24(const LegacyJunction& j) {
  qv::ByteWriter r(24);
  // Seven words fill the first 14 bytes; the array and the loop limit below have to be changed
  // together.
  const int words[] = {j.x, j.y, -3, -3, 3, 3, 9};
  for (int i = 0; i < 7; ++i) W16(r, 2 * i, words[i]);
  return r.Take();
}

// The text record of the layouts from 5.0 on: flag first, then the netlist use. The 36-byte form
// has these two the other way round, and from offset 6 both agree.
Bytes PackedTextRecord40(const LegacyText& t) {
  qv::ByteWriter r(40);
  Slot(r, 0, !t.text.empty());
  W16(r, 4, t.netlistUse);
  W16(r, 6, t.x);
  W16(r, 8, t.y);
  for (int i = 0; i < 4; ++i) W16(r, 10 + 2 * i, t.extent[i]);
  r.Seek(22);
  r.F32(t.sizeFactor);
  W16(r, 26, 5);
  return r.Take();
}

Bytes PackedTextRecord36(const LegacyText& t) {
  qv::ByteWriter r(36);
  W16(r, 0, t.netlistUse);
  Slot(r, 2, !t.text.empty());
  W16(r, 6, t.x);
  W16(r, 8, t.y);
  for (int i = 0; i < 4; ++i) W16(r, 10 + 2 * i, t.extent[i]);
  r.Seek(22);
  r.F32(t.sizeFactor);
  W16(r, 26, 5);
  return r.Take();
}

// The nine fields lie end to end and their widths add up to 438, so widening one shifts those
// after it. Only the title and the drawn-by name come from the page.
Bytes PackedTitleBlock438(const LegacyPage& p) {
  qv::ByteWriter r(438);
  Text(r, 0, p.title, 128);
  Text(r, 128, "old.sch", 128);
  Text(r, 256, "Page 1", 20);
  Text(r, 276, "42", 32);
  Text(r, 308, "B", 12);
  Text(r, 320, p.drawnBy, 64);
  Text(r, 384, "1-Jan-1999", 22);
  Text(r, 406, "2-Feb-1999", 22);
  Text(r, 428, "Size: A4", 10);
  return r.Take();
}

// The same nine fields with shorter widths, adding up to 282. A title is limited to 72 bytes here
// instead of 128.
Bytes PackedTitleBlock282(const LegacyPage& p) {
  qv::ByteWriter r(282);
  Text(r, 0, p.title, 72);
  Text(r, 72, "old.sch", 72);
  Text(r, 144, "Page 1", 20);
  Text(r, 164, "42", 20);
  Text(r, 184, "B", 12);
  Text(r, 196, p.drawnBy, 32);
  Text(r, 228, "1-Jan-1995", 22);
  Text(r, 250, "2-Feb-1995", 22);
  Text(r, 272, "Size: A4", 10);
  return r.Take();
}

// ---- The old set-up file ----

SimSetupFileBuilder::SimSetupFileBuilder(int version) : version_(version), image_(0) {
  // The image gets its size only now, when the version is known; fields must be set after that, at
  // offsets within this size.
  image_ = qv::ByteWriter(static_cast<std::size_t>(ImageSize()));
}

int SimSetupFileBuilder::ImageSize() const { return version_ < 200 ? 566 : version_ < 300 ? 1010 : 2560; }

// Offsets count from the start of the image, not of the file. Bytes() puts 20 bytes before it, so
// image offset 490 is file offset 510.
void SimSetupFileBuilder::Word(std::size_t at, int value) { image_.I16At(at, static_cast<std::int16_t>(value)); }
void SimSetupFileBuilder::Double(std::size_t at, double value) { image_.F64At(at, value); }
void SimSetupFileBuilder::Text(std::size_t at, const std::string& text) { image_.FixedTextAt(at, text, 32); }

// The three positions move together: in each version the autoplot state lies 64 bytes after the
// print state and the plot count 66 after it, for example 490, 554 and 556 below version 200.
std::size_t SimSetupFileBuilder::PrintStateAt() const { return version_ < 200 ? 490 : version_ < 300 ? 934 : 2342; }
std::size_t SimSetupFileBuilder::AutoplotStateAt() const { return version_ < 200 ? 554 : version_ < 300 ? 998 : 2406; }
std::size_t SimSetupFileBuilder::PlotCountAt() const { return version_ < 200 ? 556 : version_ < 300 ? 1000 : 2408; }

namespace {

void ShortName(qv::ByteWriter& out, const char* name) { out.FixedText(name, 16); }

// Writes a 16-byte name, a 16-bit count and then each string as its length, characters and NUL.
// The length leaves out the NUL, and an empty string is its zero length alone.
void ShortStrings(qv::ByteWriter& out, const char* name, const std::vector<std::string>& list) {
  ShortName(out, name);
  out.I16(static_cast<std::int16_t>(list.size()));
  for (const std::string& s : list) {
    out.I16(static_cast<std::int16_t>(s.size()));
    if (!s.empty()) {
      out.Bytes(s.data(), s.size());
      out.U8(0);
    }
  }
}

void ShortValues(qv::ByteWriter& out, const char* name, const std::vector<double>& list) {
  ShortName(out, name);
  out.I16(static_cast<std::int16_t>(list.size()));
  for (double v : list) out.F64(v);
}

}  // namespace

std::vector<std::uint8_t> SimSetupFileBuilder::Bytes() const {
  // Works on a copy of the image, so the method stays const and can be called again after more
  // plots have been added.
  qv::ByteWriter image = image_;
  // The plot count inside the image must equal the number of entries at the end of the file, so it
  // is set from the list here and replaces a value set by hand at that offset.
  image.I16At(PlotCountAt(), static_cast<std::int16_t>(plots.size()));
  qv::ByteWriter out;
  // The header takes 16 bytes in the file whatever its length: a longer one is cut, a shorter one
  // is filled with zeros.
  out.Bytes(header.data(), header.size() < 16 ? header.size() : 16);
  if (header.size() < 16) out.Zeros(16 - header.size());
  out.I16(static_cast<std::int16_t>(version_));
  out.I16(0x5555);
  out.Bytes(image.bytes().data(), image.bytes().size());
  // The lists are told apart by name and follow each other in this fixed order; an empty list
  // still writes its name and a count of 0.
  ShortStrings(out, "OPVARSTART", sensVariables);
  ShortStrings(out, "FOURVARSTART", fourierVariables);
  ShortValues(out, "TEMPVALSTART", temperatures);
  ShortValues(out, "STEPVALSTART", stepValues);
  ShortStrings(out, "SAVEVARSTART", saveVariables);
  for (const auto& list : printVariables) ShortStrings(out, "PRINTVARSTART", list);
  // Each entry is five words, twelve zero bytes, the x variable and its own named list of
  // variables, so entries have no fixed length.
  for (const OldPlotEntrySpec& e : plots) {
    out.I16(static_cast<std::int16_t>(e.enabled));
    out.I16(static_cast<std::int16_t>(e.chartKind));
    out.I16(static_cast<std::int16_t>(e.analysis));
    out.I16(static_cast<std::int16_t>(e.plotNumber));
    out.I16(static_cast<std::int16_t>(e.axisScale));
    out.Zeros(12);
    out.I16(static_cast<std::int16_t>(e.xVariable.size()));
    if (!e.xVariable.empty()) {
      out.Bytes(e.xVariable.data(), e.xVariable.size());
      out.U8(0);
    }
    ShortStrings(out, "PLOTVARSTART", e.variables);
  }
  return out.Take();
}

// ---- Files below version 7.00 ----

namespace {

// The counterpart of FileWriter for the packed formats, with 16-bit counts and lengths. Records
// arrive as finished bytes. The file is borrowed here too and gets its bytes in Finish().
class PackedWriter {
 public:
  explicit PackedWriter(LegacyFile* file) : file_(file) {}
  qv::ByteWriter& out() { return out_; }
  void Mark(const std::string& name) { file_->marks[name] = out_.pos(); }
  void Marker(const char* text) { out_.FixedText(text, kMarker); }
  void I16(int v) { out_.I16(static_cast<std::int16_t>(v)); }
  void Fixed(const std::string& text, std::size_t width) { out_.FixedText(text, width); }
  void Counted(const std::string& text) { qv::WriteCountedString16(out_, text); }
  // int16 length L, then L + 1 bytes (text and NUL) when L > 0.
  void LengthText(const std::string& text, int storedLength = -1000) {
    // As in FileWriter, the override changes the stored length only, never the bytes that follow.
    I16(storedLength != -1000 ? storedLength : static_cast<int>(text.size()));
    if (!text.empty()) {
      out_.Bytes(text.data(), text.size());
      out_.U8(0);
    }
  }
  void Record(const Bytes& record) { out_.Bytes(record.data(), record.size()); }
  void Finish() {
    Mark("end");
    file_->bytes = out_.Take();
  }

 private:
  LegacyFile* file_;
  qv::ByteWriter out_;
};

// A version text that is no number ("D..." of the oldest editors) reads as 0.
int VersionOf(const std::string& text) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return 0;
  // Reads the first four characters as a number and adds a half before cutting, which rounds to
  // the nearest: "6.60" gives 660 even if the product falls slightly short of it.
  return static_cast<int>(std::stod(text.substr(0, 4)) * 100 + 0.5);
}

// Overwrites a flag in a finished record, low byte first, so a set flag reads 1, 0, 0, 0.
void SetSlot(Bytes* record, std::size_t at, bool set) {
  for (int i = 0; i < 4; ++i) (*record)[at + i] = static_cast<std::uint8_t>(i == 0 && set ? 1 : 0);
}

// The page layouts below version 7.00, chosen by the version text as the
// reader does ('D' documents keep their one-page main file in the oldest
// layout and their sheet files in the newest).
enum class PackedLayout { kV2to4, kV50, kV510 };

// Works on the text and not on the number, since 'D' versions have none. "4.10" gives the oldest
// layout, "5.01" the middle one and "5.10" or "6.80" the newest.
PackedLayout MainLayoutOf(const std::string& versionText) {
  char c = versionText.empty() ? ' ' : versionText[0];
  if (c == '2' || c == '3' || c == '4' || c == 'D') return PackedLayout::kV2to4;
  if (versionText.compare(0, 3, "5.0") == 0) return PackedLayout::kV50;
  return PackedLayout::kV510;
}

// Differs from the main file's choice only for 'D' versions.
PackedLayout SheetLayoutOf(const std::string& versionText) {
  return !versionText.empty() && versionText[0] == 'D' ? PackedLayout::kV510 : MainLayoutOf(versionText);
}

// A version 2.x to 4.x command stores no parameters in its record: all its
// words follow it, as many as its count says.
void WriteCommand15(PackedWriter& w, const LegacyCommand& c) {
  LegacyCommand stored = c;
  // Takes the larger of the count and the number of parameters, so nothing described is dropped.
  // An 'M' with count 0 and two parameters is stored with count 2 and two words; words without a
  // parameter become 0.
  int words = c.paramCount > static_cast<int>(c.params.size()) ? c.paramCount : static_cast<int>(c.params.size());
  stored.paramCount = words;
  w.Record(PackedDrawCommand15(stored));
  for (int i = 0; i < words; ++i) w.I16(i < static_cast<int>(c.params.size()) ? c.params[i] : 0);
  if (!c.text.empty()) w.LengthText(c.text);
}

// Packed files keep the symbol table inside each page, so a document of three pages writes the
// same table three times. The oldest layout has no marker and stores names and command parameters
// behind their records.
void WritePackedSymbols(PackedWriter& w, const LegacySchematic& s, int version, PackedLayout layout) {
  if (layout != PackedLayout::kV2to4) w.Marker(">SYMBOL BLOCK<");
  w.I16(static_cast<int>(s.symbols.size()));
  const bool wide = version >= 660;
  for (const LegacySymbol& sym : s.symbols) {
    w.Fixed(sym.tableName, 32);
    if (layout == PackedLayout::kV2to4) {
      w.Record(PackedSymbolHeader34(sym));
      if (!sym.name.empty()) w.LengthText(sym.name);
      for (const LegacyCommand& c : sym.commands) WriteCommand15(w, c);
      for (const LegacyPin& pin : sym.pins) w.Record(PackedPinRecord18(pin));
      continue;
    }
    w.Record(PackedSymbolHeader62(sym));
    for (const LegacyCommand& c : sym.commands) {
      // Further parameter words follow a command with a parameter count.
      Bytes record = wide ? PackedDrawCommand52(c) : PackedDrawCommand35(c);
      // Replaces the record's own flag: a 'P' with 4 parameters fits in the record, yet the flag
      // is set and its four words are written again after it.
      SetSlot(&record, wide ? 32 : 15, c.paramCount > 0);
      w.Record(record);
      if (c.paramCount <= 0) continue;
      // A count of 16 or more is limited to 15 words. For a count of 20, versions 5.10 to 6.59
      // therefore get 20 words and the others 15, while the record says 20 in both cases.
      const int limited = c.paramCount >= 16 ? 15 : c.paramCount;
      // 5.10 to 6.59 store every word, the others the limited count.
      const int words = layout == PackedLayout::kV510 && !wide ? c.paramCount : limited;
      for (int i = 0; i < words; ++i) {
        const int v = i < static_cast<int>(c.params.size()) ? c.params[i] : 0;
        if (wide) {
          w.out().I32(v);
        } else {
          w.I16(v);
        }
      }
    }
    for (const LegacyPin& pin : sym.pins) w.Record(PackedPinRecord18(pin));
    // Files before 5.10 carry no template text, whatever the header's word.
    if (layout == PackedLayout::kV510 && !sym.netlistTemplate.empty()) w.Counted(sym.netlistTemplate);
  }
}

// The letters that versions 2.x to 4.x store for a pin definition's type
// and side.
char TypeLetter(int type) { return type == 1 ? 'N' : type == 2 ? 'A' : 'S'; }
// Numbers other than 1 to 3 become 'L', the letter for side 0.
char SideLetter(int side) { return side == 1 ? 'R' : side == 2 ? 'T' : side == 3 ? 'B' : 'L'; }

void WritePageHeader(PackedWriter& w, const LegacySchematic& s, const LegacyPage& page, PackedLayout layout) {
  w.I16(page.firstNode);
  // The earliest headers have no view position. Two more zero words take its place, so the cursor
  // starts 32 bytes into the page in each layout: 1 + 15 words here, or 1 + 13 and the two view
  // words.
  const bool cursorOnly =
      layout == PackedLayout::kV2to4 || (layout == PackedLayout::kV50 && s.versionText.compare(0, 4, "5.00") == 0);
  if (layout == PackedLayout::kV510) {
    w.I16(s.biasShown);
    for (int i = 0; i < 12; ++i) w.I16(0);
  } else {
    for (int i = 0; i < (cursorOnly ? 15 : 13); ++i) w.I16(0);
  }
  if (!cursorOnly) {
    w.I16(page.viewX);
    w.I16(page.viewY);
  }
  for (int v : {page.cursorX, page.cursorY, page.zoomLevel, page.borderStyle, page.gridDotsShown, page.titleBlockShown,
                page.sheetSize, page.symbolScale, page.nodeNumbersShown})
    w.I16(v);
  w.Record(layout == PackedLayout::kV2to4 ? PackedTitleBlock282(page) : PackedTitleBlock438(page));
}

// Writes a whole page for the three packed layouts, header and symbol table included. The layout
// selects the record forms and markers, while the version number decides finer points such as the
// text owners.
void WritePackedPage(PackedWriter& w, const LegacySchematic& s, const LegacyPage& page, int n, int version,
                     PackedLayout layout) {
  const std::string p = "page" + std::to_string(n);
  const bool markers = layout != PackedLayout::kV2to4;
  const bool v510 = layout == PackedLayout::kV510;
  // Starts a list with its count and, outside the oldest layout, its marker. Marks are set before
  // this call, so they point at the marker where there is one and else at the count.
  auto list = [&](const char* marker, std::size_t count) {
    if (markers) w.Marker(marker);
    w.I16(static_cast<int>(count));
  };
  w.Mark(p);
  WritePageHeader(w, s, page, layout);
  w.Mark(p + ".symbols");
  WritePackedSymbols(w, s, version, layout);

  w.Mark(p + ".circuits");
  list(">SUBCKT BLOCK<", page.circuits.size());
  for (std::size_t i = 0; i < page.circuits.size(); ++i) {
    const LegacyCircuit& c = page.circuits[i];
    w.Mark(p + ".circuit" + std::to_string(i));
    w.Record(PackedSubcktRecord158(c, static_cast<int>(i)));
    if (!c.description.empty() || c.storedDescriptionLength != -1000)
      w.LengthText(c.description, c.storedDescriptionLength);
    for (const LegacyParam& param : c.params) {
      // This record keeps the 32-bit form of format 70, also in the packed files; only the length
      // of the description behind it has 16 bits.
      qv::ByteWriter r(24);
      Text(r, 0, param.name, 16);
      r.Seek(16);
      r.F32(param.value);
      Word(r, 20, param.description.empty() ? 0 : 1);
      w.Record(r.Take());
      if (!param.description.empty()) w.LengthText(param.description);
    }
    if (c.hasSettings) {
      w.Record(PackedGenSettings46(c.settings));
      for (const LegacyGenPinDef& def : c.settings.pinDefs) {
        if (layout == PackedLayout::kV2to4) {
          w.Record(PackedGenPinDef13(def.name, TypeLetter(def.type), SideLetter(def.side), def.position));
        } else {
          w.Record(PackedGenPinDef15(def));
        }
      }
    }
    if (c.hierarchySymbolId != -2) w.I16(c.hierarchySymbolId);
  }

  w.Mark(p + ".labels");
  list(">LABEL BLOCK<", page.labels.size());
  for (std::size_t i = 0; i < page.labels.size(); ++i) {
    w.Record(PackedLabelRecord52(page.labels[i], static_cast<int>(i)));
    w.I16(page.labels[i].owner);
  }

  w.Mark(p + ".parts");
  list(">PART BLOCK<", page.parts.size());
  for (std::size_t i = 0; i < page.parts.size(); ++i) {
    const LegacyPart& part = page.parts[i];
    w.Mark(p + ".part" + std::to_string(i));
    // Only the 142-byte record announces attributes and a template, which is why they are written
    // under the same condition further down.
    w.Record(v510 ? PackedPartRecord142(part) : PackedPartRecord106(part));
    w.I16(part.symbolId);
    for (int line = 0; line < 4; ++line)
      w.LengthText(part.paramLines[line], line == 0 ? part.storedParamLength : -1000);
    w.I16(static_cast<int>(part.pinLabels.size()));
    for (int label : part.pinLabels) w.I16(label);
    if (v510) {
      for (const LegacyAttribute& a : part.attributes) {
        w.Record(PackedAttributeRecord14(a));
        w.Counted(a.text);
      }
      if (!part.netlistTemplate.empty()) w.Counted(part.netlistTemplate);
    }
    w.I16(part.owner);
  }

  w.Mark(p + ".wires");
  list(">WIRE BLOCK<", page.wires.size());
  for (const LegacyWire& wire : page.wires) {
    w.Record(PackedWireRecord32(wire));
    // Written only when the record's flag is set. An unlabelled wire has just its owner here,
    // whereas format 70 always stores both words.
    if (wire.label >= 0) w.I16(wire.label);
    w.I16(wire.owner);
  }

  w.Mark(p + ".dots");
  list(">DOT BLOCK<", page.junctions.size());
  for (const LegacyJunction& j : page.junctions) {
    w.Record(PackedJunctionRecord24(j));
    w.I16(j.owner);
  }

  w.Mark(p + ".texts");
  list(">TEXT BLOCK<", page.texts.size());
  for (const LegacyText& t : page.texts) {
    w.Record(layout == PackedLayout::kV2to4 ? PackedTextRecord36(t) : PackedTextRecord40(t));
    // An empty text writes nothing here, even with an overridden length, in keeping with the flag
    // in its record.
    if (!t.text.empty()) w.LengthText(t.text, t.storedLength);
    // Text owners appear from version 6.80 on; before that the next text follows directly.
    if (v510 && version >= 680) w.I16(t.owner);
  }
  w.Mark(p + ".empty");
  // The older layouts end after the texts. The newest adds three blocks of counts, one fewer than
  // format 70.
  if (!v510) return;
  for (int i = 0; i < 3; ++i) {
    w.Marker(">EMPTY BLOCK<");
    w.I16(page.countOnlyBlocks[i]);
  }
}

}  // namespace

// Writes the common head and then takes one of three ways: a single page of an older layout
// directly after the head, a single page of the newest layout after the link lists, or several
// pages in sheet files of their own with only the head and links in the main file.
LegacyFileSet WriteLegacyFiles(const LegacySchematic& s) {
  LegacyFileSet set;
  const int version = VersionOf(s.versionText);
  PackedWriter w(&set.main);
  qv::ByteWriter& out = w.out();
  out.FixedText("QUOSCH", 8);
  out.Bytes(s.versionText.data(), s.versionText.size() < 8 ? s.versionText.size() : 8);
  out.Zeros(8 - (s.versionText.size() < 8 ? s.versionText.size() : 8));
  w.I16(s.storedPageCount >= 0 ? s.storedPageCount : static_cast<int>(s.pages.size()));
  w.I16(s.currentPage);
  for (int i = 0; i < 100; ++i) {
    const LegacyPage* page = i < static_cast<int>(s.pages.size()) ? &s.pages[i] : nullptr;
    w.I16(page ? page->firstNode : 1);
    w.I16(page ? page->lastNode : -1);
    w.I16(1);
    // The name flag has 32 bits among 16-bit words, so an entry takes 10 bytes and the table 1000.
    out.I32(page && !page->name.empty() ? 1 : 0);
  }
  w.Mark("names");
  for (const LegacyPage& page : s.pages) {
    if (page.name.empty()) {
      w.I16(0);
      continue;
    }
    w.I16(static_cast<int>(page.name.size()) + 1);  // the length counts the NUL
    out.Bytes(page.name.data(), page.name.size());
    out.U8(0);
  }
  for (int i = 0; i < 14; ++i) w.I16(0);
  w.I16(0);  // auto panning
  const PackedLayout mainLayout = MainLayoutOf(s.versionText);
  // Returns early because this form has no link block; links in the description are not written
  // then.
  if (s.pages.size() == 1 && mainLayout != PackedLayout::kV510) {
    // The one page of the older layouts follows at once; no links.
    WritePackedPage(w, s, s.pages[0], 0, version, mainLayout);
    w.Finish();
    return set;
  }
  w.Mark("links");
  w.I16(static_cast<int>(s.links.size()));
  for (const LegacyLink& link : s.links) {
    qv::ByteWriter r(28);
    W16(r, 0, link.kind);
    W16(r, 14, 1);
    w.Record(r.Take());
    w.Counted(link.path);
    w.Counted("second");
    w.Counted("");
  }
  w.I16(s.secondListCount);
  w.I16(s.thirdListCount);
  if (s.pages.size() == 1) {
    WritePackedPage(w, s, s.pages[0], 0, version, PackedLayout::kV510);
  } else {
    for (std::size_t i = 0; i < s.pages.size(); ++i) {
      // The writer points at the element just added, so it has to finish within this round, before
      // another element is added. Each sheet is written as page 0, so its marks begin with "page0"
      // in every sheet file.
      set.sheets.emplace_back();
      PackedWriter sheet(&set.sheets.back());
      WritePackedPage(sheet, s, s.pages[i], 0, version, SheetLayoutOf(s.versionText));
      sheet.Finish();
    }
  }
  w.Finish();
  return set;
}

std::string LegacySheetExtension(int page) {
  char buffer[8];
  // Page 0 gives "s01" and page 98 gives "s99". Negative numbers and those from 99 up give "s00",
  // which keeps the extension at three characters.
  std::snprintf(buffer, sizeof buffer, "s%2.2d", page < 0 || page >= 99 ? 0 : page + 1);
  return buffer;
}

// ---- Files of version 1.x ----

std::string Version1CommandText(const LegacySymbol& symbol) {
  // A text given for the symbol goes out unchanged, for commands that the list cannot express.
  // Otherwise the commands are joined with semicolons, as in "M 0 -24;V 0 -8".
  if (!symbol.version1Commands.empty()) return symbol.version1Commands;
  std::string text;
  for (const LegacyCommand& c : symbol.commands) {
    if (!text.empty()) text += ";";
    text += c.letter;
    // The number of points comes before the coordinates: four parameters -8 -8 8 8 become "P 2 -8
    // -8 8 8".
    if (c.letter == 'P') text += " " + std::to_string(c.params.size() / 2);
    if (c.letter == 'T') {
      // The text comes first, followed by two fixed numbers; the command's own parameters are not
      // used. An empty text becomes X, so that the word is never missing.
      text += " " + (c.text.empty() ? std::string("X") : c.text) + " 0 1.5";
      continue;
    }
    for (int v : c.params) text += " " + std::to_string(v);
  }
  return text;
}

// Writes the first page only, without a symbol table, circuits or links. Each part carries a full
// copy of its symbol's name, commands, pins and description.
LegacyFileSet WriteVersion1(const LegacySchematic& s) {
  LegacyFileSet set;
  PackedWriter w(&set.main);
  qv::ByteWriter& out = w.out();
  out.FixedText("QUOSCH", 8);
  out.Bytes(s.versionText.data(), s.versionText.size() < 8 ? s.versionText.size() : 8);
  out.Zeros(8 - (s.versionText.size() < 8 ? s.versionText.size() : 8));
  const LegacyPage& page = s.pages[0];
  w.Mark("page0");
  w.I16(page.firstNode);
  // These words and the first node put the cursor 64 bytes after the page's mark, twice as far as
  // in the later packed headers.
  for (int i = 0; i < 31; ++i) w.I16(0);
  for (int v : {page.cursorX, page.cursorY, page.zoomLevel, page.borderStyle, page.gridDotsShown, page.titleBlockShown,
                page.sheetSize, page.symbolScale, page.nodeNumbersShown})
    w.I16(v);
  w.Record(PackedTitleBlock282(page));
  w.Mark("page0.parts");
  w.I16(static_cast<int>(page.parts.size()));
  for (std::size_t i = 0; i < page.parts.size(); ++i) {
    const LegacyPart& p = page.parts[i];
    // The symbol id is used as an index without a check, so each part needs an id from 0 up to the
    // number of symbols less one, and symbols stored in the order of their ids.
    const LegacySymbol& sym = s.symbols[static_cast<std::size_t>(p.symbolId)];
    w.Mark("page0.part" + std::to_string(i));
    qv::ByteWriter r(132);
    W16(r, 0, sym.kind);
    Text(r, 2, sym.name, 32);
    Text(r, 34, p.reference, 16);
    Text(r, 50, p.value, 16);
    W16(r, 84, p.x);
    W16(r, 86, p.y);
    for (int b = 0; b < 4; ++b) W16(r, 88 + 2 * b, p.box[b]);
    W16(r, 96, p.storedOrientCount >= 0 ? p.storedOrientCount : static_cast<int>(p.orientOps.size()));
    for (std::size_t o = 0; o < p.orientOps.size() && o < 8; ++o) W16(r, 98 + 2 * o, p.orientOps[o]);
    W16(r, 114, sym.rotateFlag);
    W16(r, 126, 9);
    w.Record(r.Take());
    for (int line = 0; line < 4; ++line) w.LengthText(p.paramLines[line], line == 0 ? p.storedParamLength : -1000);
    w.LengthText(Version1CommandText(sym));
    w.I16(sym.storedPinCount != -1 ? sym.storedPinCount : static_cast<int>(sym.pins.size()));
    for (const LegacyPin& pin : sym.pins) {
      qv::ByteWriter pr(20);
      const int words[] = {pin.side, pin.x, pin.y, pin.innerEnd, pin.number};
      for (int k = 0; k < 5; ++k) W16(pr, 2 * k, words[k]);
      pr.Seek(10);
      // The name fills bytes 10 to 19 of the record, so ten characters are kept, two more than in
      // the later packed pin record.
      pr.Bytes(pin.name.data(), pin.name.size() < 10 ? pin.name.size() : 10);
      w.Record(pr.Take());
    }
    w.LengthText(sym.description);
  }
  w.Mark("page0.wires");
  w.I16(static_cast<int>(page.wires.size()));
  for (const LegacyWire& wire : page.wires) {
    qv::ByteWriter r(18);
    // The direction comes from the ends, not from the stored orientation, and is 1 for level wires
    // and 2 for others where the later formats use 0 and 1.
    W16(r, 0, wire.y1 == wire.y2 ? 1 : 2);
    W16(r, 2, wire.x1);
    W16(r, 4, wire.y1);
    // The second end is stored only as a difference: the wire from 80,96 to 80,136 becomes 2, 80,
    // 96 and the differences 0 and 40.
    W16(r, 10, wire.x2 - wire.x1);
    W16(r, 12, wire.y2 - wire.y1);
    w.Record(r.Take());
  }
  w.Mark("page0.labels");
  // Labels and texts share one list with one record form, so the count is their sum and labels
  // come first. Nothing in the record tells the two apart.
  w.I16(static_cast<int>(page.labels.size() + page.texts.size()));
  auto label = [&](const std::string& text, int extent, int x, int y) {
    qv::ByteWriter r(52);
    Text(r, 2, text, 40);
    W16(r, 42, extent);
    W16(r, 44, x);
    W16(r, 46, y);
    w.Record(r.Take());
  };
  for (const LegacyLabel& l : page.labels) label(l.name, l.width, l.x, l.y);
  // The third extent value is passed as the width that a label has in this field.
  for (const LegacyText& t : page.texts) label(t.text, t.extent[2], t.x, t.y);
  w.Mark("page0.dots");
  w.I16(static_cast<int>(page.junctions.size()));
  for (const LegacyJunction& j : page.junctions) {
    qv::ByteWriter r(16);
    const int words[] = {j.x, j.y, -3, -3, 3, 3};
    for (int k = 0; k < 6; ++k) W16(r, 2 * k, words[k]);
    w.Record(r.Take());
  }
  w.Finish();
  return set;
}

// Adapts the RC filter to what version 1 can hold: one circuit, parts with their own symbols, and
// texts that share the label list.
LegacySchematic Version1OnePage() {
  LegacySchematic s = Format70OnePage();
  s.versionText = "1.20    ";
  LegacyPage& p = s.pages[0];
  p.circuits.resize(1);
  // This relies on R2 being the last part in Format70OnePage(). Its owner, circuit 1, has just
  // been removed.
  p.parts.pop_back();  // the block's resistor
  p.parts.push_back(TwoPinPart(0, "R3", "2k2", 320, 96, {}));
  // A pin name as long as these files keep, and an arc these versions drew
  // with their own angles.
  s.symbols[2].pins[0].name = "POSITIVE1";
  // Replaces the commands made from the list. It mixes two ways of writing, "M 0 -24" and
  // "V(0,24)", and adds 'A' and 'L' commands that the symbol's own list lacks.
  s.symbols[0].version1Commands = "M 0 -24;V 0 -8;M 0 8;V(0,24);P 2 -8 -8 8 8;A 0 0 8 8 30 90;L R 0 10 20";
  LegacyText label;  // sixteen characters without a blank: a node label
  label.text = "SIXTEEN_CHARS_AB";
  label.x = 200;
  label.y = 240;
  LegacyText spaced;  // a blank makes a text object
  spaced.text = "a b";
  spaced.x = 40;
  spaced.y = 360;
  // The list is built from copies before it replaces the old one, so reading the first text from
  // it here is valid. The empty text of the original page is dropped.
  p.texts = {p.texts[0], label, spaced};
  return s;
}
