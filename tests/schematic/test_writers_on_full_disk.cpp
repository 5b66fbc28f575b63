// Every file the schematic editor writes, on a full disk: the old file stays
// whole, no temporary file is left, and the message says that writing
// failed and names the file (it is never taken for a file that cannot be
// opened, and nothing is reported as saved).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "schematic/drawing/symbol_file_commands.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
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
  void WriteOld(const std::string& path) const { std::ofstream(path, std::ios::binary) << kOldText; }

  // Every writer's file in folder, written while onFullDisk holds the disk
  // full: the old file stays, nothing of the write is left, and the message
  // names the file and gives reason, the system's reason of the write that
  // failed.
  void CheckEveryWriter(const std::string& folder, const std::function<void(const std::function<void()>&)>& onFullDisk,
                        const std::string& reason) {
    const auto Path = [&](const std::string& name) { return folder + "/" + name; };
    SimpleCircuit();
    Text(".op", 0, 100);
    SetSchematicPath(Path("plan.sch").c_str());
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
    const std::string why = "\n\n" + reason;
    const std::vector<Writer> writers = {
        {"schematic", Path("other.sch"), [&] { SaveSchematicToPath(Path("other.sch").c_str()); },
         "Error writing to schematic file:\n" + Path("other.sch") + why},
        // The old backup is kept.
        {"backup", bks, [&] { EXPECT_FALSE(BackupOnFirstSave(sch.c_str(), 1)); },
         "Error writing backup file:\n" + bks + why + "\n\nThe next save tries the backup again."},
        {"netlist", Path("plan.CIR"), [&] { Compile(0); }, "Cannot write to SPICE file " + Path("plan.CIR") + why},
        // The map goes to the disk with the netlist, as one set, whose first
        // file is the netlist: the failure names that.
        {"netlist map", Path("plan.MAP"), [&] { Compile(0); }, "Cannot write to SPICE file " + Path("plan.CIR") + why},
        {"bill of materials", Path("plan.bom"),
         [&] {
           Choose(Path("plan.bom"));
           ExportBillOfMaterials(nullptr);
         },
         "Cannot write to BOM file " + Path("plan.bom") + why},
        {"part list", Path("plan.parts"),
         [&] {
           Choose(Path("plan.parts"));
           ExportPartList(nullptr);
         },
         "Cannot write to part list file " + Path("plan.parts") + why},
        {"symbol index list", Path("index.txt"), [&] { WriteSymbolIndex(nullptr, Path("index.txt").c_str(), 1); },
         "Error writing index file:\n" + Path("index.txt") + why},
        {"symbol library", Path("mine.sym"), [&] { SaveSymbolToLibrary(Path("mine.sym").c_str(), symbol, "A divider"); },
         "Error writing symbol file:\n" + Path("mine.sym") + why},
        {"symbol code", Path("code.sym"),
         [&] { EXPECT_EQ(WriteSymbolCodeText(Path("code.sym"), std::string(200, 'x')), -1); }, ""},
        {"symbol for the code editor", Path("sym.tmp"), [&] { WriteSymbolCodeFile(Path("sym.tmp").c_str(), symbol); },
         "Error writing symbol code temporary file:\n" + Path("sym.tmp") + why},
        {"user part", Path("div.qvp"), [&] { WriteUserPartFile(part, Path("div.qvp")); },
         "Error writing part file:\n" + Path("div.qvp") + why},
        {"list of runs", Path("plan.RUNS"), [&] { ListRunOutput(Path("plan.RUNS").c_str(), Path("plan.2.OUT")); },
         "Error writing multiple/parallel runs info file:\n" + Path("plan.RUNS") + why},
    };
    for (const Writer& w : writers) {
      SCOPED_TRACE(w.name);
      WriteOld(w.file);
      onFullDisk(w.write);
      EXPECT_EQ(CompileFixture::ReadFile(w.file), kOldText);
      EXPECT_TRUE(qvtest::HiddenFiles(folder).empty());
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
};

// A file size limit stops the writes as a full disk would.
TEST_F(WritersOnFullDiskTest, EveryWriterKeepsTheOldFileWhole) {
  CheckEveryWriter(
      Folder(),
      [](const std::function<void()>& write) {
        qvtest::FileSizeLimit limit(16);
        write();
      },
      "File too large.");
}

// A disk of its own that fills up, as a real one does.
TEST_F(WritersOnFullDiskTest, EveryWriterOnARealFullDiskNamesTheFileAndSaysWhy) {
  qvtest::SmallDisk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk takes the superuser";
  CheckEveryWriter(
      disk.path(),
      [&](const std::function<void()>& write) {
        disk.Fill();
        write();
        std::remove((disk / "filler").c_str());
      },
      "No space left on device.");

  // A symbol library's index, made again as the library opens after a
  // change: the library opens with its index in memory, the old index file
  // stays, and the message says why it was not replaced.
  const std::string library = disk / "lib.sym";
  std::filesystem::copy_file(Session().gSymbolLibrary.fullPath, library);
  CloseSymbolLibrary();
  SetSymbolLibraryPath(library.c_str(), nullptr);
  ASSERT_EQ(OpenSymbolLibrary(), 1);
  const std::string index = Session().gSymbolIndexPath;
  const std::string old = CompileFixture::ReadFile(index);
  ASSERT_FALSE(old.empty()) << index;
  std::ofstream(library, std::ios::app) << "\n";
  disk.Fill();
  TakeMessages();
  CloseSymbolLibrary();
  SetSymbolLibraryPath(library.c_str(), nullptr);
  EXPECT_EQ(OpenSymbolLibrary(), 1);
  EXPECT_EQ(CompileFixture::ReadFile(index), old);
  EXPECT_TRUE(qvtest::HiddenFiles(disk.path()).empty());
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error creating symbol index file " + index + "\n\nNo space left on device."});
  CloseSymbolLibrary();
  OpenDefaultSymbolLibrary();
}

}  // namespace
