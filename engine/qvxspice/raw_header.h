// The header texts of a SPICE3 raw file, plot by plot.
//
// The engine looks at the raw file ngspice left behind before it names it
// in the listing: a file cut short by a crash or a cancel must not reach the
// viewer. Only the headers are read; the values are skipped by their size.
#pragma once

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/qvxspice/deck_run_facts.h"

namespace qv {

struct RawPlotHeader {
  std::string title;
  std::string plotName;
  std::string flags;
  bool complex = false;
  long long points = 0;
  std::vector<std::string> variables;  // names in file order, the scale first
};

struct RawFileHeader {
  bool binary = false;
  std::vector<RawPlotHeader> plots;
};

// The first words of a raw file's variable line ("\t<index>\t<name>\t<type>
// ..."), at blanks and tabs, into fields (views into line): how many of the
// three it has.
std::size_t SplitVariableLine(std::string_view line, std::string_view (&fields)[3]);

// False with error set when the file cannot be read or a plot is damaged
// (a header without its variables, values shorter than the header says).
bool ReadRawHeader(const std::string& path, RawFileHeader& header, std::string& error);

// What a copy of a raw file changes: each variable named as the first of
// a pair of names gets the second; with a save interval above 0, points of
// a transient closer than it to the point kept before are left out (the
// last point stays, in place of the kept one before it when that is closer
// than the interval); with voltages only, so are the currents of binary
// plots, and so are the vectors of hidden parts and nodes (lower case:
// "vr1_qvsense1" hides i(vr1_qvsense1), "qv_r1_sense1" v(qv_r1_sense1)).
// A vector whose name a plot has already is left out there.
struct RawCopyOptions {
  std::vector<std::pair<std::string, std::string>> names;
  double saveInterval = 0;
  bool voltagesOnly = false;
  std::vector<std::string> hidden;
  // An AC plot of 3 points loses its middle one: the run of an .AC LIN 2
  // (deck_check.h).
  bool twoPointAc = false;
  // The run has sense sources: their currents are renamed and their nodes
  // left out by their form (current_sense.h), whatever the other options.
  bool senses = false;
  // A field-effect transistor whose terminals but the last have sense
  // currents gets that one too, as minus their sum, per point
  // (DerivesLastTerminal).
  bool derivesLastTerminals = false;
  // The device vectors of a .PROBE of everything in save order: each
  // computed one goes into real plots with its nodes' voltages where
  // ngspice would have written it (after the circuit's own vectors, among
  // the saved ones).
  std::vector<EverythingVector> everythingVectors;

  bool computes() const {
    return std::any_of(everythingVectors.begin(), everythingVectors.end(),
                       [](const EverythingVector& v) { return v.resistance > 0; });
  }
  bool changes() const {
    return !names.empty() || saveInterval > 0 || voltagesOnly || !hidden.empty() || twoPointAc || senses ||
           computes();
  }
};

// Copies a raw file to a descriptor with the changes of options. False with
// error set as ReadRawHeader, or when writing fails or cancel is set.
bool CopyRawFile(const std::string& path, int fd, const RawCopyOptions& options, const std::atomic<bool>* cancel,
                 std::string& error);

}  // namespace qv
