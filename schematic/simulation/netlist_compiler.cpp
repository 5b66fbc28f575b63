#include "schematic/simulation/netlist_compiler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// One compile: the document it reads and writes, the engine it writes for,
// and the database models of library-only part links written so far (each
// "library model" once, however many parts use it).
struct NetlistCompile {
  SchematicDocument& doc;
  NetlistEngineOptions engine;
  std::vector<std::string> modelsWritten;
};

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

void WriteCircuitText(SchematicDocument& doc, SubcktRecord* circuit) {
  doc.gCurrentCircuit = circuit;
  int command = 0;
  WriteNetlistText(doc, doc.gNetlistFile, &command);
  if (command) doc.gOutputCommandsFlag = 1;
}

std::string Field(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

// The ".INC" line of a side file: quoted when its name holds a blank.
void WriteIncludeLine(const SchematicDocument& doc, const char* name) {
  NetPrintf(doc.gNetlistFile, std::strchr(name, ' ') ? ".INC \"%s\"\n" : ".INC %s\n", name);
}

void WriteSubcktHeader(const SchematicDocument& doc) {
  const SubcktRecord* c = doc.gCurrentCircuit;
  if (!c) return;
  std::FILE* out = doc.gNetlistFile;
  char header[256];
  FormatHeaderLine(header, sizeof header);
  NetPrintf(out, "\n*Source: %s File: %s", header, doc.gSchematicPath);
  NetPuts(out, "\n");
  std::string line = NetFormat(".SUBCKT %s ", c->name);
  for (int i = 0; i < c->pinCount && c->pins; ++i) {
    const PartRecord* pin = c->pins[i];
    if (!pin) continue;
    line += " ";
    line += pin->value[0] ? Field(pin->value, sizeof pin->value) : Field(pin->reference, sizeof pin->reference);
    if (line.size() >= kSubcktLineLength) {
      NetPrintf(out, "%s\n", line.c_str());
      line = "+ ";
    }
  }
  if (line.size() > 2) NetPrintf(out, "%s\n", line.c_str());
  if (c->description) NetPrintf(out, "* %s\n", c->description);
  if (c->paramCount > 0 && c->params) {
    NetPuts(out, "+ PARAMS:\n");
    for (int i = 0; i < c->paramCount; ++i) {
      const SubcktParam& p = c->params[i];
      NetPrintf(out, "+  %s = %G", Field(p.name, sizeof p.name).c_str(), static_cast<double>(p.defaultValue));
      if (p.description)
        NetPrintf(out, "  ; %s\n", p.description);
      else
        NetPuts(out, "\n");
    }
    NetPuts(out, "\n");
  }
}

void WriteSubcktEnd(const SchematicDocument& doc) {
  if (doc.gCurrentCircuit) NetPrintf(doc.gNetlistFile, ".ENDS %s\n\n", doc.gCurrentCircuit->name);
}

// The statements of the current circuit's parts and rails; withLinks adds
// each part's own model link line. 0 when a statement could not be made
// whole or the netlist could not be written.
int WritePartStatements(NetlistCompile& compile, int withLinks) {
  SchematicDocument& doc = compile.doc;
  SubcktRecord* circuit = doc.gCurrentCircuit;
  if (!circuit || !doc.gNetlistFile) return 0;
  std::FILE* out = doc.gNetlistFile;
  if (circuit != doc.gSubcktListHead) WriteCircuitText(doc, circuit);
  // Rails inside a block are written once per block and name.
  std::vector<std::string> railsWritten;
  bool complete = true;
  std::string statement;  // one for every part: its room is kept from part to part
  PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    if (part->owner != circuit || part->disabled || !part->symbol) continue;
    if (RecordPowerRail(doc, part) != 0) continue;
    if (part->symbol->kind == kSymbolPart) {
      if (!WriteSourceStatement(doc, out, part)) {
        int built = ExpandNetlistTemplate(doc, part, &statement);
        if (built == 0) {
          WarningBox("Cannot create SPICE statement for object: %s", part->symbol->name);
          continue;
        }
        if (built < 0) {
          complete = false;  // too long to write whole: reported, never cut
          continue;
        }
        statement += '\n';
        NetPuts(out, statement);
      }
      ++doc.gStatementCount;
      const LibraryLink* link = part->modelLink;
      if (NamesLibraryOnly(link) && part->value[0] != '\0') {
        // The link names the library; the part's value names its model.
        std::vector<std::string>& written = compile.modelsWritten;
        const std::string value(qv::TrimSpace(Field(part->value, sizeof part->value)));
        const std::string model =
            qv::Upper(std::string(link->path) + " " + value.substr(0, value.find_first_of(" \t")));
        if (std::find(written.begin(), written.end(), model) == written.end()) {
          written.push_back(model);
          WritePartDatabaseModel(out, link->path, value.c_str(), compile.engine);
        }
      }
      if (withLinks == 1 && link && link->path && link->path[0]) {
        if (link->kind == kLinkLibraryFile) NetPrintf(out, ".LIB \"%s\"\n\n", link->path);
        if (link->kind == kLinkIncludeFile) {
          if (IsUserPartFileName(link->path)) {
            WriteModelInclude(out, link->path);
            NetPuts(out, "\n");
          } else {
            NetPrintf(out, ".INC \"%s\"\n\n", link->path);
          }
        }
      }
    } else if (part->symbol->kind == kSymbolPower) {
      std::string reference = Field(part->reference, sizeof part->reference);
      bool written = false;
      for (const std::string& r : railsWritten) written = written || r == reference;
      std::string voltage = PowerRailVoltage(part);
      if (written || voltage.empty()) continue;
      std::string line =
          NetFormat("%s %s 0 %s", reference.c_str(), PartPinNodeName(doc, part, 1).c_str(), voltage.c_str());
      line[0] = 'V';
      NetPrintf(out, "%s\n", line.c_str());
      ++doc.gStatementCount;
      railsWritten.push_back(reference);
    }
    if (!NetlistStreamGood(doc)) {
      ReportNetlistWriteFailure();
      return 0;
    }
  }
  return complete ? 1 : 0;
}

// Whether a part outside the block places it: its symbol is the block's or
// is named after it, or its value names it (an X part). A block nothing
// places is written to the netlist and never simulated.
bool SubcktBlockPlaced(const SchematicDocument& doc, const SubcktRecord* block) {
  const PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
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

// Every circuit of the current page with a node table: the top level's
// statements, then each block's between its .SUBCKT and .ENDS lines.
int WriteContextNetlists(NetlistCompile& compile) {
  SchematicDocument& doc = compile.doc;
  SubcktRecord* top = doc.gSubcktListHead;
  if (!top) return 0;
  WriteCircuitText(doc, top);
  int result = 1;
  SubcktRecord* circuit = top;
  for (int i = 0; circuit && i < doc.gSubcktCount; ++i, circuit = circuit->next) {
    if (!circuit->nodeTable) continue;  // nothing with pins in it
    doc.gCurrentCircuit = circuit;
    SelectNodeTable(doc);
    bool block = circuit != top;
    if (block) {
      if (CollectSubcktPins(doc) == 0) WarningBox("Subcircuit %s has no I/O pins", circuit->name);
      if (!SubcktBlockPlaced(doc, circuit))
        WarningBox("Subcircuit %s is not used: no part places its symbol, so the simulation leaves it out.\n\n"
                   "Place it with Insert > Part (its name is among the parts in use).",
                   circuit->name);
      WriteSubcktHeader(doc);
    }
    if (!WritePartStatements(compile, 0)) result = 0;
    if (block) WriteSubcktEnd(doc);
  }
  doc.gCurrentCircuit = top;
  SelectNodeTable(doc);
  return result;
}

// Title, revision, user commands include and the model file links: the top
// of the netlist, written with page 1 current.
void WriteNetlistHead(NetlistCompile& compile, NetlistCompileMode mode, const NetlistCompileInputs& inputs,
                      int userCommands, std::string* blockName) {
  SchematicDocument& doc = compile.doc;
  const TitleBlock& t = doc.gTitleBlock;
  std::string title = Field(t.title, sizeof t.title);
  if (mode == kCompileSubcktNew || mode == kCompileSubcktAppend) {
    doc.gCurrentCircuit = doc.gSubcktListHead;
    CollectSubcktPins(doc);
    WriteSubcktHeader(doc);
    *blockName = doc.gSubcktListHead ? doc.gSubcktListHead->name : "";
    const char* comment = doc.gSubcktListHead ? doc.gSubcktListHead->description : nullptr;
    if (!comment || title != comment) NetPrintf(doc.gNetlistFile, "* %s\n", title.c_str());
  } else {
    NetPrintf(doc.gNetlistFile, "%s\n", title.c_str());
    if (t.subtitle[0]) NetPrintf(doc.gNetlistFile, "* %s\n", Field(t.subtitle, sizeof t.subtitle).c_str());
  }
  if (t.revision[0]) NetPrintf(doc.gNetlistFile, "\n#REVISION: %s\n", Field(t.revision, sizeof t.revision).c_str());
  if (userCommands) {
    NetPuts(doc.gNetlistFile, "\n");
    WriteIncludeLine(doc, inputs.userCommandsName.c_str());
  }
  PurgeUnusedLibraryLinks(doc);
  WriteLibraryLinkLines(doc, doc.gNetlistFile, inputs.engine);
}

void WritePageHeading(SchematicDocument& doc, int page) {
  const TitleBlock& t = doc.gTitleBlock;
  NetPrintf(doc.gNetlistFile, "\n* PAGE %d (%s): %s\n", page + 1, Field(t.revision, sizeof t.revision).c_str(),
            Field(t.title, sizeof t.title).c_str());
  if (t.subtitle[0]) NetPrintf(doc.gNetlistFile, "* %s\n", Field(t.subtitle, sizeof t.subtitle).c_str());
  WriteXrefPageHeading(doc, page);
}

// One page with parts: its node tables, then its circuits, or its text
// commands alone when its tables failed. The page's result.
int WriteOnePage(NetlistCompile& compile) {
  SchematicDocument& doc = compile.doc;
  int result = BuildNodeTables(doc, kNodesForNetlist);
  if (result > 0) {
    result = WriteContextNetlists(compile);
    ShiftPageNodeNumbers(doc);
  } else {
    WriteCircuitText(doc, doc.gSubcktListHead);
  }
  return result;
}

// Every page of the document, its power rail sources and, for a .SUBCKT
// block, its .ENDS line; the pages' outcome.
int WritePageNetlists(NetlistCompile& compile, NetlistCompileMode mode, const NetlistCompileInputs& inputs,
                      int userCommands) {
  SchematicDocument& doc = compile.doc;
  doc.gStatementCount = 0;
  compile.modelsWritten.clear();
  compile.engine = inputs.engine;
  ClearPowerRailList();
  SubcktRecord* remembered = doc.gCurrentCircuit;
  std::string blockName;
  PageOutcome outcome;
  VisitAllPages(doc, [&](int page) {
    if (page == 0)
      WriteNetlistHead(compile, mode, inputs, userCommands, &blockName);
    else
      WritePageHeading(doc, page);
    // A page without parts (notes, commands) writes its texts and neither
    // fails nor decides the compile.
    if (doc.gPartCount > 0 && doc.gSubcktListHead)
      outcome.Add(WriteOnePage(compile));
    else if (doc.gSubcktListHead)
      WriteCircuitText(doc, doc.gSubcktListHead);
    // The build deletes zero-length wires: the page's lists may change.
    return kPageVisitChanged;
  });
  doc.gStatementCount += WritePowerRailSources(doc.gNetlistFile);
  ClearPowerRailList();
  if (mode == kCompileSubcktNew || mode == kCompileSubcktAppend)
    NetPrintf(doc.gNetlistFile, ".ENDS %s\n\n", blockName.c_str());
  doc.gCurrentCircuit = remembered;
  SelectNodeTable(doc);
  return outcome.Result();
}

// The hierarchy files as subcircuit blocks; their pages' results go into
// the compile's outcome, the files that could not be read into leftOut.
// Each file is read into the compile's document in place of its own
// objects, which come back at the end.
void WriteHierarchyFiles(NetlistCompile& compile, const NetlistCompileInputs& inputs, PageOutcome* outcome,
                         std::vector<std::string>* leftOut) {
  SchematicDocument& doc = compile.doc;
  std::vector<std::string> files;
  if (gHierarchyHooks.collectFiles) files = gHierarchyHooks.collectFiles(doc);
  if (files.empty()) return;
  NetPuts(doc.gNetlistFile, "\n* Hierarchical Schematic Files:\n");
  int n = static_cast<int>(files.size());
  for (int i = 0; i < n; ++i) {
    const char* path = files[i].c_str();
    NetPrintf(doc.gNetlistFile, "\n* Hierarchical file %d of %d Path=%s\n", i + 1, n, path);
    if (doc.gMapFile) NetPrintf(doc.gMapFile, "\n* Hierarchical file %d of %d Path=%s\n\n", i + 1, n, path);
    const int loaded = gHierarchyHooks.loadFile ? gHierarchyHooks.loadFile(doc, files[i]) : 0;
    // A refused design fails the compile; a file that cannot be read is
    // left out.
    if (loaded < 0) outcome->Add(0);
    if (loaded == 0) leftOut->push_back(files[i]);
    if (loaded != 1) continue;
    doc.gCurrentCircuit = doc.gSubcktListHead;
    if (CollectSubcktPins(doc) == 0) WarningBox("Hierarchy circuit has no I/O pins\n\nFilename: %s", path);
    int statements = doc.gStatementCount;
    outcome->Add(WritePageNetlists(compile, kCompileSubcktNew, inputs, 0));
    doc.gStatementCount += statements;
  }
  if (gHierarchyHooks.restoreDocument) gHierarchyHooks.restoreDocument(doc);
  NetPuts(doc.gNetlistFile, "\n* End of hierarchical schematic file listings\n");
}

// The compile itself, on the compile's document.
int CompileDocument(NetlistCompile& compile, const NetlistCompileInputs& inputs, NetlistCompileMode mode,
                    std::vector<std::string>* leftOut) {
  SchematicDocument& doc = compile.doc;
  if (CheckPowerRailValues(doc)) return -1;
  bool whole = mode == kCompileForRun || mode == kCompileNoOutputCheck;
  if (whole) BackupNetlistFile(inputs.netlistPath, inputs.backupPath);
  int previousPaint = View().gPaintEnabled;
  int result = 0;
  int setupResult = 0;
  if (OpenNetlistFile(doc, inputs.netlistPath, mode)) {
    StampRevision(doc);
    ShowWaitCursor(true);
    View().gPaintEnabled = 0;
    SetStatusText(kStatusField, "Compiling SPICE netlist...", -1);
    if (whole) doc.gOutputCommandsFlag = 0;
    int userCommands = FileExists(inputs.userCommandsName.c_str());
    if (userCommands) doc.gOutputCommandsFlag = 1;
    OpenMapFile(doc, inputs.netlistPath);
    // Unused and duplicate symbols go before anything is written, while
    // every part of the document is on its pages. The hierarchy files below
    // are compiled with the document set aside, out of the table's sight:
    // a refresh then would free or merge symbols its parts still use.
    SymbolTableRefresh(doc);
    PageOutcome outcome;
    outcome.Add(WritePageNetlists(compile, mode, inputs, userCommands));
    if (whole) {
      if (doc.gSimSetup.active) {
        char version[16];
        GetProgramVersion(version);
        std::string heading = NetFormat("Quorvane Schematic %s  Simulation Setup Commands", version);
        setupResult = WriteAnalysisCommands(doc, doc.gNetlistFile, heading.c_str(), inputs.engine);
        if (setupResult > 0) doc.gOutputCommandsFlag = 1;
      }
      if (doc.gPostDirectivesState > 0 && FileExists(inputs.postDirectivesName.c_str()))
        WriteIncludeLine(doc, inputs.postDirectivesName.c_str());
    }
    WriteHierarchyFiles(compile, inputs, &outcome, leftOut);
    if (whole) {
      if (doc.gSimSetup.alterState > 0 && FileExists(inputs.alterName.c_str()))
        WriteIncludeLine(doc, inputs.alterName.c_str());
      NetPuts(doc.gNetlistFile, "\n.END\n");
    }
    CloseMapFile(doc);
    result = CloseNetlistFile(doc) ? outcome.Result() : 0;
    if (doc.gStatementCount <= 0 && result > 0) InfoBox("Circuit has no parts - netlist empty");
  }
  View().gPaintEnabled = previousPaint;
  if (mode == kCompileForRun && doc.gOutputCommandsFlag == 0 && result > 0)
    result = AskWarningBox(1, setupResult < 0 ? "No data output options specified in simulation setup"
                                              : "No analysis commands specified");
  UpdateStatusBar();
  ShowWaitCursor(false);
  return result;
}

}  // namespace

void SetHierarchyNetlistHooks(HierarchyNetlistHooks hooks) { gHierarchyHooks = std::move(hooks); }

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
  qv::ScopedMessageLog log;
  NetlistCompile compile{document, inputs.engine, {}};
  NetlistCompileResult result;
  result.netlistPath = inputs.netlistPath;
  result.mapPath = MapPathOf(inputs.netlistPath);
  result.code = CompileDocument(compile, inputs, mode, &result.hierarchyFilesLeftOut);
  result.statementCount = document.gStatementCount;
  result.outputCommands = document.gOutputCommandsFlag != 0;
  result.messages = log.Take();
  return result;
}

int CompileSubcircuitNetlist(SchematicDocument& document, int openMode, int withLinks) {
  SchematicDocument& doc = document;
  if (!OpenNetlistFile(doc, doc.gNetlistPath, openMode)) return 0;
  ShowWaitCursor(true);
  SetStatusText(kStatusField, "Compiling subcircuit SPICE netlist...", -1);
  OpenMapFile(doc, doc.gNetlistPath);
  doc.gStatementCount = 0;
  NetlistCompile compile{doc, NetlistEngineOptionsOf(Session()), {}};
  ClearPowerRailList();
  SubcktRecord* circuit = doc.gCurrentCircuit;
  int result = BuildNodeTables(doc, kNodesForNetlist);
  doc.gCurrentCircuit = circuit;
  if (result > 0 && circuit && circuit->nodeTable) {
    SelectNodeTable(doc);
    if (CollectSubcktPins(doc) == 0) WarningBox("Subcircuit %s has no I/O pins", circuit->name);
    WriteSubcktHeader(doc);
    if (!WritePartStatements(compile, withLinks)) result = 0;
    WriteSubcktEnd(doc);
  }
  ClearPowerRailList();
  CloseMapFile(doc);
  if (!CloseNetlistFile(doc)) result = 0;
  if (doc.gStatementCount == 0 && result > 0) InfoBox("Subircuit has no parts -  model netlist empty");
  UpdateStatusBar();
  ShowWaitCursor(false);
  return result;
}
