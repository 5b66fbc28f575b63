// Saving subcircuit blocks as models and user parts: into a vendor's
// library (replacing an older definition of the name, keeping every other
// model), as a model file of its own, as a user part file, and the whole
// schematic through Export SPICE Netlist As. The block saved into the
// library simulates in ngspice.
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_library.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/user_part_file.h"
#include "schematic/shell/subckt_dialogs.h"
#include "schematic/simulation/netlist_export.h"
#include "schematic/simulation/subckt_export.h"
#include "tests/engine/qvxspice/engine_run_support.h"
#include "tests/schematic/shell/subckt_fixture.h"
#include "tests/schematic/simulation/saving_user_part_editor.h"

namespace {

using qv::BoxAnswer;

// Binary mode keeps CR LF pairs as they are, which the line end checks below depend on. A file
// that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The tests write this text to a file of their own and export into that copy, so the test data
// itself stays unchanged.
std::string VendorLibrary() {
  return ReadText(std::string(QV_SOURCE_DIR) + "/tests/data/schematic/subckt/vendor_macromodels.lib");
}

// The search is case-sensitive, and the tests rely on it: the vendor's definition is spelled
// ".subckt atten" and an exported one begins with ".SUBCKT", so the two can be counted apart.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Fixture for the export commands. Save dialogs, message boxes and the user part editor are
// replaced by scripted answers, and what the commands passed to the dialog and the editor is kept
// in asked_ and edited_ for the tests to check.
class SubcktExportTest : public SubcktFixture {
 protected:
  void TearDown() override {
    // The runner set by SaveTo captures this fixture, so it must not stay installed after the test
    // object is gone.
    SetSchematicFileDialogRunner(nullptr);
    SubcktFixture::TearDown();
  }
  // The save dialogs answer with the path and filter (1 library, 2 model
  // file) and remember what they were asked.
  void SaveTo(const std::string& path, int filter) {
    // The path and filter are captured by value because the runner outlives this call. It answers
    // later save dialogs the same way until SaveTo is called again.
    SetSchematicFileDialogRunner([this, path, filter](void*, const FileDialogRequest& request, bool) {
      asked_ = request;
      SchematicFileChoice c;
      c.outcome = FileDialogResult::kChosen;
      c.path = path;
      c.filterIndex = filter;
      return c;
    });
  }
  // The attenuator block ATTEN: IN -(RSER)- OUT -(1k)- REF, with RSER a
  // parameter of 1k, closed with its generated symbol; it stays current.
  SubcktRecord* BuildAttenuator() {
    SubcktRecord* block = NewBlock("atten");
    // The answers to both dialogs are queued before SubcktOptions is called, because that call
    // does not return to the test between them.
    dialogs_.Expect("Subcircuit Options", [](FakeSetupForm& f) {
      f.Type(104, "Attenuator with a series resistance");
      f.Click(105);
      return OkResult(f);
    });
    dialogs_.Expect("Subcircuit Parameters", [](FakeSetupForm& f) {
      f.Type(102, "RSER");
      f.Type(103, "1k");
      f.Type(105, "series resistance");
      return OkResult(f);
    });
    SubcktOptions(nullptr);
    PartRecord* in = Pin("PINL", "P1", "IN", 0, 400);
    PartRecord* out = Pin("PINR", "P2", "OUT", 400, 400);
    PartRecord* ref = Pin("PINL", "P3", "REF", 0, 560);
    // The value refers to the parameter by name, so a PARAMS: override on an instance can change
    // the resistance.
    PartRecord* r1 = Place("R", "R1", "{RSER}", 160, 400);
    PartRecord* r2 = Place("RV", "R2", "1k", 320, 480);
    Connect(in, 1, r1, 1);
    Connect(r1, 2, out, 1);
    Connect(r1, 2, r2, 1);
    Connect(r2, 2, ref, 1);
    ExpectSymbolDialog("ATTEN");
    CloseSubcktView();
    // Closing the view left the block, so it is opened again to make it the current circuit, which
    // the export commands are then run on.
    dialogs_.Expect("Open Subcircuit", OkResult);
    OpenSubcktDialog(nullptr);
    EXPECT_EQ(Doc().gCurrentCircuit, block);
    // Drops the boxes shown while building, so that a test which counts or compares messages sees
    // those of its own command only.
    TakeMessages();
    return block;
  }

  // The user part editor, in which the user saves the part as prepared; it
  // remembers the path it was opened on.
  UserPartEditor Editor() {
    return [this](void* owner, UserPart* part, const SymbolRecord* symbol) {
      edited_ = part->path;
      return qvtest::SaveUserPartAsPrepared(owner, part, symbol);
    };
  }

  // The request of the latest save dialog, for checking its title and suggested name.
  FileDialogRequest asked_;
  // The path the editor was last opened on. It stays empty as long as no command opens the editor.
  std::string edited_;
};

TEST_F(SubcktExportTest, BlockSavedIntoAVendorLibrarySimulatesInNgspice) {
  NameSchematic("blocks");
  SubcktRecord* block = BuildAttenuator();
  ASSERT_STREQ(block->name, "ATTEN");
  ASSERT_EQ(block->paramCount, 1);
  ASSERT_NE(block->symbol, nullptr);
  EXPECT_STREQ(block->symbol->name, "XATTEN");
  EXPECT_EQ(block->symbol->pinCount, 3);

  qvtest::EngineProject project("subckt_export");
  const std::string library = project.Write("vendor.lib", VendorLibrary());
  SaveTo(library, 1);
  Answer({BoxAnswer::Yes});  // replace the vendor's older ATTEN
  SaveSubcktAsModel(nullptr);
  EXPECT_EQ(asked_.title, "Save Subcircuit As Model");
  EXPECT_EQ(asked_.initialPath, "ATTEN");
  const std::vector<std::string> boxes = TakeMessages();
  // Boxes after the first two are allowed here; the order of the question and the report is what
  // counts.
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Subcircuit ATTEN is already in model library file.\nDo you want to replace it?");
  EXPECT_EQ(boxes[1], "Subckt ATTEN saved to model file:\n" + library);

  const std::string text = ReadText(library);
  // The vendor's lower-case definition must be gone and exactly one upper-case definition must
  // have taken its place.
  EXPECT_EQ(Count(text, ".subckt atten"), 0) << text;
  EXPECT_EQ(Count(text, ".SUBCKT ATTEN  IN OUT REF\n"), 1) << text;
  // A result of 0 from rfind at position 0 means "starts with": the text in front of the old
  // definition has to survive byte for byte.
  EXPECT_EQ(text.rfind(VendorLibrary().substr(0, VendorLibrary().find("   .subckt atten")), 0), 0u) << text;
  // A neighbouring model keeps its mixed case, tab, continuation line and CR LF ends, so the
  // library is not reformatted around the replacement.
  EXPECT_NE(text.find("\t.SubCkt div2 a b\r\n+  c\r\n"), std::string::npos) << text;
  // The value was typed as 1k and is written out as the plain number 1000.
  EXPECT_NE(text.find("+  RSER = 1000  ; series resistance\n"), std::string::npos) << text;
  // The symbol went into the library's symbol file, which names the library.
  const std::string symbols = ReadText(project.Path("vendor.SYM"));
  EXPECT_NE(symbols.find("[XATTEN"), std::string::npos) << symbols;
  EXPECT_NE(symbols.find("vendor.lib"), std::string::npos) << symbols;

  project.Write("USE.CIR",
                "Attenuators from the vendor library\n"
                ".INC vendor.lib\n"
                "V1 A 0 DC 10\n"
                "X1 A B 0 ATTEN\n"
                "X2 A C 0 ATTEN PARAMS: RSER=3k\n"
                "X3 A D 0 div2\n"
                ".OP\n"
                ".END\n");
  // The circuit includes vendor.lib by its bare name, so the engine is run with the project
  // folder, where the library was written.
  const qv::RunResult run = qvtest::RunEngine({project.Path("USE.CIR"), "-QVS"}, project.folder());
  const std::string listing = ReadText(project.Path("USE.OUT"));
  ASSERT_EQ(run.exitCode, 0) << listing;
  struct Probe {
    const char* vector;
    double volts;
  };
  // With 10 V in, X1 divides by its default RSER: 10 * 1k / (1k + 1k) = 5. X2 overrides it with
  // 3k: 10 * 1k / (3k + 1k) = 2.5. X3 is the vendor's own div2, which must still halve the input
  // to 5.
  const Probe probes[] = {{"v(b)", 5.0}, {"v(c)", 2.5}, {"v(d)", 5.0}};
  for (const Probe& p : probes) {
    std::vector<std::complex<double>> values;
    std::string error;
    ASSERT_TRUE(qvtest::ReadRawVector(project.Path("USE.RAW"), "Operating Point", p.vector, values, error))
        << error << listing;
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0].real(), p.volts, 1e-6) << p.vector;
  }
}

TEST_F(SubcktExportTest, SavingAgainAsksWhetherToReplaceTheDefinition) {
  SubcktRecord* block = BuildAttenuator();
  const std::string library = Folder() + "/own.lib";
  WriteSideFile("own.lib", "* models\n");
  SaveTo(library, 1);
  // The library holds no ATTEN yet, so no answer is queued for this first save. It provides the
  // definition that the cases below run into.
  SaveSubcktAsModel(nullptr);
  TakeMessages();

  struct Case {
    const char* what;
    BoxAnswer answer;
    int definitions;
    // A nullptr is different from "": it means that the question must be the only box, as nothing
    // is saved.
    const char* warning;  // the box after the question, "" when none
  };
  // The cases share one library and depend on their order: one definition stays one after Yes,
  // becomes two after No, and is still two after Cancel.
  const Case cases[] = {
      {"Yes replaces", BoxAnswer::Yes, 1, ""},
      {"No keeps both and says where", BoxAnswer::No, 2, "Duplicate subcircuit ATTEN will be saved to:\n"},
      {"Cancel writes nothing", BoxAnswer::Cancel, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answer({c.answer});
    SaveSubcktAsModel(nullptr);
    const std::string text = ReadText(library);
    EXPECT_EQ(Count(text, ".SUBCKT ATTEN "), c.definitions) << text;
    // The source line is counted along with the definition, so a replacement that left the old
    // header comment behind would fail here.
    EXPECT_EQ(Count(text, "*Source: Quorvane "), c.definitions) << text;
    EXPECT_EQ(text.rfind("* models\n", 0), 0u) << text;
    const std::vector<std::string> boxes = TakeMessages();
    if (c.warning && c.warning[0]) {
      ASSERT_GE(boxes.size(), 2u);
      EXPECT_EQ(boxes[1], c.warning + library);
    }
    if (!c.warning) {
      EXPECT_EQ(boxes.size(), 1u);
    }
  }
  EXPECT_EQ(Doc().gCurrentCircuit, block);
}

TEST_F(SubcktExportTest, ALibraryThatCannotBeRewrittenGetsNothingAppended) {
  BuildAttenuator();
  // The first .ends after atten belongs to keep. Taking it for the end of atten would delete both
  // models, so the export has to give up even though the user agreed to replace.
  const std::string broken =
      "* models\n.subckt atten a b\nr1 a b 1\n* its end line is missing\n"
      ".subckt keep a b\nr1 a b 2\n.ends keep\n";
  WriteSideFile("broken.lib", broken);
  SaveTo(Folder() + "/broken.lib", 1);
  Answer({BoxAnswer::Yes});
  SaveSubcktAsModel(nullptr);
  EXPECT_EQ(ReadText(Folder() + "/broken.lib"), broken);
  const std::vector<std::string> boxes = TakeMessages();
  // The question and the error are the only boxes; a third one could be a report of a save that
  // must not happen.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("has no .ENDS line"), std::string::npos) << boxes[1];
}

TEST_F(SubcktExportTest, AModelFileOfItsOwnIsReplacedOnlyAfterAsking) {
  BuildAttenuator();
  const std::string model = Folder() + "/atten.mod";
  WriteSideFile("atten.mod", "old\n");
  SaveTo(model, 2);
  Answer({BoxAnswer::Cancel});
  SaveSubcktAsModel(nullptr);
  EXPECT_EQ(ReadText(model), "old\n");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"The model file " + model +
                                                     " already exists.\nDo you want to replace the existing file?"});
  // No answer is queued this time, so the box gets the fixture's own reply, and the replacement
  // goes ahead.
  SaveSubcktAsModel(nullptr);
  const std::string text = ReadText(model);
  // A model file is replaced as a whole, unlike a library, where the surrounding text is kept.
  EXPECT_EQ(text.find("old\n"), std::string::npos);
  EXPECT_EQ(Count(text, ".SUBCKT ATTEN  IN OUT REF\n"), 1) << text;
}

TEST_F(SubcktExportTest, UserPartCarriesTheNetlistAndTheSymbolAndLeavesNoTemporaryFiles) {
  SubcktRecord* block = BuildAttenuator();
  const std::string part = Folder() + "/parts/ATTEN.QVP";
  std::filesystem::create_directories(Folder() + "/parts");
  std::snprintf(Session().gPartsFolder, sizeof Session().gPartsFolder, "%s/parts", Folder().c_str());
  // Counts the entries directly in the folder. The parts folder already exists at this point and
  // the part is written inside it, so a higher count afterwards means that a temporary file was
  // left behind.
  const auto before = std::distance(std::filesystem::directory_iterator(Folder()), {});
  SaveSubcktAsUserPart(nullptr, Editor());
  EXPECT_EQ(edited_, part);
  UserPart read;
  ASSERT_TRUE(ReadUserPartFile(part, UserPartPaths::kAsWritten, &read));
  EXPECT_EQ(read.partNumber, "ATTEN");
  EXPECT_EQ(read.modelName, "ATTEN");
  EXPECT_EQ(read.spiceDevice, "X");
  EXPECT_EQ(read.symbolName, "XATTEN");
  EXPECT_EQ(read.description, "Attenuator with a series resistance");
  EXPECT_EQ(read.symbol->pinCount, 3);
  // The part file holds the netlist with CR LF ends, while the same line is saved to a library
  // with a plain LF.
  EXPECT_NE(read.modelText.find(".SUBCKT ATTEN  IN OUT REF\r\n"), std::string::npos) << read.modelText;
  EXPECT_NE(read.modelText.find(".ENDS ATTEN\r\n"), std::string::npos) << read.modelText;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), before);

  // Without a symbol of its own the part gets the box of its pin count,
  // pins named after the block's pins.
  block->symbol = nullptr;
  SaveSubcktAsUserPart(nullptr, Editor());
  ASSERT_TRUE(ReadUserPartFile(part, UserPartPaths::kAsWritten, &read));
  // The symbol name carries the pin count: 3pin for this block, and 2pin for the two-pin schematic
  // in the next test.
  EXPECT_EQ(read.symbolName, "X3pinX2");
  ASSERT_EQ(read.symbol->pinCount, 3);
  EXPECT_STREQ(read.symbol->pins[2].name, "REF");
}

TEST_F(SubcktExportTest, SchematicSavedAsUserPartIsNamedAfterTheFirstWordOfItsTitle) {
  NameSchematic("line driver");
  // The schematic name and the title start with the same word in different case. The part is
  // expected under the lower-case "line", and the full title becomes its description.
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Line driver stage");
  const std::string part = Folder() + "/line.QVP";
  // Without I/O pins there is nothing to connect the part to.
  SaveSchematicAsUserPart(nullptr, Editor());
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"No I/O pins. Cannot save as user part"});
  EXPECT_FALSE(std::filesystem::exists(part));

  PartRecord* in = Pin("PINL", "P1", "IN", 0, 400);
  PartRecord* out = Pin("PINR", "P2", "OUT", 400, 400);
  PartRecord* r = Place("R", "R1", "75", 160, 400);
  Connect(in, 1, r, 1);
  Connect(r, 2, out, 1);
  // Without a parts folder the part goes beside the schematic.
  SaveSchematicAsUserPart(nullptr, Editor());
  EXPECT_EQ(edited_, part);
  UserPart read;
  ASSERT_TRUE(ReadUserPartFile(part, UserPartPaths::kAsWritten, &read));
  EXPECT_EQ(read.partNumber, "line");
  EXPECT_EQ(read.description, "Line driver stage");
  EXPECT_EQ(read.symbolName, "X2pinX2");
  EXPECT_NE(read.modelText.find(".SUBCKT line  IN OUT\r\n"), std::string::npos) << read.modelText;
  // The nodes take the names of the I/O pins they are wired to, which ties the resistor to the
  // pins on the .SUBCKT line.
  EXPECT_NE(read.modelText.find("R1 IN OUT  75"), std::string::npos) << read.modelText;
}

TEST_F(SubcktExportTest, ANameThatIsAPathNeverNamesAFile) {
  SubcktRecord* block = BuildAttenuator();
  // The name is changed only after the block has been built, so the symbol and the earlier steps
  // still use the plain one.
  std::snprintf(block->name, sizeof block->name, "../../ATTEN");
  SaveTo(Folder() + "/x.lib", 1);
  // A marker value: finding "" afterwards proves that the dialog was opened with no suggested
  // name, and not that it was never asked.
  asked_.initialPath = "unset";
  SaveSubcktAsModel(nullptr);
  EXPECT_EQ(asked_.initialPath, "");
  TakeMessages();
  SaveSubcktAsUserPart(nullptr, Editor());
  // The command has to stop before the editor opens, so no path was recorded.
  EXPECT_EQ(edited_, "");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Subcircuit name ../../ATTEN cannot name a user part file"});
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/../../ATTEN.QVP"));
}

TEST_F(SubcktExportTest, NetlistAsSubcircuitTakesTheNameFromItsDialog) {
  SetNetlistAsSubcktRunner(NetlistAsSubcktForm);
  PartRecord* in = Pin("PINL", "P1", "IN", 0, 400);
  PartRecord* r = Place("R", "R1", "50", 160, 400);
  Connect(in, 1, r, 1);
  Ground(r, 2);
  const std::string library = Folder() + "/lib.lib";
  WriteSideFile("lib.lib", VendorLibrary());
  // The runner captures the local library path by reference, so it has to be removed before this
  // test returns.
  SetNetlistExportRunner([&](void*, NetlistExportChoice* choice) {
    choice->path = library;
    choice->filter = 3;
    return 1;
  });
  dialogs_.Expect("Netlist As Subcircuit", [](FakeSetupForm& f) {
    // The form suggests the library's file name without its extension. Typing atten instead makes
    // it collide with the vendor's definition.
    EXPECT_EQ(f.Text(102), "lib");
    f.Type(102, "atten");
    f.Type(101, "terminated input");
    return OkResult(f);
  });
  Answer({BoxAnswer::Yes});
  ExportNetlistAs(nullptr);
  SetNetlistExportRunner(nullptr);
  SetNetlistAsSubcktRunner(nullptr);
  // The question is the only box expected; unlike saving a block as a model, this command reports
  // no success.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "Subcircuit atten is already in model library file.\n Do you want to replace it?"});
  const std::string text = ReadText(library);
  EXPECT_EQ(Count(text, ".subckt atten"), 0) << text;
  // The grounded end of the resistor does not become a pin, so IN stands alone, and the text typed
  // into the form follows as a comment line.
  EXPECT_NE(text.find(".SUBCKT atten  IN\n* terminated input\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t.SubCkt div2 a b"), std::string::npos) << text;
}

}  // namespace
