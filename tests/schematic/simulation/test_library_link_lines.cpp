/*
 * Checks the block of library and model file links in a netlist, and the purge that drops links no
 * longer needed. Each test adds links to the document's one list, then either writes the block to
 * a netlist held in memory and compares its text, or purges the list and compares what is left.
 * The list and the symbol table are shared state, so the tear-down frees both before the base
 * fixture ends.
 */
#include "schematic/simulation/library_link_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "schematic/model/library_globals.h"
#include "schematic/model/library_link_purge.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_utils.h"
#include "tests/schematic/simulation/netlist_fixture.h"

namespace {

class LibraryLinkLinesTest : public NetlistFixture {
 protected:
  void SetUp() override {
    NetlistFixture::SetUp();
    SymbolTableInit(0);
    OpenMemoryNetlist();
  }
  void TearDown() override {
    FreeLibraryLinks();
    SymbolTableFree();
    NetlistFixture::TearDown();
  }
  // Joins the paths in list order, a bar after each, so a link without a path still shows as a bar
  // with nothing before it.
  static std::string Texts() {
    std::string out;
    for (const LibraryLink* l = Doc().gLibraryLinks.head; l; l = l->next) out += std::string(l->path ? l->path : "") + "|";
    return out;
  }
};

TEST_F(LibraryLinkLinesTest, DatabaseModelsByEngine) {
  FindOrAddLibraryLink("DIODES D4P D", kLinkDatabaseModel, kLinkScopeProject);
  FindOrAddLibraryLink("DIODES D4P", kLinkDatabaseModel, kLinkScopeProject);
  Session().gSimulatorOption = 1;
  EXPECT_EQ(WriteLibraryLinkLines(Doc().gNetlistFile), 2);
  EXPECT_EQ(NetlistText(),
            "* Project library/model file links:\n"
            ".INC/MDB DIODES D4P D\n"
            ".INC/MDB DIODES D4P\n"
            "* End of library/model file links\n\n");
  // The LTspice and other engines get the model's own text from the
  // database (none here: the lines are left out, the links still count).
  Session().gSimulatorOption = 2;
  // Opened afresh, as the first engine's lines would otherwise still be in the text searched for
  // .INC/MDB.
  OpenMemoryNetlist();
  EXPECT_EQ(WriteLibraryLinkLines(Doc().gNetlistFile), 2);
  std::string text = NetlistText();
  EXPECT_EQ(text.find(".INC/MDB"), std::string::npos) << text;
  const std::string end = "* End of library/model file links\n\n";
  EXPECT_EQ(text.compare(text.size() - end.size(), end.size(), end), 0) << text;
}

TEST_F(LibraryLinkLinesTest, HierarchyLinksAloneStillFrameTheBlock) {
  FindOrAddLibraryLink("block.hsc", kLinkHierarchyFile, kLinkScopeProject);
  // A hierarchy link adds neither a line nor to the count, yet it is enough for the two frame
  // lines; with an empty list even these are left out.
  EXPECT_EQ(WriteLibraryLinkLines(Doc().gNetlistFile), 0);
  EXPECT_EQ(NetlistText(), "* Project library/model file links:\n* End of library/model file links\n\n");
  FreeLibraryLinks();
  OpenMemoryNetlist();
  EXPECT_EQ(WriteLibraryLinkLines(Doc().gNetlistFile), 0);
  EXPECT_EQ(NetlistText(), "");
}

TEST_F(LibraryLinkLinesTest, PurgeKeepsWhatPartsSymbolsAndTheProjectUse) {
  LibraryLink* project = FindOrAddLibraryLink("project.lib", kLinkLibraryFile, kLinkScopeProject);
  LibraryLink* empty = NewLibraryLink();  // a project link without text stays
  LibraryLink* emptyPart = NewLibraryLink();
  emptyPart->scope = kLinkScopePart;
  LibraryLink* used = FindOrAddLibraryLink("used.lib", kLinkLibraryFile, kLinkScopePart);
  FindOrAddLibraryLink("unused.lib", kLinkLibraryFile, kLinkScopePart);
  FindOrAddLibraryLink("symbol.inc", kLinkIncludeFile, kLinkScopeUserPart);
  FindOrAddLibraryLink("gone.inc", kLinkIncludeFile, kLinkScopeUserPart);
  FindOrAddLibraryLink("block.hsc", kLinkHierarchyFile, kLinkScopePart);
  // A part on another page points at used.lib; a symbol in use names
  // symbol.inc (case aside) as its model library statement.
  PartRecord* part = AddNodePart("R", "R1", {});
  part->modelLink = used;
  SymbolRecord* s = part->symbol;
  s->modelLinkKind = kLinkIncludeFile;
  s->modelLibrary = DuplicateString("SYMBOL.INC");
  ASSERT_EQ(SymbolTableAdd("R", s, kSourceShared), 1);
  Doc().gSymbolsInUse.entries[0].inUse = 1;
  // Saved before the current lists are cleared, so that R1 and its link are reached only through
  // the stored page 0 while page 1 is current.
  SavePageState(0);
  ClearCurrentPageLists();
  Doc().gPageCount = 2;
  Doc().gCurrentPage = 1;
  Doc().gPageTable[1].used = 1;

  // Three go: the part link without text, unused.lib and gone.inc. The hierarchy link stays
  // although no part points at it.
  EXPECT_EQ(PurgeUnusedLibraryLinks(), 3);
  EXPECT_EQ(Texts(), "project.lib||used.lib|symbol.inc|block.hsc|");
  EXPECT_EQ(Doc().gLibraryLinks.head, project);
  EXPECT_EQ(Doc().gLibraryLinks.head->next, empty);

  // Back to one page for the tear-down.
  Doc().gCurrentPage = 0;
  Doc().gPageCount = 1;
  LoadPageLists(0);
  // The table entry and R1 share one symbol record, so the entry lets go of it before the
  // tear-down frees the table.
  Doc().gSymbolsInUse.entries[0].symbol = nullptr;
  MemFree(s->modelLibrary);
  s->modelLibrary = nullptr;
}

}  // namespace
