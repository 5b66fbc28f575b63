/*
 * Finds the unit of a plotted variable from its name, and the power of a thousand an axis divides
 * its ticks by. Names run through an ordered prefix table unless the pole-zero view overrides it.
 * The scale depends on the larger axis limit in magnitude, so it must be worked out again whenever
 * limits change. The axis-record versions feed the same calculation and store its result in the
 * record.
 */
#include "viewer/plot/plot_units.h"

#include <cmath>
#include <cstring>

#include "viewer/data/text_utils.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

// The first matching row wins, so a longer prefix must stand before a shorter one that it starts
// with: VDBMV, VDBM, VDB, then V. With V first, VDB(1) would be given V.
struct UnitRow {
  const char* prefix;
  const char* unit;
};

// "\xBD" is the one-half sign of the Windows-1252 code page.
constexpr UnitRow kUnitRows[] = {
    {"VP(", "deg"},      {"VA(", "deg"},      {"VPFFT(", "deg"},          {"VDBMV", "dBmV"},
    {"VDBM", "dBm"},     {"VDB", "dB"},       {"VINOISE", "V/Hz^\xBD"},   {"VG(M", "V"},
    {"VG(J", "V"},       {"VG(B", "V"},       {"VG(", "s"},               {"VELOCITY", ""},
    {"V", "V"},          {"IP(", "deg"},      {"IA(", "deg"},             {"IPFFT(", "deg"},
    {"IDBM", "dBm"},     {"IDB", "dB"},       {"IINOISE", "A/Hz^\xBD"},   {"IG(M", "A"},
    {"IG(J", "A"},       {"IG(B", "A"},       {"IG(", "s"},               {"I[V", "V"},
    {"I[I", "A"},        {"INDUC", "H"},      {"IMPED", "Ohm"},           {"I", "A"},
    {"TEMP", "C"},       {"T", "s"},          {"FREQ", "Hz"},             {"FFT[I", "A"},
    {"FFT[V", "V"},      {"FG(", "Hz"},       {"FLUX", "gauss"},          {"ANGLE", "deg"},
    {"A[", "deg"},       {"BANDW", "Hz"},     {"B(", "gauss"},            {"CURRENT", "A"},
    {"CONDUC", "S"},     {"CHARGE", "coul"},  {"C", "F"},                 {"DBMV[", "dBmV"},
    {"DBM(", "dBm"},     {"DBM[", "dBm"},     {"DB[", "dB"},              {"GAINDB", "dB"},
    {"GAIN", ""},        {"G[", "s"},         {"G", "S"},                 {"H(", "oeds"},
    {"M[V", "V"},        {"M[I", "A"},        {"OMEGA", "Rad/s"},         {"ONOISE", "V/Hz^\xBD"},
    {"POLES", "Rad/s"},  {"PHASE", "deg"},    {"P[", "deg"},              {"P", "W"},
    {"RUN", ""},         {"R[V", "V"},        {"R[I", "A"},               {"R", "Ohm"},
    {"ZEROS", "Rad/s"},  {"ZP(", "deg"},      {"ZA(", "deg"},             {"Z", "Ohm"},
    {"YP(", "deg"},      {"YA(", "deg"},      {"Y", "S"},
};

}  // namespace

std::string UnitFromVariableName(const std::string& name) {
  if (Plots().gPoleZeroView) return "Rad/s";
  for (const UnitRow& row : kUnitRows) {
    // VELOCITY is compared as a whole name: VEL is still a voltage.
    if (std::strcmp(row.prefix, "VELOCITY") == 0) {
      if (qv::Upper(name) == "VELOCITY") return row.unit;
      // A longer name such as VELOCITY1 goes on to the V row and gets V.
      continue;
    }
    if (StartsWithNoCase(name, row.prefix)) return row.unit;
  }
  return "";
}

void AxisUnitScale(int unitMode, double low, double high, double* factor, std::string* scaleText) {
  // These modes write nothing, so the caller's values must be valid on entry.
  if (unitMode == kUnitUser || unitMode == kUnitNone) return;
  *factor = 1.0;
  scaleText->clear();
  double m = std::max(std::fabs(low), std::fabs(high));
  // Zero has no logarithm; such a range keeps factor 1 and an empty text.
  if (m == 0.0 || !std::isfinite(m)) return;
  // Limits -0.002 and 0.005 give m = 0.005 and log10 about -2.3; a third of that floors to -1, so
  // h is -3 and the factor 0.001.
  int h = static_cast<int>(std::floor(std::log10(m) / 3.0)) * 3;
  // log10 of an exact power of a thousand can come out a hair low.
  if (std::pow(10.0, h + 3) <= m * (1 + 1e-12)) h += 3;
  if (h < -15 || h > 12) return;
  *factor = std::pow(10.0, h);
  static const char* kLetters[] = {"f", "p", "n", "u", "m", "", "K", "M", "G", "T"};
  static const char* kScientific[] = {"x1E-15", "x1E-12", "x1E-9", "x1E-6", "x1E-3", "", "x1E3", "x1E6", "x1E9",
                                      "x1E12"};
  // The range check above keeps this within 0 to 9; h = -3 gives 4, "m" or "x1E-3".
  int index = (h + 15) / 3;
  *scaleText = unitMode == kUnitScientific ? kScientific[index] : kLetters[index];
}

void AxisUnitScale(AxisRecord* axis) {
  // Starts from the present values, so User and None write back what was there.
  double factor = axis->unitFactor;
  std::string text = axis->unitScale;
  AxisUnitScale(axis->unitMode, axis->low, axis->high, &factor, &text);
  axis->unitFactor = factor;
  CopyField(axis->unitScale, text);
}

void UpdateAxisUnitScales() {
  for (int i = 0; i < Plots().gGraphInfo.plotCount && i < kMaxPlots; ++i) AxisUnitScale(&Plots().gPlots[i].leftAxis);
  AxisUnitScale(&Plots().gGraphInfo.bottomAxis);
}

}  // namespace qv::viewer
