#include "schematic/simulation/netlist_compiler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <optional>

#include "common/ascii_text.h"
#include "common/message_log.h"

#include "schematic/model/autoplot_setup.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/header_line.h"
#include "schematic/model/library_link_purge.h"
#include "schematic/model/library_links.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/program_version.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "schematic/simulation/analysis_commands.h"
#include "schematic/simulation/library_link_lines.h"
#include "schematic/simulation/netlist_file.h"
#include "schematic/simulation/netlist_output.h"
#include "schematic/simulation/netlist_templates.h"
#include "schematic/simulation/netlist_text.h"
#include "schematic/simulation/node_table.h"
#include "schematic/simulation/power_rails.h"
#include "schematic/simulation/user_part_includes.h"
#include "schematic/simulation/source_statement.h"
#include "schematic/simulation/xref_map.h"

namespace {

// The database models of library-only part links written in this compile
// (each "library model" once, however many parts use it), and the engine
// the compile writes for.
struct PartDatabaseModels {
  std::vector<std::string> written;
  NetlistEngineOptions engine;
};
PartDatabaseModels& PartModels() {
  static PartDatabaseModels models;
  return models;
}
void StartPartModels(const NetlistEngineOptions& engine) {
  PartModels().written.clear();
  PartModels().engine = engine;
}

// A .SUBCKT line is written out once it reaches this length; its pins go on
// in "+ " lines.
constexpr std::size_t kSubcktLineLength = 70;
constexpr int kStatusField = 1;

HierarchyNetlistHooks gHierarchyHooks;

// The outcome of the pages of one compile: a page that fails fails the
// compile, a page without parts is no failure.
struct PageOutcome {
  bool failed = false;
  int failure = 0;  // the first failing page's result (0 or -1)
  int last = 0;     // the last written page's result
  void Add(int result) {
    if (result > 0) {
      last = result;
    } else if (!failed) {
      failed = true;
      failure = result;
    }
  }
  int Result() const { return failed ? failure : (last > 0 ? last : 1); }
};

void WriteCircuitText(SubcktRecord* circuit) {
  Doc().gCurrentCircuit = circuit;
  int command = 0;
  WriteNetlistText(Doc().gNetlistFile, &command);
  if (command) Doc().gOutputCommandsFlag = 1;
}

std::string Field(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

// Title, revision, user commands include and the model file links: the top
// of the netlist, written with page 1 current.
void WriteNetlistHead(NetlistCompileMode mode, const NetlistCompileInputs& inputs, int userCommands,
                      std::string* blockName) {
  const TitleBlock& t = Doc().gTitleBlock;
  std::string title = Field(t.title, sizeof t.title);
  if (mode == kCompileSubcktNew || mode == kCompileSubcktAppend) {
    Doc().gCurrentCircuit = Doc().gSubcktListHead;
    CollectSubcktPins();
    WriteSubcktHeader();
    *blockName = Doc().gSubcktListHead ? Doc().gSubcktListHead->name : "";
    const char* comment = Doc().gSubcktListHead ? Doc().gSubcktListHead->description : nullptr;
    if (!comment || title != comment) NetPrintf(Doc().gNetlistFile, "* %s\n", title.c_str());
  } else {
    NetPrintf(Doc().gNetlistFile, "%s\n", title.c_str());
    if (t.subtitle[0]) NetPrintf(Doc().gNetlistFile, "* %s\n", Field(t.subtitle, sizeof t.subtitle).c_str());
  }
  if (t.revision[0]) NetPrintf(Doc().gNetlistFile, "\n#REVISION: %s\n", Field(t.revision, sizeof t.revision).c_str());
  if (userCommands) {
    NetPuts(Doc().gNetlistFile, "\n");
    WriteIncludeLine(inputs.userCommandsName.c_str());
  }
  PurgeUnusedLibraryLinks();
  WriteLibraryLinkLines(Doc().gNetlistFile, inputs.engine);
}

void WritePageHeading(int page) {
  const TitleBlock& t = Doc().gTitleBlock;
  NetPrintf(Doc().gNetlistFile, "\n* PAGE %d (%s): %s\n", page + 1, Field(t.revision, sizeof t.revision).c_str(),
            Field(t.title, sizeof t.title).c_str());
  if (t.subtitle[0]) NetPrintf(Doc().gNetlistFile, "* %s\n", Field(t.subtitle, sizeof t.subtitle).c_str());
  WriteXrefPageHeading(page);
}

// One page with parts: its node tables, then its circuits, or its text
// commands alone when its tables failed. The page's result.
int WriteOnePage() {
  int result = BuildNodeTables(kNodesForNetlist);
  if (result > 0) {
    result = WriteContextNetlists();
    ShiftPageNodeNumbers();
  } else {
    WriteCircuitText(Doc().gSubcktListHead);
  }
  return result;
}

// The hierarchy files as subcircuit blocks; their pages' results go into
// the compile's outcome, the files that could not be read into leftOut.
void WriteHierarchyFiles(const NetlistCompileInputs& inputs, PageOutcome* outcome, std::vector<std::string>* leftOut) {
  std::vector<std::string> files;
  if (gHierarchyHooks.collectFiles) files = gHierarchyHooks.collectFiles();
  if (files.empty()) return;
  NetPuts(Doc().gNetlistFile, "\n* Hierarchical Schematic Files:\n");
  int n = static_cast<int>(files.size());
  for (int i = 0; i < n; ++i) {
    const char* path = files[i].c_str();
    NetPrintf(Doc().gNetlistFile, "\n* Hierarchical file %d of %d Path=%s\n", i + 1, n, path);
    if (Doc().gMapFile) NetPrintf(Doc().gMapFile, "\n* Hierarchical file %d of %d Path=%s\n\n", i + 1, n, path);
    const int loaded = gHierarchyHooks.loadFile ? gHierarchyHooks.loadFile(files[i]) : 0;
    // A refused design fails the compile; a file that cannot be read is
    // left out.
    if (loaded < 0) outcome->Add(0);
    if (loaded == 0) leftOut->push_back(files[i]);
    if (loaded != 1) continue;
    Doc().gCurrentCircuit = Doc().gSubcktListHead;
    if (CollectSubcktPins() == 0) WarningBox("Hierarchy circuit has no I/O pins\n\nFilename: %s", path);
    int statements = Doc().gStatementCount;
    outcome->Add(WritePageNetlists(kCompileSubcktNew, inputs, 0));
    Doc().gStatementCount += statements;
  }
  if (gHierarchyHooks.restoreDocument) gHierarchyHooks.restoreDocument();
  NetPuts(Doc().gNetlistFile, "\n* End of hierarchical schematic file listings\n");
}

}  // namespace

void SetHierarchyNetlistHooks(HierarchyNetlistHooks hooks) { gHierarchyHooks = std::move(hooks); }

void WriteIncludeLine(const char* name) {
  NetPrintf(Doc().gNetlistFile, std::strchr(name, ' ') ? ".INC \"%s\"\n" : ".INC %s\n", name);
}

void WriteSubcktHeader() {
  const SubcktRecord* c = Doc().gCurrentCircuit;
  if (!c) return;
  char header[256];
  FormatHeaderLine(header, sizeof header);
  NetPrintf(Doc().gNetlistFile, "\n*Source: %s File: %s", header, Doc().gSchematicPath);
  NetPuts(Doc().gNetlistFile, "\n");
  std::string line = NetFormat(".SUBCKT %s ", c->name);
  for (int i = 0; i < c->pinCount && c->pins; ++i) {
    const PartRecord* pin = c->pins[i];
    if (!pin) continue;
    line += " ";
    line += pin->value[0] ? Field(pin->value, sizeof pin->value) : Field(pin->reference, sizeof pin->reference);
    if (line.size() >= kSubcktLineLength) {
      NetPrintf(Doc().gNetlistFile, "%s\n", line.c_str());
      line = "+ ";
    }
  }
  if (line.size() > 2) NetPrintf(Doc().gNetlistFile, "%s\n", line.c_str());
  if (c->description) NetPrintf(Doc().gNetlistFile, "* %s\n", c->description);
  if (c->paramCount > 0 && c->params) {
    NetPuts(Doc().gNetlistFile, "+ PARAMS:\n");
    for (int i = 0; i < c->paramCount; ++i) {
      const SubcktParam& p = c->params[i];
      NetPrintf(Doc().gNetlistFile, "+  %s = %G", Field(p.name, sizeof p.name).c_str(), static_cast<double>(p.defaultValue));
      if (p.description)
        NetPrintf(Doc().gNetlistFile, "  ; %s\n", p.description);
      else
        NetPuts(Doc().gNetlistFile, "\n");
    }
    NetPuts(Doc().gNetlistFile, "\n");
  }
}

void WriteSubcktEnd() {
  if (Doc().gCurrentCircuit) NetPrintf(Doc().gNetlistFile, ".ENDS %s\n\n", Doc().gCurrentCircuit->name);
}

int WritePartStatements(int withLinks) {
  SubcktRecord* circuit = Doc().gCurrentCircuit;
  if (!circuit || !Doc().gNetlistFile) return 0;
  if (circuit != Doc().gSubcktListHead) WriteCircuitText(circuit);
  // Rails inside a block are written once per block and name.
  std::vector<std::string> railsWritten;
  bool complete = true;
  std::string statement;  // one for every part: its room is kept from part to part
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (part->owner != circuit || part->disabled || !part->symbol) continue;
    if (RecordPowerRail(part) != 0) continue;
    if (part->symbol->kind == kSymbolPart) {
      if (!WriteSourceStatement(Doc().gNetlistFile, part)) {
        int built = ExpandNetlistTemplate(part, &statement);
        if (built == 0) {
          WarningBox("Cannot create SPICE statement for object: %s", part->symbol->name);
          continue;
        }
        if (built < 0) {
          complete = false;  // too long to write whole: reported, never cut
          continue;
        }
        statement += '\n';
        NetPuts(Doc().gNetlistFile, statement);
      }
      ++Doc().gStatementCount;
      const LibraryLink* link = part->modelLink;
      if (NamesLibraryOnly(link) && part->value[0] != '\0') {
        // The link names the library; the part's value names its model.
        std::vector<std::string>& written = PartModels().written;
        const std::string value(qv::TrimSpace(Field(part->value, sizeof part->value)));
        const std::string model =
            qv::Upper(std::string(link->path) + " " + value.substr(0, value.find_first_of(" \t")));
        if (std::find(written.begin(), written.end(), model) == written.end()) {
          written.push_back(model);
          WritePartDatabaseModel(Doc().gNetlistFile, link->path, value.c_str(), PartModels().engine);
        }
      }
      if (withLinks == 1 && link && link->path && link->path[0]) {
        if (link->kind == kLinkLibraryFile) NetPrintf(Doc().gNetlistFile, ".LIB \"%s\"\n\n", link->path);
        if (link->kind == kLinkIncludeFile) {
          if (IsUserPartFileName(link->path)) {
            WriteModelInclude(Doc().gNetlistFile, link->path);
            NetPuts(Doc().gNetlistFile, "\n");
          } else {
            NetPrintf(Doc().gNetlistFile, ".INC \"%s\"\n\n", link->path);
          }
        }
      }
    } else if (part->symbol->kind == kSymbolPower) {
      std::string reference = Field(part->reference, sizeof part->reference);
      bool written = false;
      for (const std::string& r : railsWritten) written = written || r == reference;
      std::string voltage = PowerRailVoltage(part);
      if (written || voltage.empty()) continue;
      std::string line = NetFormat("%s %s 0 %s", reference.c_str(), PartPinNodeName(part, 1).c_str(), voltage.c_str());
      line[0] = 'V';
      NetPrintf(Doc().gNetlistFile, "%s\n", line.c_str());
      ++Doc().gStatementCount;
      railsWritten.push_back(reference);
    }
    if (!NetlistStreamGood()) {
      ReportNetlistWriteFailure();
      return 0;
    }
  }
  return complete ? 1 : 0;
}

namespace {

// Whether a part outside the block places it: its symbol is the block's or
// is named after it, or its value names it (an X part). A block nothing
// places is written to the netlist and never simulated.
bool SubcktBlockPlaced(const SubcktRecord* block) {
  const PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (part->disabled || part->owner == block || !part->symbol) continue;
    if (part->symbol == block->symbol || qv::EqualsNoCase(part->symbol->name, block->name)) return true;
    const std::string_view value = part->value;
    const std::size_t start = value.find_first_not_of(' ');
    if (start != std::string_view::npos &&
        qv::EqualsNoCase(value.substr(start, value.find(' ', start) - start), block->name))
      return true;
  }
  return false;
}

}  // namespace

int WriteContextNetlists() {
  SubcktRecord* top = Doc().gSubcktListHead;
  if (!top) return 0;
  WriteCircuitText(top);
  int result = 1;
  SubcktRecord* circuit = top;
  for (int i = 0; circuit && i < Doc().gSubcktCount; ++i, circuit = circuit->next) {
    if (!circuit->nodeTable) continue;  // nothing with pins in it
    Doc().gCurrentCircuit = circuit;
    SelectNodeTable();
    bool block = circuit != top;
    if (block) {
      if (CollectSubcktPins() == 0) WarningBox("Subcircuit %s has no I/O pins", circuit->name);
      if (!SubcktBlockPlaced(circuit))
        WarningBox("Subcircuit %s is not used: no part places its symbol, so the simulation leaves it out.\n\n"
                   "Place it with Insert > Part (its name is among the parts in use).",
                   circuit->name);
      WriteSubcktHeader();
    }
    if (!WritePartStatements(0)) result = 0;
    if (block) WriteSubcktEnd();
  }
  Doc().gCurrentCircuit = top;
  SelectNodeTable();
  return result;
}

int WritePageNetlists(NetlistCompileMode mode, const NetlistCompileInputs& inputs, int userCommands) {
  Doc().gStatementCount = 0;
  StartPartModels(inputs.engine);
  ClearPowerRailList();
  SubcktRecord* remembered = Doc().gCurrentCircuit;
  std::string blockName;
  PageOutcome outcome;
  VisitAllPages([&](int page) {
    if (page == 0)
      WriteNetlistHead(mode, inputs, userCommands, &blockName);
    else
      WritePageHeading(page);
    // A page without parts (notes, commands) writes its texts and neither
    // fails nor decides the compile.
    if (Doc().gPartCount > 0 && Doc().gSubcktListHead)
      outcome.Add(WriteOnePage());
    else if (Doc().gSubcktListHead)
      WriteCircuitText(Doc().gSubcktListHead);
    // The build deletes zero-length wires: the page's lists may change.
    return kPageVisitChanged;
  });
  Doc().gStatementCount += WritePowerRailSources(Doc().gNetlistFile);
  ClearPowerRailList();
  if (mode == kCompileSubcktNew || mode == kCompileSubcktAppend) NetPrintf(Doc().gNetlistFile, ".ENDS %s\n\n", blockName.c_str());
  Doc().gCurrentCircuit = remembered;
  SelectNodeTable();
  return outcome.Result();
}

namespace {

// The compile itself, on the current document.
int CompileCurrentDocument(const NetlistCompileInputs& inputs, NetlistCompileMode mode,
                           std::vector<std::string>* leftOut) {
  if (CheckPowerRailValues()) return -1;
  bool whole = mode == kCompileForRun || mode == kCompileNoOutputCheck;
  if (whole) BackupNetlistFile(inputs.netlistPath, inputs.backupPath);
  int previousPaint = View().gPaintEnabled;
  int result = 0;
  int setupResult = 0;
  if (OpenNetlistFile(inputs.netlistPath, mode)) {
    StampRevision();
    ShowWaitCursor(true);
    View().gPaintEnabled = 0;
    SetStatusText(kStatusField, "Compiling SPICE netlist...", -1);
    if (whole) Doc().gOutputCommandsFlag = 0;
    int userCommands = FileExists(inputs.userCommandsName.c_str());
    if (userCommands) Doc().gOutputCommandsFlag = 1;
    OpenMapFile(inputs.netlistPath);
    // Unused and duplicate symbols go before anything is written, while
    // every part of the document is on its pages. The hierarchy files below
    // are compiled with the document set aside, out of the table's sight:
    // a refresh then would free or merge symbols its parts still use.
    SymbolTableRefresh();
    PageOutcome outcome;
    outcome.Add(WritePageNetlists(mode, inputs, userCommands));
    if (whole) {
      if (Doc().gSimSetup.active) {
        char version[16];
        GetProgramVersion(version);
        std::string heading = NetFormat("Quorvane Schematic %s  Simulation Setup Commands", version);
        setupResult = WriteAnalysisCommands(Doc().gNetlistFile, heading.c_str(), inputs.engine);
        if (setupResult > 0) Doc().gOutputCommandsFlag = 1;
      }
      if (Doc().gPostDirectivesState > 0 && FileExists(inputs.postDirectivesName.c_str()))
        WriteIncludeLine(inputs.postDirectivesName.c_str());
    }
    WriteHierarchyFiles(inputs, &outcome, leftOut);
    if (whole) {
      if (Doc().gSimSetup.alterState > 0 && FileExists(inputs.alterName.c_str()))
        WriteIncludeLine(inputs.alterName.c_str());
      NetPuts(Doc().gNetlistFile, "\n.END\n");
    }
    CloseMapFile();
    result = CloseNetlistFile() ? outcome.Result() : 0;
    if (Doc().gStatementCount <= 0 && result > 0) InfoBox("Circuit has no parts - netlist empty");
  }
  View().gPaintEnabled = previousPaint;
  if (mode == kCompileForRun && Doc().gOutputCommandsFlag == 0 && result > 0)
    result = AskWarningBox(1, setupResult < 0 ? "No data output options specified in simulation setup"
                                              : "No analysis commands specified");
  UpdateStatusBar();
  ShowWaitCursor(false);
  return result;
}

}  // namespace

NetlistCompileInputs NetlistCompileInputsOf(const SchematicDocument& document, const SchematicSession& session) {
  NetlistCompileInputs inputs;
  inputs.netlistPath = document.gNetlistPath;
  inputs.backupPath = document.gBackupPath;
  inputs.userCommandsName = document.gMisName;
  inputs.postDirectivesName = document.gPpdName;
  inputs.alterName = document.gAltName;
  inputs.engine = NetlistEngineOptionsOf(session);
  return inputs;
}

NetlistCompileResult CompileNetlist(SchematicDocument& document, const NetlistCompileInputs& inputs,
                                    NetlistCompileMode mode) {
  std::optional<ScopedCurrentDocument> other;
  if (&document != &Doc()) other.emplace(document);
  qv::ScopedMessageLog log;
  NetlistCompileResult result;
  result.netlistPath = inputs.netlistPath;
  result.mapPath = MapPathOf(inputs.netlistPath);
  result.code = CompileCurrentDocument(inputs, mode, &result.hierarchyFilesLeftOut);
  result.statementCount = Doc().gStatementCount;
  result.outputCommands = Doc().gOutputCommandsFlag != 0;
  result.messages = log.Take();
  return result;
}

int CompileSubcircuitNetlist(int openMode, int withLinks) {
  if (!OpenNetlistFile(Doc().gNetlistPath, openMode)) return 0;
  ShowWaitCursor(true);
  SetStatusText(kStatusField, "Compiling subcircuit SPICE netlist...", -1);
  OpenMapFile(Doc().gNetlistPath);
  Doc().gStatementCount = 0;
  StartPartModels(NetlistEngineOptionsOf(Session()));
  ClearPowerRailList();
  SubcktRecord* circuit = Doc().gCurrentCircuit;
  int result = BuildNodeTables(kNodesForNetlist);
  Doc().gCurrentCircuit = circuit;
  if (result > 0 && circuit && circuit->nodeTable) {
    SelectNodeTable();
    if (CollectSubcktPins() == 0) WarningBox("Subcircuit %s has no I/O pins", circuit->name);
    WriteSubcktHeader();
    if (!WritePartStatements(withLinks)) result = 0;
    WriteSubcktEnd();
  }
  ClearPowerRailList();
  CloseMapFile();
  if (!CloseNetlistFile()) result = 0;
  if (Doc().gStatementCount == 0 && result > 0) InfoBox("Subircuit has no parts -  model netlist empty");
  UpdateStatusBar();
  ShowWaitCursor(false);
  return result;
}
