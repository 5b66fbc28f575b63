// Netlists with models of the model database: the adapter hands each
// model's text to ngspice, and the netlist runs.
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/qvxspice/deck_translation.h"
#include "modeldb/model_database.h"
#include "tests/engine/qvxspice/engine_run_support.h"

namespace {

TEST(DatabaseModels, LineBecomesAnIncludeOfTheModelsText) {
  const std::vector<std::string> lines{"T", "D1 A 0 1N4148", ".INC/MDB SIGDIODE 1N4148", ".INC/MDB OPAMPS UA741   0",
                                       ".END"};
  qvtest::EngineProject project;
  const qvtest::DeckTranslationResult d = qvtest::TranslateLines(lines, project.folder());
  ASSERT_TRUE(d.messages.empty()) << d.messages[0].text;
  ASSERT_EQ(d.includeCopies.size(), 2u);
  EXPECT_EQ(d.engineLines[2], ".include \"" + d.work + "/include1.cir\"");
  EXPECT_EQ(d.engineLines[3], ".include \"" + d.work + "/include2.cir\"");
  EXPECT_EQ(d.includeCopies[0].lines[0], ".MODEL 1N4148 D (");
  EXPECT_EQ(d.includeCopies[1].lines[0], ".SUBCKT UA741 IN+ IN- V+ V- OUT");
  EXPECT_EQ(d.includeCopies[1].lines.back(), ".ENDS UA741");
  // The listing keeps the netlist's own line, not the model's text.
  EXPECT_EQ(d.listingLines[2], ".INC/MDB SIGDIODE 1N4148");
}

TEST(DatabaseModels, ModelNotInTheDatabaseIsNamed) {
  qvtest::EngineProject project;
  const qvtest::DeckTranslationResult d = qvtest::TranslateLines({"T", ".INC/MDB SIGDIODE 1N9999", ".END"}, project.folder());
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0].text,
            "line 2: model 1N9999 of the model database library SIGDIODE cannot be included: the model is not in the "
            "model database");
  EXPECT_EQ(d.engineLines[1], "* .INC/MDB SIGDIODE 1N9999");
}

TEST(DatabaseModels, LinkWithoutModelNameSaysWhatIsMissing) {
  // A link that names a library alone (or nothing) is refused in words that
  // say what to write, never with a "?" for the model.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {".INC/MDB SIGFET",
       "line 2: the model database link names the library SIGFET but no model of it: it is written .INC/MDB SIGFET "
       "model"},
      {".INC/MDB", "line 2: the model database link names neither a library nor a model: it is written .INC/MDB "
                   "library model"},
  };
  for (const auto& c : cases) {
    qvtest::EngineProject project;
    const qvtest::DeckTranslationResult d = qvtest::TranslateLines({"T", c.line, ".END"}, project.folder());
    ASSERT_EQ(d.messages.size(), 1u) << c.line;
    EXPECT_EQ(d.messages[0].text, c.message);
    EXPECT_EQ(d.messages[0].text.find('?'), std::string::npos);
  }
}

TEST(DatabaseModels, NetlistWithDatabaseModelsRuns) {
  qvtest::EngineProject project;
  // A diode at about 4.3 mA, and an inverting amplifier of gain -2 around
  // the op-amp macro model.
  project.Write("DBMODELS.CIR",
                "Database models\n"
                "* Project library/model file links:\n"
                ".INC/MDB SIGDIODE 1N4148\n"
                ".INC/MDB OPAMPS UA741   0\n"
                "* End of library/model file links\n"
                "V1 A 0 5\n"
                "R1 A K 1K\n"
                "D1 K 0 1N4148\n"
                "VP VCC 0 15\n"
                "VN VEE 0 -15\n"
                "VI IN 0 1\n"
                "RI IN INV 10K\n"
                "RF INV OUT 20K\n"
                "XU1 0 INV VCC VEE OUT UA741\n"
                ".OP\n"
                ".END\n");
  const qv::RunResult r = qvtest::RunEngine({project.Path("DBMODELS.CIR"), "-QVS"}, project.folder());
  const std::string log = qvtest::FileText(project.Path("DBMODELS.OUT")) + qvtest::FileText(project.folder() + "/qvxspice.log");
  ASSERT_EQ(r.exitCode, 0) << log;
  std::vector<std::complex<double>> k, out;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(project.Path("DBMODELS.RAW"), "Operating Point", "v(k)", k, error)) << error << log;
  ASSERT_TRUE(qvtest::ReadRawVector(project.Path("DBMODELS.RAW"), "Operating Point", "v(out)", out, error)) << error;
  // N Vt ln(I / IS) with the data sheet model: 1.752 x 25.85 mV x ln(4.35 mA / 2.52 nA).
  EXPECT_NEAR(k[0].real(), 1.752 * 0.025852 * std::log(4.35e-3 / 2.52e-9), 0.01) << log;
  EXPECT_NEAR(out[0].real(), -2.0, 1e-3) << log;
  // The protected-text rule of the editor's netlists does not reach the engine's listing.
  EXPECT_EQ(qvtest::FileText(project.Path("DBMODELS.OUT")).find("IS=2.52"), std::string::npos);
}

}  // namespace
