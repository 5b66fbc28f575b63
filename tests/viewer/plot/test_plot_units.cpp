/*
 * Checks the unit guessed from a variable's name and the scale factor and letter chosen for an
 * axis. The name lookup also depends on the shared viewer state, so its tests hold a
 * ScopedViewerState; the scale tests work through arguments alone.
 */
#include <gtest/gtest.h>

#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_units.h"

namespace qv::viewer {
namespace {

TEST(UnitFromVariableName, FirstMatchingPrefixWins) {
  ScopedViewerState state;  // no pole-zero view
  // Longer prefixes have to be tried before shorter ones: VDBMV( would otherwise end as dBm or dB.
  // Case does not matter, and I[...] takes the unit of the variable inside it.
  struct Case {
    const char* name;
    const char* unit;
  } cases[] = {
      {"VDB(OUT)", "dB"},       {"VDBM(OUT)", "dBm"},  {"VDBMV(OUT)", "dBmV"}, {"VG(M1)", "V"},
      {"VG(OUT)", "s"},         {"VELOCITY", ""},      {"VEL", "V"},           {"I[V(OUT)]", "V"},
      {"I[I(R1)]", "A"},        {"R[I(R1)]", "A"},     {"TEMP", "C"},          {"TIME", "s"},
      {"frequency", "Hz"},      {"vp(out)", "deg"},    {"I(R1)", "A"},         {"GAINDB", "dB"},
      {"GAIN", ""},             {"XYZ", ""},           {"ONOISE", "V/Hz^\xBD"}, {"ZM(X)", "Ohm"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnitFromVariableName(c.name), c.unit) << c.name;
}

TEST(UnitFromVariableName, PoleZeroViewIsRadiansPerSecond) {
  ScopedViewerState state;
  Plots().gPoleZeroView = true;
  EXPECT_EQ(UnitFromVariableName("VDB(OUT)"), "Rad/s");
}

TEST(AxisUnitScale, FactorAndLetterFromTheLargerLimit) {
  struct Case {
    int mode;
    double low, high;
    double factor;
    const char* text;
  } cases[] = {
      {kUnitAuto, 0, 0.002, 1e-3, "m"},     {kUnitAuto, 0, 999, 1, ""},         {kUnitAuto, 0, 1000, 1e3, "K"},
      {kUnitAuto, 0, 1e-18, 1, ""},         {kUnitAuto, -5e-9, 1e-9, 1e-9, "n"}, {kUnitAuto, 0, 2e12, 1e12, "T"},
      {kUnitScientific, 0, 5e6, 1e6, "x1E6"}, {kUnitAuto, 0, 0, 1, ""},         {kUnitAuto, 0, 3e-15, 1e-15, "f"},
  };
  // The limit of larger magnitude decides, so -5e-9 .. 1e-9 gives "n". The starting values 7 and
  // "?" show that both outputs are written even when the result is 1 and no letter, as for 1e-18.
  for (const Case& c : cases) {
    double factor = 7;
    std::string text = "?";
    AxisUnitScale(c.mode, c.low, c.high, &factor, &text);
    EXPECT_DOUBLE_EQ(factor, c.factor) << c.high;
    EXPECT_EQ(text, c.text) << c.high;
  }
}

TEST(AxisUnitScale, UserAndNoneModesKeepTheirValues) {
  for (int mode : {kUnitUser, kUnitNone}) {
    double factor = 42;
    std::string text = "x";
    AxisUnitScale(mode, 0, 0.002, &factor, &text);
    EXPECT_EQ(factor, 42);
    EXPECT_EQ(text, "x");
  }
}

}  // namespace
}  // namespace qv::viewer
