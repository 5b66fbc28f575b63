// qvexamples FOLDER: writes the example schematics a designer opens first,
// each with its simulation set-up and autoplot graphs, into FOLDER (the
// suite keeps them in resources/examples), together with the model library
// the op-amp example links.
//
// qvexamples --generate N FILE.sch: writes a big schematic of N parts in
// rows (tools/schematic_builder/big_schematic.h) with an operating point
// analysis, for speed measurements.
//
// Exit status: 0 when every file was written, 1 otherwise, 2 for a wrong
// command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "common/atomic_file.h"
#include "common/program_start.h"
#include "common/tool_usage.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_links.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/source_options.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "tools/qvexamples/example_builder.h"
#include "tools/schematic_builder/big_schematic.h"
#include "tools/schematic_builder/schematic_builder.h"

namespace {

using namespace examples;

// The title blocks carry this creation date, so that the files do not
// change when they are made again.
constexpr std::time_t kExampleDate = 1767268800;  // 1 January 2026, noon UTC

// One name serves both the file that main writes and the link in OpampInverting, so the two cannot
// drift apart.
const char kOpampLibraryName[] = "opamp_models.lib";
// The gain of 100K is 100 dB, and RPOLE with CPOLE puts the pole at 1 / (2 pi x 1k x 15.915u) = 10
// Hz. EBUF copies the voltage of node 11, so the load on OUT does not shift the pole. With
// supplies of +15 V and -15 V, RSUP draws 30 V / 30k = 1 mA. The order of the .SUBCKT nodes must
// agree with the pin numbers wired in OpampInverting.
const char kOpampLibrary[] =
    "* Quorvane example model library: op-amp macro models.\n"
    "*\n"
    "* QVOPAMP: a general-purpose op-amp; open-loop gain 100 dB, one pole at\n"
    "* 10 Hz (gain-bandwidth 1 MHz), 2 Mohm input resistance, 75 ohm output.\n"
    "* Pins: non-inverting input, inverting input, positive supply, negative\n"
    "* supply, output.\n"
    ".SUBCKT QVOPAMP INP INN VCC VEE OUT\n"
    "RIN INP INN 2MEG\n"
    "EGAIN 10 0 INP INN 100K\n"
    "RPOLE 10 11 1K\n"
    "CPOLE 11 0 15.915U\n"
    "EBUF 12 0 11 0 1\n"
    "ROUT 12 OUT 75\n"
    "* The supplies draw a small quiescent current.\n"
    "RSUP VCC VEE 30K\n"
    ".ENDS QVOPAMP\n";

// This text is drawn on the page as a text box, so the amplifier needs no library file. The model
// name must stay equal to the value given to Q1, and the lines that begin with + continue the
// .MODEL command.
const char kNpnModel[] =
    "* The transistor's model\n"
    ".MODEL 2N2222 NPN(IS=14.34F XTI=3 EG=1.11 VAF=74.03 BF=255.9 NE=1.307\n"
    "+ ISE=14.34F IKF=.2847 XTB=1.5 BR=6.092 NC=2 ISC=0 IKR=0 RC=1 CJC=7.306P\n"
    "+ MJC=.3416 VJC=.75 FC=.5 CJE=22.01P MJE=.377 VJE=.75 TR=46.91N TF=411.1P\n"
    "+ ITF=.6 VTF=1.7 XTF=3 RB=10)";

void RcLowPass() {
  NewDocument("RC low-pass filter", "R1 1k and C1 1u: -3 dB at 159.2 Hz, time constant 1 ms");
  PartRecord* v1 = Place("V", "V1", nullptr, 160, 320);
  // The pulse goes from 0 to 1 V without delay, with 1 us edges, and stays high for 10 ms. That is
  // longer than the 5 ms transient, so the plot shows only the rising step.
  SourceOptions(v1, nullptr, "1", kSourcePulse, {"0", "1", "0", "1u", "1u", "10m", "20m"});
  PartRecord* r1 = Place("R", "R1", "1k", 320, 288);
  PartRecord* c1 = Place("CV", "C1", "1u", 448, 320);
  Wire({Pin(v1, 1), Pin(r1, 1)});
  // A label names the wire it lies on, and its point is written out as numbers here. When a part
  // is moved, the labels on its wires have to be moved by hand as well.
  Label("IN", {200, 288});
  Wire({Pin(r1, 2), {448, 288}, Pin(c1, 1)});
  Label("OUT", {376, 288});
  Ground(Pin(v1, 2));
  Ground(Pin(c1, 2));
  Text("* A 1 V step and a 1 V AC source drive the filter.", 160, 448);
  SetupActive();
  SetupTransient(10e-6, 5e-3, 10e-6);
  SetupAc(50, 1, 100e3);
  AutoplotTrace(AutoplotGraph(2, false, "Time"), "V(IN) V(OUT)", 1, "Volts");
  AutoplotTrace(AutoplotGraph(3, true, "Frequency"), "VDB(OUT)", 1, "Gain (dB)");
}

// The divider sets the base near 12 x 10k / 57k = 2.1 V. Less about 0.7 V for the junction, 1.4 V
// remains across RE, which gives 1.4 mA and leaves the collector near 12 - 4.7 x 1.4 = 5.4 V. A
// change to R1, R2 or RE shifts this point and makes the subtitle wrong.
void BjtCommonEmitter() {
  NewDocument("BJT common-emitter amplifier", "2N2222 biased at about 1.4 mA, emitter bypassed");
  PartRecord* q1 = Place("QNPN", "Q1", "2N2222", 480, 400);
  PartRecord* r1 = Place("RV", "R1", "47k", 400, 280);
  PartRecord* r2 = Place("RV", "R2", "10k", 400, 520);
  PartRecord* cin = Place("C", "CIN", "10u", 336, 400);
  PartRecord* vin = Place("V", "VIN", nullptr, 240, 440);
  // A sine with no offset, 10 mV peak at 1 kHz; the 5 ms transient shows five periods. The AC
  // magnitude of 1 makes VDB(OUT) read directly as the gain in dB.
  SourceOptions(vin, nullptr, "1", kSourceSin, {"0", "10m", "1k"});
  PartRecord* rc = Place("RV", "RC", "4.7k", 496, 280);
  PartRecord* cout = Place("C", "COUT", "10u", 560, 336);
  PartRecord* rl = Place("RV", "RL", "10k", 640, 400);
  PartRecord* re = Place("RV", "RE", "1k", 496, 496);
  PartRecord* ce = Place("CV", "CE", "100u", 560, 496);
  // Both rails carry the same name and voltage, so the divider and the collector resistor hang on
  // one supply. Change the two together.
  Rail("VCC", "12", Pin(r1, 1));
  Rail("VCC", "12", Pin(rc, 1));
  // Base: divider, coupling capacitor and base meet at one dot.
  const SchPoint base{400, 400};
  // Each of the four wires ends at the shared point and none runs through it, and the dot then
  // marks the joint. The same pattern is used for the other nodes in these examples.
  Wire({Pin(r1, 2), base});
  Wire({Pin(r2, 1), base});
  Wire({Pin(cin, 2), base});
  Wire({base, Pin(q1, 2)});
  Dot(base);
  Wire({Pin(vin, 1), {240, 400}, Pin(cin, 1)});
  Label("IN", {256, 400});
  Ground(Pin(vin, 2));
  Ground(Pin(r2, 2));
  // Collector and output.
  const SchPoint collector{496, 336};
  Wire({Pin(rc, 2), collector});
  Wire({collector, Pin(q1, 1)});
  Wire({collector, Pin(cout, 1)});
  Dot(collector);
  Wire({Pin(cout, 2), {640, 336}, Pin(rl, 1)});
  Label("OUT", {600, 336});
  Ground(Pin(rl, 2));
  // Emitter with its bypass capacitor.
  const SchPoint emitter = Pin(re, 1);
  // The emitter node is the upper pin of RE itself. Q1 and RE are placed so that this wire is a
  // straight vertical, so moving only one of them sideways would make it slanted.
  Wire({Pin(q1, 3), emitter});
  Wire({emitter, {560, 464}, Pin(ce, 1)});
  Dot(emitter);
  Ground(Pin(re, 2));
  Ground(Pin(ce, 2));
  Box(kNpnModel, 160, 624);
  SetupActive();
  SetupOperatingPoint();
  SetupAc(20, 10, 10e6);
  SetupTransient(10e-6, 5e-3, 10e-6);
  AutoplotTrace(AutoplotGraph(2, false, "Time"), "V(IN) V(OUT)", 1, "Volts");
  AutoplotTrace(AutoplotGraph(3, true, "Frequency"), "VDB(OUT)", 1, "Gain (dB)");
}

// The gain is -RF / RIN = -100k / 10k = -10, or 20 dB, so the 0.5 V input sine gives 5 V peak at
// the output. With a gain-bandwidth of 1 MHz and a noise gain of 11, the response falls off from
// about 91 kHz, well inside the sweep to 10 MHz.
void OpampInverting() {
  NewDocument("Op-amp inverting amplifier", "Gain -10 with the QVOPAMP model of opamp_models.lib");
  // The link holds the library's bare name, and main writes that library into the same folder as
  // the schematics.
  ModelLink(kOpampLibraryName, kLinkIncludeFile);
  PartRecord* u1 = Place("OPAMP5", "U1", "QVOPAMP", 480, 400);
  // The flip has to come before the first Pin call on U1, because the wires below take their ends
  // from the turned pins.
  Flip(u1);  // inverting input on top
  PartRecord* rin = Place("R", "RIN", "10k", 352, 392);
  PartRecord* rf = Place("R", "RF", "100k", 512, 280);
  PartRecord* rl = Place("RV", "RL", "10k", 624, 448);
  PartRecord* vin = Place("V", "VIN", nullptr, 256, 440);
  SourceOptions(vin, nullptr, "1", kSourceSin, {"0", "0.5", "1k"});
  const SchPoint sum{416, 392};
  Wire({Pin(rin, 2), sum});
  Wire({sum, Pin(u1, 2)});
  Wire({sum, {416, 280}, Pin(rf, 1)});
  Dot(sum);
  const SchPoint out{576, 400};
  Wire({Pin(u1, 5), out});
  Wire({Pin(rf, 2), {576, 280}, out});
  Wire({out, {624, 400}, Pin(rl, 1)});
  Dot(out);
  Label("OUT", {584, 400});
  Ground(Pin(rl, 2));
  // Pin 1 is the non-inverting input. Grounding it makes the summing node a virtual ground for the
  // feedback loop.
  Wire({Pin(u1, 1), {432, 408}, {432, 440}});
  Ground({432, 440});
  // The supply pins turn over with the part: pin 4 with VEE is now at the top and pin 3 with VCC
  // at the bottom. That is why the negative rail is drawn upwards and the positive one downwards.
  Wire({Pin(u1, 4), {480, 344}});
  Rail("VEE", "-15", {480, 344}, true);
  Wire({Pin(u1, 3), {480, 456}});
  Rail("VCC", "15", {480, 456}, false);
  Wire({Pin(vin, 1), {256, 392}, Pin(rin, 1)});
  Label("IN", {264, 392});
  Ground(Pin(vin, 2));
  SetupActive();
  SetupOperatingPoint();
  SetupAc(20, 10, 10e6);
  SetupTransient(10e-6, 5e-3, 10e-6);
  AutoplotTrace(AutoplotGraph(2, false, "Time"), "V(IN) V(OUT)", 1, "Volts");
  AutoplotTrace(AutoplotGraph(3, true, "Frequency"), "VDB(OUT)", 1, "Gain (dB)");
}

// The PMOS is twice as wide to make up for its lower KP: 50U x 4 = 200 against 110U x 2 = 220 for
// the NMOS. By the simple square law, the transfer curve crosses over near 2.46 V, close to half
// of the 5 V supply.
void CmosInverter() {
  NewDocument("CMOS inverter", "Transfer curve and switching into a 100 fF load");
  PartRecord* mp = Place("MPMOS", "MP", "PMOS1", 480, 320);
  Parameters(mp, "W=4u L=1u");
  PartRecord* mn = Place("MNMOS", "MN", "NMOS1", 480, 480);
  Parameters(mn, "W=2u L=1u");
  PartRecord* cl = Place("CV", "CL", "100f", 640, 432);
  PartRecord* vin = Place("V", "VIN", nullptr, 352, 440);
  // The input rises at 10 ns, stays high for 40 ns after its 1 ns edge, starts to fall at 51 ns
  // and repeats every 100 ns. The 200 ns transient thus holds two periods, and its 0.1 ns step
  // puts about ten points on each edge. The DC value is only a starting value, since the DC sweep
  // replaces it.
  SourceOptions(vin, "0", nullptr, kSourcePulse, {"0", "5", "10n", "1n", "1n", "40n", "100n"});
  // Supply: PMOS source and bulk.
  Wire({Pin(mp, 3), {496, 272}});
  Wire({{496, 272}, {496, 256}});
  // The bulk is led round the right side of the transistor to its source, so both sit at VDD. The
  // NMOS below does the same towards ground.
  Wire({Pin(mp, 4), {560, 320}, {560, 272}, {496, 272}});
  Dot({496, 272});
  Rail("VDD", "5", {496, 256});
  // Output: both drains and the load.
  const SchPoint out{496, 400};
  // The pins are numbered drain, gate, source, bulk. The PMOS is drawn with its source at the top,
  // so pin 1 of both transistors faces the output node.
  Wire({Pin(mp, 1), out});
  Wire({out, Pin(mn, 1)});
  Wire({out, {640, 400}, Pin(cl, 1)});
  Dot(out);
  Label("OUT", {528, 400});
  Ground(Pin(cl, 2));
  // Input: both gates.
  const SchPoint in{432, 400};
  Wire({Pin(mp, 2), {432, 320}, in});
  Wire({Pin(mn, 2), {432, 480}, in});
  Wire({in, {352, 400}, Pin(vin, 1)});
  Dot(in);
  Label("IN", {368, 400});
  Ground(Pin(vin, 2));
  // NMOS source and bulk to ground.
  Wire({Pin(mn, 3), {496, 520}});
  Wire({{496, 520}, {496, 528}});
  Wire({Pin(mn, 4), {560, 480}, {560, 520}, {496, 520}});
  Dot({496, 520});
  Ground({496, 528});
  // The model names must match the values of MN and MP. Each model fits on one text line, so no
  // continuation lines are needed.
  Text(".MODEL NMOS1 NMOS(LEVEL=1 VTO=0.7 KP=110U GAMMA=0.4 LAMBDA=0.04 PHI=0.7)", 160, 640);
  Text(".MODEL PMOS1 PMOS(LEVEL=1 VTO=-0.7 KP=50U GAMMA=0.57 LAMBDA=0.05 PHI=0.8)", 160, 664);
  SetupActive();
  // Sweeps the source VIN by its reference from 0 to 5 V in 10 mV steps, 501 points, for the
  // transfer curve on the first graph.
  SetupDcSweep("VIN", 0, 5, 0.01);
  SetupTransient(0.1e-9, 200e-9, 0.1e-9);
  AutoplotTrace(AutoplotGraph(1, false, "V(IN)"), "V(OUT)", 1, "Volts");
  AutoplotTrace(AutoplotGraph(2, false, "Time"), "V(IN) V(OUT)", 1, "Volts");
}

// The label MID on both pages names one node, so R1 and R2 form a divider although no wire joins
// them. With equal resistors, MID and TAP are each half of VCC, 5 V at 10 V, and their two traces
// in the sweep lie on top of each other.
void TwoPages() {
  NewDocument("Divider on two pages", "Page 1: supply and upper resistor");
  PartRecord* r1 = Place("RV", "R1", "10k", 400, 320);
  Rail("VCC", "10", Pin(r1, 1));
  Wire({Pin(r1, 2), {400, 400}, {480, 400}});
  Label("MID", {424, 400});
  NewPage("Divider on two pages");
  // After NewPage the live title block is that of the second page, so this leaves the subtitle of
  // page 1 as it was.
  std::snprintf(Doc().gTitleBlock.subtitle, sizeof Doc().gTitleBlock.subtitle, "Page 2: lower resistor and a loaded tap");
  PartRecord* r2 = Place("RV", "R2", "10k", 400, 400);
  Wire({Pin(r2, 1), {400, 336}, {480, 336}});
  Label("MID", {424, 336});
  Ground(Pin(r2, 2));
  PartRecord* r3 = Place("RV", "R3", "1k", 640, 320);
  PartRecord* r4 = Place("RV", "R4", "1k", 640, 416);
  Rail("VCC", "10", Pin(r3, 1));
  const SchPoint tap{640, 368};
  Wire({Pin(r3, 2), tap});
  Wire({tap, Pin(r4, 1)});
  Wire({tap, {688, 368}});
  Dot(tap);
  Label("TAP", {656, 368});
  Ground(Pin(r4, 2));
  SetupActive();
  SetupOperatingPoint();
  // The swept source is the rail itself, named as in the Rail calls: 0 to 10 V in steps of 0.5 V,
  // 21 points.
  SetupDcSweep("VCC", 0, 10, 0.5);
  AutoplotTrace(AutoplotGraph(1, false, "VCC"), "V(MID) V(TAP)", 1, "Volts");
}

// Each stage has its pole at 1 / (2 pi x 1k x 100n) = 1.59 kHz when taken alone; in the chain, the
// second stage and RL load the first. At low frequency, the 2k in series with the 10k load gives
// 10 / 12, so VDB(OUT) starts at about -1.6 dB and not at 0.
void SubcircuitBlock() {
  NewDocument("Two RC stages from one subcircuit block", "RCSTAGE: 1k in two halves and 100n, one pole at 1.59 kHz");
  PartRecord* v1 = Place("V", "V1", nullptr, 160, 320);
  SourceOptions(v1, "0", "1");
  // The value of X1 and X2 is the block's name, so it must stay equal to the name given to
  // BeginBlock further down.
  PartRecord* x1 = Place("X", "X1", "RCSTAGE", 320, 304);
  PartRecord* x2 = Place("X", "X2", "RCSTAGE", 480, 304);
  PartRecord* rl = Place("RV", "RL", "10k", 608, 320);
  Wire({Pin(v1, 1), Pin(x1, 1)});
  Label("IN", {192, 288});
  Ground(Pin(v1, 2));
  Wire({Pin(x1, 2), {264, 320}, {264, 352}});
  Ground({264, 352});
  Wire({Pin(x1, 3), Pin(x2, 1)});
  Label("MID", {384, 288});
  Wire({Pin(x1, 4), {392, 320}});
  Label("TAP1", {368, 320});
  Wire({Pin(x2, 2), {424, 320}, {424, 352}});
  Ground({424, 352});
  Wire({Pin(x2, 3), Pin(rl, 1)});
  Label("OUT", {544, 288});
  Wire({Pin(x2, 4), {552, 320}});
  Label("TAP2", {528, 320});
  Ground(Pin(rl, 2));

  BeginBlock("RCSTAGE", "RC low-pass stage: 1k in two halves with the tap between them, and 100n");
  // For the pin symbols, the reference is the pin number and the value its name. The numbers 1 to
  // 4 are the order in which the wires of X1 and X2 above use the pins: IN, REF, OUT, TAP.
  // Renumbering here would cross those connections.
  PartRecord* in = Place("PINL", "1", "IN", 160, 600);
  PartRecord* ref = Place("PINL", "2", "REF", 160, 704);
  PartRecord* out = Place("PINR", "3", "OUT", 512, 600);
  PartRecord* tapPin = Place("PINR", "4", "TAP", 512, 544);
  PartRecord* r1 = Place("R", "R1", "500", 256, 600);
  PartRecord* r2 = Place("R", "R2", "500", 384, 600);
  PartRecord* c1 = Place("CV", "C1", "100n", 448, 648);
  Wire({Pin(in, 1), Pin(r1, 1)});
  const SchPoint tap{320, 600};
  Wire({Pin(r1, 2), tap});
  Wire({tap, Pin(r2, 1)});
  Wire({tap, {320, 544}, Pin(tapPin, 1)});
  Dot(tap);
  const SchPoint top{448, 600};
  Wire({Pin(r2, 2), top});
  Wire({top, Pin(out, 1)});
  Wire({top, Pin(c1, 1)});
  Dot(top);
  Wire({Pin(ref, 1), {448, 704}, Pin(c1, 2)});
  Text("* One pole at 1.59 kHz", 160, 760);
  EndBlock();
  SetupActive();
  SetupOperatingPoint();
  SetupAc(20, 10, 1e6);
  AutoplotTrace(AutoplotGraph(3, true, "Frequency"), "VDB(MID) VDB(OUT)", 1, "Gain (dB)");
}

// The folder the examples are written to: a block names its file there.
std::string gFolder;

// The example table and HierarchyTop both use this name, so the file that is saved is the one the
// blocks refer to.
const char kSectionFile[] = "rc_section.hsc";

// This document only supplies a block, so it has no analyses and no graphs. Its three pins carry
// the numbers by which WireSection finds them.
void HierarchySection() {
  NewDocument("RC section hierarchy block", "RC_SECTION: 1k and 100n, one pole at 1.59 kHz");
  PartRecord* in = Place("PINL", "1", "IN", 160, 320);
  PartRecord* ref = Place("PINL", "2", "REF", 160, 424);
  PartRecord* out = Place("PINR", "3", "OUT", 512, 320);
  PartRecord* r1 = Place("R", "R1", "1k", 256, 320);
  PartRecord* c1 = Place("CV", "C1", "100n", 448, 368);
  Wire({Pin(in, 1), Pin(r1, 1)});
  const SchPoint top{448, 320};
  Wire({Pin(r1, 2), top});
  Wire({top, Pin(out, 1)});
  Wire({top, Pin(c1, 1)});
  Dot(top);
  Wire({Pin(ref, 1), {448, 424}, Pin(c1, 2)});
  Text("* Used twice by hierarchy_top.sch", 160, 520);
  // This comes last because the block's symbol is generated from the pins placed above.
  HierarchySchematic("RC_SECTION", "RC low-pass section: 1k and 100n");
}

// A block's pins reach their nets through short wires: the inputs with a
// label (or ground) on the left, the output with a label on the right.
void WireSection(PartRecord* block, const char* input, const char* output) {
  // All points are worked out from the block's pins, so a section can be moved without new numbers
  // here. The pin numbers are those set in HierarchySection: 1 input, 2 reference, 3 output.
  const SchPoint in = Pin(block, 1);
  Wire({in, {in.x - 48, in.y}});
  Label(input, {in.x - 48, in.y});
  const SchPoint ref = Pin(block, 2);
  Wire({ref, {ref.x - 24, ref.y}, {ref.x - 24, ref.y + 16}});
  Ground({ref.x - 24, ref.y + 16});
  const SchPoint out = Pin(block, 3);
  Wire({out, {out.x + 48, out.y}});
  Label(output, {out.x + 8, out.y});
}

void HierarchyTop() {
  NewDocument("Two RC sections from one hierarchy block", "rc_section.hsc used twice: X1 and X2");
  PartRecord* v1 = Place("V", "V1", nullptr, 160, 320);
  SourceOptions(v1, "0", "1");
  Wire({Pin(v1, 1), {Pin(v1, 1).x, 256}, {256, 256}});
  Label("IN", {200, 256});
  Ground(Pin(v1, 2));
  // gFolder already ends in a slash and must be set before this runs, as main does. MID is given
  // as the output of X1 and as the input of X2, and the shared label puts both on one node.
  WireSection(PlaceBlock(gFolder + kSectionFile, "X1", 384, 320), "IN", "MID");
  WireSection(PlaceBlock(gFolder + kSectionFile, "X2", 640, 320), "MID", "OUT");
  PartRecord* rl = Place("RV", "RL", "100k", 880, 352);
  // This wire and the output stub of X2 both carry the label OUT. At low frequency, the 100k load
  // against 2k in series costs only about 0.17 dB.
  Wire({Pin(rl, 1), {Pin(rl, 1).x, 256}, {816, 256}});
  Label("OUT", {824, 256});
  Ground(Pin(rl, 2));
  SetupActive();
  SetupOperatingPoint();
  SetupAc(20, 10, 1e6);
  AutoplotTrace(AutoplotGraph(3, true, "Frequency"), "VDB(MID) VDB(OUT)", 1, "Gain (dB)");
}

// Pairs a bare file name with the function that leaves the finished drawing in the shared
// document, from where main saves it.
struct Example {
  const char* file;
  void (*build)();
};

constexpr char kUsage[] =
    "usage: qvexamples FOLDER\n"
    "       qvexamples --generate N FILE.sch\n"
    "Writes the example schematics and their model library into FOLDER, or a\n"
    "schematic of N resistors and sources in rows over as many pages as they need.\n";

// The big schematic of --generate: count parts, operating point only.
int GenerateBig(const char* count, const char* path, const char* usage) {
  char* end = nullptr;
  const long parts = std::strtol(count, &end, 10);
  // The whole argument must be a number from 1 to 1000000. "12x" stops at the x and is refused, an
  // empty text is refused as well, and a number too big for a long comes back as the largest long
  // and fails the upper limit.
  if (*count == '\0' || *end != '\0' || parts < 1 || parts > 1000000) return qv::ToolUsageError(usage);
  NewDocument("Generated schematic", (std::string(count) + " parts in rows").c_str());
  // A result of 0 means that the parts did not fit; nothing has been written by then, so the
  // function can simply return.
  if (BuildBigSchematic(static_cast<int>(parts)) == 0) {
    std::fprintf(stderr, "qvexamples: %ld parts do not fit the pages\n", parts);
    return 1;
  }
  SetupActive();
  SetupOperatingPoint();
  // The schematic's paths are full ones, as the editor's are: a path named
  // from the current folder is made full first.
  char full[kMaxPath];
  GetFullPath(path, full, sizeof full);
  std::string reason;
  const int code = Save(full, &reason);
  if (code != 0) std::fprintf(stderr, "qvexamples: writing %s failed (%d): %s\n", path, code, reason.c_str());
  return code == 0 ? 0 : 1;
}

// Each function starts with NewDocument, so apart from the block file the examples do not depend
// on one another.
const Example kExamples[] = {
    {"rc_lowpass.sch", RcLowPass},         {"bjt_ce_amp.sch", BjtCommonEmitter}, {"opamp_inverting.sch", OpampInverting},
    {"cmos_inverter.sch", CmosInverter},   {"two_page.sch", TwoPages},           {"subckt_block.sch", SubcircuitBlock},
    // The block's file first: the top level reads its symbol.
    {kSectionFile, HierarchySection},      {"hierarchy_top.sch", HierarchyTop},
};

}  // namespace

int main(int argc, char** argv) {
  if (qv::AsksForHelp(argc, argv)) return qv::ShowToolHelp(kUsage);
  const bool generate = argc == 4 && std::strcmp(argv[1], "--generate") == 0;
  if (argc != 2 && !generate) return qv::ToolUsageError(kUsage);
  // The clock is set before a document is made, because the title block takes its date when
  // NewDocument fills it.
  SetTitleBlockClock([] { return kExampleDate; });
  StartBlankSchematic();

  if (generate) return GenerateBig(argv[2], argv[3], kUsage);

  char folder[kMaxPath];
  GetFullPath(argv[1], folder, sizeof folder);
  std::string base = folder;
  // The slash lets file names be appended directly, here and in HierarchyTop: a folder /work/out
  // becomes /work/out/.
  if (!base.empty() && base.back() != '/') base += '/';
  gFolder = base;
  int failed = 0;
  std::string reason;
  // A failure here is reported and remembered, but the schematics are still written.
  if (!qv::WriteFileAtomically(base + kOpampLibraryName, kOpampLibrary, qv::WriteSafety::Durable, &reason)) {
    std::fprintf(stderr, "qvexamples: cannot write %s%s: %s\n", base.c_str(), kOpampLibraryName, reason.c_str());
    failed = 1;
  }
  // One failed save does not stop the others; the exit status is 1 as soon as one file could not
  // be written.
  for (const Example& e : kExamples) {
    e.build();
    std::string path = base + e.file;
    std::string reason;
    int code = Save(path, &reason);
    if (code != 0) {
      std::fprintf(stderr, "qvexamples: writing %s failed (%d): %s\n", path.c_str(), code, reason.c_str());
      failed = 1;
    }
  }
  return failed;
}
