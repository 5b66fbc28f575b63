// The part list: golden files of example schematics, which parts and pins
// it lists, and the messages of the command.
#include "schematic/simulation/part_list_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/message_log.h"
#include "tests/common/full_disk.h"
#include "tests/common/golden_file.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/document_lifecycle.h"
#include "tests/schematic/simulation/compile_fixture.h"

namespace {

// Checks the part list writer from two sides: WritePartList called directly, with its outcome,
// part count and file text compared, and ExportPartList run as a command, with the message boxes
// it shows compared. Schematics are either read from the example files or built with the fixture's
// Place, Connect, LabelPin and Ground calls. Output goes into the fixture's folder. The writer is
// given only a path, so the current document must be loaded or built first.
class PartListTest : public CompileFixture {
 protected:
  // The dialog runner is set through a free function and outlives the test object, so it is
  // emptied here. Otherwise a canned answer from one test would still be in place for the next.
  void TearDown() override {
    SetSchematicFileDialogRunner({});
    CompileFixture::TearDown();
  }
  std::string List() const { return Folder() + "/parts.txt"; }
  static void SetTitle(const char* title) {
    std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "%s", title);
    // The stored revision text carries its own "Rev: ", and the list puts "*Revision: " in front
    // of it, which gives "*Revision: Rev: 2".
    std::snprintf(Doc().gTitleBlock.revision, sizeof Doc().gTitleBlock.revision, "Rev: 2");
    std::snprintf(Doc().gTitleBlock.revised, sizeof Doc().gTitleBlock.revised, "Dec 2, 2026");
  }
};

// A two-page schematic built the way the editing tools leave it.
// The example schematics the suite delivers, read from their files as the
// editor opens them.
TEST_F(PartListTest, ExampleSchematicsMatchTheirGoldenFiles) {
  struct Case {
    const char* example;
    int parts;
  };
  const Case cases[] = {{"bjt_ce_amp", 9}, {"two_page", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example);
    const std::string example = std::string(QV_SOURCE_DIR) + "/resources/examples/" + c.example + ".sch";
    // A failed read ends the whole test, so the list is not written from whatever document was
    // there before.
    ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(example.c_str(), kReadDocument)), 1);
    const std::string written = Folder() + "/" + c.example + ".txt";
    PartListWriteResult result = WritePartList(written);
    EXPECT_EQ(result.outcome, PartListWriteResult::kWritten);
    EXPECT_EQ(result.partCount, c.parts);
    // The "example_" prefix keeps example_two_page.parts.txt apart from two_page.parts.txt, the
    // golden file of the schematic built by hand below.
    const std::string golden =
        std::string(QV_TEST_DATA_DIR) + "/schematic/export/example_" + c.example + ".parts.txt";
    qvtest::ExpectGoldenFile(golden, written);
  }
}

TEST_F(PartListTest, TwoPageSchematicMatchesItsGoldenFile) {
  SetTitle("Amplifier");
  PartRecord* q = Place("QNPN", "Q1", "2N3904", 0, 0);
  PartRecord* rc = Place("R", "RC", "4k7", 200, 0);
  PartRecord* c = Place("C", "C1", "10u", 400, 0);
  Connect(q, 1, rc, 1);
  Connect(rc, 2, c, 1);
  Ground(c, 2);
  LabelPin(q, 2, "IN");
  NewPage("Output stage");
  PartRecord* d = Place("D", "D1", "1N4148", 0, 0);
  PartRecord* m = Place("MNMOS", "M1", "BS170", 200, 0);
  Connect(d, 2, m, 1);
  // The same label stands on Q1 pin 2 of the first page, so the net IN has pins on both pages.
  LabelPin(d, 1, "IN");
  PartListWriteResult result = WritePartList(Folder() + "/golden.txt");
  EXPECT_EQ(result.outcome, PartListWriteResult::kWritten);
  EXPECT_EQ(result.partCount, 5);
  const std::string golden = std::string(QV_TEST_DATA_DIR) + "/schematic/export/two_page.parts.txt";
  qvtest::ExpectGoldenFile(golden, Folder() + "/golden.txt");
}

// A resistor fed by a source: the source is no part of the list, so its pins
// are missing from the nets as well, and ground keeps its empty net.
TEST_F(PartListTest, SourcesAreLeftOutOfPartsAndNets) {
  SetTitle("Divider");
  PartRecord* v = Place("V", "V1", nullptr, 0, 0);
  PartRecord* r = Place("R", "R1", "1k", 200, 0);
  Connect(v, 1, r, 1);
  Ground(v, 2);
  LabelPin(r, 2, "OUT");

  PartListWriteResult result = WritePartList(List());
  EXPECT_EQ(result.outcome, PartListWriteResult::kWritten);
  EXPECT_EQ(result.partCount, 1);
  // The four empty lines after 1k are par1 to par4. Net 1 joins V1 pin 1 and R1 pin 1 but lists
  // only R1,1.
  EXPECT_EQ(ReadFile(List()),
            "Divider\n*Revision: Rev: 2\n*Date Dec 2, 2026\n"
            "\n*PARTS (attrs: ref,symbol,value,par1,par2,par3,par4)\n\n"
            "[\nR1\nR\n1k\n\n\n\n\n]\n"
            "\n*END PARTS\n"
            "\n*NET (node,part,pin#)\n\n"
            "(\n0\n)\n"
            "(\n1\nR1,1\n)\n"
            "(\nOUT\nR1,2\n)\n"
            "\n*END NET\n");
}

TEST_F(PartListTest, CommandReportsItsOutcome) {
  auto answer = [](FileDialogResult::Outcome outcome, const std::string& path) {
    // Outcome and path are captured by value because the runner is called after this lambda has
    // returned.
    SetSchematicFileDialogRunner([outcome, path](void*, const FileDialogRequest&, bool) {
      SchematicFileChoice choice;
      choice.outcome = outcome;
      choice.path = path;
      // Set for each outcome, though only the failed dialog's message is expected to show it.
      choice.errorCode = 0x3002;
      return choice;
    });
  };
  PartRecord* r = Place("R", "R1", "1k", 0, 0);
  LabelPin(r, 1, "A");
  LabelPin(r, 2, "B");
  const std::string bad = Folder() + "/no/such/folder/p.txt";
  struct Case {
    const char* name;
    FileDialogResult::Outcome outcome;
    std::string path;
    std::vector<std::string> boxes;
  };
  const std::vector<Case> cases = {
      {"saved", FileDialogResult::kChosen, List(), {"Part list (1 parts) saved to " + List()}},
      {"cancelled", FileDialogResult::kCancelled, List(), {}},
      {"dialog failed", FileDialogResult::kFailed, List(), {"GetSaveFileName error 0x3002"}},
      {"cannot open", FileDialogResult::kChosen, bad, {"Cannot open part list file " + bad + "\n\nNo such file or directory."}},
      // A device is no file to replace: refused before anything is written.
      {"device", FileDialogResult::kChosen, "/dev/full", {"Cannot open part list file /dev/full\n\nIt is not a regular file."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer(c.outcome, c.path);
    // A fresh log for each case keeps the boxes of earlier cases out of the comparison.
    qv::ScopedMessageLog log;
    ExportPartList(nullptr);
    EXPECT_EQ(log.Texts(), c.boxes);
  }
  // A full disk: reported with the file's name, and no "saved".
  const std::string full = Folder() + "/full.txt";
  answer(FileDialogResult::kChosen, full);
  qv::ScopedMessageLog log;
  {
    // Eight bytes are fewer than the list's fixed headings need, so the file opens and the writing
    // then fails. The inner block ends the limit before the result is checked.
    const qvtest::FileSizeLimit limit(8);
    ExportPartList(nullptr);
  }
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Cannot write to part list file " + full + "\n\nFile too large."});
}

}  // namespace
