// The metafile targets: the files they write are read here record by record
// with a reader of the published layouts written for the test, and by the
// system's own metafile decoders.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/emf_target.h"
#include "common/wmf_target.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads little-endian numbers at a byte offset: the bytes 34 12 give 0x1234. Nothing here checks
// the offset, so the caller must have compared it with the size of the file first.
std::uint32_t U16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::int32_t I16(const Bytes& b, std::size_t at) { return static_cast<std::int16_t>(U16(b, at)); }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

struct Record {
  std::uint32_t type = 0;  // the function (WMF) or record type (EMF)
  std::size_t at = 0;      // where its parameters start
  std::size_t size = 0;    // bytes of the whole record
};

// What a player keeps of the objects: which exist, which are selected now
// and in each saved state. Deleting an object a state has selected, using
// one that does not exist, or making more than the header announces are
// faults of the file.
class ObjectTable {
 public:
  enum Kind { kPen, kBrush, kFont };
  // A fault is noted and the walk goes on, so a slot made twice takes the new kind. What is kept
  // is the largest slot plus one, not the number of live objects: slot 4 alone gives 5.
  void Create(int slot, Kind kind, std::vector<std::string>* faults) {
    if (kinds_.count(slot)) faults->push_back("slot " + std::to_string(slot) + " made twice");
    kinds_[slot] = kind;
    most_ = std::max(most_, slot + 1);
  }
  // Selecting replaces the previous object of the same kind and leaves the other kinds alone,
  // which is how a pen becomes free to delete. A missing slot has to return early, since looking
  // up its kind would add it to the table.
  void Select(int slot, std::vector<std::string>* faults) {
    if (!kinds_.count(slot)) {
      faults->push_back("selects missing slot " + std::to_string(slot));
      return;
    }
    selected_[kinds_[slot]] = slot;
  }
  // Looks through the saved states as well as the current selection, because a later restore would
  // bring the deleted object back into use. One delete may add several faults; the slot is freed
  // all the same.
  void Delete(int slot, std::vector<std::string>* faults) {
    if (!kinds_.count(slot)) faults->push_back("deletes missing slot " + std::to_string(slot));
    for (const auto& state : saved_)
      for (const auto& [kind, s] : state)
        if (s == slot) faults->push_back("deletes slot " + std::to_string(slot) + " of a saved state");
    for (const auto& [kind, s] : selected_)
      if (s == slot) faults->push_back("deletes selected slot " + std::to_string(slot));
    kinds_.erase(slot);
  }
  void Save() { saved_.push_back(selected_); }
  // Saved states form a stack: the latest one replaces the current selection and is dropped.
  // Selections made since that save are forgotten, so an object selected only in between may be
  // deleted after the restore.
  void Restore(std::vector<std::string>* faults) {
    if (saved_.empty()) {
      faults->push_back("restores with nothing saved");
      return;
    }
    selected_ = saved_.back();
    saved_.pop_back();
  }
  // WMF create records name no slot; the player gives the new object the lowest free one. With 0,
  // 1 and 2 made and 1 deleted, the next object gets slot 1.
  int LowestFree(int first) const {
    int slot = first;
    while (kinds_.count(slot)) ++slot;
    return slot;
  }
  int Most() const { return most_; }
  bool Balanced() const { return saved_.empty(); }

 private:
  std::map<int, Kind> kinds_;
  std::map<Kind, int> selected_;
  std::vector<std::map<Kind, int>> saved_;
  int most_ = 0;
};

struct Walk {
  std::vector<Record> records;
  std::vector<std::string> faults;
};

// A placeable Windows metafile, record by record.
Walk WalkWmf(const Bytes& b) {
  Walk w;
  if (b.size() < 22 + 18 || U32(b, 0) != 0x9AC6CDD7) {
    w.faults.push_back("no placeable header");
    return w;
  }
  const std::size_t base = 22;
  // Sizes in this format count 16-bit words and leave out the placeable header: a total of 100
  // words means a file of 22 + 200 = 222 bytes.
  const std::uint32_t totalWords = U32(b, base + 6);
  const std::uint32_t objects = U16(b, base + 10);
  const std::uint32_t maxRecord = U32(b, base + 12);
  if (U16(b, base + 2) != 9 || U16(b, base + 4) != 0x0300) w.faults.push_back("bad metafile header");
  if (base + 2 * static_cast<std::size_t>(totalWords) != b.size()) w.faults.push_back("size field != file size");
  ObjectTable table;
  std::size_t at = base + 18;
  bool ended = false;
  while (at + 6 <= b.size() && !ended) {
    const std::uint32_t words = U32(b, at);
    const std::uint32_t function = U16(b, at + 4);
    // Three words are the least a record can have, its size and function. A size of zero would
    // keep the loop at the same place, and after a wrong size the next record cannot be found, so
    // the walk ends here.
    if (words < 3 || at + 2 * static_cast<std::size_t>(words) > b.size()) {
      w.faults.push_back("record runs past the end");
      return w;
    }
    if (words > maxRecord) w.faults.push_back("record longer than the header's longest");
    w.records.push_back({function, at + 6, 2 * static_cast<std::size_t>(words)});
    switch (function) {
      case 0x02FA: table.Create(table.LowestFree(0), ObjectTable::kPen, &w.faults); break;
      case 0x02FC: table.Create(table.LowestFree(0), ObjectTable::kBrush, &w.faults); break;
      case 0x02FB: table.Create(table.LowestFree(0), ObjectTable::kFont, &w.faults); break;
      case 0x012D: table.Select(U16(b, at + 6), &w.faults); break;
      case 0x01F0: table.Delete(U16(b, at + 6), &w.faults); break;
      case 0x001E: table.Save(); break;
      case 0x0127: table.Restore(&w.faults); break;
      // The end record is stepped over like the others before the loop stops, so the position
      // after it must be the file's end; bytes behind it are a fault.
      case 0x0000: ended = true; break;
      default: break;
    }
    at += 2 * static_cast<std::size_t>(words);
  }
  if (!ended || at != b.size()) w.faults.push_back("no end record at the end");
  if (table.Most() > static_cast<int>(objects)) w.faults.push_back("more objects than the header holds");
  if (!table.Balanced()) w.faults.push_back("saved state never restored");
  return w;
}

// An enhanced metafile, record by record.
Walk WalkEmf(const Bytes& b) {
  Walk w;
  if (b.size() < 108 || U32(b, 0) != 1 || U32(b, 40) != 0x464D4520) {
    w.faults.push_back("no header");
    return w;
  }
  if (U32(b, 48) != b.size()) w.faults.push_back("size field != file size");
  const std::uint32_t records = U32(b, 52);
  const std::uint32_t handles = U16(b, 56);
  ObjectTable table;
  // Starts at 0, unlike the WMF walk, because the header is itself a record; the count compared at
  // the end therefore includes it and the end record.
  std::size_t at = 0;
  bool ended = false;
  while (at + 8 <= b.size() && !ended) {
    const std::uint32_t type = U32(b, at);
    const std::uint32_t size = U32(b, at + 4);
    if (size < 8 || size % 4 || at + size > b.size()) {
      w.faults.push_back("record runs past the end");
      return w;
    }
    w.records.push_back({type, at + 8, size});
    const int slot = static_cast<int>(U32(b, at + 8));
    switch (type) {
      case 38: table.Create(slot, ObjectTable::kPen, &w.faults); break;
      case 39: table.Create(slot, ObjectTable::kBrush, &w.faults); break;
      case 82: table.Create(slot, ObjectTable::kFont, &w.faults); break;
      // EMF records carry their slot, so no numbering is needed. A stock object, whose number has
      // the high bit set, would count as missing here: the targets must select objects they made
      // themselves.
      case 37: table.Select(slot, &w.faults); break;
      case 40: table.Delete(slot, &w.faults); break;
      case 33: table.Save(); break;
      case 34: table.Restore(&w.faults); break;
      case 14: ended = true; break;
      default: break;
    }
    // Slot 0 belongs to the metafile itself, so objects start at 1 and the header's handle count
    // includes the reserved one: a pen in slot 1 alone needs 2 handles.
    if ((type == 38 || type == 39 || type == 82) && slot == 0) w.faults.push_back("object in slot 0");
    at += size;
  }
  if (!ended || at != b.size()) w.faults.push_back("no end record at the end");
  if (w.records.size() != records) w.faults.push_back("record count field wrong");
  if (table.Most() > static_cast<int>(handles)) w.faults.push_back("more objects than the header holds");
  if (!table.Balanced()) w.faults.push_back("saved state never restored");
  return w;
}

// A small page: a frame, a wire, a filled part body, an arc, text in two
// directions and a title text clipped to its box, with the pens, brushes
// and fonts changing as a sheet's drawing changes them (inside the clip too).
void DrawFixture(qv::DrawTarget& t, int w, int h) {
  t.Clear({255, 255, 255});
  t.SetPen({qv::PenStyle::Solid, w / 400, {0, 0, 0}});
  t.SetBrush({qv::BrushStyle::Null, {}});
  t.DrawRectangle({w / 20, h / 20, w - w / 20, h - h / 20});
  t.DrawLine(w / 10, h / 2, w * 9 / 10, h / 2);
  t.SetPen({qv::PenStyle::Solid, w / 400, {0, 0, 255}});
  t.SetBrush({qv::BrushStyle::Solid, {255, 255, 0}});
  t.DrawEllipse({w / 5, h / 5, w * 2 / 5, h * 2 / 5});
  t.SetBrush({qv::BrushStyle::CrossHatch, {0, 128, 0}});
  const qv::DevicePoint body[] = {{w / 2, h / 5}, {w * 7 / 10, h / 5}, {w * 6 / 10, h * 2 / 5}};
  t.DrawPolygon(body);
  t.DrawArc({w * 3 / 4, h / 5, w * 9 / 10, h * 2 / 5}, 0, 180);
  qv::FontSpec font;
  font.height = -h / 20;
  t.SetFont(font);
  t.SetTextColour({200, 0, 0});
  t.SetTextAlign(qv::TextHAlign::Left, qv::TextVAlign::Baseline);
  t.DrawText(w / 2, h * 3 / 4, "R1 10k");
  t.SetClip({w / 10, h * 4 / 5, w / 3, h * 9 / 10});
  // The pen and font change while the clip is set. If a target saves its state to set a clip, that
  // state still has the old pen and font selected, and deleting them now is the fault
  // ObjectTable::Delete looks for.
  t.SetPen({qv::PenStyle::Dash, 1, {0, 0, 0}});
  font.weight = 700;
  t.SetFont(font);
  t.DrawText(w / 10, h * 17 / 20, "TITLE BLOCK");
  t.SetClip({w / 10, h * 4 / 5, w / 2, h * 9 / 10});
  t.DrawLine(w / 10, h * 4 / 5, w / 2, h * 4 / 5);
  t.ResetClip();
  font.escapement = 900;
  t.SetFont(font);
  t.DrawText(w * 9 / 10, h * 3 / 4, "V(out)");
}

Bytes MakeWmf(int w, int h) {
  qv::WmfTarget t(w, h, false);
  DrawFixture(t, w, h);
  return t.Finish();
}

Bytes MakeEmf(int w, int h) {
  qv::EmfTarget t(w, h, false);
  DrawFixture(t, w, h);
  return t.Finish();
}

TEST(PlaceableMetafileHeader, HoldsTheSizeTheUnitsAndTheChecksumOfItsWords) {
  const auto h = qv::PlaceableMetafileHeader(6000, 4500, 1000);
  const Bytes b(h.begin(), h.end());
  EXPECT_EQ(U32(b, 0), 0x9AC6CDD7u);
  EXPECT_EQ(I16(b, 6), 0);
  EXPECT_EQ(I16(b, 8), 0);
  EXPECT_EQ(I16(b, 10), 6000);
  EXPECT_EQ(I16(b, 12), 4500);
  EXPECT_EQ(U16(b, 14), 1000u);
  EXPECT_EQ(U32(b, 16), 0u);
  std::uint32_t sum = 0;
  // XORs the ten words in front of the checksum, offsets 0 to 18. Zero words drop out, so the list
  // below also proves that the word at offset 4, which no other check here reads, is zero.
  for (std::size_t i = 0; i < 20; i += 2) sum ^= U16(b, i);
  EXPECT_EQ(U16(b, 20), sum);
  EXPECT_EQ(sum, 0xCDD7u ^ 0x9AC6u ^ 6000u ^ 4500u ^ 1000u);
}

TEST(MetafileTargets, FilesAreWellFormedAndNeverDeleteAnObjectInUse) {
  struct Case {
    const char* name;
    Bytes bytes;
    Walk (*walk)(const Bytes&);
  };
  const Case cases[] = {{"wmf", MakeWmf(6000, 4500), WalkWmf}, {"emf", MakeEmf(30000, 21000), WalkEmf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Walk w = c.walk(c.bytes);
    EXPECT_TRUE(w.faults.empty()) << testing::PrintToString(w.faults);
  }
  // The size of the picture is where the players look for it.
  const Bytes wmf = MakeWmf(6000, 4500);
  EXPECT_EQ(I16(wmf, 10), 6000);
  EXPECT_EQ(I16(wmf, 12), 4500);
  const Bytes emf = MakeEmf(30000, 21000);
  EXPECT_EQ(U32(emf, 24), 0u);  // frame left, top, right, bottom in 0.01 mm
  EXPECT_EQ(U32(emf, 32), 29999u);
  EXPECT_EQ(U32(emf, 36), 20999u);
}

TEST(WmfTarget, LongLinesGoInJoinedPiecesAndCoordinatesStayInSixteenBits) {
  std::vector<qv::DevicePoint> line;
  for (int i = 0; i < 20000; ++i) line.push_back({i % 6000, (i * 7) % 4500});
  // Both coordinates are beyond sixteen bits. They must be held at the nearest limit; plain
  // truncation would turn 100000 into -31072.
  line.back() = {100000, -100000};
  qv::WmfTarget t(6000, 4500, false);
  t.DrawPolyline(line);
  const Bytes b = t.Finish();
  const Walk w = WalkWmf(b);
  ASSERT_TRUE(w.faults.empty()) << testing::PrintToString(w.faults);
  std::vector<qv::DevicePoint> joined;
  for (const Record& r : w.records) {
    if (r.type != 0x0325) continue;
    const std::uint32_t n = U16(b, r.at);
    // With at most 8000 points to a record, and a repeated point at each join, 20000 points need
    // at least three: 8000, then 7999 new ones, then the last 4001.
    ASSERT_LE(n, 8000u);
    for (std::uint32_t i = 0; i < n; ++i) {
      const qv::DevicePoint p{I16(b, r.at + 2 + 4 * i), I16(b, r.at + 4 + 4 * i)};
      // Each piece starts where the one before it ended.
      if (i == 0 && !joined.empty()) {
        EXPECT_EQ(p, joined.back());
        continue;
      }
      joined.push_back(p);
    }
  }
  ASSERT_EQ(joined.size(), line.size());
  // Point 12345 is (345, 915) and lies past the first join, so a point lost or doubled there would
  // show another value.
  EXPECT_EQ(joined[12345], line[12345]);
  EXPECT_EQ(joined.back(), (qv::DevicePoint{32767, -32768}));
}

TEST(MetafileTargets, MappingMovesAndScalesCoordinatesAndPens) {
  qv::WmfTarget t(6000, 4500, false);
  // A coordinate is scaled, then moved: x 1 and 3 become 12 and 16, y 1 becomes 22. The pen width
  // is only scaled, 3 to 6. The whole list is compared, so an extra pen or move fails too.
  t.SetMapping(10, 20, 2.0, 2.0);
  t.SetPen({qv::PenStyle::Solid, 3, {0, 0, 0}});
  t.DrawLine(1, 1, 3, 1);
  const Bytes b = t.Finish();
  const Walk w = WalkWmf(b);
  std::vector<int> seen;
  for (const Record& r : w.records) {
    if (r.type == 0x02FA) seen.push_back(I16(b, r.at + 2));  // pen width
    if (r.type == 0x0214 || r.type == 0x0213) {              // move, line: y then x
      seen.push_back(I16(b, r.at + 2));
      seen.push_back(I16(b, r.at));
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{6, 12, 22, 16, 22}));
}

TEST(MetafileText, IsWrittenInEachFormatsCharacterSet) {
  struct Case {
    const char* utf8;
    std::string windows;
    std::u16string utf16;
  };
  // One question mark stands for a whole character, whether it took two bytes or four. The F and
  // the 5 are written as \x46 and \x35 because the hex escape before them would swallow them as
  // further digits.
  const Case cases[] = {
      {"R1 10k", "R1 10k", u"R1 10k"},
      {"10 \u00B5F", "10 \xB5\x46", u"10 \u00B5F"},  // micro sign: in both
      {"\u20AC5", "\x80\x35", u"\u20AC5"},           // euro: 0x80 in the Western page
      {"\xCE\xA9", "?", u"\u03A9"},                  // omega: not in the Western page
      {"\xF0\x9F\x94\x8C", "?", u"\U0001F50C"},      // beyond 16 bits: a surrogate pair
      {"a\xC3", "a?", u"a\uFFFD"},                   // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(qv::Utf8ToWindows1252(c.utf8), c.windows);
    EXPECT_EQ(qv::Utf8ToUtf16(c.utf8), c.utf16);
  }
}

TEST(MetafileTargets, TheSystemsDecodersShowTheDrawing) {
  const std::string missing =
      qvtest::MissingDecoders({"wmf2svg", "wmf2gd", "emf2svg-conv", "rsvg-convert", "identify"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  qvtest::TempFolder folder;
  struct Case {
    const char* name;
    Bytes bytes;
    bool enhanced;
  };
  const Case cases[] = {{"wmf", MakeWmf(6000, 4500), false}, {"emf", MakeEmf(30000, 21000), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder / (std::string("fixture.") + c.name);
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before a decoder opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    const std::string svg = qvtest::MetafileAsSvg(file, c.enhanced, folder / (std::string(c.name) + ".svg"));
    ASSERT_FALSE(svg.empty());
    for (const char* text : {"R1 10k", "TITLE BLOCK", "V(out)"}) EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_NE(svg.find("ellipse"), std::string::npos);
    // Rasterised, the page has its frame, the coloured shapes and the text.
    const std::string png = folder / (std::string(c.name) + ".png");
    // The EMF picture is rasterised from the SVG that was just made for it, hence the fixed name
    // emf.svg; the WMF is drawn from the metafile itself by a second decoder.
    if (c.enhanced)
      qvtest::RunDecoder("rsvg-convert", {"-o", png, folder / "emf.svg"}, folder / "rsvg.txt");
    else
      qvtest::RunDecoder("wmf2gd", {"-t", "png", "-o", png, file}, folder / "gd.txt");
    EXPECT_GE(qvtest::ColourCount(png, folder.path()), 4);
  }
}

}  // namespace
