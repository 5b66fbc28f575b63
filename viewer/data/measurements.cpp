/*
 * Runs a measurement on the stored settings of its kind over the runs of the current analysis.
 * Each operation first checks its required settings, reporting a missing one with -1, then
 * supplies a function that turns one run's curve into a value or into nothing. A shared helper
 * finds the variables, applies that function run by run and saves the results; DELAY does these
 * steps itself because it reads two waveforms. The settings and the current analysis must
 * therefore be in place before the call, as no operation takes them as arguments.
 */
#include "viewer/data/measurements.h"

#include <algorithm>
#include <string>

#include "common/ascii_text.h"
#include "viewer/data/data_store.h"
#include "viewer/data/measure_algorithms.h"
#include "viewer/data/measure_framework.h"
#include "viewer/data/measure_settings.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

// The marker itself and anything above it count as not given; negative values and 0 count as
// given.
bool Set(double v) { return v < kMeasureUnset; }

// The curve points into the run's vectors without copying, so build it after they are resized or
// changed. The count comes from x, so y must be at least as long.
MeasureCurve CurveOf(const MeasureRun& r) { return {r.x.data(), r.y.data(), r.x.size()}; }

// Works in place and leaves absolute values alone. In offset mode only the sign of level matters:
// -0.5 passes -1, while 0 and 2 pass 1.
void ApplyValueMode(std::vector<double>& values, int mode, double level) {
  if (mode == kValueRelative) NormalizeValues(values.data(), values.size());
  if (mode == kValueOffset) OffsetValues(values.data(), values.size(), level < 0 ? -1 : 1);
}

// Steps 2 to 6 of every measurement: find the variables, name the result,
// measure each run and save. 1 saved, 0 failed.
// A run that sets *stop ends the measurement with -1 and nothing saved.
int MeasureAndSave(const MeasureSettings& s, const std::string& yName, const char* namePattern,
                   const std::function<std::optional<double>(MeasureRun&)>& measure, const bool* stop = nullptr,
                   bool reuseFirstRunY = false) {
  std::string y;
  const int dataClass = FindMeasureVariables(yName, s.xVariable, &y);
  if (dataClass < 0) return -1;
  // The default name is built from the name the user gave, whereas the runs are loaded under the
  // resolved name y.
  const std::string name = s.resultName.empty() ? DefaultMeasureName(namePattern, yName) : s.resultName;
  const MeasureResults results = MeasureEveryRun(dataClass, y, s.xVariable, measure, reuseFirstRunY);
  // Tested after the walk and before saving, so values from earlier runs are discarded too.
  if (stop && *stop) return -1;
  return SaveMeasureResults(results.runs, results.values, name, s.toParameter);
}

// MEAN and RMS have no value for a run with no point in its window: the
// runs left out are reported rather than shown as 0/0.
int MeasureAverage(int kind, const char* word, const char* pattern, bool rms) {
  const MeasureSettings& s = MeasureSettingsOf(kind);
  if (s.yVariable.empty()) {
    ErrorBox(0, "MEASURE %s: Y variable not specified", word);
    return -1;
  }
  // Counted inside the function below, which runs to its end before MeasureAndSave returns, so
  // capturing by reference is sound.
  int empty = 0;
  const int result = MeasureAndSave(s, s.yVariable, pattern, [&](MeasureRun& r) {
    std::optional<double> v =
        rms ? MeasureRmsOf(CurveOf(r), s.minimum, s.maximum) : MeasureMeanOf(CurveOf(r), s.minimum, s.maximum);
    if (!v) ++empty;
    return v;
  });
  // Shown after saving: runs that did have points keep their results, and the return value is not
  // affected.
  if (empty > 0) ErrorBox(0, "MEASURE %s: no data within the X range in %d run(s): no value", word, empty);
  return result;
}

}  // namespace

int MeasureArea() {
  const MeasureSettings& s = MeasureSettingsOf(kMeasureArea);
  if (s.yVariable.empty()) {
    ErrorBox(0, "MEASURE AREA: Y variable not specified");
    return -1;
  }
  return MeasureAndSave(s, s.yVariable, "AREA[%s]", [&](MeasureRun& r) -> std::optional<double> {
    return MeasureAreaOf(CurveOf(r), s.minimum, s.maximum);
  });
}

int MeasureMean() { return MeasureAverage(kMeasureMean, "MEAN", "MEAN[%s]", false); }

int MeasureRms() { return MeasureAverage(kMeasureRms, "RMS", "RMS[%s]", true); }

int MeasureMinMax() {
  const MeasureSettings& s = MeasureSettingsOf(kMeasureMinMax);
  if (s.yVariable.empty()) {
    ErrorBox(0, "MEASURE MIN/MAX Y variable not defined");
    return -1;
  }
  // The default name follows seekMaximum alone, so the X of a maximum of V(OUT) is also named
  // MAX[V(OUT)] unless a result name is given.
  return MeasureAndSave(s, s.yVariable, s.seekMaximum ? "MAX[%s]" : "MIN[%s]", [&](MeasureRun& r) {
    return MeasureExtremeOf(CurveOf(r), s.minimum, s.maximum, s.seekMaximum, s.xPosition);
  });
}

int MeasureValue() {
  const MeasureSettings& s = MeasureSettingsOf(kMeasureValue);
  if (s.yVariable.empty()) {
    ErrorBox(0, "MEASURE VALUE: Y variable not defined");
    return -1;
  }
  if (!Set(s.value1)) {
    ErrorBox(0, "MEASURE VALUE: X value not defined");
    return -1;
  }
  // The last argument lets a Y that is itself an X vector, with no copy for a later run, be
  // measured again for that run.
  return MeasureAndSave(
      s, s.yVariable, "VAL[%s]",
      [&](MeasureRun& r) {
        // The value mode acts on X, because value1 is an X position here; minimum and maximum are
        // a range for the Y found.
        ApplyValueMode(r.x, s.valueMode, s.value1);
        return MeasureValueOf(CurveOf(r), s.value1, s.minimum, s.maximum);
      },
      nullptr, true);
}

int MeasureDelta() {
  const MeasureSettings& s = MeasureSettingsOf(kMeasureDelta);
  if (s.yVariable.empty()) {
    ErrorBox(0, "MEASURE DELTA: Y variable not defined");
    return -1;
  }
  if (!Set(s.value1)) {
    ErrorBox(0, "MEASURE DELTA: X value 1 not defined");
    return -1;
  }
  if (!Set(s.value2)) {
    ErrorBox(0, "MEASURE DELTA: X value 2 not defined");
    return -1;
  }
  // Tested here because a #MEASURE spec passes its value mode on unchecked, so OFF can reach this
  // point.
  if (s.valueMode == kValueOffset) {
    ErrorBox(0, "MEASURE DELTA: offset values not allowed");
    return -1;
  }
  return MeasureAndSave(s, s.yVariable, "D[%s]", [&](MeasureRun& r) {
    ApplyValueMode(r.x, s.valueMode, s.value1);
    return MeasureDeltaOf(CurveOf(r), s.value1, s.value2);
  });
}

int MeasureDelay() {
  const MeasureSettings& s = MeasureSettingsOf(kMeasureDelay);
  if (s.yVariable.empty()) {
    ErrorBox(0, "MEASURE DELAY Y variable not defined");
    return -1;
  }
  if (!Set(s.value1)) {
    ErrorBox(0, "MEASURE DELAY Y value 1 not defined");
    return -1;
  }
  // Whatever is not given for waveform 2 is taken from waveform 1: its name, its level and its
  // edge.
  const std::string wave2 = s.secondVariable.empty() ? s.yVariable : s.secondVariable;
  const double level2 = Set(s.value2) ? s.value2 : s.value1;
  const int edge2 = s.edge2 != 0 ? s.edge2 : s.edge1;
  // True when both ends describe one and the same crossing. V(OUT) with level 2.5 and a rising
  // edge, and nothing for waveform 2, gives equal names, levels and edges; a second level of 4
  // makes it false.
  const bool sameCrossing = EqualsNoCase(wave2, s.yVariable) && level2 == s.value1 && edge2 == s.edge1;
  // Both waveforms run on waveform 1's own X.
  std::string y1, y2;
  const int class1 = FindMeasureVariables(s.yVariable, {}, &y1);
  if (class1 < 0) return -1;
  const int class2 = FindMeasureVariables(wave2, {}, &y2);
  if (class2 < 0) return -1;
  // Each lookup makes the class it finds current, so the second may have switched away from
  // waveform 1's class.
  Data().gCurrentDataClass = class1;
  const std::string name = s.resultName.empty() ? DefaultMeasureName("TD[%s,%s]", s.yVariable, wave2) : s.resultName;
  const MeasureResults results = MeasureEveryRun(class1, y1, {}, [&](MeasureRun& r) -> std::optional<double> {
    // Waveform 2 is looked up in its own class for the same run; if it is missing or unreadable,
    // the run yields no result.
    DataVector* v2 = FindDataVector(y2.c_str(), class2, Data().gCurrentAnalysis, -1, 0, r.run);
    std::vector<double> second;
    if (!v2 || ReadDataVector(v2, &second) <= 0) return std::nullopt;
    // Cut all three to one length, so that an index means the same point in each; the request
    // carries no length for y2. With 100 and 80 points, 80 remain.
    const std::size_t n = std::min(r.x.size(), second.size());
    r.x.resize(n);
    r.y.resize(n);
    second.resize(n);
    // Done after the cut, so points beyond the common length have no part in normalizing. Each
    // waveform goes with its own level.
    ApplyValueMode(r.y, s.valueMode, s.value1);
    ApplyValueMode(second, s.valueMode, level2);
    DelayRequest q;
    // The request only points at second, which has to live until MeasureDelayOf returns.
    q.y2 = second.data();
    q.level1 = s.value1;
    q.level2 = level2;
    q.edge1 = s.edge1;
    q.edge2 = edge2;
    q.minimum = s.minimum;
    q.maximum = s.maximum;
    q.sameCrossing = sameCrossing;
    return MeasureDelayOf(CurveOf(r), q);
  });
  return SaveMeasureResults(results.runs, results.values, name, s.toParameter);
}

int MeasureFreq() {
  const MeasureSettings& s = MeasureSettingsOf(kMeasureFreq);
  if (s.yVariable.empty()) {
    ErrorBox(0, "MEASURE FREQ: Y variable not specified");
    return -1;
  }
  // Shared between the runs and the helper: once a run sets it, the runs after it are skipped,
  // nothing is saved and the result is -1.
  bool flat = false;
  const int result = MeasureAndSave(
      s, s.yVariable, "FREQ[%s]",
      [&](MeasureRun& r) -> std::optional<double> {
        if (flat) return std::nullopt;
        ApplyValueMode(r.y, s.valueMode, s.value1);
        // A missing value1 is no error for FREQ, unlike WIDTH; the unset marker is handed on as it
        // is.
        const FreqResult f = MeasureFreqOf(CurveOf(r), s.value1, s.minimum, s.maximum);
        flat = f.flat;
        return f.value;
      },
      &flat);
  // Shown once after the walk, not for each run.
  if (flat) ErrorBox(0, "MEASURE FREQ: cannot find mean value");
  return result;
}

int MeasureWidth() {
  const MeasureSettings& s = MeasureSettingsOf(kMeasureWidth);
  if (s.yVariable.empty()) {
    ErrorBox(0, "MEASURE WIDTH: Y variable not defined");
    return -1;
  }
  if (!Set(s.value1)) {
    ErrorBox(0, "MEASURE WIDTH: Y value not defined");
    return -1;
  }
  return MeasureAndSave(s, s.yVariable, "W[%s]", [&](MeasureRun& r) {
    // The value mode acts on Y, because value1 is a Y level here.
    ApplyValueMode(r.y, s.valueMode, s.value1);
    return MeasureWidthOf(CurveOf(r), s.value1, s.levelMode, s.minimum, s.maximum);
  });
}

// The kinds index the settings records as well, so a new kind needs its case here; an unknown one
// measures nothing and gives 0.
int RunMeasurement(int kind) {
  switch (kind) {
    case kMeasureArea: return MeasureArea();
    case kMeasureMean: return MeasureMean();
    case kMeasureRms: return MeasureRms();
    case kMeasureMinMax: return MeasureMinMax();
    case kMeasureValue: return MeasureValue();
    case kMeasureDelta: return MeasureDelta();
    case kMeasureDelay: return MeasureDelay();
    case kMeasureFreq: return MeasureFreq();
    case kMeasureWidth: return MeasureWidth();
    default: return 0;
  }
}

}  // namespace qv::viewer
