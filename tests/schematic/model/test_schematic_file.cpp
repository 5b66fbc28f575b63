// The schematic file: writing, reading back, damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "schematic/model/document_lifecycle.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_writer.h"
#include "tests/schematic/model/schematic_file_fixture.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

class SchematicFileTest : public SchematicFileFixture {};

TEST_F(SchematicFileTest, RichDocumentWritesReadsAndWritesTheSameBytes) {
  BuildRichSchematic();
  std::string first = TempPath("rich.sch");
  ASSERT_EQ(WriteSchematicFile(first.c_str()), 0);
  std::string before = DumpSchematicDocument();
  TakeMessages();

  ASSERT_EQ(ReadSchematicFile(first.c_str(), 1, kReadDocument), 1);
  EXPECT_EQ(gSchematicReadCode, 0);
  EXPECT_EQ(gModifiedCount, 0);
  EXPECT_EQ(gPageCount, 3);
  std::string second = TempPath("again.sch");
  ASSERT_EQ(WriteSchematicFile(second.c_str()), 0);
  EXPECT_EQ(ImageDifferences(FileBytes(first), FileBytes(second)), "");
  for (const std::string& m : TakeMessages()) ADD_FAILURE() << "message: " << m;
  if (std::getenv("QV_DEBUG_DUMPS")) {
    WriteBytes("/tmp/sb/before.txt", std::vector<std::uint8_t>(before.begin(), before.end()));
    std::string after = DumpSchematicDocument();
    WriteBytes("/tmp/sb/after.txt", std::vector<std::uint8_t>(after.begin(), after.end()));
  }
}

}  // namespace
