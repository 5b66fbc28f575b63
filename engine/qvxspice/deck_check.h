// The checks a netlist's statements pass before ngspice sees them.
//
// ngspice runs much that is written wrongly as some other circuit or
// analysis, and reports success: a resistor without its value gets a default
// one, a missing node makes the value a node name, a DC sweep whose step is 0
// or leads away from its stop never ends and fills the disk, an analysis
// missing a field runs with another one or writes a data file without points.
// The adapter refuses such statements with their line, in the form of its own
// listing errors ("line 4: .DC's step 0 does not lead from 0 to 5"), and
// leaves alone whatever it cannot surely tell is wrong (expressions, the many
// forms of controlled sources, subcircuit calls, models named by words).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/analysis_limits.h"
#include "engine/qvxspice/deck_run_facts.h"
#include "engine/qvxspice/engine_message.h"

namespace qv {

// One sweep of a .DC statement as written. When its start, stop and step are
// numbers, values gets them and the step must lead from the start to the
// stop; an expression (in braces or quotes) is taken as it stands unless
// numbersOnly. "" when the sweep can be run, else why not.
std::string DcSweepFault(const std::string& name, const std::string& start, const std::string& stop,
                         const std::string& step, bool numbersOnly, double (&values)[3]);

// The words after .DC without the LIN before a sweep, which ngspice does not
// take: its source and temperature sweeps are linear.
std::vector<std::string> DcFieldsWithoutLin(const std::string& rest);

// The words after .DC, .AC or .TRAN (keyword in upper case) of an analysis
// ngspice runs itself; "" when its fields are there and lead somewhere, else
// why not. Other keywords give "".
std::string AnalysisStatementFault(const std::string& keyword, const std::string& rest);

// An element statement (its continuations joined) that lacks a node or its
// value, or whose brackets do not close; "" when nothing is surely wrong.
std::string ElementStatementFault(std::string_view text);

// Any statement: the analysis, element and model checks above by its
// keyword (upper case, "" for an element line); "" when it passes.
std::string StatementFault(const std::string& keyword, const std::string& text, const std::string& rest);

// ngspice's .AC LIN of 2 points gives its first point only. For the words
// after .AC of such a sweep, the statement that runs it as 3 points, whose
// middle one the data file then leaves out (RawCopyOptions::twoPointAc);
// "" for any other sweep.
std::string TwoPointAcStatement(const std::string& rest);

// How a brace expression (without its braces) cannot be read ("lacks a
// value after *"); "" when it can, or when it holds what the check does not
// know.
std::string ExpressionFault(std::string_view expression);

// The parameters that brace expressions use and that the netlist defines
// nowhere (.PARAM, .SUBCKT and subcircuit call parameters, .FUNC): ngspice
// stops on them without naming the statement. Fed every statement of the
// run, in any order; a use is kept only while its name is not defined.
class ParameterUseCheck {
 public:
  // where and line: where the statement stands (DeckLocation); keyword in
  // upper case ("" for an element); text: the statement with its
  // continuations joined. Uses are looked at on the top level only: a
  // subcircuit's body is evaluated only where it is called, and a library
  // holds many that no one calls.
  void Statement(const std::string& where, std::size_t line, const std::string& keyword, const std::string& text,
                 bool topLevel);
  // The errors: each use of a name defined nowhere, and each .STEP PARAM or
  // .DC PARAM of statements that names one.
  std::vector<EngineMessage> Faults(const std::vector<DeckStatement>& runStatements) const;
  // A name some statement defines (a parameter, or any "name=").
  bool Defines(const std::string& name) const;

 private:
  struct Use {
    std::string at;
    std::string statement;   // its first word, for the message
    std::string name;        // as written
    std::string expression;  // as written, for the message
  };
  void Define(const std::string& name);
  bool Defined(const std::string& lowerName) const;

  std::vector<std::string> defined_;  // lower case, sorted
  std::vector<EngineMessage> syntax_;  // expressions that cannot be read
  std::vector<Use> open_;             // uses of names not defined when they were seen
};

}  // namespace qv
