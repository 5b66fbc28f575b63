/*
 * Draws small circuits in the program's document, compiles them to a SPICE netlist and a cross
 * reference map, and checks the result code, the messages and the text of the files. Most tests go
 * through the fixture's Compile, which works on Doc() and the paths stored in it; a few call
 * CompileNetlist with a document and inputs of their own. Answers to questions must be queued
 * before the compile that asks them, and TakeMessages empties the record, so it is called between
 * compiles. In these tests 1 means compiled, 0 a netlist or statement that could not be written,
 * and -1 a cancelled question or an error in the circuit.
 */
#include "schematic/simulation/netlist_compiler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "schematic/shell/document_lifecycle.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/page_objects.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_utils.h"
#include "schematic/simulation/netlist_export.h"
#include "schematic/simulation/netlist_file.h"
#include "tests/common/full_disk.h"
#include "tests/schematic/simulation/compile_fixture.h"

namespace {

using qvtest::FileSizeLimit;

class NetlistCompilerTest : public CompileFixture {
 protected:
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

// The whole netlist is compared, not parts of it, which pins the order title, revision, command
// texts, parts, .END, and also the blanks at the line ends.
TEST_F(NetlistCompilerTest, OneCircuitInItsOrder) {
  SimpleCircuit();
  Text(".op", 0, 100);
  EXPECT_EQ(Compile(0), 1);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(Netlist(),
            "Simple\n"
            "\n#REVISION: Rev: 0\n"
            ".op\n"
            "V1 IN 0  1  \n"
            "R1 IN 0  1k  \n"
            "\n.END\n");
  EXPECT_EQ(LastNetlistText(), Netlist());
  // Node 0 has two part pins and no wires, because both pins are grounded by symbols and not by
  // drawn lines.
  EXPECT_TRUE(Contains(Map(), " NODE  NAME         WIRES   PART PINS\n\n    0  0                0   V1(2),R1(2)\n\n"));
}

// The compile writes where its inputs say, for the engine they name, and
// gives back what it wrote and showed; the document keeps its own netlist.
TEST_F(NetlistCompilerTest, CompileTakesItsInputsAndGivesBackItsResult) {
  // The setup is made active with its bias state on so that the .OPTION SAVEOPB line has a reason
  // to appear. The loop then shows that the engine decides: option 0 gets the line, option 1 does
  // not.
  SimpleCircuit();
  Doc().gSimSetup.active = 1;
  Doc().gSimSetup.biasState = 1;
  WriteSideFile("extra.MIS", ".tran 1u 1m\n");
  const std::string own = Doc().gNetlistPath;
  NetlistCompileInputs inputs = NetlistCompileInputsOf(Doc(), Session());
  inputs.netlistPath = Folder() + "/other.CIR";
  inputs.userCommandsName = "extra.MIS";
  for (int engine : {0, 1}) {
    SCOPED_TRACE(engine);
    inputs.engine.simulatorOption = engine;
    NetlistCompileResult result = CompileNetlist(Doc(), inputs, kCompileForRun);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.netlistPath, Folder() + "/other.CIR");
    EXPECT_EQ(result.mapPath, Folder() + "/other.MAP");
    // V1 and R1 are the two statements; the .INC line and the options are not counted.
    EXPECT_EQ(result.statementCount, 2);
    EXPECT_TRUE(result.outputCommands);
    EXPECT_TRUE(result.messages.empty());
    std::string text = ReadFile(result.netlistPath);
    EXPECT_TRUE(Contains(text, "\n.INC extra.MIS\n")) << text;
    EXPECT_EQ(Contains(text, ".OPTION SAVEOPB"), engine == 0) << text;
    EXPECT_TRUE(Contains(ReadFile(result.mapPath), "NETLIST CROSS REFERENCE MAP"));
  }
  // The other path and engine were given in the inputs alone, so the document's path and the
  // session's engine must be unchanged, and no file may exist at the document's own path.
  EXPECT_EQ(std::string(Doc().gNetlistPath), own);
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_EQ(Session().gSimulatorOption, 0);

  // The questions stay where they were, and the result lists them.
  Doc().gSimSetup.active = 0;
  // With the setup inactive and no file called none.MIS in the folder, nothing asks for an
  // analysis, so the compile has to put its question. The same text must reach both the box on the
  // screen and the result's list.
  inputs.userCommandsName = "none.MIS";
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  NetlistCompileResult cancelled = CompileNetlist(Doc(), inputs, kCompileForRun);
  EXPECT_EQ(cancelled.code, -1);
  ASSERT_EQ(cancelled.messages.size(), 1u);
  EXPECT_EQ(cancelled.messages[0].text, "No analysis commands specified");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"No analysis commands specified"});
}

// From a file to a netlist through arguments alone: the document a read
// gives back compiles before it becomes the program's document, to the same
// netlist it gives once stored.
TEST_F(NetlistCompilerTest, ADocumentReadCompilesBeforeItIsStored) {
  SimpleCircuit();
  Text(".op", 0, 100);
  const std::string path = Doc().gSchematicPath;
  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  SchematicReadResult read = ReadSchematicFile(path, kReadDocument);
  ASSERT_EQ(read.read, 1);
  ASSERT_NE(read.document, nullptr);
  NetlistCompileInputs inputs = NetlistCompileInputsOf(*read.document, Session());
  inputs.netlistPath = Folder() + "/before.CIR";
  NetlistCompileResult before = CompileNetlist(*read.document, inputs, kCompileForRun);
  EXPECT_EQ(before.code, 1);
  EXPECT_TRUE(before.messages.empty());
  // The program's document stayed empty all along.
  EXPECT_EQ(Doc().gSubcktListHead, nullptr);
  // The move hands the document over to the program, so read is not used after this. The inputs
  // are reused with only the netlist path changed, which leaves the storing as the one real
  // difference between the two compiles.
  EXPECT_EQ(StoreSchematicRead(std::move(read)), 1);
  TakeMessages();
  inputs.netlistPath = Folder() + "/after.CIR";
  NetlistCompileResult after = CompileNetlist(Doc(), inputs, kCompileForRun);
  EXPECT_EQ(after.code, 1);
  const std::string text = ReadFile(before.netlistPath);
  EXPECT_TRUE(Contains(text, "R1 IN 0  1k  \n")) << text;
  // The files have different names, before.CIR and after.CIR, so this equality also means a
  // netlist does not contain its own file name.
  EXPECT_EQ(text, ReadFile(after.netlistPath));
}

// Two documents read from their files and compiled by turns, neither of
// them the program's, each give their own netlist and map: the compile
// works on the document it is given, so nothing of one compile, nor of the
// program's document, finds its way into another.
TEST_F(NetlistCompilerTest, TwoDocumentsCompiledByTurnsEachGiveTheirOwnNetlist) {
  // Well inside the sheet: the save leaves out parts that reach beyond it.
  SimpleCircuit({200, 200});
  Text(".op", 200, 300);
  const std::string pathA = Folder() + "/first.sch";
  ASSERT_EQ(WriteSchematicFile(pathA.c_str()), 0);
  // The second has another value, title and a second page of its own.
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Second");
  // The program's document is edited in place and saved again under another name, so the first
  // file keeps 1k while the second gets 2k. The value is found by reference because SimpleCircuit
  // gives no pointer to its parts here.
  for (PartRecord* p = Doc().gPartListHead; p; p = p->next)
    if (std::strcmp(p->reference, "R1") == 0) std::snprintf(p->value, sizeof p->value, "%s", "2k");
  NewPage("Load");
  PartRecord* load = Place("RV", "R7", "47", 300, 200);
  LabelPin(load, 1, "IN");
  Ground(load, 2);
  const std::string pathB = Folder() + "/second.sch";
  ASSERT_EQ(WriteSchematicFile(pathB.c_str()), 0);
  // Each document gets marks that the others lack: the first has R1 of 1k and no R7, the second R7
  // of 47, the program's own R7 of 9k and its own title. Any text that crosses over can therefore
  // be traced to its source.
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Program's own");
  std::snprintf(load->value, sizeof load->value, "%s", "9k");
  const std::string pathOwn = Folder() + "/own.sch";
  ASSERT_EQ(WriteSchematicFile(pathOwn.c_str()), 0);

  SchematicReadResult readA = ReadSchematicFile(pathA, kReadDocument);
  SchematicReadResult readB = ReadSchematicFile(pathB, kReadDocument);
  ASSERT_TRUE(readA.read == 1 && readA.document && readB.read == 1 && readB.document);
  // The program's document is a third one, left alone by the compiles.
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(pathOwn, kReadDocument)), 1);
  TakeMessages();
  // These values are copied before the first compile and compared after the last; the statement
  // count matters most, since each compile sets one in the document it works on.
  const std::string ownPath = Doc().gNetlistPath;
  const int ownPage = Doc().gCurrentPage;
  const int ownStatements = Doc().gStatementCount;
  const TitleBlock ownTitle = Doc().gTitleBlock;

  // The references point into the documents that readA and readB hold, so both results must stay
  // in scope until the end of the test.
  SchematicDocument& a = *readA.document;
  SchematicDocument& b = *readB.document;
  // Netlist and map are joined into one string so that a single comparison covers both. Stable
  // replaces what varies, such as the date and the folder, with fixed marks; without it two
  // compiles of one document could differ for reasons that have nothing to do with its content.
  auto compile = [this](SchematicDocument& document, const std::string& name) {
    NetlistCompileInputs inputs = NetlistCompileInputsOf(document, Session());
    inputs.netlistPath = Folder() + "/" + name + ".CIR";
    NetlistCompileResult result = CompileNetlist(document, inputs, kCompileNoOutputCheck);
    EXPECT_EQ(result.code, 1) << name;
    for (const qv::BoxRequest& box : result.messages) ADD_FAILURE() << name << ": " << box.text;
    return Stable(ReadFile(result.netlistPath)) + "\n---\n" + Stable(ReadFile(result.mapPath));
  };
  // The order A, B, A, B matters: each document's second compile comes after one of the other
  // document, so anything left behind shows as a difference between its two texts. The checks that
  // follow look at the first texts themselves, which equality alone would not prove right.
  const std::string a1 = compile(a, "a1");
  const std::string b1 = compile(b, "b1");
  const std::string a2 = compile(a, "a2");
  const std::string b2 = compile(b, "b2");
  EXPECT_EQ(a1, a2);
  EXPECT_EQ(b1, b2);
  EXPECT_TRUE(Contains(a1, "Simple\n")) << a1;
  EXPECT_TRUE(Contains(a1, "V1 IN 0  1  \n")) << a1;
  EXPECT_TRUE(Contains(a1, "R1 IN 0  1k  \n")) << a1;
  EXPECT_FALSE(Contains(a1, "R7 ")) << a1;
  EXPECT_TRUE(Contains(b1, "Second\n")) << b1;
  EXPECT_TRUE(Contains(b1, "R1 IN 0  2k  \n")) << b1;
  EXPECT_TRUE(Contains(b1, "R7 IN 0  47  \n")) << b1;
  for (const std::string* text : {&a1, &b1}) {
    EXPECT_FALSE(Contains(*text, "Program's own")) << *text;
    EXPECT_FALSE(Contains(*text, "9k")) << *text;
  }
  // The compiles kept to their documents: their statement counts and open
  // files stayed with them, the program's document is as it was.
  EXPECT_EQ(a.gStatementCount, 2);
  EXPECT_EQ(b.gStatementCount, 3);
  EXPECT_EQ(Doc().gStatementCount, ownStatements);
  EXPECT_EQ(Doc().gCurrentPage, ownPage);
  EXPECT_EQ(std::memcmp(&Doc().gTitleBlock, &ownTitle, sizeof ownTitle), 0);
  // Null file pointers in all three documents show that each compile closed its files and did not
  // open them through another document.
  for (const SchematicDocument* d : {&a, &b, &Doc()}) {
    EXPECT_EQ(d->gNetlistFile, nullptr);
    EXPECT_EQ(d->gMapFile, nullptr);
  }
  EXPECT_EQ(Doc().gNetlistPath, ownPath);
  EXPECT_TRUE(TakeMessages().empty());

  // The program's document still compiles to its own netlist.
  const std::string own = compile(Doc(), "own");
  EXPECT_TRUE(Contains(own, "Program's own\n")) << own;
  EXPECT_TRUE(Contains(own, "R7 IN 0  9k  \n")) << own;
  // These two documents were never stored as the program's, so the test has to release their
  // contents itself.
  FreeDocument(a);
  FreeDocument(b);
}

// The bad page comes first and a good one last, so a compile that kept only the last page's result
// would return 1. The good page must still be written, as the netlist is meant to be readable next
// to the map's report.
TEST_F(NetlistCompilerTest, AFailingPageFailsTheWholeCompile) {
  SimpleCircuit();
  // Two labels on one wire: bad labels on page 1.
  AddWire(300, 0, 400, 0);
  AddLabel("A", 310, 0);
  AddLabel("B", 360, 0);
  NewPage("Fine page");
  SimpleCircuit();
  Text(".op", 0, 100);
  EXPECT_EQ(Compile(0), -1);
  EXPECT_EQ(TakeMessages().back(), "Page 1: 1 bad pin/wire labels found - see MAP file");
  EXPECT_TRUE(Contains(Netlist(), "\n* PAGE 2 (Rev: 1): Simple\n.op\nV1 IN 0  1  \n")) << Netlist();
  // Only the text before the second page's heading is searched, because that page has an R1 of its
  // own. If the heading were not found, substr would take the whole netlist and the check would
  // fail on that R1.
  EXPECT_FALSE(Contains(Netlist().substr(0, Netlist().find("* PAGE 2")), "R1 "));
  EXPECT_EQ(Doc().gCurrentPage, 1);
}

// Cancel is given for page 1 while page 2 has nothing wrong with it. The result must stay -1 past
// the good page, and the single message shows that no further question is asked.
TEST_F(NetlistCompilerTest, ACancelledQuestionOnAnEarlierPageFailsTheCompile) {
  SimpleCircuit();
  Place("RV", "R9", "1", 400, 0);  // two open pins
  NewPage("Second");
  SimpleCircuit();
  Text(".op", 0, 100);
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_EQ(Compile(0), -1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"2 open pins - see MAP file"});
}

// The page without parts is placed last, where its lack of statements would decide the result if
// only the final page counted. Its .tran text also serves as the circuit's analysis command, so no
// question is expected.
TEST_F(NetlistCompilerTest, PagesWithoutPartsAreNoFailure) {
  SimpleCircuit();
  NewPage("Notes");
  Text(".tran 1u 1m", 0, 100);
  EXPECT_EQ(Compile(0), 1);  // the notes page is last
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(Contains(Netlist(), "\n* PAGE 2 (Rev: 1): Notes\n.tran 1u 1m\n\n.END\n")) << Netlist();

  // Nothing but texts anywhere: an empty netlist, said so, and no failure.
  SavePageState(Doc().gCurrentPage);
  for (int i = 0; i < Doc().gPageCount; ++i) FreePage(i);
  Doc().gPageCount = 1;
  GoToPage(0);
  NewTopLevelCircuit();
  Text("* only notes", 0, 100);
  EXPECT_EQ(Compile(1), 1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Circuit has no parts - netlist empty"});
}

// One parameter line of 5000 characters makes the statement too long once the reference, nodes and
// value are added. The statement is left out whole and not cut short, the other parts are still
// written, and the result is 0 so that the netlist does not pass as complete.
TEST_F(NetlistCompilerTest, StatementLongerThanTheBufferFailsAndIsNotWritten) {
  SimpleCircuit();
  Text(".op", 0, 100);
  PartRecord* r = Place("RV", "R2", "1k", 200, 0);
  LabelPin(r, 1, "IN");
  Ground(r, 2);
  std::string huge(5000, 'x');
  // The part keeps a pointer, so it is given a copy of its own and not the buffer of the local
  // string.
  r->paramLines[0] = DuplicateString(huge.c_str());
  EXPECT_EQ(Compile(0), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"SPICE netlist statement for part R2 exceeds buffer size 5013"});
  EXPECT_FALSE(Contains(Netlist(), "R2 "));
  EXPECT_TRUE(Contains(Netlist(), "R1 IN 0  1k  \n"));
}

TEST_F(NetlistCompilerTest, FullDiskIsReportedAndTheCompileFails) {
  SimpleCircuit();
  Text(".op", 0, 100);
  // A device in the netlist's place is refused, and the link to it stays.
  std::string link = Folder() + "/device.CIR";
  ASSERT_EQ(::symlink("/dev/full", link.c_str()), 0);
  std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s", link.c_str());
  EXPECT_EQ(Compile(0), 0);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"Cannot open spice netlist file " + link + "\n\nIt is not a regular file."});
  struct stat st;
  // lstat looks at the link itself, where stat would follow it and report the device. The link
  // must still be there, neither replaced by a netlist nor renamed to a backup.
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/device.MAP"));
  // A full disk: the netlist and its map, which fail together.
  const std::string full = Folder() + "/full.CIR";
  std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s", full.c_str());
  {
    // The limit is too small for either file and ends with this block, so the rest of the test can
    // write again. Both failures are reported, the map's before the netlist's.
    const qvtest::FileSizeLimit limit(8);
    EXPECT_EQ(Compile(0), 0);
  }
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                "Error writing netlist map file " + Folder() + "/full.MAP\n\nFile too large.",
                                "Cannot write to SPICE file " + full + "\n\nFile too large."}));
  EXPECT_FALSE(std::filesystem::exists(full));
  // The map of a netlist that was not written is not written either.
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/full.MAP"));
}

// A folder that may not be written (an installed example's, here one of
// the kernel's that refuses the super-user too): the message says to save
// the schematic elsewhere first.
TEST_F(NetlistCompilerTest, NetlistInAFolderThatCannotBeWrittenSaysWhereToSave) {
  // The advice about saving elsewhere goes with the permission error. The next test fails with
  // another reason for the same step and expects the message to end after that reason.
  SimpleCircuit();
  Text(".op", 0, 100);
  const std::string refused = "/sys/kernel/qv_example.CIR";
  std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s", refused.c_str());
  EXPECT_EQ(Compile(0), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot open spice netlist file " + refused +
                                                     "\n\nPermission denied.\n\nThe simulation writes its files "
                                                     "beside the schematic, and this folder cannot be written. Save "
                                                     "the schematic in a folder of your own (File > Save As), then "
                                                     "run it from there."});
}

TEST_F(NetlistCompilerTest, NetlistThatCannotBeWrittenKeepsTheOldOne) {
  SimpleCircuit();
  Text(".op", 0, 100);
  WriteSideFile("notes.txt", "x");
  std::string inside = Folder() + "/notes.txt/circuit.CIR";  // a file in the way of the folder
  std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s", inside.c_str());
  EXPECT_EQ(Compile(0), 0);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"Cannot open spice netlist file " + inside + "\n\nNot a directory."});

  // The second half goes back to a path that can be opened and fails later, while the text is
  // being written. An earlier netlist must survive that, which works only if it is replaced after
  // the new one is complete.
  NameSchematic("circuit");
  WriteSideFile("circuit.CIR", "old netlist\n");
  {
    // A file size limit stops every writer, the super-user too (permissions
    // would not): the new netlist cannot be written beside the old one.
    FileSizeLimit limit(1);
    EXPECT_EQ(Compile(0), 0);
  }
  EXPECT_EQ(TakeMessages().back(), "Cannot write to SPICE file " + Folder() + "/circuit.CIR\n\nFile too large.");
  EXPECT_EQ(Netlist(), "old netlist\n");
}

// The file is written by hand before the first compile, so the backup's content can only have come
// from the netlist that stood at that path.
TEST_F(NetlistCompilerTest, PreviousNetlistBecomesTheBackup) {
  SimpleCircuit();
  Text(".op", 0, 100);
  WriteSideFile("circuit.CIR", "previous\n");
  EXPECT_EQ(Compile(0), 1);
  EXPECT_EQ(ReadFile(Doc().gBackupPath), "previous\n");
}

// The two rails are on different pages and differ in case, VCC with 5 and vcc with 12, so the
// check has to compare names without case and across pages. It must also come before the netlist
// is opened, as no file may be left, and it must return to the page that was current.
TEST_F(NetlistCompilerTest, RailWithTwoVoltagesStopsBeforeAnythingIsWritten) {
  SimpleCircuit();
  PartRecord* r = Place("RV", "R5", "1k", 300, 0);
  Rail("VCC", "5", Pin(r, 1));
  Ground(r, 2);
  NewPage("Two");
  PartRecord* r2 = Place("RV", "R6", "1k", 300, 0);
  Rail("vcc", "12", Pin(r2, 1));
  Ground(r2, 2);
  EXPECT_EQ(Compile(0), -1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Multiple voltage values not allowed for power rail VCC"});
  EXPECT_FALSE(std::filesystem::exists(Doc().gNetlistPath));
  EXPECT_EQ(Doc().gCurrentPage, 1);
}

// The steps build on each other: nothing asks for output, then a setup runs a DC sweep but saves
// no data, then a side file takes over. The first two raise different questions, and the third
// none.
TEST_F(NetlistCompilerTest, OutputQuestionWhenNothingAsksForOutput) {
  SimpleCircuit();
  // No answer is queued here, and the box then counts as answered with OK, so the compile goes on
  // and returns 1.
  EXPECT_EQ(Compile(0), 1);  // OK
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"No analysis commands specified"});
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_EQ(Compile(0), -1);
  TakeMessages();
  EXPECT_EQ(Compile(1), 1);  // Save & Exit asks nothing
  EXPECT_TRUE(TakeMessages().empty());
  Doc().gSimSetup.active = 1;
  Doc().gSimSetup.saveState = 0;
  Doc().gSimSetup.dcState = 1;
  std::strcpy(Doc().gSimSetup.dcVariable, "V1");
  EXPECT_EQ(Compile(0), 1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"No data output options specified in simulation setup"});
  Doc().gSimSetup.active = 0;
  // The setup is switched off again, so the side file named after the schematic is the only thing
  // left that can keep the question away. It is included by name and its text is not copied into
  // the netlist.
  WriteSideFile("circuit.MIS", ".tran 1u 1m\n");
  EXPECT_EQ(Compile(0), 1);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(Contains(Netlist(), "\n#REVISION: Rev: 0\n\n.INC circuit.MIS\n"));
}

// The revision goes up once for an edit, not once for a compile: the third compile follows no
// change and stays at 1.
TEST_F(NetlistCompilerTest, RevisionIsStampedAfterAnEdit) {
  SimpleCircuit();
  Text(".op", 0, 100);
  Compile(0);
  EXPECT_TRUE(Contains(Netlist(), "#REVISION: Rev: 0\n"));
  MarkModified();
  Compile(0);
  EXPECT_TRUE(Contains(Netlist(), "#REVISION: Rev: 1\n"));
  Compile(0);
  EXPECT_TRUE(Contains(Netlist(), "#REVISION: Rev: 1\n"));
}

TEST_F(NetlistCompilerTest, SubcircuitLineWrapsItsPins) {
  // Place puts a part into the current circuit, so the block is made current while it is drawn and
  // the top level is put back before compiling. Each PINL part carries the pin number as its
  // reference and the pin's name as its value.
  SubcktRecord* top = Doc().gCurrentCircuit;
  SubcktRecord* block = NewSubckt();
  std::snprintf(block->name, sizeof block->name, "WIDE");
  Doc().gCurrentCircuit = block;
  for (int i = 1; i <= 12; ++i) {
    PartRecord* pin = Place("PINL", std::to_string(i).c_str(), ("PIN_NUMBER_" + std::to_string(i)).c_str(), 0,
                            400 + 40 * i);
    PartRecord* r = Place("R", ("R" + std::to_string(i)).c_str(), "1k", 64, 400 + 40 * i);
    Ground(r, 2);
    (void)pin;
  }
  Doc().gCurrentCircuit = top;
  Compile(1);
  TakeMessages();  // the block is placed nowhere
  std::string text = Stable(Netlist());
  // Lines break between names, never inside one: the first holds five names in 78 characters, the
  // second six in 82, and the last name stands alone. Each further line starts with the + that
  // SPICE reads as a continuation.
  EXPECT_TRUE(Contains(text,
                       "\n*Source: Quorvane Schematic Editor 8.78c   <DATE> File: <FOLDER>/circuit.sch\n"
                       ".SUBCKT WIDE  PIN_NUMBER_1 PIN_NUMBER_2 PIN_NUMBER_3 PIN_NUMBER_4 PIN_NUMBER_5\n"
                       "+  PIN_NUMBER_6 PIN_NUMBER_7 PIN_NUMBER_8 PIN_NUMBER_9 PIN_NUMBER_10 PIN_NUMBER_11\n"
                       "+  PIN_NUMBER_12\n"))
      << text;
  EXPECT_TRUE(Contains(text, ".ENDS WIDE\n\n"));
}

// A block no part places is written and never simulated: the compile says
// so, as the guide's recipe left such a block behind without a word.
TEST_F(NetlistCompilerTest, SubcircuitBlockThatNoPartPlacesIsNamed) {
  SimpleCircuit();
  Text(".op", 0, 100);
  SubcktRecord* top = Doc().gCurrentCircuit;
  SubcktRecord* block = NewSubckt();
  std::snprintf(block->name, sizeof block->name, "RCST");
  Doc().gCurrentCircuit = block;
  // The pin and the resistor touch at their ends, so no wire is needed between them.
  Place("PINL", "1", "A", 0, 400);
  PartRecord* load = Place("R", "RL", "50", 32, 400);
  Ground(load, 2);
  Doc().gCurrentCircuit = top;
  // The unused block is a notice and not an error, so the result stays 1.
  EXPECT_EQ(Compile(0), 1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "Subcircuit RCST is not used: no part places its symbol, so the simulation leaves it "
                                "out.\n\nPlace it with Insert > Part (its name is among the parts in use)."});
  // Placed on the top level, by a part of the block's symbol or an X part
  // that names it, nothing is said of it.
  PartRecord* user = Place("R", "X1", "", 200, 200);
  // The block borrows the symbol of an ordinary resistor, which is enough to count as placed
  // because the symbols are compared. It is taken away again below, so that only the name in X2 is
  // left to find the block; rcst against RCST shows that case does not matter.
  block->symbol = user->symbol;
  EXPECT_EQ(Compile(0), 1);
  // The parts just placed have unconnected pins and may raise messages of their own, so only the
  // block's name is looked for.
  for (const std::string& m : TakeMessages()) EXPECT_EQ(m.find("RCST"), std::string::npos) << m;
  block->symbol = nullptr;
  Place("X", "X2", "rcst", 200, 300);
  EXPECT_EQ(Compile(0), 1);
  for (const std::string& m : TakeMessages()) EXPECT_EQ(m.find("RCST"), std::string::npos) << m;
}

TEST_F(NetlistCompilerTest, ExportAsModelFileNamesTheBlockAndAppendsToLibraries) {
  SimpleCircuit();
  // The PINL part wired to the circuit's IN node gives the exported block its one pin.
  Place("PINL", "1", "IN", -200, -48);
  Connect({-200, -48}, {0, -48});
  std::string model = Folder() + "/my amp.mod";
  SetNetlistExportRunner([&](void*, NetlistExportChoice* choice) {
    choice->path = model;
    choice->filter = 2;
    return 1;
  });
  std::string saved = Doc().gNetlistPath;
  ExportNetlistAs(nullptr);
  SetNetlistExportRunner(nullptr);
  // The export writes to the chosen path, but the document must keep its own netlist path for the
  // next run.
  EXPECT_EQ(std::string(Doc().gNetlistPath), saved);
  std::string text = Stable(ReadFile(model));
  // The block is named after the file up to the first blank, so "my amp.mod" gives my. As .SUBCKT
  // now comes first, the title can no longer stand as the first line and is written as a comment.
  EXPECT_TRUE(Contains(text, ".SUBCKT my  IN\n* Simple\n\n#REVISION: Rev: 0\n")) << text;
  EXPECT_TRUE(Contains(text, ".ENDS my\n\n"));
  EXPECT_FALSE(Contains(text, ".END\n"));
  EXPECT_EQ(ExportSubcircuitName("/x/my amp.mod"), "my");

  // Mode 3 appends to a library file and never ends it.
  std::string library = Folder() + "/lib.lib";
  WriteSideFile("lib.lib", "* library\n");
  std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s", library.c_str());
  EXPECT_EQ(Compile(3), 1);
  text = ReadFile(library);
  // rfind with position 0 tests the start of the text: the library's old content must come first
  // and the new block after it.
  EXPECT_EQ(text.rfind("* library\n\n*Source: ", 0), 0u) << text;
  EXPECT_FALSE(Contains(text, ".END\n"));
}

TEST_F(NetlistCompilerTest, SingleSubcircuitBlockAlone) {
  SimpleCircuit();
  SubcktRecord* top = Doc().gCurrentCircuit;
  SubcktRecord* block = NewSubckt();
  std::snprintf(block->name, sizeof block->name, "LOAD");
  Doc().gCurrentCircuit = block;
  Place("PINL", "1", "A", 0, 400);
  PartRecord* r = Place("R", "RL", "50", 32, 400);
  Ground(r, 2);
  std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s/load.sub", Folder().c_str());
  // The block is the current circuit here, and only it is written; V1 of the top level must be
  // absent. The expected result is 2, not the 1 that a whole compile gives.
  EXPECT_EQ(CompileSubcircuitNetlist(Doc(), 2, 1), 2);
  std::string text = Stable(ReadFile(Doc().gNetlistPath));
  EXPECT_TRUE(Contains(text, ".SUBCKT LOAD  A\nRL A 0  50  \n.ENDS LOAD\n\n")) << text;
  EXPECT_EQ(text.find("V1 "), std::string::npos);
  Doc().gCurrentCircuit = top;
}

TEST_F(NetlistCompilerTest, HierarchyFilesAreListedAfterTheSetup) {
  SimpleCircuit();
  Text(".op", 0, 100);
  int loads = 0;
  bool restored = false;
  // The three hooks list the files, load one of them, and put the document back. The load hook
  // counts its calls and returns 0, so each file gets its heading but no block, and the compile
  // still succeeds.
  SetHierarchyNetlistHooks({[](SchematicDocument&) {
                              return std::vector<std::string>{"/x/a.hsc", "/x/b.hsc"};
                            },
                            [&](SchematicDocument&, const std::string&) { return ++loads, 0; },
                            [&](SchematicDocument&) { restored = true; }});
  EXPECT_EQ(Compile(0), 1);
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(restored);
  EXPECT_TRUE(Contains(Netlist(),
                       "\n* Hierarchical Schematic Files:\n\n* Hierarchical file 1 of 2 Path=/x/a.hsc\n"
                       "\n* Hierarchical file 2 of 2 Path=/x/b.hsc\n"
                       "\n* End of hierarchical schematic file listings\n\n.END\n"));
  EXPECT_TRUE(Contains(Map(), "\n* Hierarchical file 2 of 2 Path=/x/b.hsc\n\n"));
}

TEST_F(NetlistCompilerTest, HierarchyFileBecomesASubcircuitBlockOfItsOwn) {
  SimpleCircuit();
  Text(".op", 0, 100);
  // The hierarchy code swaps the document; here the file's document is
  // drawn in place of the top-level page and dropped again afterwards.
  PageEntry topLevel;
  SetHierarchyNetlistHooks({[](SchematicDocument&) { return std::vector<std::string>{"/x/stage.hsc"}; },
                            [&](SchematicDocument&, const std::string&) {
                              // The page's lists are saved into the table and the entry is copied
                              // before the lists are cleared. The copy is then what still points
                              // to the top level's parts while the file's circuit is drawn in
                              // their place.
                              SavePageState(0);
                              topLevel = Doc().gPageTable[0];
                              ClearCurrentPageLists();
                              NewTopLevelCircuit();
                              std::snprintf(Doc().gSubcktListHead->name, sizeof Doc().gSubcktListHead->name, "STAGE");
                              PartRecord* pin = Place("PINL", "1", "A", 0, 0);
                              PartRecord* r = Place("R", "RS", "50", 32, 0);
                              Connect(Pin(pin, 1), Pin(r, 1));
                              Ground(r, 2);
                              // Returning 1 tells the compile that a circuit was loaded, so it
                              // writes a block under the file's heading.
                              return 1;
                            },
                            [&](SchematicDocument&) {
                              // The order is needed: the drawn circuit is released first, while it
                              // is still the current one. If the top level were loaded before
                              // that, its own parts would be freed instead.
                              FreeAllPageObjects();
                              FreeSubcktList();
                              Doc().gPageTable[0] = topLevel;
                              LoadPageLists(0);
                            }});
  EXPECT_EQ(Compile(0), 1);
  EXPECT_TRUE(TakeMessages().empty());
  std::string text = Stable(Netlist());
  EXPECT_TRUE(Contains(text,
                       "\n* Hierarchical Schematic Files:\n"
                       "\n* Hierarchical file 1 of 1 Path=/x/stage.hsc\n"
                       "\n*Source: Quorvane Schematic Editor 8.78c   <DATE> File: <FOLDER>/circuit.sch\n"
                       ".SUBCKT STAGE  A\n"))
      << text;
  EXPECT_TRUE(Contains(text, "RS A 0  50  \n.ENDS STAGE\n\n\n* End of hierarchical schematic file listings\n\n.END\n"))
      << text;
  // Reading the first part's reference shows that the top level's parts are current again and were
  // not released.
  EXPECT_EQ(std::string(Doc().gPartListHead->reference), "V1");
}

TEST_F(NetlistCompilerTest, NetlistOptionsSetThePageStartNode) {
  NetlistOptionsState state{"100", true};
  EXPECT_EQ(ApplyNetlistOptions(state), 1);
  EXPECT_EQ(Doc().gPageInfo[0].firstNode, 100);
  EXPECT_EQ(Doc().gSubcktListHead->rebuildNodes, 1);
  // An empty start node, or a state not marked as modified, is turned down with 0 and leaves the
  // earlier 100 in place.
  EXPECT_EQ(ApplyNetlistOptions({"", true}), 0);
  EXPECT_EQ(ApplyNetlistOptions({"7", false}), 0);
  EXPECT_EQ(Doc().gPageInfo[0].firstNode, 100);
  // The dialog is given the page's present number as text, and a negative one is accepted.
  SetNetlistOptionsRunner([](void*, NetlistOptionsState* s) {
    EXPECT_EQ(s->startNode, "100");
    s->startNode = "-5";
    s->modified = true;
    return 1;
  });
  EXPECT_EQ(NetlistOptionsDialog(nullptr), 1);
  EXPECT_EQ(Doc().gPageInfo[0].firstNode, -5);
  SetNetlistOptionsRunner(nullptr);
  EXPECT_EQ(NetlistOptionsDialog(nullptr), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Unable to display dialog"});

  // The automatic numbers of the page start there.
  SetNetlistOptionsRunner([](void*, NetlistOptionsState* s) {
    s->startNode = "40";
    s->modified = true;
    return 1;
  });
  NetlistOptionsDialog(nullptr);
  SetNetlistOptionsRunner(nullptr);
  // Nothing labels the node between V1 and R1, so it takes the page's first automatic number, 40;
  // ground stays 0 whatever the start.
  PartRecord* v = Place("V", "V1", "1", 0, 0);
  Ground(v, 2);
  PartRecord* r = Place("RV", "R1", "1k", 100, 0);
  Connect(v, 1, r, 1);
  Ground(r, 2);
  Text(".op", 0, 100);
  Compile(0);
  EXPECT_TRUE(Contains(Netlist(), "V1 40 0  1  \n"));
}

}  // namespace
