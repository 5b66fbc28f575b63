#include "schematic/simulation/netlist_compiler.h"

#include <cstring>

#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/netlist_text.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/title_block.h"
#include "schematic/shell/header_line.h"
#include "schematic/shell/program_version.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/shell/shell_services.h"
#include "schematic/simulation/analysis_commands.h"
#include "schematic/simulation/autoplot_setup.h"
#include "schematic/simulation/library_link_lines.h"
#include "schematic/simulation/library_links.h"
#include "schematic/simulation/netlist_file.h"
#include "schematic/simulation/netlist_globals.h"
#include "schematic/simulation/netlist_output.h"
#include "schematic/simulation/netlist_templates.h"
#include "schematic/simulation/node_table.h"
#include "schematic/simulation/power_rails.h"
#include "schematic/simulation/simulation_setup.h"
#include "schematic/simulation/source_statement.h"
#include "schematic/simulation/xref_map.h"
#include "schematic/symbols/symbol_table.h"

namespace {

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
  gCurrentCircuit = circuit;
  int command = 0;
  WriteNetlistText(gNetlistFile, &command);
  if (command) gOutputCommandsFlag = 1;
}

std::string Field(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

// Title, revision, user commands include and the model file links: the top
// of the netlist, written with page 1 current.
void WriteNetlistHead(int mode, int userCommands, std::string* blockName) {
  const TitleBlock& t = gTitleBlock;
  std::string title = Field(t.title, sizeof t.title);
  if (mode == kCompileSubcktNew || mode == kCompileSubcktAppend) {
    gCurrentCircuit = gSubcktListHead;
    CollectSubcktPins();
    WriteSubcktHeader();
    *blockName = gSubcktListHead ? gSubcktListHead->name : "";
    const char* comment = gSubcktListHead ? gSubcktListHead->description : nullptr;
    if (!comment || title != comment) NetPrintf(gNetlistFile, "* %s\n", title.c_str());
  } else {
    NetPrintf(gNetlistFile, "%s\n", title.c_str());
    if (t.subtitle[0]) NetPrintf(gNetlistFile, "* %s\n", Field(t.subtitle, sizeof t.subtitle).c_str());
  }
  if (t.revision[0]) NetPrintf(gNetlistFile, "\n#REVISION: %s\n", Field(t.revision, sizeof t.revision).c_str());
  if (userCommands) {
    NetPuts(gNetlistFile, "\n");
    WriteIncludeLine(gMisName);
  }
  PurgeUnusedLibraryLinks();
  WriteLibraryLinkLines(gNetlistFile);
}

void WritePageHeading(int page) {
  const TitleBlock& t = gTitleBlock;
  NetPrintf(gNetlistFile, "\n* PAGE %d (%s): %s\n", page + 1, Field(t.revision, sizeof t.revision).c_str(),
            Field(t.title, sizeof t.title).c_str());
  if (t.subtitle[0]) NetPrintf(gNetlistFile, "* %s\n", Field(t.subtitle, sizeof t.subtitle).c_str());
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
    WriteCircuitText(gSubcktListHead);
  }
  return result;
}

// The hierarchy files as subcircuit blocks; their pages' results go into
// the compile's outcome.
void WriteHierarchyFiles(PageOutcome* outcome) {
  std::vector<std::string> files;
  if (gHierarchyHooks.collectFiles) files = gHierarchyHooks.collectFiles();
  if (files.empty()) return;
  NetPuts(gNetlistFile, "\n* Hierarchical Schematic Files:\n");
  int n = static_cast<int>(files.size());
  for (int i = 0; i < n; ++i) {
    const char* path = files[i].c_str();
    NetPrintf(gNetlistFile, "\n* Hierarchical file %d of %d Path=%s\n", i + 1, n, path);
    if (gMapFile) NetPrintf(gMapFile, "\n* Hierarchical file %d of %d Path=%s\n\n", i + 1, n, path);
    if (!gHierarchyHooks.loadFile || gHierarchyHooks.loadFile(files[i]) != 1) continue;
    gCurrentCircuit = gSubcktListHead;
    if (CollectSubcktPins() == 0) WarningBox("Hierarchy circuit has no I/O pins\n\nFilename: %s", path);
    int statements = gStatementCount;
    outcome->Add(WritePageNetlists(kCompileSubcktNew, 0));
    gStatementCount += statements;
  }
  if (gHierarchyHooks.restoreDocument) gHierarchyHooks.restoreDocument();
  NetPuts(gNetlistFile, "\n* End of hierarchical schematic file listings\n");
}

}  // namespace

void SetHierarchyNetlistHooks(HierarchyNetlistHooks hooks) { gHierarchyHooks = std::move(hooks); }

void WriteIncludeLine(const char* name) {
  NetPrintf(gNetlistFile, std::strchr(name, ' ') ? ".INC \"%s\"\n" : ".INC %s\n", name);
}

void WriteSubcktHeader() {
  const SubcktRecord* c = gCurrentCircuit;
  if (!c) return;
  char header[256];
  FormatHeaderLine(header, sizeof header);
  NetPrintf(gNetlistFile, "\n*Source: %s File: %s", header, gSchematicPath);
  NetPuts(gNetlistFile, "\n");
  std::string line = NetFormat(".SUBCKT %s ", c->name);
  for (int i = 0; i < c->pinCount && c->pins; ++i) {
    const PartRecord* pin = c->pins[i];
    if (!pin) continue;
    line += " ";
    line += pin->value[0] ? Field(pin->value, sizeof pin->value) : Field(pin->reference, sizeof pin->reference);
    if (line.size() >= kSubcktLineLength) {
      NetPrintf(gNetlistFile, "%s\n", line.c_str());
      line = "+ ";
    }
  }
  if (line.size() > 2) NetPrintf(gNetlistFile, "%s\n", line.c_str());
  if (c->description) NetPrintf(gNetlistFile, "* %s\n", c->description);
  if (c->paramCount > 0 && c->params) {
    NetPuts(gNetlistFile, "+ PARAMS:\n");
    for (int i = 0; i < c->paramCount; ++i) {
      const SubcktParam& p = c->params[i];
      NetPrintf(gNetlistFile, "+  %s = %G", Field(p.name, sizeof p.name).c_str(), static_cast<double>(p.defaultValue));
      if (p.description)
        NetPrintf(gNetlistFile, "  ; %s\n", p.description);
      else
        NetPuts(gNetlistFile, "\n");
    }
    NetPuts(gNetlistFile, "\n");
  }
}

void WriteSubcktEnd() {
  if (gCurrentCircuit) NetPrintf(gNetlistFile, ".ENDS %s\n\n", gCurrentCircuit->name);
}

int WritePartStatements(int withLinks) {
  SubcktRecord* circuit = gCurrentCircuit;
  if (!circuit || !gNetlistFile) return 0;
  if (circuit != gSubcktListHead) WriteCircuitText(circuit);
  // Rails inside a block are written once per block and name.
  std::vector<std::string> railsWritten;
  bool complete = true;
  PartRecord* part = gPartListHead;
  for (int i = 0; part && i < gPartCount; ++i, part = part->next) {
    if (part->owner != circuit || part->disabled || !part->symbol) continue;
    if (RecordPowerRail(part) != 0) continue;
    if (part->symbol->kind == kSymbolPart) {
      if (!WriteSourceStatement(gNetlistFile, part)) {
        std::string statement;
        int built = ExpandNetlistTemplate(part, &statement);
        if (built == 0) {
          WarningBox("Cannot create SPICE statement for object: %s", part->symbol->name);
          continue;
        }
        if (built < 0) {
          complete = false;  // too long to write whole: reported, never cut
          continue;
        }
        NetPrintf(gNetlistFile, "%s\n", statement.c_str());
      }
      ++gStatementCount;
      const LibraryLink* link = part->modelLink;
      if (withLinks == 1 && link && link->path && link->path[0]) {
        if (link->kind == kLinkLibraryFile) NetPrintf(gNetlistFile, ".LIB \"%s\"\n\n", link->path);
        if (link->kind == kLinkIncludeFile) NetPrintf(gNetlistFile, ".INC \"%s\"\n\n", link->path);
      }
    } else if (part->symbol->kind == kSymbolPower) {
      std::string reference = Field(part->reference, sizeof part->reference);
      bool written = false;
      for (const std::string& r : railsWritten) written = written || r == reference;
      std::string voltage = PowerRailVoltage(part);
      if (written || voltage.empty()) continue;
      std::string line = NetFormat("%s %s 0 %s", reference.c_str(), PartPinNodeName(part, 1).c_str(), voltage.c_str());
      line[0] = 'V';
      NetPrintf(gNetlistFile, "%s\n", line.c_str());
      ++gStatementCount;
      railsWritten.push_back(reference);
    }
    if (!NetlistStreamGood()) {
      ReportNetlistWriteFailure();
      return 0;
    }
  }
  return complete ? 1 : 0;
}

int WriteContextNetlists() {
  SubcktRecord* top = gSubcktListHead;
  if (!top) return 0;
  WriteCircuitText(top);
  int result = 1;
  SubcktRecord* circuit = top;
  for (int i = 0; circuit && i < gSubcktCount; ++i, circuit = circuit->next) {
    if (!circuit->nodeTable) continue;  // nothing with pins in it
    gCurrentCircuit = circuit;
    SelectNodeTable();
    bool block = circuit != top;
    if (block) {
      if (CollectSubcktPins() == 0) WarningBox("Subcircuit %s has no I/O pins", circuit->name);
      WriteSubcktHeader();
    }
    if (!WritePartStatements(0)) result = 0;
    if (block) WriteSubcktEnd();
  }
  gCurrentCircuit = top;
  SelectNodeTable();
  return result;
}

int WritePageNetlists(int mode, int userCommands) {
  gStatementCount = 0;
  ClearPowerRailList();
  SubcktRecord* remembered = gCurrentCircuit;
  std::string blockName;
  PageOutcome outcome;
  VisitAllPages([&](int page) {
    if (page == 0)
      WriteNetlistHead(mode, userCommands, &blockName);
    else
      WritePageHeading(page);
    // A page without parts (notes, commands) writes its texts and neither
    // fails nor decides the compile.
    if (gPartCount > 0 && gSubcktListHead)
      outcome.Add(WriteOnePage());
    else if (gSubcktListHead)
      WriteCircuitText(gSubcktListHead);
    // The build deletes zero-length wires: the page's lists may change.
    return kPageVisitChanged;
  });
  gStatementCount += WritePowerRailSources(gNetlistFile);
  ClearPowerRailList();
  if (mode == kCompileSubcktNew || mode == kCompileSubcktAppend) NetPrintf(gNetlistFile, ".ENDS %s\n\n", blockName.c_str());
  gCurrentCircuit = remembered;
  SelectNodeTable();
  return outcome.Result();
}

int CompileNetlist(int mode) {
  if (CheckPowerRailValues()) return -1;
  bool whole = mode == kCompileForRun || mode == kCompileNoOutputCheck;
  if (whole) BackupNetlistFile();
  int previousPaint = gPaintEnabled;
  int result = 0;
  int setupResult = 0;
  if (OpenNetlistFile(mode)) {
    StampRevision();
    ShowWaitCursor(true);
    gPaintEnabled = 0;
    SetStatusText(kStatusField, "Compiling SPICE netlist...", -1);
    if (whole) gOutputCommandsFlag = 0;
    int userCommands = FileExists(gMisName);
    if (userCommands) gOutputCommandsFlag = 1;
    OpenMapFile();
    // Unused and duplicate symbols go before anything is written, while
    // every part of the document is on its pages. The hierarchy files below
    // are compiled with the document set aside, out of the table's sight:
    // a refresh then would free or merge symbols its parts still use.
    SymbolTableRefresh();
    PageOutcome outcome;
    outcome.Add(WritePageNetlists(mode, userCommands));
    if (whole) {
      if (gSimSetup.active) {
        char version[16];
        GetProgramVersion(version);
        std::string heading = NetFormat("Quorvane Schematic %s  Simulation Setup Commands", version);
        setupResult = WriteAnalysisCommands(gNetlistFile, heading.c_str());
        if (setupResult > 0) gOutputCommandsFlag = 1;
      }
      if (gPostDirectivesState > 0 && FileExists(gPpdName)) WriteIncludeLine(gPpdName);
    }
    WriteHierarchyFiles(&outcome);
    if (whole) {
      if (gSimSetup.alterState > 0 && FileExists(gAltName)) WriteIncludeLine(gAltName);
      NetPuts(gNetlistFile, "\n.END\n");
    }
    CloseMapFile();
    result = CloseNetlistFile() ? outcome.Result() : 0;
    if (gStatementCount <= 0 && result > 0) InfoBox("Circuit has no parts - netlist empty");
  }
  gPaintEnabled = previousPaint;
  if (mode == kCompileForRun && gOutputCommandsFlag == 0 && result > 0)
    result = AskWarningBox(1, setupResult < 0 ? "No data output options specified in simulation setup"
                                              : "No analysis commands specified");
  UpdateStatusBar();
  ShowWaitCursor(false);
  return result;
}

int CompileSubcircuitNetlist(int openMode, int withLinks) {
  if (!OpenNetlistFile(openMode)) return 0;
  ShowWaitCursor(true);
  SetStatusText(kStatusField, "Compiling subcircuit SPICE netlist...", -1);
  OpenMapFile();
  gStatementCount = 0;
  ClearPowerRailList();
  SubcktRecord* circuit = gCurrentCircuit;
  int result = BuildNodeTables(kNodesForNetlist);
  gCurrentCircuit = circuit;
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
  if (gStatementCount == 0 && result > 0) InfoBox("Subircuit has no parts -  model netlist empty");
  UpdateStatusBar();
  ShowWaitCursor(false);
  return result;
}
