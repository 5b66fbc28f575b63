// Whole schematics compiled into netlists and maps that are compared with
// golden files in tests/data/schematic/netlist (QV_UPDATE_GOLDEN=1 writes
// them after a deliberate change; review the difference before committing).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "schematic/model/autoplot_setup.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/source_options.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_utils.h"
#include "schematic/simulation/netlist_compiler.h"
#include "tests/schematic/simulation/compile_fixture.h"

namespace {

// The tests here share a pattern: fill the document and session state, draw parts through the
// helpers, call Compile, drain the messages with TakeMessages, then compare both outputs with
// golden files. Drawing comes first because Compile works on whatever the document holds at that
// moment. The messages are compared exactly, so a new warning fails a test even when the netlist
// is unchanged.
class NetlistGoldenTest : public CompileFixture {
 protected:
  // A part whose every pin gets a wire stub and the label <reference>_<pin>.
  PartRecord* Labelled(PartRecord* part) {
    // Pins count from 1. Every label is distinct, so R1 gets R1_1 and R1_2 and no two pins fall on
    // the same node by name; the golden netlist then shows which pin went to which position. A
    // null part ends the loop at once and is returned as it came.
    for (int k = 1; part && k <= part->symbol->pinCount; ++k)
      LabelPin(part, k, (std::string(part->reference) + "_" + std::to_string(k)).c_str());
    return part;
  }
  PartRecord* Labelled(const char* symbol, const char* reference, const char* value, int x, int y) {
    return Labelled(Place(symbol, reference, value, x, y));
  }
  PartRecord* Labelled(SymbolRecord* symbol, const char* reference, const char* value, int x, int y) {
    return Labelled(Place(symbol, reference, value, x, y));
  }
  // A source of the symbol "V" or "I" with the options of gSourceEditState
  // (reset afterwards), pin 1 labelled, pin 2 grounded.
  PartRecord* Source(const char* symbol, const char* reference, int x, int y) {
    PartRecord* part = PlaceSource(symbol, reference, x, y);
    // The label is the bare reference, so the node at pin 1 of V1 is itself called V1. Golden
    // lines therefore show the same word as the source and as its first node.
    LabelPin(part, 1, reference);
    Ground(part, 2);
    return part;
  }
  // Selects the function for the next Source call and fills its slot in gSourceEditState. Other
  // options, such as DC or AC, are left as they are, so they may be set before or after this call.
  // The list must not be longer than the params array, since the index is not checked.
  static void Function(int kind, std::initializer_list<const char*> parameters) {
    Session().gSourceEditState.functionKind = kind;
    SourceFunctionState& f = Session().gSourceEditState.functions[kind];
    // Clearing the slot first keeps parameters of an earlier use from showing up behind a shorter
    // new list. The state flag has to be set after this, or the reset would wipe it.
    f = SourceFunctionState();
    f.state = 1;
    int i = 0;
    for (const char* p : parameters) std::snprintf(f.params[i++], sizeof f.params[0], "%s", p);
  }
  void ExpectGoldenPair(const std::string& name) {
    // One test yields two files from one compilation: the name "pages" stands for pages.cir and
    // pages.map. Compile must have run before, as nothing here starts it.
    ExpectGolden(name + ".cir", Stable(Netlist()));
    ExpectGolden(name + ".map", Stable(Map()));
  }
  // A resistor from the rail's node to ground, both on the current page.
  void LoadedRail(const char* rail, const char* value, const char* reference, int x, bool asDcValue = true) {
    PartRecord* r = Place("RV", reference, "1k", x, 200);
    // The rail sits directly on pin 1 of the resistor, with no wire between. With asDcValue false
    // the choice is passed on to Rail, which the VEE case uses for a rail without a voltage.
    Rail(rail, value, Pin(r, 1), asDcValue);
    Ground(r, 2);
  }
};

TEST_F(NetlistGoldenTest, DefaultTemplatesOfEveryElement) {
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Default templates");
  // Each row is symbol, reference and value; a null value hands Place no value at all, so the
  // golden file also fixes what a part without one is written as.
  const char* library[][3] = {
      {"R", "R1", "1k"},     {"C", "C1", nullptr},   {"L", "L1", nullptr},  {"D", "D1", nullptr},
      {"QNPN", "Q1", nullptr}, {"MNMOS", "M1", nullptr}, {"JNJF", "J1", nullptr}, {"E", "E1", "10"},
      {"G", "G1", "1m"},     {"F", "F1", nullptr},   {"H", "H1", "VSENSE 1k"}, {"K", "K1", "0.99"},
      {"S", "S1", nullptr},  {"W", "W1", nullptr},   {"T", "T1", nullptr},  {"X", "X1", "AMP"},
      {"OPAMP", "U1", "LM741"}, {"VAMMH", "A1", nullptr},
  };
  int x = 0;
  int y = 0;
  auto next = [&] {
    x += 240;
    // Parts fill rows of seven, at x 0 to 1440 in steps of 240, and then drop to the next row. The
    // 18 library parts take two rows and four places, so the custom ones continue at x 960, y 480
    // without overlapping them.
    if (x > 1440) x = 0, y += 240;
  };
  for (auto& p : library) {
    Labelled(p[0], p[1], p[2], x, y);
    next();
  }
  // Pins are numbered in the order of the coordinates given. For the linear current-controlled
  // sources that order carries meaning: the first two pins are the output, and the last two belong
  // to the extra VI@ source that senses the controlling current.
  SymbolRecord* flinear = CustomSymbol("FLINEAR", {{-40, -16}, {-40, 16}, {40, -16}, {40, 16}});
  SymbolRecord* hlinear = CustomSymbol("HLINEAR", {{-40, -16}, {-40, 16}, {40, -16}, {40, 16}});
  SymbolRecord* epower = CustomSymbol("EPOWER", {{-40, -24}, {-40, 0}, {-40, 24}, {40, -24}, {40, 0}, {40, 24}});
  SymbolRecord* gpower = CustomSymbol("GPOWER", {{-40, -24}, {-40, 0}, {-40, 24}, {40, -24}, {40, 0}, {40, 24}});
  SymbolRecord* m3 = CustomSymbol("M3NMOS", {{40, -32}, {-40, 0}, {40, 32}});
  SymbolRecord* atod = CustomSymbol("OATOD", {{-40, 0}, {40, 0}});
  SymbolRecord* line = CustomSymbol("OLINE", {{-40, -16}, {-40, 16}, {40, -16}, {40, 16}});
  SymbolRecord* nand = CustomSymbol("UNAND2", {{-40, -16}, {-40, 16}, {40, 0}});
  SymbolRecord* behavioural = CustomSymbol("BSOURCE", {{0, -40}, {0, 40}});
  // This symbol brings its own template, so no default is used: a literal D is joined to the
  // reference, and pin 2 is written before pin 1.
  SymbolRecord* zener = CustomSymbol("ZENER", {{-40, 0}, {40, 0}}, "D%r %2 %1 %v");
  // There is no SPICE element for the letter N, so this part is placed to be refused among others
  // that succeed.
  SymbolRecord* nport = CustomSymbol("NPORT", {{-40, 0}, {40, 0}});
  const struct {
    SymbolRecord* symbol;
    const char* reference;
    const char* value;
  } custom[] = {
      {flinear, "F2", "2"}, {hlinear, "H2", "1k"}, {epower, "E2", "1"}, {gpower, "G2", "1"},
      {m3, "M2", "NMOS"},   {atod, "O1", "ADC"},   {line, "O2", "LOSSY"}, {nand, "U2", "DGTL"},
      {behavioural, "B1", "V=V(B1_1)*2"}, {zener, "Z1", "DZ5V1"}, {nport, "N1", "BAD"},
  };
  for (auto& p : custom) {
    Labelled(p.symbol, p.reference, p.value, x, y);
    next();
  }
  // A K statement needs the names of the coupled inductors, which come from its first parameter
  // line and not from pins. They are set after placing, by searching the part list; the count
  // bounds the walk as well as the null check.
  PartRecord* k = Doc().gPartListHead;
  for (int i = 0; k && i < Doc().gPartCount; ++i, k = k->next)
    if (std::strcmp(k->reference, "K1") == 0) k->paramLines[0] = DuplicateString("L1 L2");
  // Compile still returns 1 although NPORT is refused: the one bad part leads to two messages, in
  // this order, and the rest of the netlist is produced.
  EXPECT_EQ(Compile(1), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"N1 no matching SPICE element N available",
                                                      "Cannot create SPICE statement for object: NPORT"}));
  ExpectGoldenPair("templates");
}

TEST_F(NetlistGoldenTest, EverySourceFunctionNoiseAndAc) {
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Independent sources");
  // These options apply to V1 only, because the edit state is reset once a source is placed. V2 to
  // V5 therefore carry just their function, and later sources that need DC, AC or noise switch it
  // on again.
  Session().gSourceEditState.dcEnabled = 1;
  std::strcpy(Session().gSourceEditState.dcValue, "0");
  Session().gSourceEditState.acEnabled = 1;
  Function(kSourcePulse, {"0", "5", "0", "1n", "1n", "0.5m", "1m"});
  Source("V", "V1", 0, 0);
  Function(kSourceSin, {"0", "1", "1k"});
  Source("V", "V2", 160, 0);
  Function(kSourceExp, {"0", "1", "1u", "1u", "5u", "1u"});
  Source("V", "V3", 320, 0);
  Function(kSourcePwl, {"1u"});
  // The points are kept outside the function slot, so they need their own allocation, which must
  // come before the copy loop writes to them. Each string is a time and a value: the wave rises to
  // 5 at 1u, holds until 2u and is back at 0 at 3u.
  AllocSourcePwlPoints(4);
  const char* points[] = {"0,0", "1u,5", "2u,5", "3u,0"};
  for (int i = 0; i < 4; ++i) std::strcpy(Session().gSourceEditState.pwlPoints[i], points[i]);
  Source("V", "V4", 480, 0);
  Function(kSourceSffm, {"0", "1", "100k", "5", "1k"});
  Source("V", "V5", 640, 0);
  // No function is chosen for V6, so this source has an AC part alone, with both magnitude and
  // phase given.
  Session().gSourceEditState.acEnabled = 1;
  std::strcpy(Session().gSourceEditState.acMagnitude, "2");
  std::strcpy(Session().gSourceEditState.acPhase, "90");
  Source("V", "V6", 800, 0);
  Function(kSourceFile, {});
  std::strcpy(Session().gSourceEditState.fileName, "wave.txt");
  Source("V", "V7", 960, 0);
  Function(kSourceRandom, {"1u", "0", "1"});
  Source("V", "V8", 1120, 0);
  Function(kSourceAm, {"1", "0", "1k", "10k"});
  Source("V", "V9", 1280, 0);
  Function(kSourceSfam, {"1", "1k", "0.5"});
  Source("V", "V10", 1440, 0);
  Session().gSourceEditState.dcEnabled = 1;
  std::strcpy(Session().gSourceEditState.dcValue, "1m");
  Session().gSourceEditState.noiseEnabled = 1;
  Session().gSourceEditState.noiseType = 1;
  std::strcpy(Session().gSourceEditState.noiseParams[0], "1p");
  Source("I", "I1", 0, 240);
  Session().gSourceEditState.noiseEnabled = 1;
  Session().gSourceEditState.noiseType = 5;
  std::strcpy(Session().gSourceEditState.noiseParams[0], "1m");
  std::strcpy(Session().gSourceEditState.noiseParams[1], "1.602e-19");
  Source("I", "I2", 160, 240);
  Session().gSourceEditState.noiseEnabled = 1;
  Session().gSourceEditState.noiseType = 4;
  // Six different words, f1 to f6, stand in place of numbers, so the golden file shows at which
  // position each noise parameter ends up.
  for (int i = 0; i < 6; ++i) std::snprintf(Session().gSourceEditState.noiseParams[i], 64, "f%d", i + 1);
  Source("I", "I3", 320, 240);
  Session().gSourceEditState.userAttributes = 1;
  PartRecord* typed = Source("V", "V11", 480, 240);
  // The text is put into the value field after placing, since the source options would otherwise
  // decide what stands there. With userAttributes set, this typed value is what the part carries
  // into Compile.
  std::strcpy(typed->value, "DC 12");
  EXPECT_EQ(Compile(1), 1);
  EXPECT_TRUE(TakeMessages().empty());
  ExpectGoldenPair("sources");
}

TEST_F(NetlistGoldenTest, PowerRailsAndLabelsAcrossPages) {
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Rails on several pages");
  std::snprintf(Doc().gTitleBlock.subtitle, sizeof Doc().gTitleBlock.subtitle, "page one");
  PartRecord* r1 = Place("R", "R1", "10k", 0, 0);
  // The rail stands 32 units away from the pin and is joined by a wire, while the rails made by
  // LoadedRail touch their pins. Both ways of connecting are thus covered.
  Rail("VCC", "5", {Pin(r1, 1).x, Pin(r1, 1).y - 32});
  Connect({Pin(r1, 1).x, Pin(r1, 1).y - 32}, Pin(r1, 1));
  // MID is the only link between R1 on this page and R2 on the second; no wire can cross pages, so
  // the label alone has to join them into one divider from VCC to ground.
  LabelPin(r1, 2, "MID");
  LoadedRail("+12V", "12", "R4", 200);
  NewPage("Second page");
  PartRecord* r2 = Place("RV", "R2", "10k", 0, 0);
  LabelPin(r2, 1, "MID");
  Ground(r2, 2);
  // The name differs from page one's VCC in case and the voltage in spelling, 5.0 against 5. The
  // expected messages below contain no complaint about either.
  LoadedRail("vcc", "5.0", "R5", 200);
  LoadedRail("VEE", "", "R6", 400, false);  // the first VEE part gives no voltage
  Ground(Place("RV", "R7", "1", 600, 0), 2);  // its first pin is open
  NewPage("Third page");
  PartRecord* r3 = Place("RV", "R3", "1k", 0, 0);
  Ground(r3, 2);
  // The second VEE part gives its voltage through its DC value attribute
  // alone.
  PartRecord* vee = Rail("VEE", "", Pin(r3, 1));
  // The records must exist before they are written to. The attribute is spread over two of them:
  // the code stands in entry 0 and the text of the voltage in entry 1.
  AllocPartAttributes(vee, kMinPartAttributes);
  vee->attributes[0].code = 1;
  vee->attributes[1].text = DuplicateString("-3.3");
  Text(".tran 1u 1m", 0, 200);
  NewPage("Notes");
  Text("* nothing but notes and a command on this page", 0, 100);
  Text(".op", 0, 120);
  EXPECT_EQ(Compile(0), 1);
  // An open pin is reported but does not stop the compilation, which still returns 1. The count is
  // made per page: only pin 1 of R7 on the second page is left unconnected.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Page 2: 1 open pins - see MAP file"});
  ExpectGoldenPair("pages");
}

TEST_F(NetlistGoldenTest, SubcircuitBlockWithPinsParametersAndRails) {
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Subcircuit block");
  PartRecord* v = Place("V", "V1", "AC 1", 0, 0);
  Ground(v, 2);
  // The pins of X1 match the block's pins by number: 1 is IN, driven by V1; 2 is REF, grounded; 3
  // is OUT, labelled; 4 is VS, on the +15V rail. The value GAIN2 names the block, so it must equal
  // block->name below.
  PartRecord* x = Place("X", "X1", "GAIN2", 200, 0);
  Connect(v, 1, x, 1);
  LabelPin(x, 3, "OUT");
  Ground(x, 2);
  Rail("+15V", "15", Pin(x, 4));
  // The block, drawn below the top-level circuit.
  SubcktRecord* block = NewSubckt();
  std::snprintf(block->name, sizeof block->name, "GAIN2");
  block->description = DuplicateString("Gain of two");
  block->paramCount = 2;
  // The allocation has to hold paramCount entries, and both are assigned whole before use. RL has
  // no description, which covers the null case beside GAIN.
  block->params = static_cast<SubcktParam*>(MemAlloc(2 * sizeof(SubcktParam)));
  block->params[0] = SubcktParam{"GAIN", 2.0f, DuplicateString("voltage gain")};
  block->params[1] = SubcktParam{"RL", 10000.0f, nullptr};
  SubcktRecord* top = Doc().gCurrentCircuit;
  // While the block is the current circuit, everything drawn goes into it instead of the top
  // level. The saved pointer is put back before Compile, so that the compilation starts from the
  // top-level circuit.
  Doc().gCurrentCircuit = block;
  // For the block's pin parts the reference is the pin number and the value is the pin name.
  PartRecord* in = Place("PINL", "1", "IN", 0, 400);
  PartRecord* ref = Place("PINL", "2", "REF", 0, 480);
  PartRecord* out = Place("PINR", "3", "OUT", 400, 400);
  PartRecord* sup = Place("PINR", "4", "VS", 400, 560);
  PartRecord* ra = Place("R", "RA", "{RL}", 100, 400);
  Connect(in, 1, ra, 1);
  // Pins 3 and 4 are the controlling pair and pins 1 and 2 the output, so OUT is GAIN times the
  // voltage between IN and REF: with the default of 2, 1 V in gives 2 V out. The braces refer to
  // the parameters set up above.
  PartRecord* e = Place("E", "E1", "{GAIN}", 260, 400);
  Connect(ra, 2, e, 3);
  Connect(ref, 1, e, 4);
  Connect(e, 1, out, 1);
  Ground(e, 2);
  PartRecord* rb = Place("RV", "RB", "1MEG", 300, 600);
  Connect(sup, 1, rb, 1);
  Ground(rb, 2);
  // Rails inside a block are the block's own sources, one per name.
  PartRecord* rc = Place("RV", "RC", "10k", 500, 400);
  Rail("+15V", "15", Pin(rc, 1));
  Ground(rc, 2);
  PartRecord* rd = Place("RV", "RD", "10k", 600, 400);
  Rail("+15V", "15", Pin(rd, 1));
  Ground(rd, 2);
  Text(".param inner=1", 0, 600);
  Doc().gCurrentCircuit = top;
  EXPECT_EQ(Compile(1), 1);
  EXPECT_TRUE(TakeMessages().empty());
  ExpectGoldenPair("subckt");
}

TEST_F(NetlistGoldenTest, TextCommandsSideFilesAndEveryLinkKind) {
  // The side files written further down use this same base name, blanks included; a change here
  // has to be made there too.
  NameSchematic("links and commands");
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Commands and links");
  std::snprintf(Doc().gTitleBlock.subtitle, sizeof Doc().gTitleBlock.subtitle, "second title line");
  PartRecord* r = Place("RV", "R1", "1k", 0, 0);
  LabelPin(r, 1, "IN");
  Ground(r, 2);
  // The heights 300, 100, 150, 50 and 60 do not follow the order of creation, so the golden file
  // shows which of the two orders decides where a text is written.
  Text("plain words are not written", 0, 300);
  Text("  .param rload=1k", 0, 100);
  Text("* a comment", 0, 150);
  Text("#DIRECTIVE written as is", 0, 50);
  Text("+ a lone continuation", 0, 60);
  Box(".model DMOD D(IS=1e-14\n+ RS=10)\nnot a command\n* box comment", 0, 200);
  // Each flag is tried on text that would point the other way: plain words are forced into the
  // netlist, and a line starting with a dot is kept out of it.
  Box("everything in this box\nis written", 0, 250, kTextNetlistAlways);
  Box(".never written", 0, 260, kTextNetlistNever);
  FindOrAddLibraryLink("opamps.lib", kLinkLibraryFile, kLinkScopeProject);
  FindOrAddLibraryLink("lib/mos.lib|TT", kLinkLibraryFile, kLinkScopeProject);
  // A blank may stand before a word behind the file name, as here, or inside a directory name, as
  // in the next link. Both are entered so that the golden file fixes how each one is written.
  FindOrAddLibraryLink("models.lib TT", kLinkLibraryFile, kLinkScopeProject);
  FindOrAddLibraryLink("/opt/My Models/bjt.lib", kLinkLibraryFile, kLinkScopeProject);
  FindOrAddLibraryLink("diodes.inc", kLinkIncludeFile, kLinkScopeProject);
  FindOrAddLibraryLink("/opt/My Models/diodes.inc", kLinkIncludeFile, kLinkScopeProject);
  FindOrAddLibraryLink("QUINTABE NPN2222 Q12", kLinkDatabaseModel, kLinkScopeProject);
  FindOrAddLibraryLink("block.hsc", kLinkHierarchyFile, kLinkScopeProject);
  FindOrAddLibraryLink("unused.lib", kLinkLibraryFile, kLinkScopePart);  // purged: no part uses it
  // Both this link and unused.lib have part scope; R1 pointing to this one is what keeps it from
  // being purged.
  r->modelLink = FindOrAddLibraryLink("used.lib", kLinkLibraryFile, kLinkScopePart);
  WriteSideFile("links and commands.MIS", ".options reltol=1e-4\n");
  WriteSideFile("links and commands.PPD", "#PLOT V(IN)\n");
  WriteSideFile("links and commands.ALT", ".alter\n");
  Doc().gPostDirectivesState = 1;
  Doc().gSimSetup.alterState = 1;
  EXPECT_EQ(Compile(0), 1);
  EXPECT_TRUE(TakeMessages().empty());  // the user commands file counts as output
  ExpectGoldenPair("links");
}

TEST_F(NetlistGoldenTest, EveryAnalysisAndTheAutoplotExample) {
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "RC low-pass");
  // The RC pair is joined through the labels IN and OUT, not through wires. With 1k and 1u the
  // time constant is 1 ms and the corner lies near 159 Hz, inside the AC sweep from 10 Hz to 1
  // MHz, and the 5 ms transient covers five time constants.
  PartRecord* v = Place("V", "V1", "AC 1", 0, 0);
  Ground(v, 2);
  LabelPin(v, 1, "IN");
  PartRecord* r = Place("R", "R1", "1k", 200, -32);
  LabelPin(r, 1, "IN");
  LabelPin(r, 2, "OUT");
  PartRecord* c = Place("CV", "C1", "1u", 320, 0);
  LabelPin(c, 1, "OUT");
  Ground(c, 2);
  SimulationSetup& s = Doc().gSimSetup;
  s.active = 1;
  s.biasState = 1, s.opOn = 1, s.tfOn = 1;
  std::strcpy(s.tfOutput, "V(OUT)");
  std::strcpy(s.tfInput, "V1");
  s.sensOn = 1;
  AppendVariable(&s.sensVariables, "V(OUT)");
  s.dcState = 1;
  std::strcpy(s.dcVariable, "V1");
  // The sweep has 51 points, 0 to 5 in steps of 0.1, and runs once for each nested temperature, 0,
  // 25 and 50: 153 points in all.
  s.dcStart = 0, s.dcStop = 5, s.dcStep = 0.1;
  s.dcNestedOn = 1;
  std::strcpy(s.dcNestedVariable, "TEMP");
  s.dcNestedStart = 0, s.dcNestedStop = 50, s.dcNestedStep = 25;
  s.tranState = 1;
  s.tranStep = 1e-5, s.tranStop = 5e-3, s.tranCeiling = 1e-5, s.tranDelay = 9.99e299, s.tranUic = 1;
  // Fourier analysis works on the transient result, so tranStop must cover at least one period. At
  // 1000 Hz a period is 1 ms, and the 5 ms run holds five.
  s.fourierState = 1, s.fourierFrequency = 1000, s.fourierHarmonics = 9;
  AppendVariable(&s.fourierVariables, "V(OUT)");
  Doc().gFraSetup.state = 1;
  std::strcpy(Doc().gFraSetup.stepVariable, "V1");
  Doc().gFraSetup.sweepKind = 0, Doc().gFraSetup.start = 100, Doc().gFraSetup.stop = 1000, Doc().gFraSetup.step = 100;
  std::strcpy(Doc().gFraSetup.positiveNode, "OUT");
  Doc().gFraSetup.tss = 9.99e299, Doc().gFraSetup.tdmax = 1e-6, Doc().gFraSetup.trmax = 9.99e299, Doc().gFraSetup.nper = 10;
  s.acState = 1, s.acSweepType = 0, s.acPoints = 20, s.acStart = 10, s.acStop = 1e6;
  s.noiseOn = 1;
  std::strcpy(s.noiseOutput, "V(OUT)");
  std::strcpy(s.noiseInput, "V1");
  s.distoOn = 1;
  std::strcpy(s.distoLoad, "R1");
  s.distoInterval = 1, s.distoRefPower = 1e-3, s.distoF2Ratio = 0.9, s.distoF2Amplitude = 1;
  s.tempState = 1;
  for (double t : {-55.0, 0.0, 27.0, 85.0, 125.0}) AppendValue(&s.temperatures, t);
  s.stepState = 1;
  std::strcpy(s.stepVariable, "R1");
  s.stepMode = 0;
  for (double v2 : {1e3, 2.2e3, 4.7e3}) AppendValue(&s.stepValues, v2);
  s.mcState = 1, s.multiRunKind = 0, s.mcRuns = 20, s.mcSeed = 0, s.mcDefaultStatistics = -1;
  // A fixed path keeps the golden file independent of the directory the tests run in.
  std::snprintf(Session().gStatisticsIncludePath, sizeof Session().gStatisticsIncludePath, "/opt/quorvane/STATSDEFAULT.TXT");
  s.saveState = 1, s.saveMode = 2;
  AppendVariable(&s.saveVariables, "V(IN)");
  s.printState = 1;
  Doc().gPrintDigits = 6;
  s.printSlots[0].on = 1;
  AppendVariable(&s.printSlots[0].variables, "V(OUT)");
  // Slot 3 is switched on with no variables, next to slot 0 which has one, so both forms of a
  // print request are covered.
  s.printSlots[3].on = 1;
  Doc().gAutoplotState = 1;
  Doc().gAutoplotCount = 2;
  AutoplotGraphSetup& first = Doc().gAutoplotGraphs[0];
  first.analysis = 2;
  // Room for the traces has to be reserved before traces[0] is touched. The single variable
  // appended below holds two expressions in one string.
  ReserveAutoplotTraces(&first, 1);
  first.traceCount = 1;
  AppendVariable(&first.traces[0].variables, "V(IN) V(OUT)");
  AutoplotGraphSetup& g = Doc().gAutoplotGraphs[1];
  g.chartKind = 0, g.analysis = 3, g.axisScale = 3, g.xRangeFixed = 1;
  // The fixed range ends at 100000, a decade below the AC stop frequency of 1e6, so the plot
  // limits cannot be mistaken for the sweep limits in the golden file.
  g.xMin = 10, g.xMax = 100000, g.xTick = 0;
  std::strcpy(g.xLabel, "Frequency");
  ReserveAutoplotTraces(&g, 1);
  g.traceCount = 1;
  AutoplotTraceSetup& t = g.traces[0];
  t.plotNumber = 1;
  std::strcpy(t.yLabel, "Gain");
  std::strcpy(t.description, "gain");
  t.descriptionTyped = 1;
  AppendVariable(&t.variables, "VDB(OUT)");
  EXPECT_EQ(Compile(0), 1);
  EXPECT_TRUE(TakeMessages().empty());
  ExpectGoldenPair("analyses");
}

}  // namespace
