// The engine adapter runs an RC circuit through ngspice; the listing it
// writes carries #CALC, #DATA, #TABULATE and #WRITEDATA lines, and reading
// it must give the vectors, the table and the files those lines ask for,
// with values that agree with ngspice's own vectors and the circuit's
// formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_read_actions.h"
#include "viewer/data/data_store.h"
#include "viewer/data/output_listing.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;

// 1k and 1u: tau 1 ms, corner 159 Hz. The input starts at 0.2 V, so the
// engine's initial solution prints IN and OUT at 0.2.
constexpr const char* kDeck =
    "RC Filter\n"
    "V1 IN 0 PULSE(0.2 1 0 1U 1U 10M 20M) AC 1\n"
    "R1 IN OUT 1K\n"
    "C1 OUT 0 1U\n"
    ".TRAN 20U 5M\n"
    ".AC DEC 10 1 100K\n"
    ".PROBE\n"
    "#CALC TRAN IR=(V(IN)-V(OUT))/1K IR=(V(IN)-V(OUT))/1K\n"
    "#CALC AC GAIN=DB[V(OUT)]\n"
    "#CALC FFT V(OUT)\n"
    "#DATA LIMIT TRAN VCLIP VAR=V(OUT) MAX=0.5 CLIP\n"
    "#DATA WINDOW TRAN VW VAR V(OUT) MIN 1M MAX 2M\n"
    "#DATA INTERPOLATE TRAN VI VAR V(OUT) DX 0.5M\n"
    "#TABULATE X=TEMP IN\n"
    "#WRITEDATA TRAN V(IN)\n"
    "#WRITEDATA TRAN FILE=\"rc_out.txt\" NEW X=TIME V(OUT) IR\n"
    "#WRITEDATA AC FILE=\"gain.txt\" NEW DATAONLY DB[{V(OUT)}]\n"
    "#WRITEDATA TRAN FILE=\"../escape.txt\" V(OUT)\n"
    ".END\n";

class ListingDirectivesTest : public qvtest::ViewerStoreTest {
 protected:
  static std::vector<double> Values(const char* name, int dataClass, int kind) {
    std::vector<double> out;
    DataVector* v = FindDataVector(name, dataClass, kind, -1, -1, 1);
    if (v) ReadDataVector(v, &out);
    return out;
  }
  static std::vector<double> XValues(const char* name, int dataClass, int kind) {
    std::vector<double> out;
    DataVector* v = FindDataVector(name, dataClass, kind, -1, -1, 1);
    if (v && v->xVector) ReadDataVector(v->xVector, &out);
    return out;
  }
  static int Count(const char* name) {
    int n = 0;
    for (DataVector* v = Data().gDataClasses[kSimulationDataClass].first; v; v = v->next)
      n += std::string(v->name) == name;
    return n;
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(ListingDirectivesTest, EngineListingDirectivesMakeVectorsTableAndFiles) {
  if (qv::FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  std::ofstream(TempPath("rc.CIR")) << kDeck;
  qv::StartOptions options;
  options.workingDir = dir();
  options.stdoutPath = TempPath("engine.log");
  options.stderrPath = options.stdoutPath;
  qv::RunResult r = qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvxspice", TempPath("rc.CIR"), "-QVS"}, options);
  ASSERT_EQ(r.exitCode, 0) << ReadAll(TempPath("engine.log"));
  const std::string listing = TempPath("rc.OUT");
  const std::string listingBefore = ReadAll(listing);

  NameDataFile(listing);
  StoreReadActions actions;
  ASSERT_EQ(ReadSpiceListing(listing, actions).code, 1) << BoxTexts();

  // #CALC: the current through R1 from ngspice's node voltages, once for
  // the repeated statement.
  const std::vector<double> vin = Values("V(IN)", 0, kAnalysisTransient);
  const std::vector<double> vout = Values("V(OUT)", 0, kAnalysisTransient);
  const std::vector<double> time = XValues("V(OUT)", 0, kAnalysisTransient);
  const std::vector<double> ir = Values("IR", 0, kAnalysisTransient);
  ASSERT_GT(vout.size(), 100u);
  ASSERT_EQ(ir.size(), vout.size());
  EXPECT_EQ(Count("IR"), 1);
  for (std::size_t i = 0; i < ir.size(); ++i) EXPECT_NEAR(ir[i], (vin[i] - vout[i]) / 1000, 1e-15);
  // The AC gain part: -10 log10(1 + (f/fc)^2) of the first-order low-pass.
  const std::vector<double> gain = Values("GAIN", 0, kAnalysisAc);
  const std::vector<double> freq = XValues("GAIN", 0, kAnalysisAc);
  ASSERT_FALSE(gain.empty()) << BoxTexts();
  for (std::size_t i = 0; i < gain.size(); ++i) {
    const double w = 2 * std::numbers::pi * freq[i] * 1e-3;
    EXPECT_NEAR(gain[i], -10 * std::log10(1 + w * w), 1e-6) << freq[i];
  }

  // The FFT statement makes the spectrum of the transient output.
  DataVector* spectrum = FindDataVector("VFFT(OUT)", 0, -1, -1, -1, 1);
  ASSERT_NE(spectrum, nullptr) << BoxTexts();
  EXPECT_EQ(spectrum->complexFlag, 1);

  // #DATA LIMIT with CLIP keeps every point; WINDOW drops those outside 1..2 ms.
  const std::vector<double> clip = Values("VCLIP", 0, kAnalysisTransient);
  ASSERT_EQ(clip.size(), vout.size());
  for (std::size_t i = 0; i < clip.size(); ++i) EXPECT_DOUBLE_EQ(clip[i], std::min(vout[i], 0.5));
  const std::vector<double> wx = XValues("VW", 0, kAnalysisTransient);
  ASSERT_FALSE(wx.empty());
  EXPECT_LT(wx.size(), vout.size());
  EXPECT_GE(wx.front(), 1e-3);
  EXPECT_LE(wx.back(), 2e-3);
  // INTERPOLATE on a 0.5 ms grid over 0..5 ms: 11 points on the step
  // response 1 - 0.8 exp(-t / 1 ms).
  const std::vector<double> vi = Values("VI", 0, kAnalysisTransient);
  const std::vector<double> vix = XValues("VI", 0, kAnalysisTransient);
  ASSERT_EQ(vi.size(), 11u);
  for (std::size_t i = 0; i < vi.size(); ++i) {
    EXPECT_NEAR(vix[i], 0.5e-3 * i, 1e-12);
    EXPECT_NEAR(vi[i], 1 - 0.8 * std::exp(-vix[i] / 1e-3), 5e-3) << vix[i];
  }

  // #TABULATE: the temperature ngspice states for its analyses (repeats
  // collapse) as X of the initial solution's IN line; the deck's own lines
  // "V1 IN 0 ..." and "R1 IN OUT 1K" hold no NAME value pair.
  DataVector* in = FindDataVector("IN", kListingDataClass, -1, -1, -1, 1);
  ASSERT_NE(in, nullptr) << BoxTexts();
  std::vector<double> table, temps;
  ReadDataVector(in, &table);
  ReadDataVector(in->xVector, &temps);
  EXPECT_EQ(std::string(in->xVector->name), "TEMP");
  EXPECT_EQ(table, std::vector<double>{0.2});
  EXPECT_EQ(temps, std::vector<double>{27});

  // #WRITEDATA with FILE= writes beside the listing, TIME then the columns.
  std::istringstream file(ReadAll(TempPath("rc_out.txt")));
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "ORLENTA #WRITEDATA data source file: " + listing);
  std::vector<std::vector<double>> rows;
  while (std::getline(file, line)) {
    double t = 0, v = 0;
    if (std::sscanf(line.c_str(), "%lf %lf", &t, &v) == 2) rows.push_back({t, v});
  }
  ASSERT_EQ(rows.size(), 2 * vout.size());  // V(OUT), then IR
  for (std::size_t i = 0; i < vout.size(); ++i) {
    EXPECT_NEAR(rows[i][0], time[i], 1e-6 * std::abs(time[i]) + 1e-15);
    EXPECT_NEAR(rows[i][1], vout[i], 1e-6 * std::abs(vout[i]) + 1e-15);
    EXPECT_NEAR(rows[vout.size() + i][1], ir[i], 1e-6 * std::abs(ir[i]) + 1e-18);
  }
  // The DB part of the AC output, one row per frequency.
  std::istringstream gainFile(ReadAll(TempPath("gain.txt")));
  std::size_t gainRows = 0;
  while (std::getline(gainFile, line)) {
    double f = 0, db = 0;
    if (std::sscanf(line.c_str(), "%lf %lf", &f, &db) != 2) continue;
    const double w = 2 * std::numbers::pi * f * 1e-3;
    EXPECT_NEAR(db, -10 * std::log10(1 + w * w), 1e-4) << f;
    ++gainRows;
  }
  EXPECT_EQ(gainRows, gain.size());
  // A name that climbs out of the listing's folder is refused.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir()).parent_path() / "escape.txt"));
  EXPECT_NE(BoxTexts().find("#WRITEDATA: file ../escape.txt must lie in the data file's folder"), std::string::npos);
  // Without FILE= the block is appended to the text listing, which keeps
  // everything it had.
  const std::string after = ReadAll(listing);
  ASSERT_EQ(after.compare(0, listingBefore.size(), listingBefore), 0);
  EXPECT_EQ(after.compare(listingBefore.size(), 22, "\nORLENTA #WRITEDATA:\n\n"), 0)
      << after.substr(listingBefore.size());
  EXPECT_NE(after.find("V(IN)", listingBefore.size()), std::string::npos);
}

// ngspice's own batch listing with its raw file of the same name
// (ngspice -b -r rc.raw -o rc.lis): the listing names the raw file, whose
// vectors load; the values follow the RC charge curve.
TEST_F(ListingDirectivesTest, NgspiceBatchListingLoadsItsRawFile) {
  if (qv::FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  std::ofstream(TempPath("rc.cir")) << "rc\nV1 IN 0 PULSE(0 1 0 1U 1U 10M 20M)\nR1 IN OUT 1K\nC1 OUT 0 1U\n"
                                       ".TRAN 20U 3M\n.END\n";
  qv::StartOptions options;
  options.workingDir = dir();
  options.stdoutPath = TempPath("ngspice.log");
  options.stderrPath = options.stdoutPath;
  qv::RunResult r = qv::RunProgramAndWait({"ngspice", "-b", "-r", "rc.raw", "-o", "rc.lis", "rc.cir"}, options);
  ASSERT_TRUE(r.started && (r.exitCode == 0 || r.exitCode == 1)) << ReadAll(TempPath("ngspice.log"));
  NameDataFile(TempPath("rc.lis"));
  StoreReadActions actions;
  ASSERT_EQ(ReadSpiceListing(TempPath("rc.lis"), actions).code, 1) << BoxTexts() << ReadAll(TempPath("rc.lis"));
  const std::vector<double> vout = Values("V(OUT)", 0, kAnalysisTransient);
  const std::vector<double> time = XValues("V(OUT)", 0, kAnalysisTransient);
  ASSERT_GT(vout.size(), 50u);
  for (std::size_t i = 0; i < vout.size(); ++i)
    if (time[i] > 1e-5) {
      EXPECT_NEAR(vout[i], 1 - std::exp(-(time[i] - 0.5e-6) / 1e-3), 5e-3) << time[i];
    }
}

}  // namespace
