// The top-level document set aside while another schematic file is in
// memory, and given back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "schematic/model/file_paths.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/selection.h"
#include "schematic/model/top_level_context.h"
#include "schematic/shell/document_lifecycle.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

class TopLevelContextTest : public SchematicFileFixture {
 protected:
  // A hierarchy file of its own to visit.
  std::string WriteLevelFile() {
    BuildRcFilter();
    std::string level = TempPath("level.hsc");
    EXPECT_EQ(WriteSchematicFile(level.c_str()), 0);
    ClearSchematic();
    return level;
  }
};

TEST_F(TopLevelContextTest, VisitOfAnotherFileGivesTheDocumentBack) {
  std::string level = WriteLevelFile();
  std::string path = TempPath("design.sch");
  BuildRichSchematic();
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  ASSERT_EQ(OpenSchematicPath(path.c_str(), -1), 1);
  SavePageState(Doc().gCurrentPage);
  GoToPage(1);
  Doc().gPartListHead->selected = 1;
  MarkModified();
  ClearSelection();
  SavePageState(Doc().gCurrentPage);  // the revision stamp a save of the page makes
  std::string before = DocumentDump();
  int modified = Doc().gModifiedCount;
  Doc().gPartListHead->selected = 1;  // a selection is not part of what comes back

  ASSERT_EQ(SaveTopLevelContext(), 1);
  DetachTopLevelContext();
  EXPECT_EQ(Doc().gLibraryLinks.count, 0);
  EXPECT_EQ(Doc().gSymbolsInUse.entries, nullptr);
  EXPECT_EQ(Doc().gPageCount, 1);
  EXPECT_EQ(Doc().gPartListHead, nullptr);

  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(level.c_str(), kReadHierarchyLevel)), 1);
  EXPECT_EQ(Doc().gPartCount, 5);
  EXPECT_EQ(Doc().gModifiedCount, 0);

  ASSERT_EQ(RestoreTopLevelContext(), 1);
  EXPECT_EQ(std::string(Doc().gSchematicPath), path);
  EXPECT_EQ(Doc().gCurrentPage, 1);
  EXPECT_EQ(Doc().gModifiedCount, modified);
  EXPECT_EQ(CountSelectedObjects(), 0);
  EXPECT_EQ(DocumentDump(), before);
  EXPECT_EQ(TopLevelContextSaved(), 0);
}

TEST_F(TopLevelContextTest, UnchangedDocumentStaysUnchanged) {
  std::string level = WriteLevelFile();
  BuildRcFilter();
  Doc().gModifiedCount = 0;
  SaveTopLevelContext();
  DetachTopLevelContext();
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(level.c_str(), kReadHierarchyLevel)), 1);
  MarkModified();  // whatever the visit changes
  RestoreTopLevelContext();
  EXPECT_EQ(Doc().gModifiedCount, 0);
}

TEST_F(TopLevelContextTest, OpeningASchematicForgetsTheSavedContext) {
  std::string level = WriteLevelFile();
  BuildRcFilter();
  SaveTopLevelContext();
  EXPECT_EQ(TopLevelContextSaved(), 1);
  // The saved document still owns its objects; put them back before the
  // open replaces it, as the hierarchy code does.
  DetachTopLevelContext();
  RestoreTopLevelContext();
  SaveTopLevelContext();
  ClearSavedTopLevelContext();
  EXPECT_EQ(TopLevelContextSaved(), 0);
  SaveTopLevelContext();
  ASSERT_EQ(OpenSchematicPath(level.c_str(), -1), 1);
  EXPECT_EQ(TopLevelContextSaved(), 0);
  EXPECT_EQ(RestoreTopLevelContext(), 0);
}

}  // namespace
