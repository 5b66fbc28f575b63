// The schematic file: what the writer stores, what the reader makes of it,
// and the committed fixture files with their golden dumps.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "schematic/model/bias_display.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/wires.h"
#include "schematic/shell/document_lifecycle.h"
#include "tests/schematic/model/committed_fixtures.h"
#include "tests/schematic/model/schematic_data_dir.h"
#include "tests/schematic/model/schematic_file_fixture.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

bool Shown(const std::vector<std::string>& messages, const std::string& text) {
  for (const std::string& m : messages)
    if (m == text) return true;
  return false;
}

class SchematicFileTest : public SchematicFileFixture {
 protected:
  // The rich document written to a temporary file; its bytes.
  std::vector<std::uint8_t> WriteRich(const std::string& name = "rich.sch") {
    BuildRichSchematic();
    std::string path = TempPath(name);
    EXPECT_EQ(WriteSchematicFile(path.c_str()), 0);
    TakeMessages();
    return FileBytes(path);
  }

  // Reads bytes as a file: the result of ReadSchematicFile.
  int ReadBytes(const std::vector<std::uint8_t>& bytes, const std::string& name = "damaged.sch") {
    std::string path = TempPath(name);
    WriteBytes(path, bytes);
    return StoreSchematicRead(ReadSchematicFile(path, kReadDocument));
  }

  // The error box of the read: "Error %d: reading file <path> - Ver 8.78c ",
  // cut to 72 characters, and what the code means.
  std::string ReadError(int code, const std::string& words = kDamaged, const std::string& name = "damaged.sch") {
    std::string text = "Error " + std::to_string(code) + ": reading file " + TempPath(name) + " - Ver 8.78c ";
    return text.substr(0, 72) + "\n\n" + words;
  }
  static constexpr const char* kDamaged =
      "The file is damaged or cut short: only what came before the damage was read, and the rest of the schematic "
      "is missing.";
};

TEST_F(SchematicFileTest, RichDocumentWritesReadsAndWritesTheSameBytes) {
  std::vector<std::uint8_t> first = WriteRich();
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(TempPath("rich.sch"), kReadDocument)), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0);
  EXPECT_EQ(Doc().gModifiedCount, 0);
  EXPECT_EQ(Doc().gPageCount, 3);
  EXPECT_EQ(Doc().gBackupPageCount, 3);
  std::string dump = DumpSchematicDocument();
  std::string again = TempPath("again.sch");
  ASSERT_EQ(WriteSchematicFile(again.c_str()), 0);
  EXPECT_EQ(ImageDifferences(first, FileBytes(again)), "");
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(again, kReadDocument)), 1);
  EXPECT_EQ(DumpSchematicDocument(), dump);
  EXPECT_EQ(Joined(TakeMessages()), "");
}

// A file holds no selection and no move in progress: whatever flags and
// colours its records carry, every object of every kind reads back
// unselected, in its own colour.
TEST_F(SchematicFileTest, ObjectsReadBackUnselectedInTheirOwnColours) {
  BuildRichSchematic();
  auto mark = [](auto* head) {
    for (auto* o = head; o; o = o->next) {
      o->selected = 1;
      o->colour = 3;  // the moving colour, which the page paint leaves out
    }
  };
  VisitAllPages([&](int) {
    mark(Doc().gPartListHead);
    mark(Doc().gWireListHead);
    mark(Doc().gJunctionListHead);
    mark(Doc().gLabelListHead);
    mark(Doc().gTextListHead);
    mark(Doc().gGraphicListHead);
    return kPageVisitChanged;
  });
  const std::string path = TempPath("marked.sch");
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(path, kReadDocument)), 1);
  const DrawColourSlots& c = View().gDrawColours;
  int texts = 0, graphics = 0;
  VisitAllPages([&](int page) {
    SCOPED_TRACE(page);
    for (const PartRecord* o = Doc().gPartListHead; o; o = o->next) EXPECT_EQ(o->selected * 100 + o->colour, c.parts);
    for (const WireRecord* o = Doc().gWireListHead; o; o = o->next) EXPECT_EQ(o->selected * 100 + o->colour, c.wires);
    for (const JunctionRecord* o = Doc().gJunctionListHead; o; o = o->next)
      EXPECT_EQ(o->selected * 100 + o->colour, c.junctions);
    for (const NodeLabelRecord* o = Doc().gLabelListHead; o; o = o->next)
      EXPECT_EQ(o->selected * 100 + o->colour, c.labels);
    for (const TextRecord* o = Doc().gTextListHead; o; o = o->next, ++texts)
      EXPECT_EQ(o->selected * 100 + o->colour, o->normalColour) << o->text;
    for (const GraphicRecord* o = Doc().gGraphicListHead; o; o = o->next, ++graphics)
      EXPECT_EQ(o->selected * 100 + o->colour, o->normalColour);
    return kPageVisitKeep;
  });
  EXPECT_GT(texts, 0);
  EXPECT_GT(graphics, 0);
  EXPECT_EQ(View().gSelectedCount, 0);
}

// A text's size factor of a damaged file (nan, 1e30) is held to what a
// drawing can use, 0 to 100, a NaN the size of a new text; the sizes in
// between are read as stored.
TEST_F(SchematicFileTest, TextSizeFactorOutOfRangeIsHeld) {
  const struct {
    float stored;
    float read;
  } cases[] = {{std::nanf(""), 1.35f}, {INFINITY, 100}, {1e30f, 100}, {-1e30f, 0}, {-2, 0}, {0.5f, 0.5f}, {80, 80}};
  constexpr int kCases = static_cast<int>(std::size(cases));
  BuildRichSchematic();
  int n = 0;
  VisitAllPages([&](int) {
    for (TextRecord* t = Doc().gTextListHead; t; t = t->next) t->sizeFactor = cases[n++ % kCases].stored;
    return kPageVisitChanged;
  });
  ASSERT_GE(n, 2);
  const std::string path = TempPath("sizes.sch");
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(path, kReadDocument)), 1);
  ASSERT_EQ(Doc().gSchematicReadCode, 0);
  int read = 0;
  VisitAllPages([&](int) {
    for (const TextRecord* t = Doc().gTextListHead; t; t = t->next, ++read) {
      SCOPED_TRACE(cases[read % kCases].stored);
      EXPECT_EQ(t->sizeFactor, cases[read % kCases].read);
      EXPECT_GE(TextFontSize(t), 0);
    }
    return kPageVisitKeep;
  });
  EXPECT_EQ(read, n);
}

TEST_F(SchematicFileTest, ReadBackKeepsWhatTheFieldsHold) {
  WriteRich();
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(TempPath("rich.sch"), kReadDocument)), 1);
  // Page 0 is shown; its parts in order: R1, R2 (value of 63 characters), ...
  const PartRecord* r1 = Doc().gPartListHead;
  ASSERT_NE(r1, nullptr);
  EXPECT_STREQ(r1->reference, "R1");
  EXPECT_EQ(std::strlen(r1->paramLines[2]), 255u);  // a 300-character line is stored as 255
  ASSERT_NE(r1->modelLink, nullptr);
  EXPECT_STREQ(r1->modelLink->path, "models.lib");
  EXPECT_EQ(r1->owner, Doc().gSubcktListHead);
  const PartRecord* r2 = r1->next;
  EXPECT_EQ(std::string(r2->value), std::string(63, 'v'));
  EXPECT_EQ(r2->symbol, r1->symbol);  // one record per symbol
  EXPECT_EQ(Doc().gSubcktCount, 2);
  EXPECT_STREQ(Doc().gSubcktListHead->next->name, "AMP");
  EXPECT_STREQ(Doc().gPageInfo[0].name, "Main");
  EXPECT_STREQ(Doc().gPageInfo[1].name, "Power");
  EXPECT_EQ(Doc().gPageInfo[2].name, nullptr);
  EXPECT_EQ(Doc().gLibraryLinks.count, 3);
  // The subcircuit's block symbol stays in the table as a circuit symbol.
  int block = SymbolTableIndexOf(Doc().gSubcktListHead->next->symbol);
  ASSERT_GE(block, 0);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[block].sourceKind, kSourceCircuit);
}

TEST_F(SchematicFileTest, OnePageWithoutSymbolsWritesEveryBlock) {
  std::string path = TempPath("empty.sch");
  Doc().gPageInfo[0].name = DuplicateString("Sheet");
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  std::vector<std::uint8_t> b = FileBytes(path);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 8), std::string("QUOSCH\0\0", 8));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 8), 8), std::string("8.78c \0\0", 8));
  EXPECT_EQ(I32At(b, 16), 80);
  EXPECT_EQ(I32At(b, 20), 0);  // a plain schematic
  std::size_t at = 24;
  for (int i = 0; i < 18; ++i, at += 4) EXPECT_EQ(I32At(b, at), 0) << "header word " << i;
  EXPECT_EQ(I32At(b, at), 0);  // no links, and the two further lists
  EXPECT_EQ(I32At(b, at + 4), 0);
  EXPECT_EQ(I32At(b, at + 8), 0);
  std::size_t symbols = FindBytes(b, kSymbolBlockMarker);
  EXPECT_EQ(symbols, at + 12);
  EXPECT_EQ(I32At(b, symbols + 16), 0);
  std::size_t sheets = FindBytes(b, kSheetsBlockMarker);
  EXPECT_EQ(sheets, symbols + 20);
  EXPECT_EQ(I32At(b, sheets + 16), 1);  // page count
  std::size_t name = sheets + 16 + 1608;
  EXPECT_EQ(I32At(b, name), 6);  // "Sheet" and its NUL
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + name + 4), 6), std::string("Sheet\0", 6));
  std::size_t previous = name;
  for (const char* marker :
       {kSheetStartMarker, kCircuitBlockMarker, kLabelBlockMarker, kPartBlockMarker, kWireBlockMarker, kDotBlockMarker,
        kTextBlockMarker, kGraphBlockMarker, kMarkerBlockMarker, kMeasureBlockMarker, kFileObjectBlockMarker,
        ">SIMSET BLOCK<", ">RUNOPT BLOCK<", ">PLOT BLOCK<", ">POST BLOCK<"}) {
    std::size_t found = FindBytes(b, marker, previous);
    ASSERT_NE(found, std::string::npos) << marker;
    EXPECT_GT(found, previous) << marker;
    previous = found;
  }
  // One circuit (the top-level one), every other count 0.
  EXPECT_EQ(I32At(b, FindBytes(b, kCircuitBlockMarker) + 16), 1);
  for (const char* marker : {kLabelBlockMarker, kPartBlockMarker, kWireBlockMarker, kDotBlockMarker, kTextBlockMarker,
                             kGraphBlockMarker, kMarkerBlockMarker, kMeasureBlockMarker, kFileObjectBlockMarker})
    EXPECT_EQ(I32At(b, FindBytes(b, marker) + 16), 0) << marker;
}

TEST_F(SchematicFileTest, BiasWordsAreTakenAsStored) {
  std::string path = TempPath("bias.sch");
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  std::vector<std::uint8_t> b = FileBytes(path);
  SetI32At(&b, 24 + 15 * 4, 2);  // as files converted from older versions store "shown"
  EXPECT_EQ(ReadBytes(b), 1);
  EXPECT_EQ(View().gBiasVoltagesShown, 2);
  EXPECT_EQ(View().gBiasCurrentsShown, 0);
}

TEST_F(SchematicFileTest, NodeLabelPinPartGivesFormat85) {
  SymbolRecord* pin = AddSymbol("LBLPIN", kSymbolLabelPin, "M(0,0);V(8,0)", {-8, -8, 8, 8}, {{2, 0, 0, 0}});
  AddPart(pin, "N1", 200, 200);
  std::string path = TempPath("labelpin.sch");
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  EXPECT_EQ(I32At(FileBytes(path), 16), 85);
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(path, kReadDocument)), 1);
  EXPECT_EQ(Doc().gFileFormatCode, 85);
  EXPECT_EQ(Doc().gPartCount, 1);
}

TEST_F(SchematicFileTest, HierarchySchematicStoresItsBlockSymbol) {
  SymbolRecord* block = AddSymbol("HBLOCK", kSymbolPart, "M(-16,-8);V(16,-8);V(16,8);V(-16,8);V(-16,-8)",
                                  {-16, -8, 16, 8}, {{2, -16, 0, -16}});
  Doc().gHierarchySchematic = 1;
  std::snprintf(Doc().gSubcktListHead->name, sizeof Doc().gSubcktListHead->name, "FILTER");
  Doc().gSubcktListHead->symbol = block;
  std::string with = TempPath("filter.hsc");
  ASSERT_EQ(WriteSchematicFile(with.c_str()), 0);
  std::vector<std::uint8_t> b = FileBytes(with);
  EXPECT_EQ(I32At(b, 20), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 24)), "FILTER");

  Doc().gSubcktListHead->symbol = nullptr;
  std::string without = TempPath("nosymbol.hsc");
  ASSERT_EQ(WriteSchematicFile(without.c_str()), 0);
  EXPECT_EQ(I32At(FileBytes(without), 20), -1);  // no block name, no symbol

  SymbolRecord symbol;
  std::vector<SchematicReadMessage> messages;
  ASSERT_TRUE(ReadHierarchyPartFile(with.c_str(), &symbol, &messages));
  EXPECT_STREQ(symbol.name, "HBLOCK");
  EXPECT_EQ(symbol.pinCount, 1);
  EXPECT_EQ(symbol.commandCount, 5);
  SymbolClear(&symbol);
  // The document open meanwhile is not touched by reading a block's symbol.
  EXPECT_EQ(Doc().gHierarchyNamed, 0);
  EXPECT_FALSE(ReadHierarchyPartFile(without.c_str(), &symbol, &messages));
  EXPECT_EQ(symbol.commandCount, 0);
}

TEST_F(SchematicFileTest, FailedWriteReturnsItsCodeAndKeepsTheOldFile) {
  std::vector<std::uint8_t> good = WriteRich();
  std::string path = TempPath("rich.sch");
  std::size_t page2 = FindBytes(good, kSheetStartMarker, FindBytes(good, kSheetStartMarker) + 1);
  std::size_t page2Parts = FindBytes(good, kPartBlockMarker, page2);
  std::size_t setup = FindBytes(good, ">SIMSET BLOCK<");
  std::size_t post = FindBytes(good, ">POST BLOCK<");
  struct Case {
    std::size_t limit;
    int code;
  };
  // A full disk fails every write from the limit on: the code returned is
  // that of the last field written before the writer's next check point.
  const Case cases[] = {
      {4, 111},                                        // header: checked after the marker word
      {FindBytes(good, kSymbolBlockMarker) + 2, 121},  // checked after the symbol count
      {page2 + 20, 166},                               // page 2's header: checked after its circuit count
      {page2Parts + 30, 215},                          // page 2's first part: checked after its owner index
      {setup + 18, 303},                               // the set-up format word
      {post + 16 + 12 + 8 + 512 + 8 + 10, 614},        // the post block's frequency response group
  };
  for (const Case& c : cases) {
    SetSchematicWriteLimit(c.limit);
    EXPECT_EQ(WriteSchematicFile(path.c_str()), c.code) << "limit " << c.limit;
    SetSchematicWriteLimit(0);
    EXPECT_EQ(ImageDifferences(FileBytes(path), good), "") << "limit " << c.limit;
  }
  std::vector<std::string> messages = TakeMessages();
  EXPECT_TRUE(Shown(messages, "Error 303 saving simulation setup")) << Joined(messages);
  EXPECT_TRUE(Shown(messages, "Error 614 saving simulation setup")) << Joined(messages);

  // Through Save: reported, and the document stays changed.
  Doc().gModifiedCount = 5;
  SetSchematicWriteLimit(page2 + 20);
  EXPECT_EQ(SaveSchematicToPath(path.c_str()), 0);
  SetSchematicWriteLimit(0);
  EXPECT_EQ(Doc().gModifiedCount, 5);
  EXPECT_TRUE(Shown(TakeMessages(), "Error writing to schematic file:\n" + path + "\n\nNo space left on device."));
  EXPECT_EQ(ImageDifferences(FileBytes(path), good), "");
}

// The writer says why and leaves the message to its caller, which shows
// one.
TEST_F(SchematicFileTest, FileThatCannotBeCreatedGivesTheReason) {
  std::string path = TempPath("missing-folder/x.sch");
  std::string reason;
  EXPECT_EQ(WriteSchematicFile(path.c_str(), &reason), -1);
  EXPECT_EQ(reason, "No such file or directory.");
  EXPECT_TRUE(TakeMessages().empty());
  struct stat st;
  EXPECT_NE(stat(path.c_str(), &st), 0);
}

// ---- Damaged files ----

TEST_F(SchematicFileTest, HeaderErrorsAreFatalAndStartANewSchematic) {
  std::vector<std::uint8_t> good = WriteRich();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int code;
    const char* message;  // shown before the error, or null
  };
  std::vector<std::uint8_t> badMagic = good;
  badMagic[0] = 'X';
  std::vector<std::uint8_t> format90 = good;
  SetI32At(&format90, 16, 90);
  // A current file relabelled as an older version is read in that
  // version's layout: as 4.20 its page table is misread and the first page
  // name is too long; as version 1 it ends inside the title block.
  std::vector<std::uint8_t> version420 = good;
  std::memcpy(version420.data() + 8, "4.20a ", 6);
  std::vector<std::uint8_t> version1(good.begin(), good.begin() + 200);
  std::memcpy(version1.data() + 8, "1.10  ", 6);
  std::string text = "* a SPICE deck, not a schematic\nR1 1 0 1k\n.END\n";
  const Case cases[] = {
      {"short magic", {good.begin(), good.begin() + 5}, 10, nullptr},
      {"bad magic", badMagic, 11, "is not a Quorvane schematic file"},
      {"text file", {text.begin(), text.end()}, 11, "is not a Quorvane schematic file"},
      {"short version", {good.begin(), good.begin() + 12}, 12, nullptr},
      {"no format code", {good.begin(), good.begin() + 18}, 15, nullptr},
      {"format 90", format90, 19, "Quorvane schematic file format 90 not supported"},
      {"version 4.20", version420, 3, nullptr},
      {"version 1", version1, 12, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadBytes(c.bytes), 0);
    EXPECT_EQ(Doc().gSchematicReadCode, c.code);
    std::vector<std::string> messages = TakeMessages();
    if (c.message) {
      bool found = false;
      for (const std::string& m : messages) found = found || m.find(c.message) != std::string::npos;
      EXPECT_TRUE(found) << Joined(messages);
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("Error " + std::to_string(c.code) + ": reading file ", 0), 0u) << messages.back();
    // A new, empty schematic replaced the document.
    EXPECT_EQ(Doc().gPageCount, 1);
    EXPECT_EQ(Doc().gPartCount, 0);
    EXPECT_EQ(Doc().gLibraryLinks.count, 0);
  }
}

TEST_F(SchematicFileTest, QuonetMagicReadsLikeQuosch) {
  std::vector<std::uint8_t> b = WriteRich();
  std::memcpy(b.data(), "QUONET", 6);
  EXPECT_EQ(ReadBytes(b), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0);
  EXPECT_EQ(Doc().gPageCount, 3);
}

TEST_F(SchematicFileTest, FileThatCannotBeOpenedGivesANewSchematic) {
  std::string path = TempPath("nothing.sch");
  EXPECT_EQ(StoreSchematicRead(ReadSchematicFile(path, kReadDocument)), 0);
  EXPECT_TRUE(Shown(TakeMessages(), "Cannot open " + path));
  EXPECT_EQ(Doc().gPageCount, 1);
}

// The read hands its document, code and messages to the caller; the
// program's document stays empty until StoreSchematicRead puts it there.
TEST_F(SchematicFileTest, ReadGivesBackTheDocumentItsCodeAndItsMessages) {
  std::vector<std::uint8_t> good = WriteRich();
  std::size_t page2 = FindBytes(good, kSheetStartMarker, FindBytes(good, kSheetStartMarker) + 1);
  std::size_t cut = FindBytes(good, kPartBlockMarker, page2) + 16 + 4 + 100;
  std::string path = TempPath("cut.sch");
  WriteBytes(path, {good.begin(), good.begin() + static_cast<long>(cut)});
  SchematicReadResult result = ReadSchematicFile(path, kReadDocument);
  EXPECT_EQ(result.read, 1);
  EXPECT_EQ(result.code, 205);
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.failureEffect, ReadFailureEffect::kNone);
  ASSERT_NE(result.document, nullptr);
  EXPECT_EQ(result.document->gPageCount, 2);
  EXPECT_EQ(result.document->gSchematicReadCode, 205);
  // The read shows nothing itself: its messages come back typed, with the
  // codes they report, and are shown once the document is stored.
  EXPECT_TRUE(TakeMessages().empty());
  const std::vector<SchematicReadMessage> messages = result.messages;
  const struct {
    ReadMessageKind kind;
    int code;
    std::string start;
  } said[] = {{ReadMessageKind::kWarning, 205, "Error code 205 reading schematic parts data block"},
              {ReadMessageKind::kInfo, 0, "Label VCC is not assigned"},
              {ReadMessageKind::kError, 205, "Error 205: reading file "}};
  ASSERT_EQ(messages.size(), std::size(said));
  for (std::size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].kind, said[i].kind) << i;
    EXPECT_EQ(messages[i].code, said[i].code) << i;
    EXPECT_EQ(messages[i].text.rfind(said[i].start, 0), 0u) << messages[i].text;
    EXPECT_FALSE(messages[i].shown) << i;
  }
  EXPECT_EQ(Doc().gSubcktListHead, nullptr);
  EXPECT_EQ(Doc().gPartListHead, nullptr);
  EXPECT_EQ(StoreSchematicRead(std::move(result)), 1);
  std::vector<std::string> shown = TakeMessages();
  ASSERT_EQ(messages.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(messages[i].text, shown[i]);
  EXPECT_EQ(Doc().gPageCount, 2);
  EXPECT_EQ(Doc().gSchematicReadCode, 205);
  EXPECT_NE(Doc().gSubcktListHead, nullptr);
}

// A page check that asks the user during the read asks in its turn: the
// messages said before it reach the user first and come back marked as
// shown; the rest wait until the document is in place.
TEST_F(SchematicFileTest, QuestionDuringAReadComesAfterTheMessagesBeforeIt) {
  BuildRichSchematic();
  ASSERT_NE(Doc().gPartListHead, nullptr);
  Doc().gPartListHead->x += 1;  // off the grid: the page check asks to realign it
  const std::string path = TempPath("asks.sch");
  messages_->QueueAnswer(qv::BoxAnswer::No);  // the save asks too: the part stays where it is
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  TakeMessages();
  std::vector<std::uint8_t> b = FileBytes(path);
  const std::size_t count = FindBytes(b, kWireBlockMarker) + kMarkerSize;
  for (std::size_t i = 0; i < 4; ++i) b[count + i] = 0xff;  // the first page's wire count is -1
  WriteBytes(path, b);

  messages_->QueueAnswer(qv::BoxAnswer::No);
  SchematicReadResult result = ReadSchematicFile(path, kReadDocument);
  const std::vector<std::string> asked = TakeMessages();
  const std::vector<std::string> before = {"Error: invalid or corrupted schematic file",
                                           "Error code 113 reading schematic wires data block"};
  ASSERT_EQ(asked.size(), before.size() + 1) << Joined(asked);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(asked[i], before[i]);
  EXPECT_EQ(asked.back().rfind("Misaligned part ", 0), 0u) << asked.back();

  const std::vector<SchematicReadMessage> said = result.messages;
  ASSERT_GT(said.size(), asked.size());
  for (std::size_t i = 0; i < said.size(); ++i) EXPECT_EQ(said[i].shown, i < asked.size()) << said[i].text;
  EXPECT_EQ(said[1].code, 113);
  EXPECT_EQ(said.back().kind, ReadMessageKind::kError);
  EXPECT_EQ(said.back().text.rfind("Error 113: reading file ", 0), 0u) << said.back().text;
  EXPECT_EQ(StoreSchematicRead(std::move(result)), 1);
  const std::vector<std::string> after = TakeMessages();
  ASSERT_EQ(after.size(), said.size() - asked.size()) << Joined(after);
  EXPECT_EQ(after.back(), said.back().text);
}

// What a failed read leaves: reported opens and fatal codes give way to a
// new schematic, a hierarchy level is emptied (the caller restores the top
// level), a silent open failure changes nothing.
// The error box is cut to 72 bytes; a path of accented letters is cut
// before a letter, never inside one, which would leave a broken byte that
// the message box refuses (and shows nothing) and qvnetlist prints.
TEST_F(SchematicFileTest, ReadErrorUnderAFolderOfAccentedLettersIsCutBeforeALetter) {
  std::string accents;
  for (int i = 0; i < 24; ++i) accents += "\xC3\xA9";  // "é"
  // One folder name more than the other moves the cut by a byte: one of
  // the two falls inside a letter, whatever the temporary folder's length.
  for (const std::string& folder : {accents, "x" + accents}) {
    SCOPED_TRACE(folder);
    ASSERT_EQ(::mkdir(TempPath(folder).c_str(), 0700), 0);
    const std::string name = folder + "/damaged.sch";
    const std::string text = "* a SPICE deck, not a schematic\n";
    EXPECT_EQ(ReadBytes({text.begin(), text.end()}, name), 0);
    std::vector<std::string> messages = TakeMessages();
    ASSERT_FALSE(messages.empty());
    const std::string& box = messages.back();
    ASSERT_EQ(box.rfind("Error 11: reading file ", 0), 0u) << box;
    const std::string first = box.substr(0, box.find('\n'));
    EXPECT_LE(first.size(), 72u);
    EXPECT_GE(first.size(), 71u);
    // The cut line is the start of the whole one, and whole letters.
    const std::string whole = "Error 11: reading file " + TempPath(name);
    EXPECT_EQ(whole.rfind(first, 0), 0u);
    const std::size_t accentStart = whole.find("\xC3");
    ASSERT_LT(accentStart, first.size());
    EXPECT_EQ((first.size() - accentStart) % 2, 0u) << "cut inside a letter: " << first;
  }
}

TEST_F(SchematicFileTest, FailedReadsSayWhatTheDocumentBecomes) {
  std::string bad = TempPath("bad.sch");
  WriteBytes(bad, {'N', 'O', 'T', 'A', 'S', 'C', 'H', 'E', 'M', 'A', 'T', 'I', 'C'});
  std::string missing = TempPath("missing.sch");
  const struct {
    const std::string& path;
    SchematicReadMode mode;
    OpenFailureReport report;
    bool opened;
    int code;
    ReadFailureEffect effect;
  } cases[] = {
      {missing, kReadDocument, OpenFailureReport::kReport, false, 0, ReadFailureEffect::kNewSchematic},
      {missing, kReadDocument, OpenFailureReport::kSilent, false, 0, ReadFailureEffect::kNone},
      {missing, kReadHierarchyLevel, OpenFailureReport::kReport, false, 0, ReadFailureEffect::kNone},
      {bad, kReadDocument, OpenFailureReport::kSilent, true, 11, ReadFailureEffect::kNewSchematic},
      {bad, kReadHierarchyLevel, OpenFailureReport::kReport, true, 11, ReadFailureEffect::kClearDocument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " mode " + std::to_string(c.mode));
    ClearSchematic();
    BuildRcFilter();
    SetSchematicPath(TempPath("open.sch").c_str());
    std::string before = DumpSchematicDocument();
    SchematicReadResult result = ReadSchematicFile(c.path, c.mode, c.report);
    EXPECT_EQ(result.read, 0);
    EXPECT_EQ(result.opened, c.opened);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.failureEffect, c.effect);
    EXPECT_EQ(result.document != nullptr, c.opened);
    const std::size_t said = result.messages.size();
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(StoreSchematicRead(std::move(result)), 0);
    EXPECT_EQ(TakeMessages().size(), said);
    if (c.effect == ReadFailureEffect::kNone) {
      EXPECT_EQ(DumpSchematicDocument(), before);
    } else {
      EXPECT_EQ(Doc().gPageCount, 1);
      EXPECT_EQ(Doc().gPartCount, 0);
    }
    // Only a new schematic takes a name of its own.
    EXPECT_EQ(std::string(Doc().gSchematicPath) != TempPath("open.sch"), c.effect == ReadFailureEffect::kNewSchematic);
  }
}

TEST_F(SchematicFileTest, TruncatedFileKeepsThePagesReadAndSavesWhatItHas) {
  std::vector<std::uint8_t> good = WriteRich();
  std::size_t page2 = FindBytes(good, kSheetStartMarker, FindBytes(good, kSheetStartMarker) + 1);
  std::size_t cut = FindBytes(good, kPartBlockMarker, page2) + 16 + 4 + 100;  // inside page 2's first part
  EXPECT_EQ(ReadBytes({good.begin(), good.begin() + static_cast<long>(cut)}), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 205);
  std::vector<std::string> messages = TakeMessages();
  EXPECT_TRUE(Shown(messages, "Error code 205 reading schematic parts data block")) << Joined(messages);
  EXPECT_TRUE(Shown(messages, ReadError(205))) << Joined(messages);
  // The read stopped on page 2: the document has the two pages read, shows
  // the second, and a save writes a file that reads back whole.
  EXPECT_EQ(Doc().gPageCount, 2);
  EXPECT_EQ(Doc().gCurrentPage, 1);
  EXPECT_EQ(Doc().gPartCount, 0);  // the part cut in half is not kept
  std::string saved = TempPath("saved.sch");
  ASSERT_EQ(WriteSchematicFile(saved.c_str()), 0);
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(saved, kReadDocument)), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0);
  EXPECT_EQ(Doc().gPageCount, 2);
}

TEST_F(SchematicFileTest, EveryTruncationReadsWithoutHarm) {
  std::vector<std::uint8_t> good = WriteRich();
  // Every cut of the file, in steps that reach into each kind of block.
  std::size_t setup = FindBytes(good, ">SIMSET BLOCK<");
  for (std::size_t length = 0; length < good.size(); length += length < 400 ? 1 : 37) {
    ReadBytes({good.begin(), good.begin() + static_cast<long>(length)});
    // A cut in the set-up blocks costs the set-up only.
    if (length < setup) {
      EXPECT_NE(Doc().gSchematicReadCode, 0) << "length " << length;
    }
    EXPECT_GE(Doc().gPageCount, 1);
    EXPECT_LE(Doc().gPageCount, 3);
    TakeMessages();
  }
}

TEST_F(SchematicFileTest, EveryDamagedWordReadsWithoutHarm) {
  std::vector<std::uint8_t> good = WriteRich();
  // Each word of the file in turn made huge, negative or zero.
  const std::int32_t values[] = {0x7fffffff, -1, 0, 100001};
  // Every word of the header, links and symbols, then every third word.
  for (std::size_t at = 16; at + 4 <= good.size(); at += at < 2048 ? 4 : 12) {
    std::vector<std::uint8_t> bad = good;
    SetI32At(&bad, at, values[(at / 4) % 4]);
    ReadBytes(bad);
    EXPECT_GE(Doc().gPageCount, 1);
    EXPECT_LE(Doc().gPageCount, kMaxPages);
    TakeMessages();
  }
}

TEST_F(SchematicFileTest, DamagedCircuitRecordCostsItsBlockOnly) {
  std::vector<std::uint8_t> b = WriteRich();
  // The subcircuit's description length (after the top-level record and the
  // subcircuit's record) made longer than a file may hold.
  std::size_t circuits = FindBytes(b, kCircuitBlockMarker);
  std::size_t description = circuits + 16 + 4 + kSubcktRecordSize + kSubcktRecordSize;
  ASSERT_EQ(I32At(b, description), 15);  // "amplifier block"
  SetI32At(&b, description, 300);
  EXPECT_EQ(ReadBytes(b), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 56);
  std::vector<std::string> messages = TakeMessages();
  EXPECT_TRUE(Shown(messages, "Error code 56 reading schematic subcircuits data block")) << Joined(messages);
  EXPECT_TRUE(Shown(messages, ReadError(56))) << Joined(messages);
  // The page's later blocks were found by their markers and read; the read
  // ended after the page, so the other pages are not in the document.
  EXPECT_EQ(Doc().gPageCount, 1);
  EXPECT_EQ(Doc().gLabelCount, 3);
  EXPECT_EQ(Doc().gWireCount, 5);
  EXPECT_EQ(Doc().gTextCount, 3);
}

TEST_F(SchematicFileTest, CircuitDamageInAFileCutShortReportsTheNextBlocksToo) {
  std::vector<std::uint8_t> b = WriteRich();
  std::size_t circuits = FindBytes(b, kCircuitBlockMarker);
  std::size_t description = circuits + 16 + 4 + 2 * kSubcktRecordSize;
  SetI32At(&b, description, 300);
  b.resize(description + 8);
  EXPECT_EQ(ReadBytes(b), 1);
  std::vector<std::string> messages = TakeMessages();
  EXPECT_TRUE(Shown(messages, "Error code 56 reading schematic subcircuits data block")) << Joined(messages);
  EXPECT_TRUE(Shown(messages, "Error code 56 reading schematic labels data block")) << Joined(messages);
  EXPECT_TRUE(Shown(messages, "Error code 56 reading schematic parts data block")) << Joined(messages);
}

TEST_F(SchematicFileTest, PartWithUnknownSymbolIdIsDropped) {
  std::vector<std::uint8_t> b = WriteRich();
  std::size_t parts = FindBytes(b, kPartBlockMarker);
  std::size_t symbolId = parts + 16 + 4 + kPartRecordSize;
  ASSERT_EQ(I32At(b, symbolId), 0);
  SetI32At(&b, symbolId, 42);
  EXPECT_EQ(ReadBytes(b), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 210);
  std::vector<std::string> messages = TakeMessages();
  EXPECT_TRUE(Shown(messages, "Loading part R1: symbol pointer invalid")) << Joined(messages);
  EXPECT_TRUE(Shown(messages, "Error code 210 reading schematic parts data block")) << Joined(messages);
  EXPECT_TRUE(Shown(messages, "1 invalid parts found and deleted")) << Joined(messages);
  EXPECT_TRUE(Shown(messages, ReadError(210))) << Joined(messages);
  // The rest of the part block is skipped to the wire block.
  EXPECT_EQ(Doc().gPartCount, 0);
  EXPECT_EQ(Doc().gWireCount, 5);
  EXPECT_EQ(Doc().gPageCount, 1);
}

TEST_F(SchematicFileTest, StoredPinCountBeyondTheSymbolIsHeldToItsPins) {
  std::vector<std::uint8_t> b = WriteRich();
  std::size_t parts = FindBytes(b, kPartBlockMarker);
  std::size_t pins = parts + 16 + 4 + kPartRecordSize + 4 + (2 + 9) + 2 + (2 + 256) + 2;
  ASSERT_EQ(I32At(b, pins), 2);
  SetI32At(&b, pins, 0x40000000);
  EXPECT_EQ(ReadBytes(b), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 84);
  EXPECT_TRUE(Shown(TakeMessages(), "Error code 84 reading schematic parts data block"));
}

TEST_F(SchematicFileTest, CountsBeyondTheLimitsAreCorruption) {
  std::vector<std::uint8_t> good = WriteRich();
  struct Case {
    const char* what;
    std::size_t at;
    std::int32_t value;
    int code;
    int result;
  };
  std::size_t links = 24 + 18 * 4;
  std::size_t symbols = FindBytes(good, kSymbolBlockMarker) + 16;
  std::size_t pages = FindBytes(good, kSheetsBlockMarker) + 16;
  std::size_t commands = symbols + 4 + 32 + 104 + 4 + 4;  // the first symbol's command count
  const Case cases[] = {
      {"link count", links, 100001, 113, 1},
      {"symbol count", symbols, 0x7fffffff, 113, 1},
      {"page count", pages, 0, 113, 1},
      {"page count above 100", pages, 101, 113, 1},
  };
  (void)commands;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> b = good;
    SetI32At(&b, c.at, c.value);
    EXPECT_EQ(ReadBytes(b), c.result);
    EXPECT_EQ(Doc().gSchematicReadCode, c.code);
    std::vector<std::string> messages = TakeMessages();
    EXPECT_TRUE(Shown(messages, "Error: invalid or corrupted schematic file")) << Joined(messages);
  }
}

TEST_F(SchematicFileTest, UnsupportedFeatureWordLeavesAnEmptyDocument) {
  std::vector<std::uint8_t> b = WriteRich();
  SetI32At(&b, 24 + 14 * 4, 1);
  EXPECT_EQ(ReadBytes(b), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 105);
  std::vector<std::string> messages = TakeMessages();
  EXPECT_TRUE(Shown(messages, "Error: this schematic file contains unsupported feature(s) by this version"));
  EXPECT_TRUE(Shown(messages, ReadError(105,
                                        "The file holds things this version does not know: only what came "
                                        "before them was read.")))
      << Joined(messages);
  EXPECT_EQ(Doc().gPartCount, 0);
}

TEST_F(SchematicFileTest, BadSheetMarkerEndsThePage) {
  std::vector<std::uint8_t> b = WriteRich();
  std::size_t sheet = FindBytes(b, kSheetStartMarker);
  b[sheet + 1] = 'X';
  EXPECT_EQ(ReadBytes(b), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 151);
  EXPECT_TRUE(Shown(TakeMessages(), "Error reading schematic file:\nInvalid schematic sheet data block found"));
  EXPECT_EQ(Doc().gPageCount, 1);
  EXPECT_EQ(Doc().gPartCount, 0);
}

TEST_F(SchematicFileTest, CurrentPageOfTheFileIsShown) {
  BuildRichSchematic();
  SavePageState(Doc().gCurrentPage);
  GoToPage(2);
  std::string path = TempPath("page3.sch");
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(path, kReadDocument)), 1);
  EXPECT_EQ(Doc().gCurrentPage, 2);
  ASSERT_NE(Doc().gPartListHead, nullptr);
  EXPECT_STREQ(Doc().gPartListHead->reference, "R5");

  std::vector<std::uint8_t> b = FileBytes(path);
  SetI32At(&b, FindBytes(b, kSheetsBlockMarker) + 16 + 4, 7);
  EXPECT_EQ(ReadBytes(b), 1);
  EXPECT_TRUE(Shown(TakeMessages(), "Cannot open sheet 7"));
  EXPECT_EQ(Doc().gCurrentPage, 0);
  EXPECT_STREQ(Doc().gPartListHead->reference, "R1");
}

TEST_F(SchematicFileTest, DefaultLibraryPathIsDropped) {
  SymbolRecord* s = AddSymbol("R", kSymbolPart, "M(0,0);V(8,0)", {-8, -8, 8, 8}, {{2, -8, 0, -8}});
  s->sourceLibraryPath = DuplicateString("/usr/share/quorvane/Symbols/default.sym");
  AddPart(s, "R1", 200, 200);
  std::string path = TempPath("default.sch");
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(path, kReadDocument)), 1);
  ASSERT_NE(Doc().gPartListHead, nullptr);
  EXPECT_EQ(Doc().gPartListHead->symbol->sourceLibraryPath, nullptr);
}

// The set-up blocks of an older set-up format, or of one too new.
TEST_F(SchematicFileTest, SetupFormat403IsConvertedAnd410Refused) {
  std::vector<std::uint8_t> good = WriteRich();
  std::size_t simset = FindBytes(good, ">SIMSET BLOCK<");
  ASSERT_EQ(I32At(good, simset + 16), 404);

  // 403: the frequency response record of 152 bytes, then its value list.
  std::vector<std::uint8_t> old = good;
  SetI32At(&old, simset + 16, 403);
  std::size_t fra = FindBytes(old, ">POST BLOCK<") + 16 + 12 + 8 + 512 + 8;
  std::vector<std::uint8_t> record(old.begin() + fra, old.begin() + fra + 136);
  record.resize(152, 0);
  SetI32At(&record, 0, 1);  // state on
  std::memcpy(record.data() + 4, "VSWEEP", 7);
  old.erase(old.begin() + fra, old.begin() + fra + 296);
  old.insert(old.begin() + fra, record.begin(), record.end());
  EXPECT_EQ(ReadBytes(old), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0);
  EXPECT_EQ(Doc().gFraSetup.state, 1);
  EXPECT_STREQ(Doc().gFraSetup.stepVariable, "VSWEEP");
  EXPECT_EQ(Doc().gFraSetup.values.count, 0);
  EXPECT_EQ(Doc().gSimSetup.tranState, 1);  // the rest of the set-up is read
  EXPECT_EQ(Joined(TakeMessages()), "");

  std::vector<std::uint8_t> newer = good;
  SetI32At(&newer, simset + 16, 410);
  EXPECT_EQ(ReadBytes(newer), 1);
  // Read in part: a save would put the defaults over the file's set-up.
  EXPECT_EQ(Doc().gSchematicReadCode, 421);
  std::vector<std::string> messages = TakeMessages();
  EXPECT_TRUE(Shown(messages, "Simulation setup data format 410 not supported by this version")) << Joined(messages);
  EXPECT_TRUE(Shown(messages, "Error number 421 reading simulation setup")) << Joined(messages);
  EXPECT_EQ(Doc().gSimSetup.tranState, -1);  // the defaults
  EXPECT_EQ(Doc().gPageCount, 3);            // the document itself is read
}

// ---- The committed fixtures ----

void ExpectFixtureFile(const std::string& name, const std::string& written) {
  std::string committed = kDataDir + name;
  if (Updating()) {
    WriteBytes(std::string(QV_SOURCE_DIR) + "/tests/data/schematic/" + name, FileBytes(written));
    return;
  }
  EXPECT_EQ(ImageDifferences(FileBytes(committed), FileBytes(written)), "")
      << name << " is not what the fixture builder writes; run the tests with QV_UPDATE_SCHEMATIC_FIXTURES=1";
}

TEST_F(SchematicFileTest, RichFixtureIsWhatTheBuilderWrites) {
  WriteRich();
  ExpectFixtureFile("rich.sch", TempPath("rich.sch"));
}

TEST_F(SchematicFileTest, RcFilterFixtureIsWhatTheBuilderWrites) {
  BuildRcFilter();
  std::string path = TempPath("rc_filter.sch");
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  ExpectFixtureFile("rc_filter.sch", path);
}

TEST_F(SchematicFileTest, HierarchyBlockFixtureIsWhatTheBuilderWrites) {
  BuildHierarchyBlock();
  std::string path = TempPath("amp_block.hsc");
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  ExpectFixtureFile("amp_block.hsc", path);
}

TEST_F(SchematicFileTest, HierarchyBlockFixtureOpensAsAHierarchySchematic) {
  std::string path = kDataDir + "amp_block.hsc";
  SymbolRecord symbol;
  std::vector<SchematicReadMessage> messages;
  ASSERT_TRUE(ReadHierarchyPartFile(path.c_str(), &symbol, &messages));
  EXPECT_STREQ(symbol.name, "AMPBLOCK");
  EXPECT_EQ(symbol.pinCount, 2);
  SymbolClear(&symbol);
  ASSERT_EQ(OpenSchematicPath(path.c_str(), -1), 1);
  EXPECT_EQ(Doc().gSchematicReadCode, 0);
  EXPECT_EQ(Doc().gHierarchySchematic, 1);
  EXPECT_STREQ(Doc().gSubcktListHead->name, "AMP");  // a hierarchy schematic keeps its name
  ASSERT_NE(Doc().gSubcktListHead->symbol, nullptr);
  EXPECT_STREQ(Doc().gSubcktListHead->symbol->name, "AMPBLOCK");
  EXPECT_EQ(Doc().gPartCount, 5);
}

TEST_F(SchematicFileTest, FixtureDumpsAreStable) {
  for (const char* name : {"rich", "rc_filter"}) {
    SCOPED_TRACE(name);
    std::string path = kDataDir + name + ".sch";
    ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(path, kReadDocument)), 1);
    EXPECT_EQ(Doc().gSchematicReadCode, 0);
    std::string dump = DumpSchematicDocument();
    ExpectGolden(std::string(name) + ".dump.txt", dump);
    ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(path, kReadDocument)), 1);
    EXPECT_EQ(DumpSchematicDocument(), dump);
    EXPECT_EQ(Joined(TakeMessages()), "");
  }
}

// schdump prints the same text, and the reader's error with status 1.
TEST_F(SchematicFileTest, SchdumpPrintsTheDumpOrTheError) {
  const std::string schdump = std::string(QV_BIN_DIR) + "/schdump";
  int status = -1;
  std::string out = RunCommand(schdump + " " + kDataDir + "rich.sch 2>/dev/null", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, FileText(kDataDir + "rich.dump.txt"));

  std::vector<std::uint8_t> b = FileBytes(kDataDir + "rich.sch");
  b[0] = 'X';
  std::string bad = TempPath("bad.sch");
  WriteBytes(bad, b);
  out = RunCommand(schdump + " " + bad + " 2>&1", &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find(bad + " is not a Quorvane schematic file"), std::string::npos) << out;
  EXPECT_NE(out.find("Error 11: reading file"), std::string::npos) << out;

  out = RunCommand(schdump + " 2>&1", &status);
  EXPECT_EQ(status, 2);
}

}  // namespace
