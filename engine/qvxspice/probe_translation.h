// The suite's ".PROBE" statement in the words ngspice saves.
//
// The netlist asks for data with ".PROBE": bare for everything, with the
// suite's options (VONLY, NOSUBCKT, REAL4DATA, TSAVEMIN=...) or with output
// variables such as V(OUT), VDB(OUT), I(R1) and IC(Q1). ngspice has a
// ".probe" of its own that means something else (it inserts probe devices),
// so every ".PROBE" becomes a ".save" line here.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

struct ProbeTranslation {
  // The names for ngspice's ".save" ("all" for a bare statement); empty when
  // nothing of the statement reaches ngspice.
  std::vector<std::string> saveNames;
  // Output variables ngspice cannot save (expressions, currents of devices
  // without a current vector); the caller reports them.
  std::vector<std::string> leftOut;
  // Options ngspice cannot follow, each with what it does instead.
  std::vector<std::string> optionsNotFollowed;
  // TSAVEMIN=: the least time between saved transient points; 0 when not given.
  double saveInterval = 0;
  bool voltagesOnly = false;  // VONLY
  // The variables ngspice saves under a name of its own ("@r1[i]"), with
  // the name for the data file: the variable as written, in ngspice's lower
  // case ("i(r1)").
  std::vector<std::pair<std::string, std::string>> savedAs;
};

// words: the words of the statement after the ".PROBE" keyword (its
// "/CSDF"-style suffix already removed), as SplitProbeWords gives them.
ProbeTranslation TranslateProbeWords(const std::vector<std::string>& words);

// Whether a .PROBE of these words saves everything (Save Data
// "Everything"): it names no output variable, at most options that do not
// narrow what is saved (REAL4DATA, TSAVEMIN=, NOSUBCKT).
bool ProbeSavesEverything(const std::vector<std::string>& words);

// Splits the text after the keyword at blanks, tabs and commas outside
// brackets, so that V(A,B) stays one word; text from a ';' on is a comment.
std::vector<std::string> SplitProbeWords(const std::string& text);

// A node or device name as ngspice reads it inside a save name.
bool IsPlainName(std::string_view text);

// The modifiers of complex values the viewer understands (VDB(OUT), IP(R1),
// VT(OUT) ...), in upper case: the engine saves the complex vector and the
// viewer derives them.
bool IsAcModifier(std::string_view upper);

// The name the data file gives a variable saved under a name of ngspice's:
// the variable as written, in lower case, with a current's AC modifier
// left to the viewer, which derives it from the complex current (IP(R1):
// "i(r1)"; IC(Q1), a terminal current, stays "ic(q1)").
std::string ProbeDataName(const std::string& variable);

// The ngspice save name of one output variable, "" when ngspice has none.
std::string NgspiceSaveName(const std::string& variable);

}  // namespace qv
