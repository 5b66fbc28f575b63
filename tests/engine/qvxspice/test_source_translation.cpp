#include "engine/qvxspice/source_translation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string CaseName(size_t index, const char* text) {
  std::string name = std::to_string(index) + "_";
  for (const char* c = text; *c && name.size() < 40; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

struct SourceCase {
  const char* statement;
  // What ngspice gets, lines joined by '|'; "" when the statement stays as it is.
  const char* engine;
  const char* error;  // part of the refusal; "" when it runs
};

class SourceStatement : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceStatement, BecomesNgspiceFunctionOrIsRefused) {
  const SourceCase& c = GetParam();
  qv::SourceContext context;
  context.tranStep = 1e-5;
  context.tranStop = 1e-2;
  const qv::SourceTranslation t = qv::TranslateSourceStatement(c.statement, context);
  if (*c.error) {
    EXPECT_NE(t.error.find(c.error), std::string::npos) << t.error;
    EXPECT_EQ(t.error.rfind("source ", 0), 0u) << "the refusal names the part: " << t.error;
    return;
  }
  EXPECT_EQ(t.error, "");
  std::string joined;
  for (const std::string& line : t.lines) joined += (joined.empty() ? "" : "|") + line;
  EXPECT_EQ(t.changed, *c.engine != '\0');
  EXPECT_EQ(joined, c.engine);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, SourceStatement,
    ::testing::Values(
        // What ngspice reads as it stands.
        SourceCase{"V1 IN 0 SIN 0 1 1k", "", ""},
        SourceCase{"V1 IN 0 0 AC 1 PULSE 0 5 1n 1n 1n 1m 2m", "", ""},
        SourceCase{"V2 A 0 PWL(0 0 1m 1) r=0 td=1m", "", ""},
        SourceCase{"V2 A 0 PWL 0,0 1m,1", "", ""},
        // AM: amplitude, carrier, modulation, offset, delay in ngspice's order.
        SourceCase{"V1 A 0 AM 2 1k 100 1 1m", "V1 A 0 AM(2 1 100 1000 0.001)", ""},
        SourceCase{"I1 A B 1 AM 2 10k 100 ", "I1 A B 1 AM(2 0 100 10000)", ""},
        // SFAM: ngspice's AM scaled by the index; an offset as a second source.
        SourceCase{"V1 A 0 SFAM 0 1 10k 0.5 1k", "V1 A 0 AM(0.5 2 1000 10000)", ""},
        SourceCase{"V1 A 0 SFAM 0 1 10k 0 1k", "V1 A 0 SIN(0 1 10000)", ""},
        SourceCase{"V1 A B AC 1 SFAM 2 1 10k 0.5 1k",
                   "V1 A qv_v1_sfam AC 1 AM(0.5 2 1000 10000)|V1_qvsfam qv_v1_sfam B DC 2", ""},
        SourceCase{"I1 A B SFAM 2 1 10k 0.5 1k", "I1 A B AM(0.5 2 1000 10000)|I1_qvsfam A B DC 2", ""},
        // With a DC value besides the offset, or an index that is an
        // expression: the carrier and offset from the second source, the
        // modulated part from AM without offset.
        SourceCase{"V1 A 0 3 SFAM 2 1 10k 0.5 1k",
                   "V1 A qv_v1_sfam 3 AM(0.5 0 1000 10000)|V1_qvsfam qv_v1_sfam 0 DC 0 SIN(2 1 10000)", ""},
        SourceCase{"I1 A B 3 SFAM 2 1 10k 0.5 1k", "I1 A B 3 AM(0.5 0 1000 10000)|I1_qvsfam A B DC 0 SIN(2 1 10000)",
                   ""},
        SourceCase{"V1 A 0 SFAM 0 1 10k {mi} 1k",
                   "V1 A qv_v1_sfam AM({(1*(mi))} 0 1000 10000)|V1_qvsfam qv_v1_sfam 0 DC 0 SIN(0 1 10000)", ""},
        // RANDOM: uniform between minimum and maximum, a value per interval.
        SourceCase{"V1 A 0 RANDOM 1 2 1m 7", "V1 A 0 TRRANDOM(1 0.001 0 0.5 1.5)", ""},
        SourceCase{"V1 A 0 RANDOM {lo} 2 1m", "V1 A 0 TRRANDOM(1 0.001 0 {((2-(lo))*0.5)} {((2+(lo))*0.5)})", ""},
        SourceCase{"V1 A 0 RANDOM 1 2", "", "time interval"},
        // PWL with the suite's named parameters: computed points.
        SourceCase{"V1 A 0 PWL TD=1m TS=2 VOFF=1 VS=3 0,0 1m,1", "V1 A 0 PWL(0.001 1 0.003 4)", ""},
        SourceCase{"I1 A 0 PWL TD=1m 0,0 1m,1", "I1 A 0 PWL(0.001 0 0.002 1)", ""},
        SourceCase{"V1 A 0 PWL TS={k} 1m,1", "V1 A 0 PWL({((0.001*(k))+0)} 1)", ""},
        // A period: ngspice repeats voltage sources, current ones are written out.
        SourceCase{"V1 A 0 PWL TPER=4m TD=1m 1m,1 2m,0", "V1 A 0 PWL(0 1 0.001 1 0.002 0 0.004 0) r=0 td=0.001", ""},
        SourceCase{"V1 A 0 PWL TPER=1.5m 0,0 1m,1 2m,0", "V1 A 0 PWL(0 0 0.001 1 0.0015 0.5) r=0 td=0", ""},
        SourceCase{"I1 A 0 PWL TPER=4m TD=1m 0,0 2m,1",
                   "I1 A 0 PWL(0.001 0 0.003 1 0.005 1 0.005000000004 0 0.007 1 0.009 1 0.009000000004 0 0.011 1|"
                   "+ 0.013 1)",
                   ""},
        SourceCase{"V1 A 0 PWL TPER=4m 0,{v}", "", "needs numbers"},
        SourceCase{"V1 A 0 PWL TD=1m 0,0 1m", "", "pairs of time and value"},
        SourceCase{"V1 A 0 PWL XX=1m 0,0", "", "PWL parameter XX"},
        // NOISE: ngspice's transient noise, up to half the step rate by default.
        SourceCase{"I1 A B NOISE WHITE 1e-20", "I1 A B TRNOISE(2.2360679775e-08 1e-05)", ""},
        SourceCase{"I1 A B NOISE WHITE 1e-20 0 1MEG", "I1 A B TRNOISE(1e-07 5e-07)", ""},
        SourceCase{"I1 A B NOISE SHOT 1m 0 1MEG", "I1 A B TRNOISE(1.79007074385e-08 5e-07)", ""},
        // ngspice keeps one function of an element: the noise beside a
        // waveform is a source of its own in parallel.
        SourceCase{"I1 A B 1m NOISE THERMAL 1k 27 0 1MEG SIN 0 1m 1k",
                   "I1 A B 1m SIN(0 1m 1k)|I1_qvnoise A B DC 0 TRNOISE(4.07137223722e-09 5e-07)", ""},
        SourceCase{"I1 A B SFAM 0.5 1 10k 0.5 1k NOISE WHITE 1e-20 0 1MEG",
                   "I1 A B AM(0.5 2 1000 10000)|I1_qvsfam A B DC 0.5|I1_qvnoise A B DC 0 TRNOISE(1e-07 5e-07)", ""},
        SourceCase{"I1 A B NOISE PINK 1e-18 0 1 0 0 1MEG", "I1 A B TRNOISE(0 5e-07 1 1.77245385091e-09)", ""},
        SourceCase{"I1 A B NOISE WHITE 1e-20 1k", "", "only limits below 1/(stop time)"},
        SourceCase{"I1 A B NOISE PINK 1e-18 0 2.5", "", "between 0 and 2"},
        SourceCase{"I1 A B NOISE BROWN 1", "", "NOISE type BROWN"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return CaseName(info.index, info.param.statement); });

TEST(SourceStatementFile, DataFileBecomesPwlOnContinuationLines) {
  const std::string folder = (fs::temp_directory_path() / ("qvxsrc-" + std::to_string(::getpid()))).string();
  fs::create_directories(folder + "/data dir");
  {
    std::ofstream out(folder + "/data dir/wave.txt");
    out << "# time, value\r\ntime value\r\n";
    for (int i = 0; i < 10; ++i) out << i << "e-3, " << i * 0.5 << "\r\n";
  }
  std::ofstream(folder + "/back.dat") << "0 1\n1e-3 2\n5e-4 3\n";
  qv::SourceContext context;
  context.folder = folder;
  const qv::SourceTranslation t = qv::TranslateSourceStatement("V1 IN 0 0 AC 1 FILE \"data dir/wave.txt\"", context);
  ASSERT_EQ(t.error, "");
  const std::vector<std::string> expected{
      "V1 IN 0 0 AC 1 PWL(0 0 0.001 0.5 0.002 1 0.003 1.5 0.004 2 0.005 2.5 0.006 3 0.007 3.5", "+ 0.008 4 0.009 4.5)"};
  EXPECT_EQ(t.lines, expected);
  EXPECT_NE(qv::TranslateSourceStatement("V1 IN 0 FILE missing.txt", context).error.find("cannot be read"),
            std::string::npos);
  EXPECT_NE(qv::TranslateSourceStatement("V1 IN 0 FILE back.dat", context).error.find("do not rise at its line 3"),
            std::string::npos);
  fs::remove_all(folder);
}

TEST(SourceStatementRandom, SeedIsTheRunsAndNoTransientDropsNoise) {
  const qv::SourceTranslation t = qv::TranslateSourceStatement("V1 A 0 RANDOM 0 1 1u 42", qv::SourceContext());
  EXPECT_EQ(t.seed, "42");
  // Without a transient analysis transient noise adds nothing.
  const qv::SourceTranslation n = qv::TranslateSourceStatement("I1 A B 1 NOISE WHITE 1e-20", qv::SourceContext());
  EXPECT_EQ(n.error, "");
  EXPECT_EQ(n.lines, (std::vector<std::string>{"I1 A B 1"}));
}

}  // namespace
