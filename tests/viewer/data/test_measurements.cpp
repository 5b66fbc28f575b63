// Measurements: the algorithms on hand-made points, the #MEASURE statement
// rules, and the framework over runs on a small store. The engine test
// (test_measure_ngspice.cpp) checks the values against ngspice's own.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/complex_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directives.h"
#include "viewer/data/measure_algorithms.h"
#include "viewer/data/measure_settings.h"
#include "viewer/data/measure_specs.h"
#include "viewer/data/measurements.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;

// As a window bound it leaves that side open, so U, U takes in the whole curve. As a level it
// means that none was given.
constexpr double U = kMeasureUnset;

// The points own their samples and Curve() only lends pointers to them. A Points object must
// therefore outlive the curves taken from it, and its vectors must not grow while one is in use.
// That is why the tests keep them in named locals.
struct Points {
  std::vector<double> x, y;
  // The length is taken from x alone, so y must hold at least as many values.
  MeasureCurve Curve() const { return {x.data(), y.data(), x.size()}; }
};

// Both ends are included, which gives periods * perPeriod + 1 points: Sine(3, 2.0, 40) has 121 of
// them over x = 0 to 6. The phase of 0.3 starts the wave at about 0.296, so no zero crossing falls
// on the first point.
Points Sine(int periods, double period, int perPeriod) {
  Points p;
  const int n = periods * perPeriod;
  for (int i = 0; i <= n; ++i) {
    p.x.push_back(period * i / perPeriod);
    p.y.push_back(std::sin(2 * std::numbers::pi * i / perPeriod + 0.3));
  }
  return p;
}

// The edge cases of the measurements, each an algorithm on a few points
// and the value it must give (nullopt: no value).
TEST(MeasureAlgorithms, EdgeCases) {
  const Points one{{0, 1, 2}, {1, 1, 1}};
  const Points minusThree{{0, 1, 2}, {-3, -3, -3}};
  const Points twoPeaks{{0, 1, 2, 3, 4}, {0, 5, 1, 5, 0}};
  // Between its points this wave is a straight ramp, so it rises through 0.5 at x = 0.5, 2.5 and
  // 4.5 and falls through it at 1.5, 3.5 and 5.5. Rise to the next rise is 2, rise to fall is 1,
  // and a window that opens exactly on the crossing at 2.5 still counts it.
  const Points square{{0, 1, 2, 3, 4, 5, 6}, {0, 1, 0, 1, 0, 1, 0}};
  // The wave falls through 0.5 at x = 1.5 and rises again at 3.5. The high stretch at the start
  // has no opening edge, so the first whole pulse is the low one, 2 wide.
  const Points startsHigh{{0, 1, 2, 3, 4}, {1, 1, 0, 0, 1}};
  // The first point lies exactly on the level of 0.5 and counts as the opening edge. The closing
  // one is the fall halfway between x = 2 and 3, hence the width of 2.5.
  const Points startsOnLevel{{0, 1, 2, 3}, {0.5, 1, 1, 0}};
  // X = 1.75 is met twice: on the way out at y = 17.5, and on the way back, halfway from (2, 20)
  // to (1.5, 30), at y = 25. An accept range that starts at 20 passes over the first. The delta
  // takes the first crossings, 15 - 5 = 10.
  const Points there{{0, 1, 2, 1.5, 0}, {0, 10, 20, 30, 40}};  // X goes and comes back
  const Points sine = Sine(3, 2.0, 40);
  struct Case {
    const char* what;
    std::optional<double> got;
    std::optional<double> want;
  } cases[] = {
      {"area of 1 over 0..2", MeasureAreaOf(one.Curve(), U, U), 2.0},
      {"mean of 1 over 0..2", MeasureMeanOf(one.Curve(), U, U), 1.0},
      {"rms of -3", MeasureRmsOf(minusThree.Curve(), U, U), 3.0},
      {"rms of a single point is |y|", MeasureRmsOf(minusThree.Curve(), 1, 1), 3.0},
      {"area of a single point", MeasureAreaOf(one.Curve(), 1, 1), 0.0},
      {"mean over an empty window", MeasureMeanOf(one.Curve(), 5, 6), std::nullopt},
      {"rms over an empty window", MeasureRmsOf(one.Curve(), 5, 6), std::nullopt},
      {"x of the first of two peaks", MeasureExtremeOf(twoPeaks.Curve(), U, U, true, true), 1.0},
      {"max in a window of the second peak", MeasureExtremeOf(twoPeaks.Curve(), 2, U, true, true), 3.0},
      {"min value", MeasureExtremeOf(twoPeaks.Curve(), U, U, false, false), 0.0},
      {"min with nothing in the window", MeasureExtremeOf(twoPeaks.Curve(), 7, 8, false, false), std::nullopt},
      {"delay of a wave against itself: the next crossing",
       MeasureDelayOf(square.Curve(), {square.y.data(), 0.5, 0.5, 1, 1, U, U, true}), 2.0},
      {"delay rise to fall", MeasureDelayOf(square.Curve(), {square.y.data(), 0.5, 0.5, 1, -1, U, U, false}), 1.0},
      {"delay within a window", MeasureDelayOf(square.Curve(), {square.y.data(), 0.5, 0.5, 1, -1, 2.5, U, false}), 1.0},
      {"freq of three sine periods, level left empty", MeasureFreqOf(sine.Curve(), U, U, U).value, 0.5},
      {"width in auto mode starting high: the low pulse", MeasureWidthOf(startsHigh.Curve(), 0.5, 0, U, U), 2.0},
      {"width high pulse", MeasureWidthOf(square.Curve(), 0.5, 1, U, U), 1.0},
      {"width from a start on the level", MeasureWidthOf(startsOnLevel.Curve(), 0.5, 0, U, U), 2.5},
      {"value at the first crossing", MeasureValueOf(there.Curve(), 1.75, U, U), 17.5},
      {"value whose accept range skips the first crossing", MeasureValueOf(there.Curve(), 1.75, 20, U), 25.0},
      {"value nowhere", MeasureValueOf(there.Curve(), 7, U, U), std::nullopt},
      {"delta between two x values", MeasureDeltaOf(there.Curve(), 0.5, 1.5), 10.0},
  };
  // Presence is compared before the value, and the ASSERT leaves the test on a mismatch, so
  // neither optional is dereferenced while empty.
  for (const Case& c : cases) {
    ASSERT_EQ(c.got.has_value(), c.want.has_value()) << c.what;
    if (c.want) {
      EXPECT_NEAR(*c.got, *c.want, 1e-9) << c.what;
    }
  }
  // A constant curve has no period. The flat flag lets a caller tell this case from a curve that
  // varies but closes no period.
  EXPECT_TRUE(MeasureFreqOf(one.Curve(), U, U, U).flat);
  EXPECT_FALSE(MeasureFreqOf(one.Curve(), U, U, U).value);
}

// Normalizing maps the 2 to 0 and the 6 to 1, with 4 halfway at 0.5. A curve without any range
// becomes all zeros instead of dividing by zero. Offsetting only shifts: with 1 it takes 2 from
// each value, with -1 it takes 6.
TEST(MeasureAlgorithms, ValueModes) {
  std::vector<double> v = {2, 4, 6};
  NormalizeValues(v.data(), v.size());
  EXPECT_EQ(v, (std::vector<double>{0, 0.5, 1}));
  std::vector<double> flat = {3, 3};
  NormalizeValues(flat.data(), flat.size());
  EXPECT_EQ(flat, (std::vector<double>{0, 0}));
  std::vector<double> w = {2, 4, 6};
  OffsetValues(w.data(), w.size(), 1);
  EXPECT_EQ(w, (std::vector<double>{0, 2, 4}));
  std::vector<double> z = {2, 4, 6};
  OffsetValues(z.data(), z.size(), -1);
  EXPECT_EQ(z, (std::vector<double>{-4, -2, 0}));
  // Both bounds belong to the window, so a point exactly on either end is measured. An unset bound
  // lets even -1e300 through.
  EXPECT_TRUE(InMeasureWindow(1, 2, 1));
  EXPECT_TRUE(InMeasureWindow(1, 2, 2));
  EXPECT_FALSE(InMeasureWindow(1, 2, 2.0000001));
  EXPECT_TRUE(InMeasureWindow(U, U, -1e300));
}

// Parse() queues a statement in the store's list of specs and RunMeasureSpecs() works through that
// list. Results then turn up as vectors of the listing class or as user parameters, and complaints
// as message boxes, so the tests look in all three places.
class MeasureSpecTest : public qvtest::ViewerStoreTest {
 protected:
  static void Parse(const std::string& line) { ParseMeasureCommand(line.c_str()); }
  static const std::vector<MeasureSpec>& Specs() { return Data().gMeasure.specs; }
  // TIME 0..4; V(OUT) a triangle 0 2 4 2 0 in run 1, doubled in run 2.
  void AddTransientRuns() {
    // Adding the same names twice is what makes runs 1 and 2. Each run gets a TIME vector of its
    // own, and V(OUT) is tied to the one added just before it. The peaks are 4 and 8, both at t =
    // 2.
    const double t[] = {0, 1, 2, 3, 4};
    for (int run = 1; run <= 2; ++run) {
      const double v[] = {0, 2.0 * run, 4.0 * run, 2.0 * run, 0};
      DataVector* x = AddDataVector(t, 5, "TIME", 0, kAnalysisTransient, 0, 0, nullptr, -1, -1);
      AddDataVector(v, 5, "V(OUT)", 0, kAnalysisTransient, 0, 0, x, -1, -1);
    }
  }
  // Gives the result's value for each run or, with x set, the run numbers it is plotted against. A
  // name that is not there gives an empty vector, so a missing result fails the comparison instead
  // of following a null pointer.
  static std::vector<double> Listing(const char* name, bool x = false) {
    std::vector<double> out;
    DataVector* v = FindDataVector(name, kListingDataClass, -1, -1, -1, 1);
    if (v && x) v = v->xVector;
    if (v) ReadDataVector(v, &out);
    return out;
  }
};

TEST_F(MeasureSpecTest, StatementWordsAndTheirErrors) {
  // The parameter has to exist before the statements are parsed, because a name used as a value is
  // looked up then and the spec keeps only the number.
  ASSERT_EQ(AddUserParameter("TSTART", 1e-3), 1);
  struct Case {
    const char* line;
    bool kept;
    const char* box;  // the message shown, "" none
  } cases[] = {
      {"#MEASURE MAX TRAN VM YVAR=V(OUT)", true, ""},
      {"#MEASURE TRAN MAX VM2 YVAR=V(OUT)", true, ""},
      {"#MEASURE BOGUS TRAN VM YVAR=V(OUT)", false, "Invalid spec or analysis BOGUS in #MEASURE command"},
      {"#MEASURE TRAN BOGUS VM YVAR=V(OUT)", false, ""},
      {"#MEASURE MAX BOGUS VM YVAR=V(OUT)", false, "Invalid analysis type BOGUS specified"},
      {"#MEASURE MAX TRAN VM YVAR=V(OUT) SIDEWAYS", false, "Invalid option SIDEWAYS in #MEASURE command"},
  };
  for (const Case& c : cases) {
    // Specs and messages both pile up in shared state, so both are emptied to let each line be
    // judged alone.
    FreeMeasureSpecs();
    boxes().Clear();
    Parse(c.line);
    EXPECT_EQ(Specs().size(), c.kept ? 1u : 0u) << c.line;
    // BoxTexts() ends each message with a newline, which is why one is added to the expected text.
    EXPECT_EQ(BoxTexts(), c.box[0] ? std::string(c.box) + "\n" : "") << c.line;
  }

  FreeMeasureSpecs();
  // The same statement is given twice on purpose. A repeat is dropped, so the four statements here
  // leave three specs. The words also show that a value may follow its keyword after a space or
  // after an equals sign.
  Parse("#MEASURE DELAY TRAN TD VAR1 V(IN) VAR2=V(OUT) VAL1=0.5 VAL2 TSTART MIN=NOPARAM RISE RISE REL");
  Parse("#MEASURE DELAY TRAN TD VAR1 V(IN) VAR2=V(OUT) VAL1=0.5 VAL2 TSTART MIN=NOPARAM RISE RISE REL");
  Parse("#MEASURE WIDTH TRAN PARAM W1 YVAR=V(OUT) FALL LOW OFF MAX=2m");
  Parse("#MEASURE AREA");
  ASSERT_EQ(Specs().size(), 3u);
  const MeasureSpec& d = Specs()[0];
  EXPECT_EQ(d.specCode, kSpecDelay);
  EXPECT_EQ(d.analysisKind, kAnalysisTransient);
  EXPECT_EQ(d.resultName, "TD");
  EXPECT_EQ(d.yVariable, "V(IN)");
  EXPECT_EQ(d.secondVariable, "V(OUT)");
  EXPECT_EQ(d.value1, 0.5);
  EXPECT_EQ(d.value2, 1e-3);  // the user parameter's value
  EXPECT_EQ(d.minimum, U);    // no such parameter: unset
  EXPECT_EQ(d.firstEdge, 1);
  EXPECT_EQ(d.secondEdge, 1);
  EXPECT_EQ(d.valueMode, kValueRelative);
  const MeasureSpec& w = Specs()[1];
  EXPECT_TRUE(w.toParameter);
  EXPECT_EQ(w.resultName, "W1");
  // A single edge word fills the first edge only and the second stays 0. The delay at the end of
  // this test shows how that gap is closed when the measurement runs.
  EXPECT_EQ(w.firstEdge, -1);
  EXPECT_EQ(w.secondEdge, 0);
  EXPECT_EQ(w.levelMode, kLevelLow);
  EXPECT_EQ(w.valueMode, kValueOffset);
  EXPECT_EQ(w.maximum, 2e-3);
  EXPECT_EQ(Specs()[2].specCode, kSpecArea);
  // Without an analysis word the statement is still kept, with kind 0 as its analysis.
  EXPECT_EQ(Specs()[2].analysisKind, 0);
  // One FALL: the delay takes it for both edges.
  MeasureSpec fall;
  // V(NONE) does not exist, so nothing can be measured. The settings are filled in from the spec
  // all the same, and they are what is checked here.
  fall.specCode = kSpecDelay;
  fall.yVariable = "V(NONE)";
  fall.value1 = 1;
  fall.firstEdge = -1;
  RunMeasureSpec(fall);
  EXPECT_EQ(MeasureSettingsOf(kMeasureDelay).edge1, -1);
  EXPECT_EQ(MeasureSettingsOf(kMeasureDelay).edge2, -1);
}

TEST_F(MeasureSpecTest, SpecsRunOverEveryRunAndKeepTheCurrentAnalysis) {
  AddTransientRuns();
  const double f[] = {1, 10};
  const double g[] = {3, 4};
  DataVector* fx = AddDataVector(f, 2, "FREQUENCY", 0, kAnalysisAc, 0, 0, nullptr, -1, -1);
  AddDataVector(g, 2, "VM(OUT)", 0, kAnalysisAc, 0, 0, fx, -1, -1);
  // The store holds no DC sweep, so results can only come from the analysis each spec names. The
  // value must also be back in place after the specs have switched to their own analyses.
  Data().gCurrentAnalysis = kAnalysisDcSweep;
  Parse("#MEASURE MAX TRAN VPEAK YVAR=V(OUT)");
  Parse("#MEASURE XMAX TRAN TPEAK YVAR=V(OUT)");
  Parse("#MEASURE AC MIN GMIN YVAR=VM(OUT)");
  Parse("#MEASURE NOISE MIN NOTHING YVAR=V(OUT)");  // no noise data: skipped
  Parse("#MEASURE MEAN TRAN PARAM VAVG YVAR=V(OUT)");
  RunMeasureSpecs();
  // Running the specs uses them up, so a second call would not repeat them.
  EXPECT_TRUE(Specs().empty());
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisDcSweep);
  EXPECT_EQ(Listing("VPEAK"), (std::vector<double>{4, 8}));
  // The results are plotted against the run number, 1 and 2, and not against TIME.
  EXPECT_EQ(Listing("VPEAK", true), (std::vector<double>{1, 2}));
  EXPECT_EQ(Listing("TPEAK"), (std::vector<double>{2, 2}));
  EXPECT_EQ(Listing("GMIN"), (std::vector<double>{3}));
  EXPECT_EQ(FindDataVector("NOTHING", kListingDataClass, -1, -1, -1, 1), nullptr);
  // By trapezoids the area of run 1 is 1 + 3 + 3 + 1 = 8 over a width of 4, so its mean is 2. Run
  // 2 would have given 4.
  double avg = 0;
  ASSERT_EQ(FindUserParameter("VAVG", &avg), 1);
  EXPECT_DOUBLE_EQ(avg, 2.0);  // run 1 only: the parameter takes the first result
  EXPECT_EQ(BoxTexts(), "");

  // The same name again as a parameter: not stored, and said so.
  Parse("#MEASURE MAX TRAN PARAM VAVG YVAR=V(OUT)");
  RunMeasureSpecs();
  // The maximum of run 1 is 4, so a value still at 2 shows that the existing parameter was not
  // overwritten.
  ASSERT_EQ(FindUserParameter("VAVG", &avg), 1);
  EXPECT_DOUBLE_EQ(avg, 2.0);
  EXPECT_EQ(BoxTexts(), "MEASURE VAVG: error saving spec data as parameter\n");
}

TEST_F(MeasureSpecTest, MissingSettingsAndVariablesAreReported) {
  AddTransientRuns();
  Data().gCurrentAnalysis = kAnalysisTransient;
  struct Case {
    const char* line;
    const char* box;
  } cases[] = {
      // OFF is refused before the (missing) variable is looked for.
      {"#MEASURE DELTA TRAN D YVAR=V(NONE) XVAL=1 VAL2=2 OFF", "MEASURE DELTA: offset values not allowed"},
      {"#MEASURE DELTA TRAN D YVAR=V(OUT) XVAL=1", "MEASURE DELTA: X value 2 not defined"},
      {"#MEASURE VALUE TRAN V YVAR=V(OUT)", "MEASURE VALUE: X value not defined"},
      {"#MEASURE WIDTH TRAN W YVAR=V(OUT)", "MEASURE WIDTH: Y value not defined"},
      {"#MEASURE DELAY TRAN TD VAL1=1", "MEASURE DELAY Y variable not defined"},
      {"#MEASURE RMS TRAN R", "MEASURE RMS: Y variable not specified"},
      {"#MEASURE MIN TRAN M", "MEASURE MIN/MAX Y variable not defined"},
      {"#MEASURE AREA TRAN A YVAR=V(NONE)", "ERROR MEASURE SPEC:\n\nCannot find Y variable V(NONE)"},
      {"#MEASURE MAX TRAN A YVAR=V(OUT) XVAR=V(NONE)", "ERROR MEASURE SPEC:\n\nCannot find X variable V(NONE)"},
      // The mend: MEAN and RMS over an empty window give no value, and say so.
      {"#MEASURE MEAN TRAN M YVAR=V(OUT) MIN=7 MAX=8",
       "MEASURE MEAN: no data within the X range in 2 run(s): no value"},
      {"#MEASURE RMS TRAN R YVAR=V(OUT) MIN=7", "MEASURE RMS: no data within the X range in 2 run(s): no value"},
  };
  // Each spec is run straight after it is parsed and leaves the list even when it fails, so the
  // single message expected belongs to the line just given. The empty windows lie beyond TIME's
  // end at 4, and one message covers both runs.
  for (const Case& c : cases) {
    boxes().Clear();
    Parse(c.line);
    RunMeasureSpecs();
    EXPECT_EQ(BoxTexts(), std::string(c.box) + "\n") << c.line;
  }
  EXPECT_EQ(FindDataVector("M", kListingDataClass, -1, -1, -1, 1), nullptr);
  EXPECT_EQ(FindDataVector("R", kListingDataClass, -1, -1, -1, 1), nullptr);
}

TEST_F(MeasureSpecTest, DefaultNamesValueModesAndAcParts) {
  AddTransientRuns();
  Data().gCurrentAnalysis = kAnalysisTransient;
  // The settings as the dialogs leave them, without a result name.
  MeasureSettings& value = MeasureSettingsOf(kMeasureValue);
  value.yVariable = "V(OUT)";
  value.value1 = 0.25;  // a quarter of the X range: t = 1
  value.valueMode = kValueRelative;
  EXPECT_EQ(MeasureValue(), 1);
  // Without a result name one is made from the kind of measurement and its variable. The two
  // values are those at t = 1 in runs 1 and 2.
  EXPECT_EQ(Listing("VAL[V(OUT)]"), (std::vector<double>{2, 4}));
  MeasureSettings& delay = MeasureSettingsOf(kMeasureDelay);
  // With no second variable or second level set, the delay uses the first of each for both edges,
  // as the default name shows. Run 2 rises through 1 at t = 0.25 and falls at 3.75, which gives
  // 3.5.
  delay.yVariable = "V(OUT)";
  delay.value1 = 1;
  delay.edge1 = 1;
  delay.edge2 = -1;
  EXPECT_EQ(MeasureDelay(), 1);
  // Rising through 1 at t = 0.5 (run 1), falling at 3.5.
  EXPECT_EQ(Listing("TD[V(OUT),V(OUT)]"), (std::vector<double>{3, 3.5}));
  MeasureSettings& freq = MeasureSettingsOf(kMeasureFreq);
  freq.yVariable = "V(OUT)";
  freq.resultName = "F";
  EXPECT_EQ(MeasureFreq(), 1);
  // One crossing each way: no closed period, so no value and nothing saved.
  EXPECT_EQ(FindDataVector("F", kListingDataClass, -1, -1, -1, 1), nullptr);
  MeasureSettings& area = MeasureSettingsOf(kMeasureArea);
  area.yVariable = "V(OUT)";
  EXPECT_EQ(MeasureArea(), 1);
  EXPECT_EQ(Listing("AREA[V(OUT)]"), (std::vector<double>{8, 16}));

  // An AC part name is made from the complex vector of every run.
  const double f[] = {1, 10};
  // Complex points are stored as real and imaginary pairs, so these four numbers are two points.
  // The first is 3 + 4j with magnitude 5, and in the second run 6 + 8j with magnitude 10; they are
  // the largest of their runs.
  const double c1[] = {3, 4, 0, 1};
  const double c2[] = {6, 8, 0, 2};
  DataVector* fx = AddDataVector(f, 2, "FREQUENCY", 0, kAnalysisAc, 0, 0, nullptr, -1, -1);
  AddDataVector(c1, 2, "V(OUT)", 0, kAnalysisAc, 0, 1, fx, -1, -1);
  DataVector* fx2 = AddDataVector(f, 2, "FREQUENCY", 0, kAnalysisAc, 0, 0, nullptr, -1, -1);
  AddDataVector(c2, 2, "V(OUT)", 0, kAnalysisAc, 0, 1, fx2, -1, -1);
  Parse("#MEASURE MAX AC GMAX YVAR=DB[V(OUT)]");
  RunMeasureSpecs();
  const std::vector<double> gmax = Listing("GMAX");
  ASSERT_EQ(gmax.size(), 2u) << BoxTexts();
  EXPECT_NEAR(gmax[0], 20 * std::log10(5.0), 1e-12);
  EXPECT_NEAR(gmax[1], 20 * std::log10(10.0), 1e-12);
  EXPECT_EQ(BoxTexts(), "");

  Data().gCurrentAnalysis = kAnalysisTransient;
  // The time at which the rising V(OUT) reaches 3 in each run: TIME has a
  // copy per run here, so make the second run share the first one's.
  value = MeasureSettings{};
  value.resultName = "T3";
  // The roles are swapped: V(OUT) serves as X and the answer is read from TIME. Run 1 climbs from
  // 2 to 4 between t = 1 and 2 and reaches 3 at 1.5. Run 2 climbs from 0 to 4 in the first second
  // and reaches it at 0.75.
  value.yVariable = "TIME";
  value.xVariable = "V(OUT)";
  value.value1 = 3;
  value.maximum = 2.5;  // the accept range keeps the rising edge
  DeleteDataVector(FindDataVector("TIME", kSimulationDataClass, -1, -1, -1, 2));
  EXPECT_EQ(MeasureValue(), 1);
  EXPECT_EQ(Listing("T3"), (std::vector<double>{1.5, 0.75}));
}

// The Y variable list offers the complex vectors of AC data; a measurement
// works on real values and names the parts it can take instead of saying
// the variable is not there.
TEST_F(MeasureSpecTest, ComplexAcVariableNamesItsPartsToMeasure) {
  const double f[] = {1, 10};
  const double c[] = {3, 4, 0, 1};
  DataVector* fx = AddDataVector(f, 2, "FREQUENCY", 0, kAnalysisAc, 0, 0, nullptr, -1, -1);
  AddDataVector(c, 2, "V(OUT)", 0, kAnalysisAc, 0, 1, fx, -1, -1);
  Data().gCurrentAnalysis = kAnalysisAc;
  const std::string parts = "is complex: a measurement needs real values. Measure one of its parts, such as "
                            "VDB(OUT), VM(OUT) or VP(OUT)\n";
  Parse("#MEASURE MAX AC GMAX YVAR=V(OUT)");
  RunMeasureSpecs();
  EXPECT_EQ(BoxTexts(), "ERROR MEASURE SPEC:\n\nY variable V(OUT) " + parts);
  boxes().Clear();
  // VDB(OUT) is accepted as Y although only the complex V(OUT) is stored, since the part can be
  // made from it. The complaint therefore falls on X.
  Parse("#MEASURE MAX AC GMAX YVAR=VDB(OUT) XVAR=V(OUT)");
  RunMeasureSpecs();
  EXPECT_EQ(BoxTexts(), "ERROR MEASURE SPEC:\n\nX variable V(OUT) " + parts);
  // A name that is nowhere is still not found.
  boxes().Clear();
  Parse("#MEASURE MAX AC GMAX YVAR=V(NONE)");
  RunMeasureSpecs();
  EXPECT_EQ(BoxTexts(), "ERROR MEASURE SPEC:\n\nCannot find Y variable V(NONE)\n");
}

}  // namespace
