// Every file the schematic editor writes, on a full disk: the old file stays
// whole, no temporary file is left, and the message says that writing
// failed and names the file (it is never taken for a file that cannot be
// opened, and nothing is reported as saved).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "schematic/drawing/symbol_file_commands.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library_save.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/user_part_file.h"
#include "schematic/shell/bill_of_materials.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/symbol_code_dialog.h"
#include "schematic/simulation/part_list_export.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/common/full_disk.h"
#include "tests/schematic/simulation/compile_fixture.h"

namespace {

constexpr const char* kOldText = "the old file\n";

class WritersOnFullDiskTest : public CompileFixture {
 protected:
  void TearDown() override {
    SetSchematicFileDialogRunner({});
    CompileFixture::TearDown();
  }
  // The export dialogs choose path.
  static void Choose(const std::string& path) {
    SetSchematicFileDialogRunner([path](void*, const FileDialogRequest&, bool) {
      SchematicFileChoice choice;
      choice.outcome = FileDialogResult::kChosen;
      choice.path = path;
      return choice;
    });
  }
  std::string Path(const std::string& name) const { return Folder() + "/" + name; }
  void WriteOld(const std::string& path) const { std::ofstream(path, std::ios::binary) << kOldText; }
};

TEST_F(WritersOnFullDiskTest, EveryWriterKeepsTheOldFileWhole) {
  SimpleCircuit();
  Text(".op", 0, 100);
  NameSchematic("plan");
  const std::string sch = Path("plan.sch");
  ASSERT_EQ(SaveSchematicToPath(sch.c_str()), 1);  // the file the backup copies
  TakeMessages();
  UserPart part;
  part.partNumber = "DIV1";
  part.modelName = "DIV";
  part.hasModelText = true;
  part.modelText = ".SUBCKT DIV IN OUT\r\nR1 IN OUT 1k\r\nR2 OUT 0 1k\r\n.ENDS\r\n";
  SymbolRecord* symbol = CustomSymbol("DIVIDER", {{-16, 0}, {16, 0}});

  struct Writer {
    const char* name;
    std::string file;  // the file it replaces
    std::function<void()> write;
    std::string message;  // the message naming it (empty: the writer reports nothing)
  };
  const std::string bks = Path("plan.bks");
  const std::vector<Writer> writers = {
      {"schematic", Path("other.sch"), [&] { SaveSchematicToPath(Path("other.sch").c_str()); },
       "Error writing to schematic file:\n" + Path("other.sch") + "\n\nFile too large."},
      // The old backup is kept.
      {"backup", bks, [&] { EXPECT_FALSE(BackupOnFirstSave(sch.c_str(), 1)); },
       "Error writing backup file:\n" + bks + "\n\nFile too large.\n\nThe next save tries the backup again."},
      {"netlist", Path("plan.CIR"), [&] { Compile(0); },
       "Cannot write to SPICE file " + Path("plan.CIR") + "\n\nFile too large."},
      // The map goes to the disk with the netlist, as one set, whose first
      // file is the netlist: the failure names that.
      {"netlist map", Path("plan.MAP"), [&] { Compile(0); },
       "Cannot write to SPICE file " + Path("plan.CIR") + "\n\nFile too large."},
      {"bill of materials", Path("plan.bom"),
       [&] {
         Choose(Path("plan.bom"));
         ExportBillOfMaterials(nullptr);
       },
       "Cannot write to BOM file " + Path("plan.bom")},
      {"part list", Path("plan.parts"),
       [&] {
         Choose(Path("plan.parts"));
         ExportPartList(nullptr);
       },
       "Cannot write to part list file " + Path("plan.parts")},
      {"symbol index list", Path("index.txt"), [&] { WriteSymbolIndex(nullptr, Path("index.txt").c_str(), 1); },
       "Error writing index file:\n" + Path("index.txt")},
      {"symbol library", Path("mine.sym"), [&] { SaveSymbolToLibrary(Path("mine.sym").c_str(), symbol, "A divider"); },
       "Error writing symbol file:\n" + Path("mine.sym")},
      {"symbol code", Path("code.sym"),
       [&] { EXPECT_EQ(WriteSymbolCodeText(Path("code.sym"), std::string(200, 'x')), -1); }, ""},
      {"symbol for the code editor", Path("sym.tmp"), [&] { WriteSymbolCodeFile(Path("sym.tmp").c_str(), symbol); },
       "Error writing symbol code temporary file:\n" + Path("sym.tmp")},
      {"user part", Path("div.qvp"), [&] { WriteUserPartFile(part, Path("div.qvp")); },
       "Error writing part file:\n" + Path("div.qvp")},
      {"list of runs", Path("plan.RUNS"), [&] { ListRunOutput(Path("plan.RUNS").c_str(), Path("plan.2.OUT")); },
       "Error writing multiple/parallel runs info file:\n" + Path("plan.RUNS") + "\n\nFile too large."},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    WriteOld(w.file);
    {
      qvtest::FileSizeLimit limit(16);
      w.write();
    }
    EXPECT_EQ(CompileFixture::ReadFile(w.file), kOldText);
    EXPECT_TRUE(qvtest::HiddenFiles(Folder()).empty());
    const std::vector<std::string> messages = TakeMessages();
    if (!w.message.empty()) {
      EXPECT_NE(std::find(messages.begin(), messages.end(), w.message), messages.end())
          << testing::PrintToString(messages);
    }
    for (const std::string& m : messages) {
      EXPECT_NE(m.rfind("Cannot open", 0), 0u) << m;
      EXPECT_EQ(m.find("saved"), std::string::npos) << m;
    }
  }
}

}  // namespace
