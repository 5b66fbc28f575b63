// The SPICE netlist compiler: the schematic in memory (every page, every
// circuit of a page, the hierarchy files it uses) becomes the netlist
// <title>.CIR, and at the same time the cross-reference map <title>.MAP.
//
// A netlist of a whole schematic holds, in order: the title and revision,
// the user commands include, the model file links, each page with its text
// commands, part statements and subcircuit blocks, the power rail sources,
// the simulation set-up commands, the post-processor and alter includes, the
// hierarchy files as subcircuit blocks and ".END". The same compiler writes
// a whole schematic as one ".SUBCKT" block (model files, libraries, user
// parts) and a single subcircuit block alone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "schematic/simulation/netlist_engine_options.h"

struct SchematicDocument;
struct SchematicSession;

enum NetlistCompileMode {
  kCompileForRun = 0,        // whole netlist, with the output check
  kCompileNoOutputCheck = 1, // whole netlist (Save & Exit)
  kCompileSubcktNew = 2,     // the schematic as one .SUBCKT block in a new file
  kCompileSubcktAppend = 3,  // the same block appended to an existing file
};

// What a compile writes and reads besides the document.
struct NetlistCompileInputs {
  // The netlist written; its cross-reference map goes beside it as .MAP.
  std::string netlistPath;
  // A whole netlist first copies the old file here; empty: no copy.
  std::string backupPath;
  // The side files included when they exist: the user's commands (<title>.MIS),
  // the post-processor directives (.PPD) and the alter commands (.ALT),
  // named without a folder (the compile runs in the schematic's folder).
  std::string userCommandsName;
  std::string postDirectivesName;
  std::string alterName;
  NetlistEngineOptions engine;
};
// The inputs of a compile of the document into its own netlist, for the
// engine the session has chosen.
NetlistCompileInputs NetlistCompileInputsOf(const SchematicDocument& document, const SchematicSession& session);

// What a compile gives back.
struct NetlistCompileResult {
  // -1 when a power rail has two voltages (nothing written) or the user
  // cancelled the output question; 0 when the netlist could not be opened or
  // written, or any page failed (its node table could not be built, bad
  // labels, a cancelled question, a statement that could not be written);
  // above 0 on success. A page without parts is no failure.
  int code = 0;
  // The netlist and its map (written when the code is above 0).
  std::string netlistPath;
  std::string mapPath;
  // Statements written (parts, sources, rails), and whether the netlist asks
  // the engine for output (user commands, a dot command of a page, the
  // set-up's commands).
  int statementCount = 0;
  bool outputCommands = false;
  // Every box the compile showed, in order (already shown and answered).
  std::vector<qv::BoxRequest> messages;
  // The hierarchy files that could not be read: the netlist goes without
  // their subcircuits (the user was told), so the engine will refuse it.
  std::vector<std::string> hierarchyFilesLeftOut;
};

// Compiles document (every page, its set-up and hierarchy files) into the
// netlist the inputs name. The compile reads and writes that document alone,
// whichever the program has open; it leaves it as it found it but for its
// node tables, revision stamp and unused links and symbols.
NetlistCompileResult CompileNetlist(SchematicDocument& document, const NetlistCompileInputs& inputs,
                                    NetlistCompileMode mode);
// Writes the document's current subcircuit block (gCurrentCircuit) alone
// into its netlist file; withLinks adds each part's own model link line.
// Above 0 on success.
int CompileSubcircuitNetlist(SchematicDocument& document, int openMode, int withLinks);

// Hierarchy schematic files used by the schematic become ".SUBCKT" blocks at
// the end of the netlist. The hierarchy code provides the file list and
// reads each file into the compile's document; until it does, no files are
// listed.
struct HierarchyNetlistHooks {
  // The hierarchy files the document uses, in the order found.
  std::function<std::vector<std::string>(SchematicDocument& document)> collectFiles;
  // Sets the document's own objects aside and reads the file into it in
  // their place; 1 when the file was read, 0 when it is left out, -1 when
  // the design is refused (the compile fails). The parts set aside still use
  // the symbol table's records, so nothing here may refresh the table.
  std::function<int(SchematicDocument& document, const std::string& path)> loadFile;
  // Gives the document its own objects back.
  std::function<void(SchematicDocument& document)> restoreDocument;
};
void SetHierarchyNetlistHooks(HierarchyNetlistHooks hooks);

// File > Export SPICE Netlist As (107).
void ExportNetlistAs(void* owner);
// Options > Netlist (192): the first automatic node number of the current
// page. 1 after OK.
int NetlistOptionsDialog(void* owner);
