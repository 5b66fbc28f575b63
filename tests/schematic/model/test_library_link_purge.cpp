// Part model links that no part uses any more are dropped.
#include <gtest/gtest.h>

#include "schematic/model/library_link_purge.h"
#include "schematic/model/library_links.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

class LibraryLinkPurgeTest : public SchematicFileFixture {};

TEST_F(LibraryLinkPurgeTest, UnusedPartModelLinksAndEmptyLinksGo) {
  SymbolRecord* res = AddSymbol("R", kSymbolPart, "M(0,0);V(8,0)", {-8, -8, 8, 8}, {{2, -8, 0, -8}});
  LibraryLink* usedHere = FindOrAddLibraryLink("a.hsc", kLinkHierarchyFile, kLinkScopePart);
  FindOrAddLibraryLink("unused.hsc", kLinkHierarchyFile, kLinkScopePart);
  // No part refers to this link, yet it outlives the purge, unlike unused.hsc, which has part
  // scope.
  LibraryLink* project = FindOrAddLibraryLink("models.lib", kLinkLibraryFile, kLinkScopeProject);
  LibraryLink* empty = NewLibraryLink();
  empty->kind = kLinkLibraryFile;
  PartRecord* r1 = AddPart(res, "R1", 200, 200);
  r1->modelLink = usedHere;
  PartRecord* r2 = AddPart(res, "R2", 264, 200);
  // The link has no text, so it goes although R2 still points to it, and R2's pointer has to be
  // cleared with it.
  r2->modelLink = empty;
  // A part on another page keeps its link too.
  ASSERT_EQ(NewPageCommand(), 1);
  LibraryLink* usedThere = FindOrAddLibraryLink("b.hsc", kLinkHierarchyFile, kLinkScopePart);
  AddPart(res, "R3", 200, 200)->modelLink = usedThere;
  // The page holding R3 is stored before the switch back to page 0, so the purge has to find b.hsc
  // in use on a page that is not current.
  SavePageState(Doc().gCurrentPage);
  GoToPage(0);

  // Five links were made; unused.hsc and the empty one go, which leaves three in their old order.
  EXPECT_EQ(PurgeUnusedPartModelLinks(), 2);
  EXPECT_EQ(Doc().gLibraryLinks.count, 3);
  LibraryLink* l = Doc().gLibraryLinks.head;
  EXPECT_EQ(l, usedHere);
  EXPECT_EQ(l->next, project);
  EXPECT_EQ(l->next->next, usedThere);
  EXPECT_EQ(r2->modelLink, nullptr);  // no part keeps a link that went
  EXPECT_EQ(PurgeUnusedPartModelLinks(), 0);
}

}  // namespace
