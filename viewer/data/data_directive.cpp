/*
 * Carries out #DATA statements in two steps. Parsing stores the statement in the shared
 * gDataCommand, replacing the one before; RunDataCommands later calls the operation for its option
 * and resets it. An operation finds the class that holds the variable, goes through the wanted
 * runs with ForEachRun, and saves new x and y lists as vectors of the same class. Results are
 * stored under gCurrentAnalysis, which RunDataCommands sets to the statement's kind and then
 * restores, so an operation called directly depends on the caller having set it.
 */
#include "viewer/data/data_directive.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "common/spice_number.h"
#include "viewer/data/complex_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directives.h"
#include "viewer/data/interpolation.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

// An exact comparison is enough, because the marker is assigned and not computed.
bool Given(double v) { return v != kDataNotGiven; }

// A number, else the value of a user parameter; false for neither.
bool ValueOfWord(const std::string& word, double* value) {
  std::string copy = word;
  double v = 0.0;
  if (ParseSpiceNumber(copy.data(), &v, true) > 0) {
    *value = v;
    return true;
  }
  return FindUserParameter(word.c_str(), value) == 1;
}

// The source vectors of the statement's runs in the class, with their
// values; calls use(x, y, n) for each.
template <typename Use>
int ForEachRun(int dataClass, Use use) {
  const DataCommand& d = Data().gDataCommand;
  const int kind = d.analysisKind;
  // A run of 3 visits run 3 only, -1 visits 1 up to the highest run of this kind, and 0 makes one
  // pass that asks FindDataVector for run 0.
  int first = d.run > 0 ? d.run : 1;
  int last = d.run == -1 ? Data().gDataClasses[dataClass].highestRun[kind] : first;
  int made = 0;
  for (int run = first; run <= last; ++run) {
    DataVector* v = FindDataVector(d.variable.c_str(), dataClass, kind, -1, 0, d.run == 0 ? 0 : run);
    // Runs that lack the variable, its X vector or readable values are passed over without a
    // message.
    if (!v || !v->xVector) continue;
    std::vector<double> y, x;
    if (ReadDataVector(v, &y) <= 0 || ReadDataVector(v->xVector, &x) <= 0) continue;
    // X and Y may differ in length; only the points both have are used.
    const std::size_t n = std::min(x.size(), y.size());
    // The callback returns 1 for a saved result and 0 otherwise, so the sum is the number of
    // results.
    made += use(v->xVector, x, y, n);
  }
  return made;
}

}  // namespace

// Expects the directive, the option, the analysis type and the new name in that order, then the
// options. Since '=' separates like a blank, "VAR=V(1) MAX=5" is read as VAR, V(1), MAX, 5. The
// shared statement is cleared first, so a rejected line leaves nothing to run.
void ParseDataCommand(const char* line) {
  DataCommand& d = Data().gDataCommand;
  d = DataCommand{};
  std::vector<std::string> words = SplitFields(line ? line : "", " =\t");
  if (words.size() < 2) return;
  static const char* kOptions[] = {"LIMIT", "WINDOW", "INTERPOLATE"};
  int option = kDataNone;
  for (int i = 0; i < 3; ++i) {
    // The table order has to match the DataOption values, LIMIT being 1.
    if (words[1] == kOptions[i]) option = i + 1;
  }
  if (option == kDataNone) return;
  if (words.size() < 3) return;
  const int kind = AnalysisKindFromWord(words[2].c_str(), 0);
  // The kind later indexes highestRun, so it must be in range before it is stored.
  if (kind < 0 || kind >= kAnalysisKindSlots) {
    ErrorBox(0, "Invalid analysis type %s specified", words[2].c_str());
    return;
  }
  d.option = option;
  d.analysisKind = kind;
  if (words.size() > 3) d.newName = words[3];
  bool all = false;
  for (std::size_t i = 4; i < words.size(); ++i) {
    const std::string& w = words[i];
    const bool hasNext = i + 1 < words.size();
    // A keyword that is the last word has no value and falls through to the invalid option
    // message.
    if (w == "VAR" && hasNext) {
      d.variable = words[++i];
    } else if ((w == "DX" || w == "MIN" || w == "MAX") && hasNext) {
      double* target = w == "DX" ? &d.dx : w == "MIN" ? &d.min : &d.max;
      ValueOfWord(words[++i], target);
    } else if (w == "CLIP") {
      // CLIP and ZERO share one flag, set only for the option that uses it: limiting then clamps
      // values, windowing then zeroes them. With another option the word is accepted without
      // effect.
      if (option == kDataLimit) d.clipOrZero = true;
    } else if (w == "ZERO") {
      if (option == kDataWindow) d.clipOrZero = true;
    } else if (w == "ALL") {
      all = true;
    } else {
      ErrorBox(0, "Invalid option %s in #DATA command", w.c_str());
      break;
    }
  }
  if (d.newName.empty()) {
    ErrorBox(0, "#DATA statement name not specified");
    // Clearing the option is what keeps RunDataCommands from running the statement.
    d.option = kDataNone;
    return;
  }
  if (d.variable.empty()) {
    ErrorBox(0, "#DATA statement variable not specified");
    d.option = kDataNone;
    return;
  }
  // ALL takes precedence and leaves the variable name as written. Without it, a run suffix selects
  // that run and is cut off the name; with neither, run stays 0.
  if (all) {
    d.run = -1;
  } else {
    std::string name;
    const int run = SplitRunSuffix(d.variable.c_str(), &name);
    if (run > 0) {
      d.run = run;
      d.variable = name;
    }
  }
}

void RunDataCommands() {
  DataCommand& d = Data().gDataCommand;
  if (d.option == kDataNone) return;
  ShowStatusMessage("Processing #DATA command ...");
  if (AnalysisKindAvailability(d.analysisKind) != 0) {
    const int saved = Data().gCurrentAnalysis;
    Data().gCurrentAnalysis = d.analysisKind;
    if (d.option == kDataLimit) DataLimit();
    if (d.option == kDataWindow) DataWindow();
    if (d.option == kDataInterpolate) DataInterpolate();
    Data().gCurrentAnalysis = saved;
  }
  // Reset only after the operation, because FindDataCommandVariable and ForEachRun read the shared
  // statement.
  d = DataCommand{};
}

// Looks in the simulation class under the statement's kind, then in the listing class under any
// kind. For AC, a name that denotes a part of a complex vector is tried last: the part vectors are
// created, so that ForEachRun can then find them by name.
int FindDataCommandVariable(const std::string& name) {
  const int kind = Data().gDataCommand.analysisKind;
  if (kind > 0 && FindDataVector(name.c_str(), kSimulationDataClass, kind, -1, 0, 0)) return kSimulationDataClass;
  if (Data().gDataClassCount > kListingDataClass && FindDataVector(name.c_str(), kListingDataClass, -1, -1, -1, 0))
    return kListingDataClass;
  if (kind == kAnalysisAc) {
    std::string base;
    const int part = SplitAcPartName(name, &base);
    DataVector* complexVector = FindDataVector(base.c_str(), kSimulationDataClass, kAnalysisAc, -1, 1, 1);
    if (part >= 0 && base != name && complexVector) {
      // The part is made for the other run copies as well, so that ALL or a run number finds its
      // own vector.
      for (DataVector* v = complexVector; v; v = FindNextRunCopy(complexVector, v)) {
        MakeAcPartVectorClass0(v, base.c_str(), part);
      }
      return kSimulationDataClass;
    }
  }
  ErrorBox(0, "#DATA statement cannot find variable %s", name.c_str());
  return -1;
}

// With xUnchanged the result refers to sourceX itself and x is not used, so count must then equal
// the source's length. Otherwise x is added first, since the Y vector needs it.
int SaveDataCommandResult(DataVector* sourceX, const std::string& newName, int dataClass, int count, const double* x,
                          const double* y, bool xUnchanged) {
  const int kind = Data().gCurrentAnalysis;
  DataVector* xVector = sourceX;
  if (!xUnchanged) {
    xVector = AddDataVector(x, count, sourceX->name, dataClass, kind, 0, 0, nullptr, -1, -1);
  }
  DataVector* v = xVector ? AddDataVector(y, count, newName.c_str(), dataClass, kind, 0, 0, xVector, -1, -1) : nullptr;
  if (!v) {
    ErrorBox(0, "#DATA %s: cannot save new data", newName.c_str());
    return 0;
  }
  return 1;
}

// Tests Y values. For Y of 1, 5, 9 and MAX 6, the result is 1, 5 with a shorter X; with CLIP it is
// 1, 5, 6.
int DataLimit() {
  const DataCommand d = Data().gDataCommand;
  const int dataClass = FindDataCommandVariable(d.variable);
  if (dataClass < 0) return 0;
  if (!Given(d.min) && !Given(d.max)) {
    ErrorBox(0, "#DATA LIMIT no limit specified");
    return 0;
  }
  return ForEachRun(dataClass,
                    [&](DataVector* sx, const std::vector<double>& x, const std::vector<double>& y, std::size_t n) {
                      std::vector<double> kx, ky;
                      for (std::size_t i = 0; i < n; ++i) {
                        double v = y[i];
                        const bool low = Given(d.min) && v < d.min;
                        const bool high = Given(d.max) && v > d.max;
                        if ((low || high) && !d.clipOrZero) continue;
                        if (low)
                          v = d.min;
                        else if (high)
                          v = d.max;
                        kx.push_back(x[i]);
                        ky.push_back(v);
                      }
                      // A run that loses all its points saves nothing and does not stop the other
                      // runs.
                      if (ky.empty()) return 0;
                      // The source X can be shared only when no point was dropped and X was no
                      // longer than Y.
                      return SaveDataCommandResult(sx, d.newName, dataClass, static_cast<int>(ky.size()), kx.data(),
                                                   ky.data(), ky.size() == n && n == x.size());
                    });
}

// Tests X values, with both limits inside the window. For X of 0, 1, 2, 3 with MIN 1 and MAX 2,
// two points remain; with ZERO all four stay and Y is 0 at X 0 and 3.
int DataWindow() {
  const DataCommand d = Data().gDataCommand;
  const int dataClass = FindDataCommandVariable(d.variable);
  if (dataClass < 0) return 0;
  if (!Given(d.min) && !Given(d.max)) {
    ErrorBox(0, "#DATA WINDOW no limit specified");
    return 0;
  }
  return ForEachRun(dataClass,
                    [&](DataVector* sx, const std::vector<double>& x, const std::vector<double>& y, std::size_t n) {
                      std::vector<double> kx, ky;
                      for (std::size_t i = 0; i < n; ++i) {
                        const bool outside = (Given(d.min) && x[i] < d.min) || (Given(d.max) && x[i] > d.max);
                        if (outside && !d.clipOrZero) continue;
                        kx.push_back(x[i]);
                        ky.push_back(outside ? 0.0 : y[i]);
                      }
                      if (ky.empty()) return 0;
                      return SaveDataCommandResult(sx, d.newName, dataClass, static_cast<int>(ky.size()), kx.data(),
                                                   ky.data(), ky.size() == n && n == x.size());
                    });
}

long DataInterpolationCount(double start, double end, double dx, long cap) {
  // Written as !(dx > 0.0) so that a NaN step is refused too.
  if (!(dx > 0.0) || !std::isfinite(start) || !std::isfinite(end) || end < start) return 0;
  const double steps = std::floor((end - start) / dx);
  // Checked while still a double, because a huge quotient would not fit a long. From 0 to 1 at 0.3
  // the quotient is 3.33, giving 3 steps and 4 points.
  if (!std::isfinite(steps) || steps >= static_cast<double>(cap)) return cap + 1;
  return static_cast<long>(steps) + 1;
}

int DataInterpolate() {
  const DataCommand d = Data().gDataCommand;
  const int dataClass = FindDataCommandVariable(d.variable);
  if (dataClass < 0) return 0;
  // The marker for a missing DX is itself positive, so it needs its own test.
  if (!(d.dx > 0.0) || !Given(d.dx)) {
    ErrorBox(0, "#DATA INTERPOLATE DX value must be greater than zero");
    return 0;
  }
  return ForEachRun(
      dataClass, [&](DataVector* sx, const std::vector<double>& x, const std::vector<double>& y, std::size_t n) {
        if (n == 0) return 0;
        // X need not be ascending, so the range is found by a scan and not from the end points.
        double lo = x[0], hi = x[0];
        for (std::size_t i = 0; i < n; ++i) {
          lo = std::min(lo, x[i]);
          hi = std::max(hi, x[i]);
        }
        const double start = Given(d.min) ? d.min : lo;
        const double end = Given(d.max) ? d.max : hi;
        const long count = DataInterpolationCount(start, end, d.dx, kDataMaxPoints);
        if (count <= 0) return 0;
        if (count > kDataMaxPoints) {
          ErrorBox(0, "#DATA INTERPOLATE: more than %ld data points requested", kDataMaxPoints);
          return 0;
        }
        // Asked per run, before the memory is taken; any answer other than 1 skips this run only.
        // The millions are cut, not rounded: 1999999 points show as 1.
        if (count > kDataAskPoints &&
            AskQuestionBox(0, "#DATA INTERPOLATE requires %d million data points.\nDo you want to continue?",
                           static_cast<int>(count / 1000000)) != 1)
          return 0;
        std::vector<double> nx(count), ny(count);
        ResetInterpolationIndex();
        if (!ResampleVector(static_cast<long>(n), x.data(), y.data(), start, end, d.dx, count, nx.data(), ny.data()))
          return 0;
        // The X values are a new grid, so they are stored even if they happen to match the source.
        return SaveDataCommandResult(sx, d.newName, dataClass, static_cast<int>(count), nx.data(), ny.data(), false);
      });
}

}  // namespace qv::viewer
