// The bill of materials: golden files of example schematics, the columns of
// one line, which parts are material, and what the user is told when the
// file cannot be written.
#include "schematic/shell/bill_of_materials.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/message_log.h"
#include "tests/common/full_disk.h"
#include "tests/common/golden_file.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/model/symbol_records.h"
#include "tests/schematic/simulation/compile_fixture.h"

namespace {

// Follows the bill of materials from parts in the document to the text file and the message boxes.
// The tests place parts with the compile fixture or read an example schematic, write the list, and
// compare it with a golden file or with text given here. WriteBillOfMaterials is called with a
// path and returns an outcome and a part count, while ExportBillOfMaterials gets its path from the
// save dialog, whose reply Answer fixes in advance. BomDeviceType is also tried alone, on symbols
// made for the purpose.
class BillOfMaterialsTest : public CompileFixture {
 protected:
  void TearDown() override {
    // The dialog runner is shared by the whole program, so an empty one is set before the next
    // test can meet this test's answer.
    SetSchematicFileDialogRunner({});
    CompileFixture::TearDown();
  }
  std::string Bom() const { return Folder() + "/out.bom.txt"; }
  static void Answer(FileDialogResult::Outcome outcome, const std::string& path) {
    // Captured by value, since the runner is called after Answer has returned and its parameters
    // are gone.
    SetSchematicFileDialogRunner([outcome, path](void*, const FileDialogRequest&, bool) {
      SchematicFileChoice choice;
      choice.outcome = outcome;
      choice.path = path;
      // Set for every outcome, but only the failed dialog shows it, as 0x3002 in its message.
      choice.errorCode = 0x3002;
      return choice;
    });
  }
  static void SetTitle(const char* title) {
    std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "%s", title);
    // The revision brings its own "Rev: " and is printed as it stands, while the word "Date" in
    // front of the next field comes from the writer.
    std::snprintf(Doc().gTitleBlock.revision, sizeof Doc().gTitleBlock.revision, "Rev: 3");
    std::snprintf(Doc().gTitleBlock.revised, sizeof Doc().gTitleBlock.revised, "Dec 1, 2026");
  }
  static void Parameter(PartRecord* part, int n, const char* text) {
    // One byte more than strlen for the terminator that strcpy writes. Nothing here frees the
    // copy; it stays with the part.
    part->paramLines[n] = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(part->paramLines[n], text);
  }
};

// A two-page schematic built the way the editing tools leave it.
// The example schematics the suite delivers, read from their files as the
// editor opens them.
TEST_F(BillOfMaterialsTest, ExampleSchematicsMatchTheirGoldenFiles) {
  struct Case {
    const char* example;
    int parts;
  };
  const Case cases[] = {{"bjt_ce_amp", 9}, {"two_page", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example);
    const std::string example = std::string(QV_SOURCE_DIR) + "/resources/examples/" + c.example + ".sch";
    // Storing the read replaces the document, so the second example counts its own 4 parts and not
    // those of the first as well.
    ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(example.c_str(), kReadDocument)), 1);
    const std::string written = Folder() + "/" + c.example + ".txt";
    BomWriteResult result = WriteBillOfMaterials(written);
    EXPECT_EQ(result.outcome, BomWriteResult::kWritten);
    EXPECT_EQ(result.partCount, c.parts);
    const std::string golden =
        std::string(QV_TEST_DATA_DIR) + "/schematic/export/example_" + c.example + ".bom.txt";
    qvtest::ExpectGoldenFile(golden, written);
  }
}

TEST_F(BillOfMaterialsTest, TwoPageSchematicMatchesItsGoldenFile) {
  SetTitle("Amplifier");
  PartRecord* q = Place("QNPN", "Q1", "2N3904", 0, 0);
  PartRecord* rc = Place("R", "RC", "4k7", 200, 0);
  PartRecord* c = Place("C", "C1", "10u", 400, 0);
  Connect(q, 1, rc, 1);
  Connect(rc, 2, c, 1);
  Ground(c, 2);
  LabelPin(q, 2, "IN");
  Parameter(q, 0, ";hFE 200");
  NewPage("Output stage");
  PartRecord* d = Place("D", "D1", "1N4148", 0, 0);
  PartRecord* m = Place("MNMOS", "M1", "BS170", 200, 0);
  Connect(d, 2, m, 1);
  LabelPin(d, 1, "IN");
  BomWriteResult result = WriteBillOfMaterials(Folder() + "/golden.txt");
  EXPECT_EQ(result.outcome, BomWriteResult::kWritten);
  // Three parts on the first page and two on the second: one list covers both pages.
  EXPECT_EQ(result.partCount, 5);
  const std::string golden = std::string(QV_TEST_DATA_DIR) + "/schematic/export/two_page.bom.txt";
  qvtest::ExpectGoldenFile(golden, Folder() + "/golden.txt");
}

TEST_F(BillOfMaterialsTest, ListsMaterialSortedByteWiseWithParameterColumns) {
  SetTitle("Filter");
  PartRecord* r2 = Place("R", "R2", "2k", 0, 0);
  Place("R", "R10", "10k", 100, 0);
  // The semicolon in front is not printed. Slot 1 stays empty on purpose: its column must come out
  // blank, so that 0805 still stands under PARAMETER3.
  Parameter(r2, 0, ";tol 1%");
  Parameter(r2, 2, "0805");
  // This source, the next one and the clock and data symbols are no material. Of the seven parts
  // placed, four are left out and three are listed.
  Place("V", "V1", nullptr, 200, 0);
  Place("I", "I1", nullptr, 300, 0);
  Place(CustomSymbol("UCLOCK", {{-40, 0}}), "U1", nullptr, 400, 0);
  Place(CustomSymbol("UDATA", {{-40, 0}}), "U2", nullptr, 500, 0);
  Place(CustomSymbol("UAND", {{-40, 0}}), "U3", "AND2", 600, 0);

  BomWriteResult result = WriteBillOfMaterials(Bom());
  EXPECT_EQ(result.outcome, BomWriteResult::kWritten);
  EXPECT_EQ(result.partCount, 3);
  // R10 comes before R2 although it was placed later, because the names are compared byte by byte
  // and '1' is less than '2'.
  EXPECT_EQ(ReadFile(Bom()),
            "BOM: Filter\nRev: 3\nDate Dec 1, 2026\n"
            "\nPART# \tREF#    \tVALUE/NAME  \tDEVICE    \tPARAMETER1 \tPARAMETER2 \tPARAMETER3\n"
            "1   \tR10     \t10k         \tresistor  \t \t \t \t\n"
            "2   \tR2      \t2k          \tresistor  \ttol 1%     \t \t0805       \t\n"
            "3   \tU3      \tAND2        \tlogic     \t \t \t \t\n"
            "\nNUMBER OF PARTS: 3\n");
}

TEST_F(BillOfMaterialsTest, DeviceTypeFollowsTheSymbolName) {
  // Some names need only a matching beginning, others must match whole: XOPAMP5 is still an OPAMP,
  // but XMOSFET2 is no longer a MOSFET. Case counts as well, so xopamp gives no type.
  const char* cases[][2] = {
      {"C", "capacitor"},     {"DZ5V1", "diode Zener"},
      {"DLED", "LED"},        {"D1N", "diode"},
      {"M", "N-MOSFET"},      {"MH", "N-MOSFET"},
      {"MPX", "P-MOSFET"},    {"MHP", "P-MOSFET"},
      {"MNMOS", "MOSFET"},    {"Q", "BJT NPN"},
      {"QNPN", "BJT NPN"},    {"QPNP", "BJT PNP"},
      {"QDARL", "BJT"},       {"XOPAMP5", "OPAMP"},
      {"XNMOS1", "N-MOSFET"}, {"XPMOS", "P-MOSFET"},
      {"XMOSFET", "MOSFET"},  {"XMOSFET2", ""},
      {"XAMP", ""},           {"NPN", ""},
      {"T", "tx line"},       {"K", "core"},
      {"E", "VCVS"},          {"H", "CCVS"},
      {"xopamp", ""},
  };
  int x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    PartRecord* part = Place(CustomSymbol(c[0], {{-40, 0}}), "P1", nullptr, x += 50, 0);
    EXPECT_EQ(BomDeviceType(part), c[1]);
  }
}

// The device is the part's own device letter, whatever its symbol is called:
// a resistor drawn by a symbol named MYR is a resistor.
TEST_F(BillOfMaterialsTest, DeviceTypeIsThePartsDeviceLetter) {
  struct Case {
    const char* symbol;
    char letter;
    const char* type;
  };
  const Case cases[] = {
      {"MYR", 'R', "resistor"},      {"BIGCAP", 'C', "capacitor"}, {"MPWR", 'Q', "BJT"},
      {"DZ5V1", 'D', "diode Zener"}, {"ZENER", 'd', "diode"},
  };
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    SymbolRecord* symbol = CustomSymbol(c.symbol, {{-40, 0}});
    // The letter decides first and the name only refines it: DZ5V1 is a Zener diode, while ZENER
    // with the same letter is a plain diode. The lower-case d shows that the letter's case does
    // not matter.
    symbol->deviceLetter[0] = c.letter;
    PartRecord* part = Place(symbol, "P1", nullptr, x += 50, 0);
    EXPECT_EQ(BomDeviceType(part), c.type);
  }
}

TEST_F(BillOfMaterialsTest, CommandReportsOneOutcome) {
  struct Case {
    const char* name;
    std::string path;
    FileDialogResult::Outcome outcome;
    std::vector<std::string> boxes;
  };
  const std::string bom = Folder() + "/made.txt";
  const std::vector<Case> cases = {
      {"saved", bom, FileDialogResult::kChosen, {"BOM (1 parts) saved to:\n\n" + bom}},
      {"cancelled", bom, FileDialogResult::kCancelled, {}},
      {"dialog failed", bom, FileDialogResult::kFailed, {"GetSaveFileName error 0x3002"}},
      {"cannot open",
       Folder() + "/no/such/folder/x.txt",
       FileDialogResult::kChosen,
       {"Cannot open BOM file " + Folder() + "/no/such/folder/x.txt\n\nNo such file or directory."}},
      // A device is no file to replace: refused before anything is written.
      {"device", "/dev/full", FileDialogResult::kChosen, {"Cannot open BOM file /dev/full\n\nIt is not a regular file."}},
  };
  // One part is enough for every case, and it is the 1 in the text of the saved message.
  Place("R", "R1", "1k", 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(c.outcome, c.path);
    // A new log for each case, so that only the boxes of this one export are compared.
    qv::ScopedMessageLog log;
    ExportBillOfMaterials(nullptr);
    EXPECT_EQ(log.Texts(), c.boxes);
  }
  // A full disk: the write failure alone is reported, never a success.
  const std::string full = Folder() + "/full.txt";
  Answer(FileDialogResult::kChosen, full);
  qv::ScopedMessageLog log;
  {
    // While this object lives, files cannot grow past 8 bytes, so the export opens its file but
    // fails while writing. The inner block ends the limit before the result is checked.
    const qvtest::FileSizeLimit limit(8);
    ExportBillOfMaterials(nullptr);
  }
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Cannot write to BOM file " + full + "\n\nFile too large."});
}

TEST_F(BillOfMaterialsTest, AnEmptyPageSaysItHasNoParts) {
  Answer(FileDialogResult::kChosen, Bom());
  qv::ScopedMessageLog log;
  ExportBillOfMaterials(nullptr);
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Circuit has no parts"});
  // The box speaks only of the missing parts, yet the file has been written, with a count of 0.
  EXPECT_NE(ReadFile(Bom()).find("NUMBER OF PARTS: 0\n"), std::string::npos);
}

}  // namespace
