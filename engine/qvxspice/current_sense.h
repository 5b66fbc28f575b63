// Currents of parts that have no branch current of their own, and the
// names a .PROBE or .SENS asks for.
//
// ngspice's own vectors of a diode's current and of the terminal currents of
// transistors (@d1[id], @m1[id], @q1[ic]) hold the junction current only:
// in a transient the currents that charge the part's capacitances are left
// out, and in an AC analysis ngspice repeats the bias value (it knows no
// @r1[i] there at all). Switches, behavioural and controlled current
// sources and transmission lines have none. Such a current is measured
// with a source of 0 V in series with the terminal instead: its branch
// current is the terminal's in every analysis, so Kirchhoff's current law
// holds at every node. The sources and their nodes are the adapter's own
// and never reach the data file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct SensedTerminal {
  std::string device;      // lower case
  std::size_t field = 0;   // the terminal's node in the element statement, from 1

  bool operator==(const SensedTerminal&) const = default;
};

// The terminal an output variable's current flows into (I(R1), IP(C1),
// IC(Q1), ID(M1)); nothing for the currents ngspice has a branch of its own
// for (sources, inductors) and for what is no current of a part.
std::optional<SensedTerminal> SensedTerminalOf(const std::string& variable);

// The sense source of a terminal and its branch current as ngspice names
// it in the data file ("i(vr1_qvsense1)").
std::string SenseSourceName(const SensedTerminal& terminal);
std::string SenseCurrentName(const SensedTerminal& terminal);
// The node between the sense source and the terminal.
std::string SenseNodeName(const SensedTerminal& terminal);

// The element statement with the sensed terminals moved onto their sense
// nodes, then one sense source per terminal; empty when the statement has
// fewer nodes than a terminal needs.
std::vector<std::string> WithSenseSources(std::string_view statement, const std::vector<SensedTerminal>& terminals);

// The part names (I(R7): "r7") and node names (V(A,B): "a", "b"; a bare
// OUT: "out") an output variable names, lower case. Names inside
// subcircuits (with a '.') and ngspice's own (@r1[i]) are not among them:
// they are not checked.
struct NamedInVariable {
  std::vector<std::string> devices;
  std::vector<std::string> nodes;
};
NamedInVariable NamesOfVariable(const std::string& variable, bool bareNodes);

}  // namespace qv
