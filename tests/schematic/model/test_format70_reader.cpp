// Format 70 files (version 7): what the reader makes of them, their dumps
// (golden, also through schdump), a write in the current format read back,
// and damaged files, which are refused or read in part without a crash.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/junctions.h"
#include "schematic/model/library_links.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/source_options.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/document_lifecycle.h"
#include "tests/schematic/model/schematic_data_dir.h"
#include "tests/schematic/model/legacy_fixture_builder.h"
#include "tests/schematic/model/committed_fixtures.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

// The one-page document whose subcircuit block stores a negative
// description length.
LegacySchematic CircuitDamaged() {
  LegacySchematic s = Format70OnePage();
  s.pages[0].circuits[1].storedDescriptionLength = -5;
  return s;
}

class Format70Test : public SchematicFileFixture {
 protected:
  // Writes the file and reads it as the document: the stored read result.
  int Read(const std::vector<std::uint8_t>& bytes, const std::string& name = "old.sch") {
    std::string path = TempPath(name);
    WriteBytes(path, bytes);
    return StoreSchematicRead(ReadSchematicFile(path, kReadDocument));
  }
  int Read(const LegacyFile& file, const std::string& name = "old.sch") { return Read(file.bytes, name); }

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

TEST_F(Format70Test, OnePageReadsEveryKindOfRecord) {
  ASSERT_EQ(Read(WriteFormat70(Format70OnePage())), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
  EXPECT_EQ(Doc().gFileFormatCode, 70);
  // Header: a bias word of 5 shows the bias voltages as 2.
  EXPECT_EQ(View().gBiasVoltagesShown, 2);
  // Links: kind and first text; a link without text stays without path.
  ASSERT_EQ(Doc().gLibraryLinks.count, 3);
  EXPECT_STREQ(Doc().gLibraryLinks.head->path, "models.lib");
  EXPECT_EQ(Doc().gLibraryLinks.head->next->path, nullptr);
  EXPECT_EQ(Doc().gLibraryLinks.head->next->next->kind, 1);
  EXPECT_EQ(Doc().gLibraryLinks2.count, 0);
  EXPECT_EQ(Doc().gLibraryLinks3.count, 0);

  // Symbols: the default library's path is dropped in any case, another
  // path stays; a stored source kind 4 stays, 1 becomes 0; the block
  // symbol of the circuit becomes a circuit symbol.
  ASSERT_NE(Entry("CAP"), nullptr);
  EXPECT_EQ(Entry("CAP")->symbol->sourceLibraryPath, nullptr);
  ASSERT_NE(Entry("VSRC"), nullptr);
  EXPECT_STREQ(Entry("VSRC")->symbol->sourceLibraryPath, "lib/mine.sym");
  EXPECT_STREQ(Entry("VSRC")->symbol->modelLibrary, ".LIB sources.lib");
  EXPECT_EQ(Entry("VSRC")->sourceKind, kSourceKept);
  EXPECT_EQ(Entry("GND")->sourceKind, kSourceLibrary);
  EXPECT_EQ(Entry("AMPBLOCK")->sourceKind, kSourceCircuit);
  EXPECT_STREQ(Entry("RES")->symbol->netlistTemplate, "R%r %1 %2 %v");
  EXPECT_STREQ(Entry("RES")->symbol->refPrefix, "R");
  EXPECT_STREQ(Entry("AMPBLOCK")->symbol->pins[0].name, "INPUTNA");  // a pin name keeps 7 characters

  // The circuit block: the top-level circuit and the block with its
  // description, parameters, settings and hierarchy symbol; no node table.
  ASSERT_EQ(Doc().gSubcktCount, 2);
  SubcktRecord* amp = Doc().gSubcktListHead->next;
  EXPECT_STREQ(amp->name, "AMP");
  EXPECT_STREQ(amp->description, "an amplifier block");
  ASSERT_EQ(amp->paramCount, 2);
  EXPECT_STREQ(amp->params[0].description, "the gain");
  EXPECT_EQ(amp->params[1].description, nullptr);
  ASSERT_NE(amp->symbolSettings, nullptr);
  EXPECT_EQ(amp->symbolSettings->pinCount, 2);
  EXPECT_STREQ(amp->symbolSettings->pinDefs[1].name, "OUT");
  EXPECT_EQ(amp->symbol, Entry("AMPBLOCK")->symbol);
  EXPECT_EQ(amp->pinCount, 0);
  EXPECT_EQ(amp->nodeTable, nullptr);
  EXPECT_EQ(amp->nodeCount, 0);

  // Parts: symbol, lines, pin labels, templates, model link, owner.
  PartRecord* r1 = Part("R1");
  ASSERT_NE(r1, nullptr);
  EXPECT_EQ(r1->modelLink, Doc().gLibraryLinks.head);
  EXPECT_STREQ(r1->netlistTemplate, "R%r %1 %2 1k TC=0");
  EXPECT_STREQ(r1->secondTemplate, "layout");
  ASSERT_NE(r1->pinNodes, nullptr);  // as many entries as the symbol has pins
  EXPECT_EQ(Part("R2")->owner, amp);
  // The source's older option table is in the current layout now.
  PartRecord* v1 = Part("V1");
  ASSERT_NE(v1, nullptr);
  EXPECT_STREQ(v1->paramLines[0], "AC 1");
  LoadSourceOptions(v1);
  const SourceEditState& s = Session().gSourceEditState;
  EXPECT_EQ(s.dcEnabled, 1);
  EXPECT_STREQ(s.dcValue, "5");
  EXPECT_STREQ(s.acMagnitude, "1");
  EXPECT_STREQ(s.acPhase, " ");
  EXPECT_EQ(s.functionKind, kSourcePulse);
  EXPECT_STREQ(s.functions[kSourcePulse].params[6], "2u");
  ASSERT_EQ(s.pwlCount, 2);
  EXPECT_STREQ(s.pwlPoints[0], "0,0");
  EXPECT_STREQ(s.pwlPoints[1], "1m,5");
  EXPECT_EQ(s.functions[kSourceExp].state, -1);
  ResetSourceEditState();

  // Wires, junctions and texts; a text word with length 0 makes no object.
  EXPECT_EQ(Doc().gJunctionCount, 1);
  EXPECT_EQ(Doc().gTextCount, 1);
  EXPECT_STREQ(Doc().gTextListHead->text, "a first order low pass");
  ASSERT_GE(Doc().gWireCount, 1);
  EXPECT_EQ(View().gCursorPoint.x, 96);
  EXPECT_EQ(Doc().gFirstNodeNumber, 10);
}

TEST_F(Format70Test, SeveralPagesReadEachPageAndShowTheStoredOne) {
  ASSERT_EQ(Read(WriteFormat70(Format70SeveralPages())), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
  EXPECT_EQ(Doc().gPageCount, 3);
  EXPECT_EQ(Doc().gCurrentPage, 1);
  EXPECT_STREQ(Doc().gPageInfo[0].name, "input");
  EXPECT_EQ(Doc().gPageInfo[1].name, nullptr);
  EXPECT_STREQ(Doc().gPageInfo[2].name, "output stage");
  EXPECT_STREQ(Doc().gTitleBlock.title, "page 2");
  ASSERT_NE(Part("R2"), nullptr);
  for (int page : {0, 2}) {
    ASSERT_EQ(Doc().gPageTable[page].partCount, 2);
    EXPECT_EQ(Doc().gPageTable[page].partHead->reference[1], '1' + page);
  }
}

// The committed fixtures are what the builder writes, and their dumps
// (through the reader and through schdump) are golden; written in the
// current format and read back, the document stays the same.
TEST_F(Format70Test, FixturesDumpAsCommittedAndSurviveTheCurrentFormat) {
  struct Fixture {
    const char* name;
    LegacyFile file;
  };
  LegacyFile one = WriteFormat70(Format70OnePage());
  LegacyFile several = WriteFormat70(Format70SeveralPages());
  LegacyFile damaged = WriteFormat70(CircuitDamaged());
  const Fixture fixtures[] = {{"format70_one_page", one}, {"format70_pages", several}, {"format70_damaged", damaged}};
  const std::string schdump = std::string(QV_BIN_DIR) + "/schdump";
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const std::string name = std::string(f.name) + ".sch";
    ExpectCommitted(name, f.file.bytes);
    ASSERT_EQ(Read(f.file, name), 1);
    std::string dump = DumpSchematicDocument();
    ExpectGolden(std::string(f.name) + ".dump.txt", dump);
    std::vector<std::string> messages = TakeMessages();

    int status = -1;
    EXPECT_EQ(RunCommand(schdump + " " + TempPath(name) + " 2>/dev/null", &status), dump);
    EXPECT_EQ(status, Doc().gSchematicReadCode == 0 ? 0 : 1);

    std::string before = DocumentDump();
    std::string again = TempPath(std::string(f.name) + "_now.sch");
    ASSERT_EQ(WriteSchematicFile(again.c_str()), 0);
    ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(again, kReadDocument)), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
    EXPECT_EQ(DocumentDump(), before);
    TakeMessages();
  }
}

TEST_F(Format70Test, DamagedCircuitBlockIsSkippedToTheLabelBlock) {
  // A damaged circuit: the circuit block's message, then the search finds
  // the label block and the rest of the page is read; the read then stops
  // after this page with the code.
  ASSERT_EQ(Read(WriteFormat70(CircuitDamaged())), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 56);
  std::vector<std::string> messages = TakeMessages();
  EXPECT_EQ(messages.front(), "Error code 56 reading schematic subcircuits data block") << Joined(messages);
  EXPECT_EQ(Doc().gPartCount, 5);
  EXPECT_EQ(Doc().gTextCount, 1);

  // The third circuit record cut short with nothing after it: the circuit
  // block's code shows in the labels and parts messages too, and the page
  // ends with it.
  LegacySchematic s = Format70OnePage();
  s.pages[0].circuits.push_back(s.pages[0].circuits[1]);
  LegacyFile f = WriteFormat70(s);
  std::vector<std::uint8_t> lost(f.bytes.begin(), f.bytes.begin() + f.At("page0.circuit2") + 100);
  ASSERT_EQ(Read(lost), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 168);
  messages = TakeMessages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0], "Error code 168 reading schematic subcircuits data block");
  EXPECT_EQ(messages[1], "Error code 168 reading schematic labels data block");
  EXPECT_EQ(messages[2], "Error code 168 reading schematic parts data block");
}

// Every damaged file: its code, the message it shows first (if any), and
// whether the document keeps what was read (codes of 20 and above).
TEST_F(Format70Test, DamagedFilesAreRefusedOrReadInPart) {
  const LegacySchematic base = Format70OnePage();
  const LegacyFile good = WriteFormat70(base);
  struct Case {
    std::string what;
    std::vector<std::uint8_t> bytes;
    int code;
    std::string message;  // one of the boxes shown, or empty
  };
  std::vector<Case> cases;
  auto patched = [&](const std::string& mark, std::size_t offset, std::int32_t v) {
    std::vector<std::uint8_t> b = good.bytes;
    SetI32At(&b, good.At(mark) + offset, v);
    return b;
  };
  auto changed = [&](auto change) {
    LegacySchematic s = base;
    change(s);
    return WriteFormat70(s).bytes;
  };
  cases.push_back({"link count negative", patched("links", 0, -1), 1, ""});
  cases.push_back({"symbol count huge", patched("symbols", 16, 0x7fffffff), 121, ""});
  cases.push_back(
      {"command count negative", changed([](LegacySchematic& s) { s.symbols[0].storedCommandCount = -3; }), 127, ""});
  cases.push_back(
      {"pin count huge", changed([](LegacySchematic& s) { s.symbols[1].storedPinCount = 50000000; }), 133, ""});
  cases.push_back({"page count 0", patched("sheets", 16, 0), 113, "Error: invalid or corrupted schematic file"});
  cases.push_back({"page count 101", patched("sheets", 16, 101), 113, "Error: invalid or corrupted schematic file"});
  cases.push_back(
      {"page name of 300", changed([](LegacySchematic& s) { s.pages[0].name = std::string(299, 'n'); }), 1, ""});
  cases.push_back({"description length negative",
                   changed([](LegacySchematic& s) { s.pages[0].circuits[1].storedDescriptionLength = -5; }), 56,
                   "Error code 56 reading schematic subcircuits data block"});
  cases.push_back({"parameter line length negative",
                   changed([](LegacySchematic& s) { s.pages[0].parts[2].storedParamLength = -1; }), 81,
                   "Error code 81 reading schematic parts data block"});
  cases.push_back({"part without symbol", changed([](LegacySchematic& s) { s.pages[0].parts[1].symbolId = -1; }), 210,
                   "Loading part R1: symbol pointer invalid"});
  cases.push_back(
      {"text length negative", changed([](LegacySchematic& s) { s.pages[0].texts[0].storedLength = -2; }), 245, ""});
  cases.push_back(
      {"text length 512", changed([](LegacySchematic& s) { s.pages[0].texts[0].storedLength = 512; }), 245, ""});
  cases.push_back(
      {"count-only block not empty", changed([](LegacySchematic& s) { s.pages[0].countOnlyBlocks[0] = 2; }), 251, ""});
  cases.push_back({"wire count negative", patched("page0.wires", 16, -4), 221, ""});
  cases.push_back({"label count huge", patched("page0.labels", 16, 1 << 30), 181,
                   "Error code 181 reading schematic labels data block"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int read = Read(c.bytes);
    EXPECT_EQ(Doc().gSchematicReadCode, c.code);
    EXPECT_EQ(read, c.code >= 20 ? 1 : 0);
    std::vector<std::string> messages = TakeMessages();
    if (!c.message.empty()) {
      bool shown = false;
      for (const std::string& m : messages) shown = shown || m == c.message;
      EXPECT_TRUE(shown) << Joined(messages);
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("Error " + std::to_string(c.code) + ": reading file ", 0), 0u) << messages.back();
    if (c.code < 20) {
      EXPECT_EQ(Doc().gPageCount, 1);  // a new schematic replaced the document
      EXPECT_EQ(Doc().gPartCount, 0);
    }
  }
}

// A source part whose option table names a slot beyond the table (one byte
// of the slot's -1 changed makes 0x7fffffff, whose entries once wrapped
// around into a read far outside the table) is damage: the parts block
// gives its attribute code. Any byte of the part's attributes changed so is
// refused or read, never read outside the table.
TEST_F(Format70Test, SourceSlotBeyondItsOptionTableIsRefused) {
  const std::vector<std::uint8_t> good = WriteFormat70(Format70OnePage()).bytes;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  std::vector<std::uint8_t> flipped = good;
  ASSERT_GT(flipped.size(), 8071u);
  ASSERT_EQ(flipped[8071], 0xff);  // the high byte of the EXP slot's -1
  flipped[8071] = 0x7f;
  cases.push_back({"EXP slot 0x7fffffff by one byte", flipped});
  for (int slot = 0; slot < 6; ++slot)
    for (std::int32_t word : {0x7fffffff, 33}) {
      LegacySchematic s = Format70OnePage();
      s.pages[0].parts[0].attributes[7 + slot].code = word;
      cases.push_back({slot == 0 ? "EXP beyond" : slot == 3 ? "PWL beyond" : "other slot beyond",
                       WriteFormat70(s).bytes});
    }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.bytes), 1);  // what came before is kept
    EXPECT_EQ(Doc().gSchematicReadCode, 87);
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Error code 87 reading schematic parts data block") << Joined(messages);
  }
  for (std::size_t at = 8070; at <= 8200; ++at) {
    SCOPED_TRACE(at);
    std::vector<std::uint8_t> b = good;
    b[at] = 0x7f;
    Read(b);
    TakeMessages();
  }
}

// A text's size factor of a damaged file is held to what a drawing can use:
// 0 to 100, a NaN the size of a new text.
TEST_F(Format70Test, TextSizeFactorOutOfRangeIsHeld) {
  const struct {
    float stored;
    float read;
  } cases[] = {{std::nanf(""), 1.35f}, {INFINITY, 100}, {1e30f, 100}, {-INFINITY, 0}, {-2, 0}, {2.5f, 2.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    LegacySchematic s = Format70OnePage();
    s.pages[0].texts[0].sizeFactor = c.stored;
    ASSERT_EQ(Read(WriteFormat70(s)), 1);
    ASSERT_EQ(Doc().gSchematicReadCode, 0);
    ASSERT_NE(Doc().gTextListHead, nullptr);
    EXPECT_EQ(Doc().gTextListHead->sizeFactor, c.read);
    TakeMessages();
  }
}

// A file cut anywhere is refused or read in part; under the sanitizers this
// shows that no cut reads past what the file holds.
TEST_F(Format70Test, FileCutAnywhereNeverReadsPastItsEnd) {
  for (const LegacyFile& file : {WriteFormat70(Format70OnePage()), WriteFormat70(Format70SeveralPages())}) {
    const std::size_t size = file.bytes.size();
    for (std::size_t cut = 16; cut < size; cut += 1 + cut / 64) {
      std::vector<std::uint8_t> b(file.bytes.begin(), file.bytes.begin() + cut);
      Read(b);
      EXPECT_NE(Doc().gSchematicReadCode, 0) << "cut at " << cut;
      TakeMessages();
    }
  }
}

TEST_F(Format70Test, HeaderWordsAndSourceKinds) {
  LegacySchematic s = Format70OnePage();
  s.hierarchyLevel = 2;
  ASSERT_EQ(Read(WriteFormat70(s)), 1);
  EXPECT_EQ(Doc().gHierarchyLevel, 2);
  EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
  // Version 7.01 stores no source kinds.
  s.versionText = "7.01  ";
  ASSERT_EQ(Read(WriteFormat70(s)), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0) << Joined(TakeMessages());
  ASSERT_NE(Entry("VSRC"), nullptr);
  EXPECT_EQ(Entry("VSRC")->sourceKind, kSourceLibrary);
  // No such level: the file is refused, whichever side of the range.
  for (int level : {-1, 4, 77}) {
    s.hierarchyLevel = level;
    EXPECT_EQ(Read(WriteFormat70(s)), 0) << level;
    EXPECT_EQ(Doc().gSchematicReadCode, kReadBadHierarchyLevel) << level;
    EXPECT_EQ(Doc().gHierarchyLevel, 0) << level;
    TakeMessages();
  }
  s.hierarchyLevel = 0;
  s.biasShown = 0;
  ASSERT_EQ(Read(WriteFormat70(s)), 1);
  EXPECT_EQ(View().gBiasVoltagesShown, 0);
  // Lists this version never fills stay empty whatever their counts say.
  s.secondListCount = 3;
  s.thirdListCount = -1;
  ASSERT_EQ(Read(WriteFormat70(s)), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0);
  EXPECT_EQ(Doc().gLibraryLinks2.count, 0);
  EXPECT_EQ(Doc().gLibraryLinks3.count, 0);
}

TEST_F(Format70Test, FormatSeventyFileHasNoHierarchySymbol) {
  std::string path = TempPath("block.hsc");
  WriteBytes(path, WriteFormat70(Format70OnePage()).bytes);
  SymbolRecord symbol;
  std::vector<SchematicReadMessage> messages;
  EXPECT_FALSE(ReadHierarchyPartFile(path.c_str(), &symbol, &messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Hierarchy part not supported for this version");
  SymbolClear(&symbol);
}

}  // namespace
