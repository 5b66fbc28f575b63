/*
 * Builds schematics in the program's current document, compiles them to netlists and reads the
 * results back as text. Set-up gives each test a fresh symbol table, the default library and a
 * temporary folder, and names the schematic there, because the netlist and map paths follow from
 * the schematic's path. The placing helpers go through one shared builder and add records to the
 * current page. Compiling comes next, since the netlist, the map and the engine run all read files
 * it leaves. Tear-down empties the document and removes the folder.
 */
#include "tests/schematic/simulation/compile_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/program_start.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/source_options.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/title_block.h"
#include "schematic/model/undo.h"
#include "schematic/simulation/netlist_compiler.h"
#include "tests/common/golden_file.h"

void CompileFixture::SetUp() {
  PageFixture::SetUp();
  // The set-up as start-up leaves it.
  InitSimulationSetup();
  ResetSimulationSetup();
  SymbolTableInit(0);
  LoadApplicationSymbols();
  OpenDefaultSymbolLibrary();
  char cwd[4096];
  // Kept so that TearDown can go back there, even if the test changed the working folder; /tmp
  // stands in when getcwd fails.
  previousFolder_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/tmp";
  // A writable array, not a pointer to a literal: mkdtemp replaces the six X characters in place.
  char pattern[] = "/tmp/qv_netlist_XXXXXX";
  const char* made = ::mkdtemp(pattern);
  ASSERT_NE(made, nullptr);
  folder_ = made;
  NameSchematic("circuit");
}

// No wire runs between the two parts: pin 1 of each gets the label IN, which joins them by name,
// and pin 2 of each gets its own ground.
void CompileFixture::SimpleCircuit(SchPoint at) {
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Simple");
  PartRecord* v = Place("V", "V1", "1", at.x, at.y);
  Ground(v, 2);
  LabelPin(v, 1, "IN");
  PartRecord* r = Place("RV", "R1", "1k", at.x + 100, at.y);
  LabelPin(r, 1, "IN");
  Ground(r, 2);
}

namespace {

// What the current document holds beyond the fixtures' own records.
void FreeCurrentDocument() {
  UndoClear();
  // The current page is saved into its page slot before the loop frees the slots one by one.
  SavePageState(Doc().gCurrentPage);
  for (int i = 0; i < Doc().gPageCount; ++i) FreePage(i);
  ClearCurrentPageLists();
  FreeLibraryLinks();
  FreeSimulationSetup();
  SymbolTableFree();
  ReleaseSymbolLibraries();
}

}  // namespace

void CompileFixture::FreeDocument(SchematicDocument& document) {
  // The freeing calls take no document and work on the current one, so this document is made
  // current until the function returns.
  ScopedCurrentDocument current(document);
  FreeCurrentDocument();
  FreeDocumentPages();
}

void CompileFixture::TearDown() {
  FreeCurrentDocument();
  SetHierarchyNetlistHooks({});
  SetSchematicPath(nullptr);
  if (::chdir(previousFolder_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previousFolder_;
  std::error_code ec;
  // Gives the owner full rights again, so a folder that a test made read-only can still be
  // emptied. The error code keeps both calls from throwing.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(folder_, ec);
  PageFixture::TearDown();
}

void CompileFixture::NameSchematic(const std::string& title) {
  SetSchematicPath((folder_ + "/" + title + ".sch").c_str());
}

PartRecord* CompileFixture::Place(const char* symbol, const char* reference, const char* value, int x, int y) {
  PartRecord* p = build_.Part(symbol, reference, value, {x, y}).part();
  EXPECT_NE(p, nullptr) << symbol;
  return p;
}

PartRecord* CompileFixture::Place(SymbolRecord* symbol, const char* reference, const char* value, int x, int y) {
  return build_.Part(symbol, reference, value, {x, y}).part();
}

PartRecord* CompileFixture::PlaceSource(const char* symbol, const char* reference, int x, int y) {
  // No value is passed because the text is built below from the stored options.
  PartRecord* part = Place(symbol, reference, nullptr, x, y);
  StoreSourceOptions(part);
  BuildSourceValueText(part);
  FreeSourcePwlPoints();
  ResetSourceEditState();
  return part;
}

SymbolRecord* CompileFixture::CustomSymbol(const char* name, std::initializer_list<SchPoint> pins,
                                           const char* templateText) {
  SymbolRecord* s = MakeSymbol(name, kSymbolPart, nullptr, {-40, -40, 40, 40});
  s->pinCount = static_cast<int>(pins.size());
  // At least one record is allocated, as calloc of zero may return null even on success.
  s->pins = static_cast<PinRecord*>(std::calloc(pins.size() ? pins.size() : 1, sizeof(PinRecord)));
  int i = 0;
  for (SchPoint p : pins) {
    // The sign of x decides first, and y counts only when x is 0. A pin at (-40, 0) gets side 2
    // and inner end -20; one at (0, 40) gets side 3 and inner end 20.
    int side = p.x < 0 ? 2 : p.x > 0 ? 4 : p.y < 0 ? 1 : 3;
    int inner = side == 2 || side == 4 ? p.x / 2 : p.y / 2;
    s->pins[i++] = PinRecord{side, p.x, p.y, inner, -1, 0, {}, {0, 0}};
  }
  s->deviceLetter[0] = name[0];
  if (templateText) s->netlistTemplate = DuplicateString(templateText);
  return s;
}

SchPoint CompileFixture::Pin(PartRecord* part, int n) {
  PinGeometry g;
  EXPECT_EQ(GetPinGeometry(part, n - 1, &g), 1);
  return {g.x, g.y};
}

void CompileFixture::Connect(SchPoint a, SchPoint b) { build_.Connect(a, b); }

void CompileFixture::LabelPin(PartRecord* part, int pin, const char* name) {
  PinGeometry g;
  GetPinGeometry(part, pin - 1, &g);
  // For a side 2 pin at (100, 50) the stub runs to (84, 50) and the label starts at x = 60, 24
  // further left.
  int dx = g.side == 2 ? -16 : g.side == 4 ? 16 : 0;
  int dy = g.side == 1 ? -16 : g.side == 3 ? 16 : 0;
  AddWire(g.x, g.y, g.x + dx, g.y + dy);
  // On the stub's outer end, its text running away from the part.
  int x = g.x + dx;
  if (dx < 0) x -= 24;
  AddLabel(name, x, g.y + dy);
}

PartRecord* CompileFixture::Ground(PartRecord* part, int pin) { return build_.Ground(Pin(part, pin)).part(); }

PartRecord* CompileFixture::Rail(const char* name, const char* value, SchPoint at, bool asDcValue) {
  if (asDcValue) return build_.Rail(name, value, at).part();
  return build_.Part(kAppSymbolNames[kAppPowerPlus], name, value, at).part();
}

TextRecord* CompileFixture::Text(const char* line, int x, int y) { return build_.Text(line, {x, y}).text(); }

TextRecord* CompileFixture::Box(const char* lines, int x, int y, int use) {
  return build_.TextBox(lines, {x, y}, use).text();
}

// A failed assertion leaves only this helper; the calling test runs on.
void CompileFixture::NewPage(const char* title) { ASSERT_EQ(build_.Page(title).page_made(), 1); }

int CompileFixture::Compile(int mode) {
  return CompileNetlist(Doc(), NetlistCompileInputsOf(Doc(), Session()), static_cast<NetlistCompileMode>(mode)).code;
}

std::string CompileFixture::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string CompileFixture::Netlist() const { return ReadFile(Doc().gNetlistPath); }
std::string CompileFixture::Map() const { return ReadFile(Doc().gMapPath); }

void CompileFixture::WriteSideFile(const std::string& name, const std::string& text) const {
  std::ofstream(folder_ + "/" + name, std::ios::binary) << text;
}

std::string CompileFixture::Stable(const std::string& text) const {
  // The folder name serves as a regular expression, which works because its fixed part and
  // mkdtemp's suffix hold no special characters.
  std::string s = std::regex_replace(text, std::regex(folder_), "<FOLDER>");
  return std::regex_replace(s, std::regex("(Quorvane Schematic Editor 8\\.78c +)[0-9]{2}-[A-Za-z]{3}-[0-9]{4}"),
                            "$1<DATE>");
}

void CompileFixture::ExpectGolden(const std::string& name, const std::string& text) const {
  qvtest::ExpectGoldenText(std::string(QV_TEST_DATA_DIR) + "/schematic/netlist/" + name, text);
}

int CompileFixture::RunEngine(std::string* listing) const {
  qv::StartOptions options;
  options.workingDir = folder_;
  options.stdoutPath = "engine.log";
  options.stderrPath = "engine.log";
  const qv::RunResult run =
      qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvxspice", Doc().gNetlistPath, "-QVS"}, options);
  std::string out = Doc().gNetlistPath;
  // Swaps the netlist's extension, so circuit.CIR gives circuit.OUT. A file that is absent reads
  // as empty text, so the log still reaches the caller when there is no listing.
  out = out.substr(0, out.find_last_of('.')) + ".OUT";
  *listing = ReadFile(out) + ReadFile(folder_ + "/engine.log");
  return run.started ? run.exitCode : -1;
}
