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
  // The subcircuit instance the part is in ("x1.x2" of IC(X1.X2.Q1)), lower
  // case; empty on the top level. The sense source then stands in the
  // subcircuit's definition, in every instance of it.
  std::string path;

  bool operator==(const SensedTerminal&) const = default;
};

// The terminal an output variable's current flows into (I(R1), IP(C1),
// IC(Q1), ID(M1), ID(X1.M1)); nothing for the currents ngspice has a
// branch of its own for (sources, inductors) and for what is no current of
// a part.
std::optional<SensedTerminal> SensedTerminalOf(const std::string& variable);

// The terminals of an element statement whose currents a .PROBE of
// everything saves through sense sources: each terminal of a transistor,
// the first node of the other parts without a branch current of their own.
// Resistors and capacitors only with withLinear: on the top level of a
// deck without an AC analysis their own vectors (@r1[i], @c1[i]) are exact
// and cost nothing. Parts with a branch current, subcircuit calls, code
// models and couplings have none.
std::vector<SensedTerminal> EverythingSensedTerminals(std::string_view statement, bool withLinear);

// The sense source of a terminal (its name in the statement that places
// it) and its branch current as ngspice names it in the data file
// ("i(vr1_qvsense1)", inside a subcircuit "i(v.x1.vd1_qvsense1)").
std::string SenseSourceName(const SensedTerminal& terminal);
std::string SenseCurrentName(const SensedTerminal& terminal);
// The node between the sense source and the terminal.
std::string SenseNodeName(const SensedTerminal& terminal);

// The name the data file gives a sense source's current as ngspice wrote
// it: "i(vq1_qvsense2)" is "ib(q1)", "i(v.x1.vd1_qvsense1)" "i(x1.d1)"; ""
// for every other vector. Done by the name's form, as the instances of a
// subcircuit are known only to ngspice.
std::string SenseCurrentDataName(std::string_view vector);
// The terminal a sense source's current is of, by the vector's form as
// above ("i(v.x1.vm1_qvsense2)" is {"m1", 2, "x1"}).
std::optional<SensedTerminal> SenseCurrentTerminal(std::string_view vector);
// The data file's name of a terminal's current ("ig(x1.m1)").
std::string TerminalCurrentDataName(const SensedTerminal& terminal);
// Whether a .PROBE of everything senses all but the last terminal of a
// part of this letter (field-effect transistors), whose current the data
// file then has as minus the sum of the others': one sense source fewer,
// exact to rounding.
bool DerivesLastTerminal(char letter);
// The terminals whose currents a transistor of this letter has (Q 3, M 4,
// J and Z 3); 0 for the other parts.
std::size_t TerminalCount(char letter);
// Whether a vector or node name is one of a sense node's ("qv_d1_sense1",
// "v(x1.qv_d1_sense1)"): they never reach the data file.
bool IsSenseNodeName(std::string_view name);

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
