// What the nine measurements share: finding their variables, walking every
// run of the current analysis, and saving the results as vectors against a
// run vector ("RUN#") or as a user parameter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv::viewer {

struct DataVector;

// The data class (0 or 1) holding the Y variable of the current analysis,
// made the current class; -1 after an error box. An AC part name (VDB(OUT),
// DB[V(OUT)]) is made from its complex vector in class 0 for every run;
// resolvedY then holds the name the part vectors were given.
int FindMeasureVariables(const std::string& yName, const std::string& xName, std::string* resolvedY);
// The X vector of a run: the one named xName (when given and not the Y
// vector's own), else the Y vector's own X vector.
DataVector* MeasureXVector(const std::string& xName, const DataVector* yVector, int run);
// The run value of the result with this index (from 0): counted from 1, or
// from 0 for a listing with Monte Carlo or worst-case runs.
double MeasureRunValue(int resultIndex);

// One run's curve as the framework hands it to a measurement: the X and Y
// values of that run cut to their common length (the measurement may
// change them, as the value modes do).
struct MeasureRun {
  int run = 0;
  std::vector<double> x;
  std::vector<double> y;
};

// Walks runs 1..the number of runs of the current analysis in the class:
// loads the run's Y vector by name and its X vector, and appends what
// measure yields. Runs whose vectors are missing or unreadable yield
// nothing; with reuseFirstRunY a Y that is itself an X vector (it has none
// of its own) and has no copy for a run is measured again for that run.
// The results and their run values.
struct MeasureResults {
  std::vector<double> runs;
  std::vector<double> values;
};
MeasureResults MeasureEveryRun(int dataClass, const std::string& yName, const std::string& xName,
                               const std::function<std::optional<double>(MeasureRun&)>& measure,
                               bool reuseFirstRunY = false);

// Saves the results: as a user parameter (the first result) or as the
// vectors "RUN#" and resultName in class 1. 1 on success, 0 after a message.
int SaveMeasureResults(const std::vector<double>& runs, const std::vector<double>& values,
                       const std::string& resultName, bool toParameter);
// The report of an interactive measurement.
void ShowMeasureResult(const std::string& resultName, int count);
// A default result name: pattern with the names filled in, cut to 31
// characters.
std::string DefaultMeasureName(const char* pattern, const std::string& name1, const std::string& name2 = {});

}  // namespace qv::viewer
