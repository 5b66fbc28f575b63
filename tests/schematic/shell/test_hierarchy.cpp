// Hierarchical designs as files on disk: a top level holding one block file
// twice, and blocks that contain each other. They open, go down and up,
// save and compile, and the compiled netlist runs in the engine.
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/library_links.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_symbols.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/top_level_context.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/hierarchy_commands.h"
#include "schematic/shell/hierarchy_navigation.h"
#include "schematic/shell/menu_rules.h"
#include "schematic/shell/menu_state.h"
#include "schematic/simulation/netlist_compiler.h"
#include "tests/engine/qvxspice/engine_run_support.h"
#include "tests/schematic/model/schematic_file_fixture.h"
#include "tools/schematic_builder/schematic_builder.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string Base(const char* path) { return std::filesystem::path(path).filename().string(); }

class HierarchyTest : public SchematicFileFixture {
 protected:
  void SetUp() override {
    SchematicFileFixture::SetUp();
    LoadApplicationSymbols();
    OpenDefaultSymbolLibrary();
    InstallHierarchyNetlistHooks();
  }
  void TearDown() override {
    // A level shown gives the top-level document back before it is freed.
    ReturnToTopLevel();
    SchematicFileFixture::TearDown();
    ReleaseSymbolLibraries();
    SetHierarchyNetlistHooks({});
  }

  // An empty document named file in the test's folder.
  void StartDocument(const std::string& file) {
    ClearSchematic();
    ClearSavedTopLevelContext();
    Doc().gHierarchySchematic = 0;
    Doc().gTopHierarchySchematic = 0;
    SetSchematicPath(TempPath(file).c_str());
  }

  // A block's pins wired to nets: the input and output by labels, the
  // reference to ground.
  void WireBlock(PartRecord* block, const char* input, const char* output) {
    const SchPoint in = SchematicBuilder::Pin(block, 1);
    build_.Wire(in, {in.x - 48, in.y}).Label(input, {in.x - 48, in.y});
    const SchPoint ref = SchematicBuilder::Pin(block, 2);
    build_.Wire({ref, {ref.x - 24, ref.y}, {ref.x - 24, ref.y + 16}}).Ground({ref.x - 24, ref.y + 16});
    const SchPoint out = SchematicBuilder::Pin(block, 3);
    build_.Wire(out, {out.x + 48, out.y}).Label(output, {out.x + 8, out.y});
  }

  PartRecord* Block(const std::string& file, const char* reference, int x, int y) {
    PartRecord* p = build_.Block(TempPath(file).c_str(), reference, {x, y}).part();
    EXPECT_NE(p, nullptr) << file;
    return p;
  }

  // file: an RC section (1k, then 100n to REF) with pins IN, REF and OUT as
  // a hierarchy schematic named after the file, holding blocks of the
  // other files between an input and an output of their own.
  void WriteSection(const std::string& file, std::initializer_list<const char*> blocks = {}) {
    StartDocument(file);
    PartRecord* in = build_.Part("PINL", "1", "IN", {160, 320}).part();
    PartRecord* ref = build_.Part("PINL", "2", "REF", {160, 424}).part();
    PartRecord* out = build_.Part("PINR", "3", "OUT", {512, 320}).part();
    PartRecord* r1 = build_.Part("R", "R1", "1k", {256, 320}).part();
    PartRecord* c1 = build_.Part("CV", "C1", "100n", {448, 368}).part();
    ASSERT_TRUE(in && ref && out && r1 && c1);
    build_.Wire(SchematicBuilder::Pin(in, 1), SchematicBuilder::Pin(r1, 1));
    const SchPoint top{448, 320};
    build_.Wire(SchematicBuilder::Pin(r1, 2), top).Wire(top, SchematicBuilder::Pin(out, 1));
    build_.Wire(top, SchematicBuilder::Pin(c1, 1)).Junction(top);
    build_.Wire({SchematicBuilder::Pin(ref, 1), {448, 424}, SchematicBuilder::Pin(c1, 2)});
    int x = 256;
    for (const char* b : blocks) {
      WireBlock(Block(b, "X1", x, 600), "IN", "OUT");
      x += 256;
    }
    Doc().gHierarchySchematic = 1;
    std::string name = std::filesystem::path(file).stem().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::snprintf(Doc().gSubcktListHead->name, sizeof Doc().gSubcktListHead->name, "%s", name.c_str());
    ASSERT_NE(MakeGeneratedHierarchySymbol(), nullptr);
    ASSERT_EQ(WriteSchematicFile(TempPath(file).c_str()), 0);
  }

  // top.sch: a 1 V (AC 1) source into two blocks of section.hsc in a row,
  // loaded by 100k, with an operating point and an AC sweep.
  std::string WriteTop() {
    WriteSection("section.hsc");
    StartDocument("top.sch");
    PartRecord* v1 = build_.Part("V", "V1", "DC 1 AC 1", {160, 320}).part();
    const SchPoint plus = SchematicBuilder::Pin(v1, 1);
    build_.Wire({plus, {plus.x, 256}, {256, 256}}).Label("IN", {200, 256}).Ground(SchematicBuilder::Pin(v1, 2));
    WireBlock(Block("section.hsc", "X1", 384, 320), "IN", "MID");
    WireBlock(Block("section.hsc", "X2", 640, 320), "MID", "OUT");
    PartRecord* rl = build_.Part("RV", "RL", "100k", {880, 352}).part();
    const SchPoint load = SchematicBuilder::Pin(rl, 1);
    build_.Wire({load, {load.x, 256}, {816, 256}}).Label("OUT", {824, 256}).Ground(SchematicBuilder::Pin(rl, 2));
    build_.Text(".OP", {160, 520}).Text(".AC DEC 20 10 1MEG", {160, 544});
    EXPECT_EQ(WriteSchematicFile(TempPath("top.sch").c_str()), 0);
    return TempPath("top.sch");
  }

  PartRecord* PartNamed(const char* reference) {
    PartRecord* p = Doc().gPartListHead;
    for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next)
      if (std::string(p->reference) == reference) return p;
    return nullptr;
  }

  // Selects the block and goes down into it.
  int Down(const char* reference) {
    Doc().gSelectedPart = PartNamed(reference);
    EXPECT_NE(Doc().gSelectedPart, nullptr) << reference;
    return OpenHierarchyBlock();
  }

  NetlistCompileResult Compile() {
    return CompileNetlist(Doc(), NetlistCompileInputsOf(Doc(), Session()), kCompileNoOutputCheck);
  }

  SchematicBuilder build_;
};

TEST_F(HierarchyTest, TopLevelWithOneBlockTwiceOpensNavigatesSavesAndRuns) {
  const std::string top = WriteTop();
  ASSERT_EQ(OpenSchematicPath(top.c_str(), -1), 1);
  SavePageState(Doc().gCurrentPage);
  const std::string topDump = DocumentDump();
  const int topParts = Doc().gPartCount;

  // Down into X1: the block's file in place of the document, view only.
  ASSERT_EQ(Down("X1"), 1);
  EXPECT_EQ(Doc().gHierarchyLevel, 1);
  EXPECT_EQ(Base(Doc().gSchematicPath), "section.hsc");
  EXPECT_EQ(Doc().gHierarchySchematic, 1);
  EXPECT_EQ(Doc().gHierarchyFileShown, 1);
  EXPECT_NE(PartNamed("C1"), nullptr);
  MenuTable menu(true);
  UpdateSchematicMenus(menu);
  for (int id : {kCmdHierarchyUp, kCmdHierarchyTop, kCmdHierarchyList}) EXPECT_TRUE(menu.IsEnabled(id)) << id;
  for (int id : {kCmdHierarchyPrevious, kCmdInsertPart, kCmdDelete, kCmdHierarchyDown, kCmdInsertBlock})
    EXPECT_FALSE(menu.IsEnabled(id)) << id;

  // Top gives the document back as it was; Previous shows the block again
  // from memory: its file is gone by then.
  ReturnToTopLevel();
  EXPECT_EQ(Doc().gHierarchyLevel, 0);
  EXPECT_EQ(std::string(Doc().gSchematicPath), top);
  EXPECT_EQ(Doc().gHierarchyFileShown, 0);
  EXPECT_EQ(DocumentDump(), topDump);
  std::filesystem::rename(TempPath("section.hsc"), TempPath("moved.hsc"));
  GoToPreviousLevel();
  EXPECT_EQ(Doc().gHierarchyLevel, 1);
  EXPECT_NE(PartNamed("C1"), nullptr);
  std::filesystem::rename(TempPath("moved.hsc"), TempPath("section.hsc"));

  // List All at the level reads the files from the top-level document and
  // leaves the level shown; the top comes back whole afterwards.
  EXPECT_EQ(CollectHierarchyFiles(), 1);  // both blocks share one link
  EXPECT_EQ(HierarchyFileRows(), std::vector<std::string>{"section.hsc"});
  EXPECT_EQ(Doc().gHierarchyLevel, 1);
  EXPECT_EQ(Base(Doc().gSchematicPath), "section.hsc");
  EXPECT_NE(PartNamed("C1"), nullptr);

  // Save from the level saves the top-level document.
  ASSERT_EQ(SaveSchematic(nullptr), 1);
  EXPECT_EQ(Doc().gHierarchyLevel, 0);
  EXPECT_EQ(std::string(Doc().gSchematicPath), top);
  ASSERT_EQ(OpenSchematicPath(top.c_str(), -1), 1);
  EXPECT_EQ(Doc().gPartCount, topParts);
  EXPECT_NE(PartNamed("X2"), nullptr);

  // The compile writes the block file once, as one subcircuit both blocks
  // use, and leaves the document as it was.
  NetlistCompileResult compiled = Compile();
  ASSERT_GT(compiled.code, 0) << ::testing::PrintToString(TakeMessages());
  const std::string netlist = FileText(compiled.netlistPath);
  EXPECT_EQ(Count(netlist, ".SUBCKT SECTION "), 1) << netlist;
  EXPECT_TRUE(Contains(netlist, "* Hierarchical file 1 of 1 Path=section.hsc\n")) << netlist;
  EXPECT_TRUE(Contains(netlist, "\nX1 IN 0 MID  section  \n")) << netlist;
  EXPECT_TRUE(Contains(netlist, "\nX2 MID 0 OUT  section  \n")) << netlist;
  SavePageState(Doc().gCurrentPage);
  EXPECT_EQ(Doc().gModifiedCount, 0);
  EXPECT_EQ(Doc().gPartCount, topParts);

  // The engine runs it: at DC the capacitors are open and 100k loads the
  // two 1k resistors; at 1.59 kHz each section alone would be 3 dB down.
  const qv::RunResult ran = qvtest::RunEngine({compiled.netlistPath, "-QVS"}, TempFolder());
  std::string listing = qvtest::FileText(TempPath("top.OUT")) + qvtest::FileText(TempPath("qvxspice.log"));
  ASSERT_EQ(ran.exitCode, 0) << listing;
  EXPECT_EQ(qvtest::ScanListing(TempPath("top.OUT")).errors, 0) << listing;
  std::vector<std::complex<double>> out;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(TempPath("top.RAW"), "Operating Point", "v(out)", out, error)) << error;
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].real(), 100.0 / 102.0, 1e-4);
  std::vector<std::complex<double>> frequency, mid;
  ASSERT_TRUE(qvtest::ReadRawVector(TempPath("top.RAW"), "AC Analysis", "frequency", frequency, error)) << error;
  ASSERT_TRUE(qvtest::ReadRawVector(TempPath("top.RAW"), "AC Analysis", "v(out)", mid, error)) << error;
  ASSERT_FALSE(mid.empty());
  EXPECT_NEAR(std::abs(mid.front()), 100.0 / 102.0, 1e-3);  // 10 Hz: still the DC divider
  EXPECT_LT(std::abs(mid.back()), 1e-3);                    // two poles far above
}

TEST_F(HierarchyTest, BlocksThatContainEachOtherAreRefusedWithAMessage) {
  // a.hsc holds b.hsc, which holds a.hsc again.
  WriteSection("a.hsc");
  WriteSection("b.hsc", {"a.hsc"});
  WriteSection("a.hsc", {"b.hsc"});
  ASSERT_EQ(OpenSchematicPath(TempPath("a.hsc").c_str(), -1), 1);
  EXPECT_EQ(Doc().gHierarchySchematic, 1);
  TakeMessages();

  // The collection ends, each file read once: a's link, b's, and a's again.
  EXPECT_EQ(CollectHierarchyFiles(), 3);
  EXPECT_EQ(HierarchyFileRows(), (std::vector<std::string>{"b.hsc", "a.hsc"}));
  std::vector<std::string> cycle;
  EXPECT_EQ(HierarchyCycle(&cycle), 1);

  // The compile is refused, with the files of the cycle named.
  NetlistCompileResult compiled = Compile();
  EXPECT_EQ(compiled.code, 0);
  std::vector<std::string> boxes = TakeMessages();
  ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
  EXPECT_TRUE(Contains(boxes[0], "contain themselves")) << boxes[0];
  EXPECT_TRUE(Contains(boxes[0], "b.hsc")) << boxes[0];
  EXPECT_FALSE(Contains(FileText(compiled.netlistPath), ".SUBCKT B"));
  EXPECT_EQ(Doc().gHierarchySchematic, 1);

  // Going down follows the blocks to the deepest level, no further.
  ASSERT_EQ(Down("X1"), 1);
  EXPECT_EQ(Base(Doc().gSchematicPath), "b.hsc");
  ASSERT_EQ(Down("X1"), 1);
  ASSERT_EQ(Down("X1"), 1);
  EXPECT_EQ(Doc().gHierarchyLevel, 3);
  EXPECT_EQ(Base(Doc().gSchematicPath), "b.hsc");
  EXPECT_EQ(Down("X1"), 0);
  EXPECT_EQ(Doc().gHierarchyLevel, 3);
  EXPECT_EQ(TakeMessages().size(), 1u);
  // Up reads level 2 again; Previous goes back down to 3.
  ASSERT_EQ(GoToHierarchyLevel(2), 1);
  EXPECT_EQ(Base(Doc().gSchematicPath), "a.hsc");
  GoToPreviousLevel();
  EXPECT_EQ(Doc().gHierarchyLevel, 3);

  // Top and a save write the top-level document as a hierarchy schematic.
  ReturnToTopLevel();
  EXPECT_EQ(Doc().gHierarchySchematic, 1);
  ASSERT_EQ(SaveSchematic(nullptr), 1);
  SymbolRecord symbol;
  SymbolInit(&symbol);
  std::vector<SchematicReadMessage> messages;
  EXPECT_TRUE(ReadHierarchyPartFile(TempPath("a.hsc").c_str(), &symbol, &messages));
  EXPECT_EQ(symbol.pinCount, 3);
  SymbolClear(&symbol);
}

TEST_F(HierarchyTest, LevelKeptInMemoryIsGivenBackOnlyForItsOwnFile) {
  // top.sch holds blocks of b.hsc and c.hsc; c.hsc holds b.hsc too.
  WriteSection("b.hsc");
  WriteSection("c.hsc", {"b.hsc"});
  StartDocument("top.sch");
  Block("b.hsc", "XB", 384, 320);
  Block("c.hsc", "XC", 640, 320);
  ASSERT_EQ(WriteSchematicFile(TempPath("top.sch").c_str()), 0);
  ASSERT_EQ(OpenSchematicPath(TempPath("top.sch").c_str(), -1), 1);

  // b.hsc is kept at level 1 when the top comes back; c.hsc is entered at
  // level 1 afterwards and b.hsc below it.
  ASSERT_EQ(Down("XB"), 1);
  ReturnToTopLevel();
  ASSERT_EQ(Down("XC"), 1);
  EXPECT_EQ(Base(Doc().gSchematicPath), "c.hsc");
  ASSERT_EQ(Down("X1"), 1);
  EXPECT_EQ(Doc().gHierarchyLevel, 2);
  EXPECT_EQ(Base(Doc().gSchematicPath), "b.hsc");
  // Up shows level 1 as it is now, c.hsc, not the b.hsc kept before.
  ASSERT_EQ(GoToHierarchyLevel(1), 1);
  EXPECT_EQ(Base(Doc().gSchematicPath), "c.hsc");
  EXPECT_NE(PartNamed("X1"), nullptr);
  ReturnToTopLevel();
  EXPECT_EQ(Base(Doc().gSchematicPath), "top.sch");
  EXPECT_NE(PartNamed("XC"), nullptr);
}

TEST_F(HierarchyTest, CompileWhileAHierarchySchematicIsEditedKeepsItOne) {
  WriteSection("b.hsc");
  WriteSection("c.hsc", {"b.hsc"});
  StartDocument("other.sch");
  build_.Part("R", "R9", "1k", {256, 320});
  MarkModified();
  // Open (Project > Hierarchy) asks about the document it replaces.
  SetSchematicFileDialogRunner([this](void*, const FileDialogRequest& request, bool save) {
    EXPECT_FALSE(save);
    EXPECT_EQ(request.title, "Open Hierarchy Schematic File");
    SchematicFileChoice choice;
    choice.outcome = FileDialogResult::kChosen;
    choice.path = TempPath("c.hsc");
    return choice;
  });
  messages_->QueueAnswer(qv::BoxAnswer::No);
  OpenHierarchySchematicDialog(nullptr);
  EXPECT_EQ(Base(Doc().gSchematicPath), "c.hsc");
  EXPECT_EQ(Doc().gHierarchySchematic, 1);
  EXPECT_EQ(Doc().gHierarchyFileShown, 1);
  EXPECT_EQ(TopLevelContextSaved(), 0);  // the other document was let go
  TakeMessages();

  NetlistCompileResult compiled = Compile();
  EXPECT_GT(compiled.code, 0) << ::testing::PrintToString(TakeMessages());
  EXPECT_TRUE(Contains(FileText(compiled.netlistPath), ".SUBCKT B ")) << FileText(compiled.netlistPath);
  EXPECT_EQ(Doc().gHierarchySchematic, 1);
  EXPECT_EQ(Doc().gHierarchyFileShown, 1);
  EXPECT_EQ(Base(Doc().gSchematicPath), "c.hsc");

  // Saved after the compile, it is still a hierarchy schematic.
  ASSERT_EQ(SaveSchematic(nullptr), 1);
  SymbolRecord symbol;
  SymbolInit(&symbol);
  std::vector<SchematicReadMessage> messages;
  EXPECT_TRUE(ReadHierarchyPartFile(TempPath("c.hsc").c_str(), &symbol, &messages));
  SymbolClear(&symbol);
}

TEST_F(HierarchyTest, InsertBlockPlacesTheFilesSymbolLinkedToTheFile) {
  WriteSection("section.hsc");
  StartDocument("top.sch");
  SetSchematicFileDialogRunner([this](void*, const FileDialogRequest& request, bool) {
    EXPECT_EQ(request.title, "Insert Hierarchy Schematic Part");
    SchematicFileChoice choice;
    choice.outcome = FileDialogResult::kChosen;
    choice.path = TempPath("section.hsc");
    return choice;
  });
  ASSERT_EQ(InsertHierarchyBlock(nullptr), 1);
  const PartRecord& pending = View().gPendingPart;
  ASSERT_NE(pending.symbol, nullptr);
  EXPECT_EQ(pending.symbol->pinCount, 3);
  EXPECT_STREQ(pending.value, "section");  // the file's title names its subcircuit
  EXPECT_EQ(pending.symbol->modelLinkKind, kLinkHierarchyFile);
  EXPECT_EQ(std::string(pending.symbol->sourceLibraryPath), TempPath("section.hsc"));
  EXPECT_EQ(std::string(Doc().gHierarchyPath), TempPath("section.hsc"));
  ClearPart(&View().gPendingPart);
}

}  // namespace
