// Files below version 7.00 in all their layouts: what the reader makes of them (main file
// and sheet files), their dumps (golden, also through schdump), a write in
// the current format read back, and damaged files, which are refused or read
// in part without a crash.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "schematic/model/library_links.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/shell/document_lifecycle.h"
#include "tests/schematic/model/schematic_data_dir.h"
#include "tests/schematic/model/legacy_fixture_builder.h"
#include "tests/schematic/model/committed_fixtures.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A one-page document of the given version: the format-70 sample (links,
// symbols, a subcircuit block, labels, parts, wires, a junction, texts)
// with the text owned by the block.
LegacySchematic OnePage(const std::string& version) {
  LegacySchematic s = Format70OnePage();
  s.versionText = version;
  s.pages[0].texts.resize(1);
  s.pages[0].texts[0].owner = 1;
  return s;
}

LegacySchematic SeveralPages(const std::string& version) {
  LegacySchematic s = Format70SeveralPages();
  s.versionText = version;
  return s;
}

class LegacyReaderTest : public SchematicFileFixture {
 protected:
  // Writes the main file (and sheet files, named in upper case when asked)
  // and reads it as the document: the stored read result.
  int Read(const LegacyFileSet& files, const std::string& name = "old.sch", bool upperSheets = false) {
    std::string path = TempPath(name);
    WriteBytes(path, files.main.bytes);
    for (std::size_t i = 0; i < files.sheets.size(); ++i) {
      std::string ext = LegacySheetExtension(static_cast<int>(i));
      WriteBytes(TempPath(name.substr(0, name.rfind('.')) + "." + (upperSheets ? UpperCase(ext) : ext)),
                 files.sheets[i].bytes);
    }
    return StoreSchematicRead(ReadSchematicFile(path, kReadDocument));
  }
  int ReadMain(const std::vector<std::uint8_t>& bytes) {
    std::string path = TempPath("damaged.sch");
    WriteBytes(path, bytes);
    return StoreSchematicRead(ReadSchematicFile(path, kReadDocument));
  }

  PartRecord* Part(const char* reference) {
    PartRecord* p = Doc().gPartListHead;
    for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next)
      if (std::strcmp(p->reference, reference) == 0) return p;
    return nullptr;
  }
  const SymbolUseEntry* Entry(const char* name) {
    for (int i = 0; i < Doc().gSymbolsInUse.count; ++i)
      if (std::strcmp(Doc().gSymbolsInUse.entries[i].name, name) == 0) return &Doc().gSymbolsInUse.entries[i];
    return nullptr;
  }
};

TEST_F(LegacyReaderTest, OnePageReadsEveryKindOfRecord) {
  ASSERT_EQ(Read(WriteLegacyFiles(OnePage("6.85a "))), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
  EXPECT_EQ(View().gBiasVoltagesShown, 2);
  ASSERT_EQ(Doc().gLibraryLinks.count, 3);
  EXPECT_STREQ(Doc().gLibraryLinks.head->path, "models.lib");
  EXPECT_EQ(Doc().gLibraryLinks.head->next->path, nullptr);

  ASSERT_NE(Entry("RES"), nullptr);
  EXPECT_STREQ(Entry("RES")->symbol->netlistTemplate, "R%r %1 %2 %v");
  EXPECT_EQ(Entry("AMPBLOCK")->sourceKind, kSourceCircuit);
  EXPECT_STREQ(Entry("AMPBLOCK")->symbol->pins[0].name, "INPUTNA");  // a pin name keeps 7 characters
  // The polygon's four points come from the further parameter words.
  const SymbolRecord* res = Entry("RES")->symbol;
  ASSERT_EQ(res->commandCount, 5);
  EXPECT_EQ(res->commands[4].paramCount, 4);
  EXPECT_EQ(res->commands[4].params[2], 8);
  EXPECT_EQ(res->commands[0].paramCount, 0);
  EXPECT_EQ(res->commands[0].params[1], -24);

  ASSERT_EQ(Doc().gSubcktCount, 2);
  SubcktRecord* amp = Doc().gSubcktListHead->next;
  EXPECT_STREQ(amp->description, "an amplifier block");
  ASSERT_EQ(amp->paramCount, 2);
  EXPECT_STREQ(amp->params[0].description, "the gain");
  ASSERT_NE(amp->symbolSettings, nullptr);
  EXPECT_STREQ(amp->symbolSettings->pinDefs[1].name, "OUT");
  EXPECT_EQ(amp->symbol, Entry("AMPBLOCK")->symbol);
  EXPECT_EQ(amp->rebuildNodes, 1);

  EXPECT_EQ(Part("R2")->owner, amp);
  EXPECT_STREQ(Part("V1")->paramLines[0], "AC 1");
  ASSERT_NE(Part("R1")->pinNodes, nullptr);
  EXPECT_EQ(Doc().gJunctionCount, 1);
  ASSERT_EQ(Doc().gTextCount, 1);
  EXPECT_STREQ(Doc().gTextListHead->text, "a first order low pass");
  EXPECT_EQ(Doc().gTextListHead->owner, amp);
  EXPECT_EQ(View().gCursorPoint.x, 96);
  EXPECT_EQ(Doc().gFirstNodeNumber, 10);
}

// Text objects carry their circuit from version 6.80 on (the layout); a
// 6.75 page has no index word and keeps its texts on the top level.
// A text's size factor of a damaged file is held to 0 to 100 (a NaN is the
// size of a new text), in each layout that stores it.
TEST_F(LegacyReaderTest, TextSizeFactorOutOfRangeIsHeld) {
  const struct {
    float stored;
    float read;
  } cases[] = {{std::nanf(""), 1.35f}, {INFINITY, 100}, {1e30f, 100}, {-3, 0}, {2.5f, 2.5f}};
  for (const char* version : {"6.85a ", "5.20  ", "5.05  "}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << version << " " << c.stored);
      LegacySchematic s = OnePage(version);
      for (LegacyText& t : s.pages[0].texts) t.sizeFactor = c.stored;
      ASSERT_EQ(Read(WriteLegacyFiles(s)), 1);
      EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
      ASSERT_NE(Doc().gTextListHead, nullptr);
      EXPECT_EQ(Doc().gTextListHead->sizeFactor, c.read);
    }
  }
}

TEST_F(LegacyReaderTest, TextCircuitFromVersion680) {
  for (const char* version : {"6.75  ", "6.80  "}) {
    SCOPED_TRACE(version);
    ASSERT_EQ(Read(WriteLegacyFiles(OnePage(version))), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
    ASSERT_EQ(Doc().gTextCount, 1);
    ASSERT_NE(Doc().gTextListHead->owner, nullptr);
    EXPECT_STREQ(Doc().gTextListHead->owner->name, version[2] == '8' ? "AMP" : "");
  }
}

// A polygon of 20 stored points: below 6.60 all 20 int16 words are read
// and 15 kept; from 6.60 on only 15 int32 words are stored.
TEST_F(LegacyReaderTest, LongPolygonKeepsFifteenPoints) {
  for (const char* version : {"6.50  ", "6.70  "}) {
    SCOPED_TRACE(version);
    LegacySchematic s = OnePage(version);
    LegacyCommand& poly = s.symbols[0].commands[4];
    poly.paramCount = 20;
    poly.params.clear();
    for (int i = 0; i < 20; ++i) poly.params.push_back(i + 1);
    ASSERT_EQ(Read(WriteLegacyFiles(s)), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
    const DrawCommand& c = Entry("RES")->symbol->commands[4];
    EXPECT_EQ(c.paramCount, 15);
    EXPECT_EQ(c.params[14], 15);
    EXPECT_EQ(Part("V1") != nullptr, true);  // the words after the polygon were read in step
  }
}

TEST_F(LegacyReaderTest, SheetFilesAreFoundWhateverTheirCase) {
  ASSERT_EQ(Read(WriteLegacyFiles(SeveralPages("5.20  ")), "plan.sch", true), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
  EXPECT_EQ(Doc().gPageCount, 3);
  EXPECT_EQ(Doc().gCurrentPage, 1);
  EXPECT_STREQ(Doc().gPageInfo[2].name, "output stage");
  EXPECT_STREQ(Doc().gTitleBlock.title, "page 2");
  for (int page : {0, 2}) {
    ASSERT_EQ(Doc().gPageTable[page].partCount, 2);
    EXPECT_EQ(Doc().gPageTable[page].partHead->reference[1], '1' + page);
  }
  EXPECT_EQ(LegacySheetExtension(0), "s01");
  EXPECT_EQ(LegacySheetExtension(99), "s00");
}

TEST_F(LegacyReaderTest, MissingOrDamagedSheetFileIsReportedAndTheOthersRead) {
  LegacyFileSet files = WriteLegacyFiles(SeveralPages("6.00  "));
  files.sheets[2].bytes.resize(files.sheets[2].At("page0.wires") + 4);
  ASSERT_EQ(Read(files, "plan.sch"), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0);
  std::vector<std::string> messages = TakeMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().rfind("Error 200: reading sheet file:\n", 0), 0u) << Joined(messages);
  EXPECT_EQ(Doc().gPageTable[0].partCount, 2);

  std::remove(TempPath("plan.s02").c_str());
  files.sheets.clear();
  ASSERT_EQ(Read(files, "plan.sch"), 1);
  messages = TakeMessages();
  bool shown = false;
  for (const std::string& m : messages) shown = shown || m.rfind("Cannot open sheet file ", 0) == 0;
  EXPECT_TRUE(shown) << Joined(messages);
}

// The committed fixtures are what the builder writes, and their dumps
// (through the reader and through schdump) are golden; written in the
// current format and read back, the document stays the same.
TEST_F(LegacyReaderTest, FixturesDumpAsCommittedAndSurviveTheCurrentFormat) {
  struct Fixture {
    const char* name;
    LegacyFileSet files;
  };
  const Fixture fixtures[] = {
      {"v685_one_page", WriteLegacyFiles(OnePage("6.85a "))},   {"v650_one_page", WriteLegacyFiles(OnePage("6.50  "))},
      {"v520_pages", WriteLegacyFiles(SeveralPages("5.20  "))}, {"v505_one_page", WriteLegacyFiles(OnePage("5.05  "))},
      {"v500_pages", WriteLegacyFiles(SeveralPages("5.00  "))}, {"v420_one_page", WriteLegacyFiles(OnePage("4.20  "))},
      {"v310_pages", WriteLegacyFiles(SeveralPages("3.10  "))}, {"vd42_one_page", WriteLegacyFiles(OnePage("D4.2  "))},
      {"vd42_pages", WriteLegacyFiles(SeveralPages("D4.2  "))}, {"v120_one_page", WriteVersion1(Version1OnePage())}};
  const std::string schdump = std::string(QV_BIN_DIR) + "/schdump";
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const std::string name = std::string(f.name) + ".sch";
    ExpectCommitted(name, f.files.main.bytes);
    for (std::size_t i = 0; i < f.files.sheets.size(); ++i)
      ExpectCommitted(std::string(f.name) + "." + LegacySheetExtension(static_cast<int>(i)), f.files.sheets[i].bytes);
    ASSERT_EQ(Read(f.files, name), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, 0);
    std::string dump = DumpSchematicDocument();
    ExpectGolden(std::string(f.name) + ".dump.txt", dump);
    TakeMessages();

    int status = -1;
    EXPECT_EQ(RunCommand(schdump + " " + TempPath(name) + " 2>/dev/null", &status), dump);
    EXPECT_EQ(status, 0);

    std::string before = DocumentDump();
    std::string again = TempPath(std::string(f.name) + "_now.sch");
    ASSERT_EQ(WriteSchematicFile(again.c_str()), 0);
    ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(again, kReadDocument)), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
    EXPECT_EQ(DocumentDump(), before);
    TakeMessages();
  }
}

TEST_F(LegacyReaderTest, DamagedFilesAreRefusedOrReadInPart) {
  const LegacySchematic base = OnePage("6.85a ");
  const LegacyFile good = WriteLegacyFiles(base).main;
  struct Case {
    std::string what;
    std::vector<std::uint8_t> bytes;
    int code;
  };
  auto patched = [&](std::size_t at, int v) {
    std::vector<std::uint8_t> b = good.bytes;
    b[at] = static_cast<std::uint8_t>(v & 0xff);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xff);
    return b;
  };
  auto changed = [&](auto change) {
    LegacySchematic s = base;
    change(s);
    return WriteLegacyFiles(s).main.bytes;
  };
  // A document of several pages whose main file fails before its sheets:
  // under the sanitizers this shows that the pages never read hold nothing.
  LegacyFile pages = WriteLegacyFiles(SeveralPages("5.20  ")).main;
  pages.bytes[pages.At("names")] = 0x2c;
  pages.bytes[pages.At("names") + 1] = 0x01;
  const std::vector<Case> cases = {
      {"page count 0", patched(16, 0), 113},
      {"page name of 300 in a document of three pages", pages.bytes, 3},
      {"page count 101", patched(16, 101), 113},
      {"page name of 300", patched(good.At("names"), 300), 3},
      {"link count negative", patched(good.At("links"), -1), 8},
      // A fatal link code (the last text of the link that failed) stays the
      // result, whatever the page gives.
      {"link text too long", patched(good.At("links") + 2 + 28, 300), 19},
      {"symbol count negative", patched(good.At("page0.symbols") + 16, -2), 126},
      {"pin count huge", changed([](LegacySchematic& s) { s.symbols[1].storedPinCount = 30000; }), 140},
      {"description length negative",
       changed([](LegacySchematic& s) { s.pages[0].circuits[1].storedDescriptionLength = -5; }), 156},
      {"label count negative", patched(good.At("page0.labels") + 16, -1), 170},
      {"parameter line too long", changed([](LegacySchematic& s) { s.pages[0].parts[2].storedParamLength = 300; }),
       186},
      {"part without symbol", changed([](LegacySchematic& s) { s.pages[0].parts[1].symbolId = -1; }), 185},
      {"wire count negative", patched(good.At("page0.wires") + 16, -4), 201},
      {"text length too long", changed([](LegacySchematic& s) { s.pages[0].texts[0].storedLength = 300; }), 225},
      {"count-only block not empty", changed([](LegacySchematic& s) { s.pages[0].countOnlyBlocks[1] = 2; }), 271},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int read = ReadMain(c.bytes);
    EXPECT_EQ(Doc().gSchematicReadCode, c.code) << Joined(TakeMessages());
    EXPECT_EQ(read, c.code >= 20 ? 1 : 0);
    if (c.code < 20) {
      EXPECT_EQ(Doc().gPartCount, 0);
    }
    TakeMessages();
  }
}

// Pages before 5.10 end at their first error with its code; the document
// keeps what was read before it.
// The stored current page is taken only once every page is read: a
// one-page file naming a page far beyond the table is read as its one page.
TEST_F(LegacyReaderTest, StoredCurrentPageOfAOnePageFileIsIgnored) {
  for (const char* version : {"6.85a ", "4.20  "}) {
    SCOPED_TRACE(version);
    std::vector<std::uint8_t> bytes = WriteLegacyFiles(OnePage(version)).main.bytes;
    bytes[18] = 0x00;
    bytes[19] = 0x7d;  // page 32000
    EXPECT_EQ(ReadMain(bytes), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
    EXPECT_EQ(Doc().gCurrentPage, 0);
    EXPECT_EQ(Doc().gPartCount, 5);
  }
}

TEST_F(LegacyReaderTest, DamagedEarlyPagesEndWithTheirCode) {
  struct Case {
    std::string what;
    const char* version;
    std::string mark;  // a 16-bit word patched here (with offset), or none
    std::size_t offset;
    int value;
    void (*change)(LegacySchematic&);
    int code;
  };
  const std::vector<Case> cases = {
      {"symbol count negative", "4.20  ", "page0.symbols", 0, -2, nullptr, 125},
      {"symbol name too long", "4.20  ", "page0.symbols", 2 + 32 + 34, 300, nullptr, 129},
      {"symbol count negative", "5.05  ", "page0.symbols", 16, -2, nullptr, 126},
      {"label count negative", "4.20  ", "page0.labels", 0, -1, nullptr, 170},
      {"label count negative", "5.05  ", "page0.labels", 16, -1, nullptr, 169},
      {"wire count negative", "5.05  ", "page0.wires", 16, -4, nullptr, 201},
      {"description length negative", "4.20  ", "", 0, 0,
       [](LegacySchematic& s) { s.pages[0].circuits[1].storedDescriptionLength = -5; }, 156},
      {"parameter line too long", "5.00  ", "", 0, 0,
       [](LegacySchematic& s) { s.pages[0].parts[2].storedParamLength = 300; }, 186},
      {"part without symbol", "4.20  ", "", 0, 0, [](LegacySchematic& s) { s.pages[0].parts[1].symbolId = -1; }, 185},
      {"text too long", "4.20  ", "", 0, 0, [](LegacySchematic& s) { s.pages[0].texts[0].storedLength = 300; }, 114},
      {"text too long", "5.05  ", "", 0, 0, [](LegacySchematic& s) { s.pages[0].texts[0].storedLength = 300; }, 225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + " " + c.version);
    LegacySchematic s = OnePage(c.version);
    if (c.change) c.change(s);
    LegacyFile file = WriteLegacyFiles(s).main;
    if (!c.mark.empty()) {
      const std::size_t at = file.At(c.mark) + c.offset;
      file.bytes[at] = static_cast<std::uint8_t>(c.value & 0xff);
      file.bytes[at + 1] = static_cast<std::uint8_t>((c.value >> 8) & 0xff);
    }
    EXPECT_EQ(ReadMain(file.bytes), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, c.code) << Joined(TakeMessages());
    TakeMessages();
  }
  // A part without symbol is read to its end before the page ends: the
  // part after it is not read, the one before it stays.
  LegacySchematic s = OnePage("5.05  ");
  s.pages[0].parts[1].symbolId = -1;
  ReadMain(WriteLegacyFiles(s).main.bytes);
  std::vector<std::string> messages = TakeMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "Loading part R1: symbol pointer invalid") << Joined(messages);
  EXPECT_NE(Part("V1"), nullptr);
  EXPECT_EQ(Part("C1"), nullptr);
}

// A damaged circuit block is skipped to the label block and the rest of
// the page is read; the page answers the block's code.
TEST_F(LegacyReaderTest, DamagedCircuitBlockIsSkippedToTheLabelBlock) {
  LegacySchematic s = OnePage("6.85a ");
  s.pages[0].circuits[1].storedDescriptionLength = 400;
  ASSERT_EQ(Read(WriteLegacyFiles(s)), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 156);
  EXPECT_EQ(Doc().gPartCount, 5);
  EXPECT_EQ(Doc().gTextCount, 1);
}

// The layouts before 5.10 (2.x to 4.x, 5.00 to 5.09, and the oldest 'D'
// texts whose one-page main file has the 2.x layout) give the same document
// as far as they store it: no attributes, templates or text circuits, labels
// without file index (so no wire or pin finds its label), every symbol of
// the page added to the table.
TEST_F(LegacyReaderTest, EarlyLayoutsReadEveryKindOfRecord) {
  struct Case {
    const char* version;
    bool v2to4;
  };
  for (const Case& c : {Case{"2.10  ", true}, Case{"3.05  ", true}, Case{"4.20  ", true}, Case{"D4.2  ", true},
                        Case{"5.00  ", false}, Case{"5.05  ", false}}) {
    SCOPED_TRACE(c.version);
    ASSERT_EQ(Read(WriteLegacyFiles(OnePage(c.version))), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
    // No links before 5.10 in a one-page file.
    EXPECT_EQ(Doc().gLibraryLinks.count, 0);
    EXPECT_EQ(Doc().gSymbolsInUse.count, 5);
    EXPECT_EQ(Entry("AMPBLOCK")->sourceKind, kSourceCircuit);
    EXPECT_EQ(Entry("RES")->symbol->netlistTemplate, nullptr);
    EXPECT_STREQ(Entry("AMPBLOCK")->symbol->pins[0].name, "INPUTNA");
    const SymbolRecord* res = Entry("RES")->symbol;
    ASSERT_EQ(res->commandCount, 5);
    EXPECT_EQ(res->commands[4].paramCount, 4);
    EXPECT_EQ(res->commands[4].params[2], 8);
    // A 2.x command stores its words after it and counts them; a 5.0x one
    // keeps its record's words and a count only with further words.
    EXPECT_EQ(res->commands[0].paramCount, c.v2to4 ? 2 : 0);
    EXPECT_EQ(res->commands[0].params[1], -24);
    // The text of a 2.x command is read and dropped.
    EXPECT_STREQ(Entry("GND")->symbol->commands[2].text, c.v2to4 ? "" : "0");

    ASSERT_EQ(Doc().gSubcktCount, 2);
    SubcktRecord* amp = Doc().gSubcktListHead->next;
    EXPECT_STREQ(amp->description, "an amplifier block");
    ASSERT_EQ(amp->paramCount, 2);
    EXPECT_STREQ(amp->params[0].description, "the gain");
    ASSERT_NE(amp->symbolSettings, nullptr);
    ASSERT_EQ(amp->symbolSettings->pinCount, 2);
    // 2.x stores type and side as letters ("N", "R"), 5.0x as words.
    EXPECT_STREQ(amp->symbolSettings->pinDefs[1].name, "OUT");
    EXPECT_EQ(amp->symbolSettings->pinDefs[1].type, 1);
    EXPECT_EQ(amp->symbolSettings->pinDefs[1].side, 1);
    // 2.x settings keep only their name and pins.
    EXPECT_EQ(amp->symbolSettings->shapeCode, c.v2to4 ? 0 : 1);
    EXPECT_EQ(amp->symbol, Entry("AMPBLOCK")->symbol);
    EXPECT_EQ(amp->rebuildNodes, 1);

    EXPECT_EQ(Doc().gPartCount, 5);
    EXPECT_EQ(Part("R2")->owner, amp);
    EXPECT_STREQ(Part("V1")->paramLines[0], "AC 1");
    EXPECT_EQ(Part("V1")->attributeCount, 0);
    EXPECT_EQ(Part("R1")->orientCount, 1);
    ASSERT_NE(Part("R1")->pinNodes, nullptr);
    EXPECT_EQ(Part("R1")->pinNodes[0].label, nullptr);
    ASSERT_EQ(Doc().gLabelCount, 2);
    EXPECT_EQ(Doc().gLabelListHead->fileIndex, -1);
    EXPECT_EQ(Doc().gWireCount, 7);
    EXPECT_EQ(Doc().gJunctionCount, 1);
    ASSERT_EQ(Doc().gTextCount, 1);
    EXPECT_STREQ(Doc().gTextListHead->text, "a first order low pass");
    EXPECT_EQ(Doc().gTextListHead->owner, Doc().gSubcktListHead);
    EXPECT_EQ(Doc().gTextListHead->x, 96);
    EXPECT_EQ(View().gCursorPoint.x, 96);
    EXPECT_EQ(Doc().gFirstNodeNumber, 10);
    EXPECT_STREQ(Doc().gTitleBlock.title, "RC filter");
    EXPECT_EQ(Doc().gZoomLevel, 5);
  }
}

// Versions 2.x to 4.x and 5.00 store the cursor and the view follows it at
// the next paint; 5.01 on store a view origin before it.
TEST_F(LegacyReaderTest, ViewOfTheEarlyHeaders) {
  struct Case {
    const char* version;
    bool fromCursor;
  };
  for (const Case& c : {Case{"4.20  ", true}, Case{"5.00  ", true}, Case{"5.03  ", false}}) {
    SCOPED_TRACE(c.version);
    View().gCursorPending = View().gScrollPending = 0;
    ASSERT_EQ(Read(WriteLegacyFiles(OnePage(c.version))), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
    EXPECT_EQ(View().gCursorPoint.x, 96);
    EXPECT_EQ(View().gCursorPoint.y, 112);
    EXPECT_EQ(View().gScrollTarget.x, c.fromCursor ? 96 : 16);
    EXPECT_EQ(View().gScrollTarget.y, c.fromCursor ? 112 : 24);
    EXPECT_EQ(View().gCursorPending, c.fromCursor ? 1 : 0);
    EXPECT_EQ(View().gScrollPending, c.fromCursor ? 0 : 1);
  }
}

// A document of several pages keeps its pages in sheet files of its
// version's layout, except that the sheets of a 'D' document have the
// layout of 5.10 to 6.99.
TEST_F(LegacyReaderTest, EarlySheetFilesAreReadInTheirLayout) {
  for (const char* version : {"4.20  ", "5.05  ", "D4.2  "}) {
    SCOPED_TRACE(version);
    ASSERT_EQ(Read(WriteLegacyFiles(SeveralPages(version)), "plan.sch", true), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
    EXPECT_EQ(Doc().gPageCount, 3);
    EXPECT_EQ(Doc().gCurrentPage, 1);
    EXPECT_STREQ(Doc().gPageInfo[2].name, "output stage");
    EXPECT_STREQ(Doc().gTitleBlock.title, "page 2");
    for (int page : {0, 2}) {
      ASSERT_EQ(Doc().gPageTable[page].partCount, 2);
      EXPECT_EQ(Doc().gPageTable[page].partHead->reference[1], '1' + page);
      ASSERT_NE(Doc().gPageTable[page].partHead->symbol, nullptr);
    }
  }
}

// A file cut anywhere is refused or read in part; under the sanitizers this
// shows that no cut reads past what the file holds.
TEST_F(LegacyReaderTest, FileCutAnywhereNeverReadsPastItsEnd) {
  for (const char* version : {"6.85a ", "6.50  ", "5.05  ", "5.00  ", "4.20  ", "1.20  "}) {
    SCOPED_TRACE(version);
    const LegacyFile file =
        version[0] == '1' ? WriteVersion1(Version1OnePage()).main : WriteLegacyFiles(OnePage(version)).main;
    const std::size_t size = file.bytes.size();
    for (std::size_t cut = 16; cut < size; cut += 1 + cut / 64) {
      std::vector<std::uint8_t> b(file.bytes.begin(), file.bytes.begin() + cut);
      ReadMain(b);
      EXPECT_NE(Doc().gSchematicReadCode, 0) << "cut at " << cut;
      TakeMessages();
    }
  }
}

}  // namespace

namespace {

// A program without any message interface to speak through: a read that
// opened a box would fail the test.
class NoBoxes : public qv::MessageUi {
 public:
  qv::BoxAnswer Show(const qv::BoxRequest& request) override {
    ADD_FAILURE() << "a box was opened: " << request.text;
    return qv::BoxAnswer::Closed;
  }
  void RequestQuit(int) override { ADD_FAILURE() << "the read asked the program to quit"; }
};

TEST_F(LegacyReaderTest, DamagedSheetFilesReadHeadlessGiveTheirMessagesInOrder) {
  LegacyFileSet files = WriteLegacyFiles(SeveralPages("6.00  "));
  files.sheets[2].bytes.resize(files.sheets[2].At("page0.wires") + 4);
  files.sheets.erase(files.sheets.begin() + 1);
  std::string path = TempPath("plan.sch");
  WriteBytes(path, files.main.bytes);
  WriteBytes(TempPath("plan.s01"), files.sheets[0].bytes);
  WriteBytes(TempPath("plan.s03"), files.sheets[1].bytes);

  NoBoxes noBoxes;
  qv::MessageUi* previous = qv::SetMessageUi(&noBoxes);
  SchematicReadResult result = ReadSchematicFile(path, kReadDocument);
  qv::SetMessageUi(previous);

  // The sheet files' damage costs their pages, not the document.
  EXPECT_EQ(result.read, 1);
  EXPECT_EQ(result.code, 0);
  ASSERT_NE(result.document, nullptr);
  EXPECT_EQ(result.document->gPageCount, 3);
  EXPECT_EQ(result.document->gPageTable[0].partCount, 2);
  // Nothing reached the program's document.
  EXPECT_EQ(Doc().gPartListHead, nullptr);
  const struct {
    ReadMessageKind kind;
    int code;
    std::string text;
  } said[] = {{ReadMessageKind::kError, 0, "Cannot open sheet file " + TempPath("plan.s02")},
              {ReadMessageKind::kError, 200, "Error 200: reading sheet file:\n" + TempPath("plan.s03")}};
  std::string all;
  for (const SchematicReadMessage& m : result.messages) all += "[" + m.text + "]\n";
  ASSERT_EQ(result.messages.size(), std::size(said)) << all;
  for (std::size_t i = 0; i < std::size(said); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(result.messages[i].kind, said[i].kind);
    EXPECT_EQ(result.messages[i].code, said[i].code);
    EXPECT_EQ(result.messages[i].text, said[i].text);
    EXPECT_FALSE(result.messages[i].shown);
  }
  // Stored, the document is the program's and owns what was read.
  EXPECT_EQ(StoreSchematicRead(std::move(result)), 1);
  EXPECT_EQ(Doc().gPageCount, 3);
}

}  // namespace
