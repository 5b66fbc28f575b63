/*
 * Writes the analysis part of a netlist from the document's simulation setup.
 * WriteAnalysisCommands goes through the analyses, then temperature, step and multiple-run lines,
 * then saved and printed data, and hands each to a helper that formats its command. The shorter
 * overloads fill in the current document and session options. WriteAutoplotProbeList gathers the
 * vectors the autoplot graphs need and uses ParseAcOutputVariable to reduce AC variables to the
 * vector behind them. The helpers mostly leave the on/off tests to their caller, so they should be
 * called only for a section that is switched on.
 */
#include "schematic/simulation/analysis_commands.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "schematic/model/autoplot_setup.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/simulation/autoplot_lines.h"
#include "schematic/simulation/netlist_output.h"

namespace {

// Lines of value and variable lists are written out once they reach this
// length (".TEMP", ".STEP", ".SAVE"/".PROBE") or pass it (".PRINT", the
// probe list).
constexpr std::size_t kCommandLineLength = 136;
// Counted per .PRINT line, whatever the length of the names.
constexpr int kPrintEntriesPerLine = 5;
// Names of the autoplot probe list are cut to this length.
constexpr std::size_t kProbeNameChars = 131;
// The suite's own engine; only it writes the bias point file.
constexpr int kSuiteEngine = 0;
// The "other simulator" engine saves with .SAVE instead of .PROBE.
constexpr int kOtherEngine = 3;

const char* const kAcSweepWords[] = {"DEC", "OCT", "LIN"};
// Indexed by a print slot's analysis number; the bound in PrintWord has to follow the number of
// words.
const char* const kPrintWords[] = {"DC", "TRAN", "AC", "NOISE", "DISTO", "TRAN/ALL"};
// The position of a modifier is the index LookupAcModifier returns, so a new order would change
// what those indices mean.
const char* const kAcModifiers[kAcModifierCount] = {"DB", "P", "M", "A", "R", "I", "G", "GV", "DBM", "DBMV"};

// Optional numbers mark "not given" with a value at or above the threshold, which leaves zero and
// negative values usable as real input.
bool IsSet(double value) { return value < kUnsetThreshold; }

const char* AcSweepWord(int type) { return type >= 0 && type <= 2 ? kAcSweepWords[type] : ""; }
const char* PrintWord(int analysis) { return analysis >= 0 && analysis <= 5 ? kPrintWords[analysis] : ""; }

// Modes from 10 up are the modes 0 to 3 with a percent sign: 2 gives DEC and 12 gives DEC%.
const char* StepModeWord(int mode) {
  switch (mode) {
    case 0: return "LIST";
    case 1: return "LIN";
    case 2: return "DEC";
    case 3: return "OCT";
    case 10: return "LIST%";
    case 11: return "LIN%";
    case 12: return "DEC%";
    case 13: return "OCT%";
    default: return "";
  }
}

// Appends pieces to a line that goes on with "+ " once it reaches the
// command line length.
class WrappedLine {
 public:
  // The start text counts towards the length of the first line. Pieces bring their own leading
  // space.
  WrappedLine(std::FILE* netlist, std::string start) : netlist_(netlist), line_(std::move(start)) {}
  void Add(const std::string& piece) {
    line_ += piece;
    // Tested after the piece is added, so a value is not broken across lines, though a line may
    // run past 136 characters.
    if (line_.size() >= kCommandLineLength) {
      NetPrintf(netlist_, "%s\n", line_.c_str());
      line_ = "+ ";
    }
  }
  void Finish() { NetPrintf(netlist_, "%s\n", line_.c_str()); }

 private:
  std::FILE* netlist_;
  std::string line_;
};

// Tells whether a non-null entry is left from an index on; a list may have null entries in
// between.
bool AnyPresent(const VariableList& list, int from) {
  for (int i = from; i < list.count && list.items; ++i)
    if (list.items[i]) return true;
  return false;
}

void WriteBiasPoint(std::FILE* out, const SimulationSetup& s) {
  if (s.opOn) NetPuts(out, ".OP\n");
  if (s.tfOn == 1) NetPrintf(out, ".TF %s %s\n", s.tfOutput, s.tfInput);
  if (s.sensOn == 1) {
    std::string line = ".SENS";
    for (int i = 0; i < s.sensVariables.count && s.sensVariables.items; ++i)
      if (s.sensVariables.items[i]) line += NetFormat(" %s", s.sensVariables.items[i]);
    NetPrintf(out, "%s\n", line.c_str());
  }
}

void WriteDcSweep(std::FILE* out, const SimulationSetup& s) {
  NetPrintf(out, ".DC %s %G %G %G", s.dcVariable, s.dcStart, s.dcStop, s.dcStep);
  if (s.dcNestedOn)
    NetPrintf(out, " %s %G %G %G\n", s.dcNestedVariable, s.dcNestedStart, s.dcNestedStop, s.dcNestedStep);
  else
    NetPuts(out, "\n");
}

// Sweep kind 1 writes a whole number of points per decade, other kinds a step size. The node pair
// is optional: nodes 3 and 0 add " V(3,0)", and a negative node without a positive one is left
// out.
void WriteFrequencyResponse(std::FILE* out, const FraSetup& f) {
  if (f.sweepKind == 1)
    NetPrintf(out, ".FRA %s DEC %G %G %d", f.stepVariable, f.start, f.stop, f.pointsPerDecade);
  else
    NetPrintf(out, ".FRA %s %G %G %G", f.stepVariable, f.start, f.stop, f.step);
  if (f.positiveNode[0]) {
    NetPrintf(out, " V(%s", f.positiveNode);
    if (f.negativeNode[0]) NetPrintf(out, ",%s", f.negativeNode);
    NetPuts(out, ")");
  }
  if (IsSet(f.tss)) NetPrintf(out, " TSS=%G", f.tss);
  if (IsSet(f.tdmax)) NetPrintf(out, " TDMAX=%G", f.tdmax);
  if (IsSet(f.trmax)) NetPrintf(out, " TRMAX=%G", f.trmax);
  // Held as a floating-point number so that it can carry the unset mark; written as an integer.
  if (IsSet(f.nper)) NetPrintf(out, " NPER=%d", static_cast<int>(f.nper));
  NetPuts(out, "\n");
}

// The Fourier and frequency response lines belong to the transient analysis and are written only
// along with it.
void WriteTransient(SchematicDocument& doc, std::FILE* out, const SimulationSetup& s) {
  NetPrintf(out, ".TRAN %G %G", s.tranStep, s.tranStop);
  if (IsSet(s.tranDelay)) {
    NetPrintf(out, " %G", s.tranDelay);
    if (IsSet(s.tranCeiling)) NetPrintf(out, " %G", s.tranCeiling);
  } else if (IsSet(s.tranCeiling)) {
    // The ceiling is the fourth number, so a 0 fills the place of the missing delay: step 1e-6,
    // stop 1e-3 and ceiling 1e-5 give ".TRAN 1E-06 0.001 0 1E-05".
    NetPrintf(out, " 0 %G", s.tranCeiling);
  }
  if (s.tranUic) NetPuts(out, " UIC");
  NetPuts(out, "\n");
  if (s.fourierState == 1) {
    NetPrintf(out, ".FOUR %G", s.fourierFrequency);
    // Nine harmonics is the usual SPICE default and is left unwritten.
    if (s.fourierHarmonics != 9) NetPrintf(out, " %d", s.fourierHarmonics);
    for (int i = 0; i < s.fourierVariables.count && s.fourierVariables.items; ++i)
      if (s.fourierVariables.items[i]) NetPrintf(out, " %s", s.fourierVariables.items[i]);
    NetPuts(out, "\n");
  }
  if (doc.gFraSetup.state == 1) WriteFrequencyResponse(out, doc.gFraSetup);
}

// Noise and distortion are written here because they depend on the AC sweep's frequencies.
void WriteAcSweep(std::FILE* out, const SimulationSetup& s) {
  NetPrintf(out, ".AC %s %i %G %G\n", AcSweepWord(s.acSweepType), s.acPoints, s.acStart, s.acStop);
  if (s.noiseOn == 1) {
    NetPrintf(out, ".NOISE %s %s", s.noiseOutput, s.noiseInput);
    if (s.noiseInterval > 0)
      NetPrintf(out, " %d\n", s.noiseInterval);
    else
      NetPuts(out, "\n");
  }
  if (s.distoOn == 1) {
    NetPrintf(out, ".DISTO %s", s.distoLoad);
    // Without an interval the values after it are dropped too, since they are read by position.
    if (s.distoInterval > 0) {
      NetPrintf(out, " %d", s.distoInterval);
      // Each optional value needs the one before it.
      if (IsSet(s.distoRefPower)) {
        NetPrintf(out, " %G", s.distoRefPower);
        if (IsSet(s.distoF2Ratio)) {
          NetPrintf(out, " %G", s.distoF2Ratio);
          if (IsSet(s.distoF2Amplitude)) NetPrintf(out, " %G", s.distoF2Amplitude);
        }
      }
    }
    NetPuts(out, "\n");
  }
}

void WriteTemperatures(std::FILE* out, const SimulationSetup& s) {
  WrappedLine line(out, ".TEMP");
  for (int i = 0; i < s.temperatures.count && s.temperatures.values; ++i)
    line.Add(NetFormat(" %G", s.temperatures.values[i]));
  line.Finish();
}

// Lists put the name before the mode word, ranges put it after: ".STEP PARAM R LIST 1 2 5" against
// ".STEP DEC PARAM R 1 100 5". A mode outside the known ranges writes nothing.
void WriteParametricStep(std::FILE* out, const SimulationSetup& s) {
  // For a parameter the keyword goes before the name; for other kinds the step variable stands
  // alone.
  std::string name = strcasecmp(s.stepKind, "PARAM") == 0 ? NetFormat("PARAM %s", s.stepVariable) : s.stepVariable;
  int mode = s.stepMode;
  if (mode == 0 || mode == 10) {
    // Returns before the line is begun, so an empty list leaves no .STEP without values.
    if (s.stepValues.count <= 0 || !s.stepValues.values) return;
    WrappedLine line(out, NetFormat(".STEP %s %s", name.c_str(), StepModeWord(mode)));
    for (int i = 0; i < s.stepValues.count; ++i) line.Add(NetFormat(" %G", s.stepValues.values[i]));
    line.Finish();
  } else if ((mode >= 1 && mode <= 3) || (mode >= 11 && mode <= 13)) {
    NetPrintf(out, ".STEP %s %s %G %G ", StepModeWord(mode), name.c_str(), s.stepStart, s.stepStop);
    // Linear modes end with an increment, decade and octave modes with a number of points.
    if (mode == 1 || mode == 11)
      NetPrintf(out, "%G\n", s.stepIncrement);
    else
      NetPrintf(out, "%d\n", s.stepPoints);
  }
}

// Kind 1 is worst case and other kinds are Monte Carlo. A seed of zero or less is left out, and
// the simulator then uses its own.
void WriteMultipleRuns(std::FILE* out, const SimulationSetup& s, const NetlistEngineOptions& engine) {
  if (s.multiRunKind == 1) {
    NetPuts(out, ".WC ");
    if (s.worstCaseCorners == 1) NetPuts(out, " CORNERS");
    if (s.worstCaseCorners == 2) NetPuts(out, " NOCORNER");
  } else {
    NetPrintf(out, ".MC %d", s.mcRuns);
    if (s.mcSeed > 0) NetPrintf(out, " SEED=%d", s.mcSeed);
  }
  NetPuts(out, "\n");
  // A negative setting asks for the statistics include file, for worst case as well as Monte
  // Carlo.
  if (s.mcDefaultStatistics < 0) NetPrintf(out, ".INC \"%s\"\n\n", engine.statisticsIncludePath.c_str());
}

// Mode 0 writes the keyword without names, narrowed by its options. Mode 1 writes the listed
// variables, and mode 2 adds the vectors of the autoplot graphs.
void WriteSavedData(SchematicDocument& doc, std::FILE* out, const SimulationSetup& s,
                    const NetlistEngineOptions& engine) {
  const char* keyword = engine.simulatorOption == kOtherEngine ? ".SAVE" : ".PROBE";
  if (s.saveSinglePrecision) NetPuts(out, ".PROBE REAL4DATA\n");
  if (doc.gTransientSaveMin > 0) NetPrintf(out, ".PROBE TSAVEMIN=%g\n", doc.gTransientSaveMin);
  if (s.saveMode == 0) {
    NetPuts(out, keyword);
    if (s.saveVoltagesOnly) NetPuts(out, " VONLY");
    if (s.saveNoSubcircuits) NetPuts(out, " NOSUBCKT");
    NetPuts(out, "\n");
  } else if (s.saveMode == 1 || s.saveMode == 2) {
    const VariableList& list = s.saveVariables;
    // An empty list writes no line, because the keyword on its own is the form mode 0 uses.
    if (list.count > 0 && list.items) {
      WrappedLine line(out, keyword);
      for (int i = 0; i < list.count; ++i)
        if (list.items[i]) line.Add(NetFormat(" %s", list.items[i]));
      line.Finish();
    }
    if (s.saveMode == 2 && doc.gAutoplotState == 1) WriteAutoplotProbeList(doc, out);
  }
}

// Long lists become several complete .PRINT commands rather than "+" lines. Seven short names on a
// TRAN slot give one line with five and a second ".PRINT TRAN" line with two.
void WritePrintSlot(std::FILE* out, const PrintSlot& slot) {
  const std::string start = NetFormat(".PRINT %s", PrintWord(slot.analysis));
  std::string line = start;
  int entries = 0;
  const VariableList& list = slot.variables;
  for (int i = 0; i < list.count && list.items; ++i) {
    if (!list.items[i]) continue;
    line += NetFormat(" %s", list.items[i]);
    ++entries;
    if (line.size() > kCommandLineLength || entries == kPrintEntriesPerLine) {
      NetPrintf(out, "%s\n", line.c_str());
      // Looks ahead past null entries, so a new command is begun only when a variable is left for
      // it.
      line = AnyPresent(list, i + 1) ? start : std::string();
      entries = 0;
    }
  }
  NetPrintf(out, "%s\n", line.c_str());
}

void WritePrintedData(SchematicDocument& doc, std::FILE* out, const SimulationSetup& s) {
  if (doc.gPrintDigits > 0) NetPrintf(out, ".PRINT NUMDGT=%d\n", doc.gPrintDigits);
  if (doc.gPrintToFile) NetPrintf(out, ".PRINT FILE \"%s\"\n", doc.gPrintFileName);
  for (const PrintSlot& slot : s.printSlots)
    if (slot.on) WritePrintSlot(out, slot);
}

}  // namespace

// The comparison is exact, so lower-case modifiers are not found and give -1.
int LookupAcModifier(const std::string& word) {
  // T shares the index of "G" in the table.
  if (word == "T") return 6;
  for (int i = 0; i < kAcModifierCount; ++i)
    if (word == kAcModifiers[i]) return i;
  return -1;
}

// Splits an AC variable into modifier index and base. "DB[V(2)]" gives index 0 and "V(2)";
// "VDB(3)" gives index 0 and "V(3)"; plain "V(3)" gives the magnitude index and stays as it is. A
// null variable gives -1 and an empty base.
int ParseAcOutputVariable(const char* variable, std::string* base) {
  base->clear();
  if (!variable) return -1;
  const std::string text = variable;
  int index = -1;
  std::size_t bracket = text.find('[');
  // The bracket form is tried first, because "P[V(2)]" also begins with a letter the other form
  // accepts. An unknown word before the bracket leaves the index at -1 and the text goes on to the
  // next test.
  if (bracket != std::string::npos && bracket >= 1 && bracket <= 15) {
    index = LookupAcModifier(text.substr(0, bracket));
    if (index >= 0) {
      std::size_t close = text.find(']', bracket + 1);
      *base = text.substr(bracket + 1, close == std::string::npos ? std::string::npos : close - bracket - 1);
    }
  }
  std::size_t paren = text.find('(');
  // The first character is a letter here, so the parenthesis stands at position 1 or later and the
  // length taken below cannot go under zero.
  if (index < 0 && !text.empty() && std::strchr("VIZYPvizyp", text[0]) && paren != std::string::npos) {
    std::string modifier = text.substr(1, paren - 1);
    index = modifier.empty() ? kAcModifierMagnitude : LookupAcModifier(modifier);
    if (index >= 0) *base = text.substr(0, 1) + text.substr(paren);
  }
  // Neither form matched, as with "VX(3)": the whole text is the base and is taken as a magnitude.
  if (index < 0) {
    *base = text;
    index = kAcModifierMagnitude;
  }
  if (base->size() > static_cast<std::size_t>(kAcBaseVariableChars)) base->resize(kAcBaseVariableChars);
  return index;
}

// Returns the number of different names written; with none, the netlist gets no line.
int WriteAutoplotProbeList(SchematicDocument& doc, std::FILE* netlist) {
  std::vector<std::string> names;
  for (int g = 0; g < doc.gAutoplotCount && g < kMaxAutoplotGraphs; ++g) {
    const AutoplotGraphSetup& graph = doc.gAutoplotGraphs[g];
    if (!graph.enabled) continue;
    for (int t = 0; t < graph.traceCount && t < graph.traceCapacity && graph.traces; ++t) {
      const AutoplotTraceSetup& trace = graph.traces[t];
      if (!trace.enabled) continue;
      for (int i = 0; i < trace.variables.count && trace.variables.items; ++i) {
        const char* entry = trace.variables.items[i];
        if (!entry || std::strchr(entry, '{')) continue;  // an expression, not a vector
        std::string name = entry;
        // Traces of "VDB(3)" and "VP(3)" both need the vector "V(3)", so they come down to one
        // name. Other analyses keep the entry as typed.
        if (graph.analysis == 3) ParseAcOutputVariable(entry, &name);
        if (name.size() > kProbeNameChars) name.resize(kProbeNameChars);
        // Compared without regard to case and after the cut, so names that differ only beyond the
        // limit count as one. The order of first appearance is kept.
        bool known = false;
        for (const std::string& n : names) known = known || strcasecmp(n.c_str(), name.c_str()) == 0;
        if (!known) names.push_back(name);
      }
    }
  }
  if (names.empty()) return 0;
  std::string line = ".PROBE";
  bool pending = false;
  for (const std::string& name : names) {
    line += " " + name;
    pending = true;
    if (line.size() > kCommandLineLength) {
      NetPrintf(netlist, "%s\n", line.c_str());
      line = ".PROBE";
      pending = false;
    }
  }
  // After a full line the text is back to the bare keyword, which must not be written, as it would
  // ask for more than the listed names.
  if (pending) NetPrintf(netlist, "%s\n", line.c_str());
  return static_cast<int>(names.size());
}
int WriteAutoplotProbeList(std::FILE* netlist) { return WriteAutoplotProbeList(Doc(), netlist); }

int WriteAnalysisCommands(std::FILE* netlist, const char* heading) {
  return WriteAnalysisCommands(netlist, heading, NetlistEngineOptionsOf(Session()));
}

// Returns 0 with nothing written when the setup is not active, 1 when results are saved or printed
// or no analysis makes data, and -1 otherwise. A transient alone gives -1, a transient with a
// print section 1, and a bias point alone 1.
int WriteAnalysisCommands(SchematicDocument& doc, std::FILE* netlist, const char* heading,
                          const NetlistEngineOptions& engine) {
  const SimulationSetup& s = doc.gSimSetup;
  if (s.active < 1) return 0;
  NetPrintf(netlist, "\n* %s\n", heading ? heading : "");
  // Cleared by an analysis that makes data, set again by saved or printed
  // data: cleared at the end means the analyses' results go nowhere.
  bool outputCovered = true;
  if (s.biasState == 1) WriteBiasPoint(netlist, s);
  if (s.dcState == 1) {
    WriteDcSweep(netlist, s);
    outputCovered = false;
  }
  if (s.tranState == 1) {
    WriteTransient(doc, netlist, s);
    outputCovered = false;
  }
  if (s.acState == 1) {
    WriteAcSweep(netlist, s);
    outputCovered = false;
  }
  // The count is tested here because WriteTemperatures writes its line even without values.
  if (s.tempState == 1 && s.temperatures.count > 0) WriteTemperatures(netlist, s);
  if (s.stepState == 1) WriteParametricStep(netlist, s);
  if (s.mcState == 1) WriteMultipleRuns(netlist, s, engine);
  // Saving and printing come after the analyses, because the flag keeps the last value set.
  if (s.saveState == 1) {
    WriteSavedData(doc, netlist, s, engine);
    outputCovered = true;
  }
  if (s.printState == 1) {
    WritePrintedData(doc, netlist, s);
    outputCovered = true;
  }
  if (engine.simulatorOption == kSuiteEngine) NetPuts(netlist, "\n.OPTION SAVEOPB\n");
  // Depends on the autoplot state alone, not on whether data is saved.
  if (doc.gAutoplotState == 1) WriteAutoplotLines(doc, netlist);
  NetPuts(netlist, "\n");
  return outputCovered ? 1 : -1;
}
int WriteAnalysisCommands(std::FILE* netlist, const char* heading, const NetlistEngineOptions& engine) {
  return WriteAnalysisCommands(Doc(), netlist, heading, engine);
}
