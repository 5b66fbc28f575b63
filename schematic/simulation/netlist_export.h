// File > Export SPICE Netlist As and Options > Netlist: the rules of both
// commands, with their windows behind runners that the program installs
// (tests install scripted ones).
#pragma once

#include <functional>
#include <string>

#include "schematic/simulation/netlist_compiler.h"

// What the save-file dialog "Netlist As" gave: the path and the filter
// used, 1 "Circuit files(*.cir)", 2 "Subcircuit model files(*.mod,*.sub,
// *.txt)", 3 "Subcircuit library files(*.lib)".
struct NetlistExportChoice {
  std::string path;
  int filter = 1;
  long error = 0;  // the dialog's error code when it failed
};
// 1 chosen, 0 cancelled, -1 the dialog failed (error set).
using NetlistExportRunner = std::function<int(void* owner, NetlistExportChoice* choice)>;
void SetNetlistExportRunner(NetlistExportRunner runner);

// NETLIST_OPTS_DLG "Netlist Options": the start node number as the field
// shows it, and whether the user changed it.
struct NetlistOptionsState {
  std::string startNode;
  bool modified = false;
};
// 1 OK, 0 Cancel or the close box, -1 when the dialog could not be shown.
using NetlistOptionsRunner = std::function<int(void* owner, NetlistOptionsState* state)>;
void SetNetlistOptionsRunner(NetlistOptionsRunner runner);
// Takes a changed start node number into the current page (an empty or
// non-numeric field is no value and changes nothing); 1 when it was taken.
int ApplyNetlistOptions(const NetlistOptionsState& state);

// The subcircuit name an exported model file suggests: its title up to the
// extension, cut at the first blank ("my amp.mod" gives "my").
std::string ExportSubcircuitName(const std::string& path);
// The dialog "Netlist As Subcircuit" on the top-level circuit: its name,
// description and parameters. 1 OK (the record changed as the user typed),
// 0 Cancel or the close box, -1 when the dialog could not be shown. Without
// a runner the circuit is taken as it stands.
struct SubcktRecord;
using NetlistAsSubcktRunner = std::function<int(void* owner, SubcktRecord* circuit)>;
void SetNetlistAsSubcktRunner(NetlistAsSubcktRunner runner);
// Writes the schematic as one subcircuit block (a new file, or appended to
// one) into the netlist the inputs name, named after the top-level circuit,
// which takes defaultName when it has no name yet and can be renamed in the
// dialog. A definition of that name already in a library (mode 3) is
// replaced or kept after asking. 1 when written.
int SaveNetlistAsSubcktDialog(void* owner, const NetlistCompileInputs& inputs, NetlistCompileMode mode,
                              const char* defaultName);
