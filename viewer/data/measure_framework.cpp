#include "viewer/data/measure_framework.h"

#include <algorithm>
#include <cstdio>

#include "viewer/data/analysis_kind.h"
#include "viewer/data/complex_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/measure_settings.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

bool HasClass(int dataClass) { return dataClass >= 0 && dataClass < Data().gDataClassCount; }

// A real vector of the name in the class for the current analysis (run 0:
// the name's own run suffix, else run 1).
DataVector* FindReal(const std::string& name, int dataClass, int run) {
  if (!HasClass(dataClass)) return nullptr;
  return FindDataVector(name.c_str(), dataClass, Data().gCurrentAnalysis, -1, 0, run);
}

// For AC data: the part vectors of a part name made in class 0 for every
// run of its complex base vector; the name they carry, empty when the name
// is no part name or has no complex vector.
std::string MakeAcPartVectors(const std::string& name) {
  if (Data().gCurrentAnalysis != kAnalysisAc || !HasClass(kSimulationDataClass)) return {};
  std::string base;
  const int part = SplitAcPartName(name, &base);
  if (part < 0 || base == name) return {};
  // Part vectors made by an earlier measurement are used again.
  std::string standard;
  if (MakeAcPartName(base, part, &standard) && FindReal(standard, kSimulationDataClass, 1)) return standard;
  DataVector* complexVector = FindDataVector(base.c_str(), kSimulationDataClass, kAnalysisAc, -1, 1, 1);
  if (!complexVector) return {};
  std::string made;
  for (DataVector* v = complexVector; v; v = FindNextRunCopy(complexVector, v)) {
    DataVector* partVector = MakeAcPartVectorClass0(v, base.c_str(), part);
    if (partVector && made.empty()) made = partVector->name;
  }
  return made;
}

// Where a name is found: class 0 (analyses above 0 only), then class 1,
// then as an AC part made in class 0. -1 when nowhere.
int FindVariableClass(const std::string& name, std::string* resolved) {
  *resolved = name;
  if (Data().gCurrentAnalysis > 0 && FindReal(name, kSimulationDataClass, 1)) return kSimulationDataClass;
  if (FindReal(name, kListingDataClass, 1)) return kListingDataClass;
  std::string made = MakeAcPartVectors(name);
  if (!made.empty()) {
    *resolved = made;
    return kSimulationDataClass;
  }
  return -1;
}

// A complex vector of the name among the simulation data: the measurements
// work on real values, so they say which of its parts to measure instead.
bool ReportComplexVariable(const char* role, const std::string& name) {
  if (!HasClass(kSimulationDataClass) ||
      !FindDataVector(name.c_str(), kSimulationDataClass, Data().gCurrentAnalysis, -1, 1, 1))
    return false;
  std::string db, magnitude, phase;
  MakeAcPartName(name, kPartDb, &db);
  MakeAcPartName(name, kPartMagnitude, &magnitude);
  MakeAcPartName(name, kPartPhase, &phase);
  ErrorBox(0,
           "ERROR MEASURE SPEC:\n\n%s variable %s is complex: a measurement needs real values. "
           "Measure one of its parts, such as %s, %s or %s",
           role, name.c_str(), db.c_str(), magnitude.c_str(), phase.c_str());
  return true;
}

}  // namespace

int FindMeasureVariables(const std::string& yName, const std::string& xName, std::string* resolvedY) {
  std::string y;
  const int dataClass = FindVariableClass(yName, &y);
  if (dataClass < 0) {
    if (!ReportComplexVariable("Y", yName)) ErrorBox(0, "ERROR MEASURE SPEC:\n\nCannot find Y variable %s", yName.c_str());
    return -1;
  }
  DataVector* yVector = FindReal(y, dataClass, 1);
  const bool ownX = yVector && yVector->xVector && xName == yVector->xVector->name;
  if (!xName.empty() && !ownX && !FindReal(xName, dataClass, 1) &&
      (dataClass != kSimulationDataClass || MakeAcPartVectors(xName).empty())) {
    if (!ReportComplexVariable("X", xName)) ErrorBox(0, "ERROR MEASURE SPEC:\n\nCannot find X variable %s", xName.c_str());
    return -1;
  }
  Data().gCurrentDataClass = dataClass;
  if (resolvedY) *resolvedY = y;
  return dataClass;
}

DataVector* MeasureXVector(const std::string& xName, const DataVector* yVector, int run) {
  if (!yVector) return nullptr;
  if (xName.empty() || (yVector->xVector && xName == yVector->xVector->name)) return yVector->xVector;
  std::string base;
  const int part = SplitAcPartName(xName, &base);
  std::string name = xName;
  if (Data().gCurrentAnalysis == kAnalysisAc && part >= 0 && base != xName) MakeAcPartName(base, part, &name);
  return FindDataVector(name.c_str(), yVector->dataClass, Data().gCurrentAnalysis, -1, 0, run);
}

double MeasureRunValue(int resultIndex) { return resultIndex + (Data().gListingMonteCarlo ? 0 : 1); }

MeasureResults MeasureEveryRun(int dataClass, const std::string& yName, const std::string& xName,
                               const std::function<std::optional<double>(MeasureRun&)>& measure, bool reuseFirstRunY) {
  MeasureResults results;
  const int kind = Data().gCurrentAnalysis;
  if (!HasClass(dataClass) || kind < 0 || kind >= kAnalysisKindSlots) return results;
  const int runs = std::max(1, Data().gDataClasses[dataClass].highestRun[kind]);
  DataVector* first = FindReal(yName, dataClass, 1);
  for (int run = 1; run <= runs; ++run) {
    DataVector* y = FindReal(yName, dataClass, run);
    // An X variable measured as Y (TIME at a level of V(OUT)) has one copy
    // for all the runs of the curves it carries.
    if (!y && reuseFirstRunY && first && !first->xVector) y = first;
    DataVector* x = MeasureXVector(xName, y, run);
    if (!y || !x) continue;
    MeasureRun r;
    r.run = run;
    if (ReadDataVector(y, &r.y) <= 0 || ReadDataVector(x, &r.x) <= 0) continue;
    const std::size_t n = std::min(r.x.size(), r.y.size());
    r.x.resize(n);
    r.y.resize(n);
    const std::optional<double> value = measure(r);
    if (!value) continue;
    results.values.push_back(*value);
    results.runs.push_back(MeasureRunValue(static_cast<int>(results.runs.size())));
  }
  return results;
}

int SaveMeasureResults(const std::vector<double>& runs, const std::vector<double>& values,
                       const std::string& resultName, bool toParameter) {
  MeasureState& m = Data().gMeasure;
  m.resultCount = static_cast<int>(values.size());
  m.firstResult = values.empty() ? 0.0 : values.front();
  m.resultName = resultName;
  if (toParameter) {
    if (values.empty()) return 1;
    if (AddUserParameter(resultName.c_str(), values.front()) != 1) {
      InfoBox("MEASURE %s: error saving spec data as parameter", resultName.c_str());
      return 0;
    }
    return 1;
  }
  if (values.empty()) return 1;
  const int n = static_cast<int>(values.size());
  DataVector* runVector = HasClass(kListingDataClass)
                              ? AddDataVector(runs.data(), n, "RUN#", kListingDataClass, 0, 0, 0, nullptr, -1, -1)
                              : nullptr;
  DataVector* result =
      runVector ? AddDataVector(values.data(), n, resultName.c_str(), kListingDataClass, 0, 0, 0, runVector, -1, -1)
                : nullptr;
  if (!result) {
    ErrorBox(0, "MEASURE %s: Cannot save spec data", resultName.c_str());
    return 0;
  }
  return 1;
}

void ShowMeasureResult(const std::string& resultName, int count) {
  if (count <= 0) {
    InfoBox("MEASURE %s: No data within spec found", resultName.c_str());
  } else if (count == 1) {
    InfoBox("MEASURE %s: %d value found.\n\n%s = %-.15G", resultName.c_str(), 1, resultName.c_str(),
            Data().gMeasure.firstResult);
  } else {
    InfoBox("MEASURE %s: %d cases found.", resultName.c_str(), count);
  }
}

std::string DefaultMeasureName(const char* pattern, const std::string& name1, const std::string& name2) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, name1.c_str(), name2.c_str());
  std::string name = buffer;
  if (name.size() > kMeasureDefaultNameChars) name.resize(kMeasureDefaultNameChars);
  return name;
}

}  // namespace qv::viewer
