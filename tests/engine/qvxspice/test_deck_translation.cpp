#include "engine/qvxspice/deck_translation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/qvxspice/current_sense.h"
#include "engine/qvxspice/probe_translation.h"
#include "tests/engine/qvxspice/engine_run_support.h"

namespace {

namespace fs = std::filesystem;
using qv::EngineMessageKind;
using TranslatedDeck = qvtest::DeckTranslationResult;

// A test name from a case's text: its letters and digits, the rest as '_',
// after the case's place in the list (which keeps equal texts apart).
std::string CaseName(size_t index, const char* text) {
  std::string name = std::to_string(index) + "_";
  for (const char* c = text; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

std::vector<std::string> Deck(std::initializer_list<const char*> statements) {
  std::vector<std::string> lines{"Test deck"};
  for (const char* s : statements) lines.emplace_back(s);
  lines.emplace_back(".END");
  return lines;
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "qvxdeck-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const fs::path p = fs::path(path_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p.string();
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A netlist of no files of its own, translated in a folder of its own.
TranslatedDeck TranslateDeck(const std::vector<std::string>& lines) {
  TempFolder folder;
  return qvtest::TranslateLines(lines, folder.path());
}

TEST(DeckTranslation, DirectiveLinesLeaveTheEngineDeckButStayInTheListing) {
  const std::vector<std::string> lines = Deck({"R1 in out 1k", "#AUTOPLOT TRAN V(OUT)", "  #CALC X=V(OUT)*2"});
  const TranslatedDeck d = TranslateDeck(lines);
  ASSERT_EQ(d.engineLines.size(), lines.size());  // ngspice's line numbers stay the netlist's
  EXPECT_EQ(d.engineLines[2], "* #AUTOPLOT TRAN V(OUT)");
  EXPECT_EQ(d.engineLines[3], "*   #CALC X=V(OUT)*2");
  EXPECT_EQ(d.listingLines, lines);
  EXPECT_TRUE(d.messages.empty());
}

TEST(DeckTranslation, TitleLineStaysAndControlBlocksAndTheEndLeaveTheDeck) {
  const std::vector<std::string> lines{".STEP is only a title",  ".control", "set filetype=ascii",
                                       "#not a directive here",  ".endc",    "R1 1 0 1k",
                                       ".END",                   ".STEP after the end", "* a comment"};
  const TranslatedDeck d = TranslateDeck(lines);
  // ngspice runs no control section of the netlist (the adapter's runs bring
  // their own), and the run ends the deck itself.
  const std::vector<std::string> engine{".STEP is only a title",   "* .control", "* set filetype=ascii",
                                        "* #not a directive here", "* .endc",    "R1 1 0 1k",
                                        "* .END",                  "* .STEP after the end", "* a comment"};
  EXPECT_EQ(d.engineLines, engine);
  EXPECT_EQ(d.listingLines, lines);
  EXPECT_TRUE(d.messages.empty());
  EXPECT_TRUE(d.run.statements.empty());
}

struct StatementCase {
  const char* statement;
  const char* engineLine;  // what ngspice gets in its place
  int warnings;
  int errors;
};

class DeckStatement : public ::testing::TestWithParam<StatementCase> {};

TEST_P(DeckStatement, BecomesWhatNgspiceRuns) {
  const StatementCase& c = GetParam();
  // The parts and nodes the statements name, and the parameters they sweep,
  // are defined: one defined nowhere is refused.
  const TranslatedDeck d =
      TranslateDeck(Deck({".AC DEC 10 1 1MEG", c.statement, ".PARAM R=1 RV=1", "R1 IN OUT 1K", "Q1 OUT IN 0 QN",
                          "R2 A B 1K", "V1 IN 0 DC 0 AC 1"}));
  ASSERT_EQ(d.engineLines.size(), 9u);
  EXPECT_EQ(d.engineLines[2], c.engineLine);
  int warnings = 0, errors = 0;
  for (const qv::EngineMessage& m : d.messages) {
    (m.kind == EngineMessageKind::Warning ? warnings : errors)++;
    EXPECT_EQ(m.text.rfind("line 3: ", 0), 0u) << m.text;
  }
  EXPECT_EQ(warnings, c.warnings);
  EXPECT_EQ(errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, DeckStatement,
    ::testing::Values(
        StatementCase{".PROBE", ".save all", 0, 0}, StatementCase{".probe/csdf", ".save all", 0, 0},
        // What ngspice cannot follow is said in the listing.
        StatementCase{".PROBE NOSUBCKT", ".save all", 1, 0}, StatementCase{".PROBE VONLY NOSUBCKT", ".save allv", 1, 0},
        StatementCase{".PROBE REAL4DATA", "* .PROBE REAL4DATA", 1, 0},
        StatementCase{".PROBE TSAVEMIN=1e-9", "* .PROBE TSAVEMIN=1e-9", 0, 0},
        StatementCase{".PROBE TSAVEMIN=x", "* .PROBE TSAVEMIN=x", 1, 0},
        // In a deck with an AC analysis, currents of parts come from sources
        // of 0 V in series with them (current_sense.h).
        StatementCase{".PROBE V(OUT) VDB(OUT) V(IN,OUT) I(R1) IC(Q1)",
                      ".save v(out) v(in,out) i(vr1_qvsense1) i(vq1_qvsense1)", 0, 0},
        StatementCase{".PROBE IS(Q1) V(OUT)", ".save v(out)", 1, 0},
        StatementCase{".PROBE I(R9) V(NINE)", ".save i(vr9_qvsense1) v(nine)", 0, 2},
        StatementCase{".PROBE ALL V(B) VONLY", ".save all v(b) allv", 0, 0},
        // A part inside a subcircuit is sensed in its definition; this deck has none.
        StatementCase{".PROBE V(OUT) {V(OUT)*2} I(X1.R2)", ".save v(out) i(v.x1.vr2_qvsense1)", 1, 1},
        StatementCase{".INC/MDB BIPOLAR Q2N2222 12", "* .INC/MDB BIPOLAR Q2N2222 12", 0, 1},
        // Run series and output tables: the adapter runs them.
        StatementCase{".STEP PARAM R 1K 10K 1K", "* .STEP PARAM R 1K 10K 1K", 0, 0},
        StatementCase{".MC 10 SEED=3", "* .MC 10 SEED=3", 0, 0}, StatementCase{".WC  CORNERS", "* .WC  CORNERS", 0, 0},
        StatementCase{".FRA V1 DEC 1 1MEG 10", "* .FRA V1 DEC 1 1MEG 10", 0, 0},
        StatementCase{".TEMP 0 27 85", "* .TEMP 0 27 85", 0, 0},
        StatementCase{".PRINT TRAN V(OUT)", "* .PRINT TRAN V(OUT)", 0, 0},
        StatementCase{".FOUR 1k V(OUT)", "* .FOUR 1k V(OUT)", 0, 0},
        // RES, CAP and IND models: ngspice's R, C and L, the multiplier applied to the parts.
        StatementCase{".MODEL RT RES (R=1 DEV/GAUSS=5%)", ".model RT R (                )", 0, 0},
        StatementCase{".MODEL CM CAP (C=2 DEV=5% TC1=1m)", ".model CM C (           TC1=1m)", 0, 0},
        StatementCase{".MODEL LM IND (L=3)", ".model LM L (   )", 0, 0},
        // A sensitivity analysis runs after the others, apart (deck_run_facts.h).
        StatementCase{".SENS V(OUT) V(A,B)", "* .SENS V(OUT) V(A,B)", 0, 0},
        StatementCase{".SENS V(OUT)", "* .SENS V(OUT)", 0, 0}, StatementCase{".TF V(OUT) V1", ".TF V(OUT) V1", 0, 0},
        // AC modifiers of currents: the viewer derives them from the complex current.
        StatementCase{".PROBE IM(R1) IP(R1) IG(R1) VDB(OUT)", ".save i(vr1_qvsense1) v(out)", 0, 0},
        StatementCase{".DC PARAM RV 1k 2k 1k", "* .DC PARAM RV 1k 2k 1k", 0, 0},
        StatementCase{".DC V1 0 1 0.1", ".DC V1 0 1 0.1", 0, 0}, StatementCase{".ALTER", "* .ALTER", 0, 0},
        StatementCase{".LIB \"no such.lib\" TT", ".LIB \"no such.lib\" TT", 0, 1},
        StatementCase{".MODEL RT RES (R=1 DEV/TRI=5%)", "* .MODEL RT RES (R=1 DEV/TRI=5%)", 0, 1},
        StatementCase{"V1 IN 0 AM 1 1k 10 1", "V1 IN 0 AM(1 1 10 1000)", 0, 0},
        StatementCase{"V1 IN 0 RANDOM 0 1", "* V1 IN 0 RANDOM 0 1", 0, 1},
        StatementCase{"R1 IN 0 1k", "R1 IN 0 1k", 0, 0}, StatementCase{".TEMP 85", ".TEMP 85", 0, 0},
        StatementCase{".WATCH TRAN V(OUT)", "* .WATCH TRAN V(OUT)", 1, 0},
        // The summary interval is the listing's, not a thinning of the sweep.
        StatementCase{".NOISE V(OUT) V1 5", ".noise V(OUT) V1 DEC 10 1 1MEG", 1, 0},
        StatementCase{".noise v(out) v1 lin 10 1 2", ".noise v(out) v1 lin 10 1 2", 0, 0},
        StatementCase{".DISTO RL 1", "* .DISTO RL 1", 0, 1}, StatementCase{".OPTION SAVEOPB", ".OPTION SAVEOPB", 0, 0},
        StatementCase{".TRAN 1U 1M", ".TRAN 1U 1M", 0, 0}),
    [](const ::testing::TestParamInfo<StatementCase>& info) { return CaseName(info.index, info.param.statement); });

TEST(DeckTranslation, NoiseWithoutAnAcSweepIsRefused) {
  const TranslatedDeck d = TranslateDeck(Deck({".NOISE V(OUT) V1", "V1 OUT 0 AC 1"}));
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0].kind, EngineMessageKind::Error);
  EXPECT_NE(d.messages[0].text.find(".AC"), std::string::npos);
}

TEST(DeckTranslation, NamedProbeKeepsNoiseResults) {
  const TranslatedDeck d =
      TranslateDeck(Deck({".AC DEC 10 1 1MEG", ".NOISE V(OUT) V1", ".PROBE V(OUT)", ".PROBE"}));
  EXPECT_EQ(d.engineLines[3], ".save v(out) onoise_spectrum inoise_spectrum onoise_total inoise_total");
  EXPECT_EQ(d.engineLines[4], ".save all");
}

TEST(DeckTranslation, ContinuationLinesFollowTheirStatement) {
  const std::vector<std::string> lines{"T", ".PROBE V(A)", "* between", "+ V(B)", ".STEP LIN R 1 2 1", "+ 3", ".END"};
  const TranslatedDeck d = TranslateDeck(lines);
  const std::vector<std::string> expected{"T",   ".save v(a) v(b)", "* between", "* + V(B)", "* .STEP LIN R 1 2 1",
                                          "* + 3", "* .END"};
  EXPECT_EQ(d.engineLines, expected);
  ASSERT_EQ(d.run.statements.size(), 1u);
  EXPECT_EQ(d.run.statements[0].keyword, ".STEP");
  EXPECT_EQ(d.run.statements[0].rest, " LIN R 1 2 1  3");
  EXPECT_EQ(d.run.statements[0].at, "line 5");
}

// A RES, CAP or IND model multiplies its parts' values wherever it stands:
// after them, and for parts inside subcircuits too.
TEST(DeckTranslation, ModelMultipliersGoIntoThePartsValues) {
  const TranslatedDeck d = TranslateDeck(Deck({"R1 A 0 RM {RV}", "C1 A 0 1u", ".SUBCKT X A", "R9 A 0 RM 3 TC=1m",
                                               ".ENDS", "L1 A 0 LM 1m", ".MODEL RM RES (R=2)",
                                               ".MODEL LM IND (L={LX})", ".PARAM RV=1 LX=1"}));
  EXPECT_TRUE(d.messages.empty());
  EXPECT_EQ(d.engineLines[1], "R1 A 0 RM {(RV)*2}");
  EXPECT_EQ(d.engineLines[2], "C1 A 0 1u");
  EXPECT_EQ(d.engineLines[4], "R9 A 0 RM 6 TC=1m");
  EXPECT_EQ(d.engineLines[6], "L1 A 0 LM {0.001*(LX)}");
  EXPECT_EQ(d.engineLines[7], ".model RM R (   )");
  EXPECT_EQ(d.engineLines[8], ".model LM L (      )");
  // Stepped, R1 and L1 keep their multipliers; R9 is no part of the top level.
  EXPECT_EQ(d.run.elementMultipliers,
            (std::vector<std::pair<std::string, std::string>>{{"r1", "2"}, {"l1", "{LX}"}}));
}

TEST(DeckTranslation, ModelNamedAgainWithAnotherMultiplierIsRefused) {
  const TranslatedDeck d = TranslateDeck(Deck({".MODEL RM RES (R=2)", ".MODEL RM RES (R=3)"}));
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0].kind, EngineMessageKind::Error);
  EXPECT_EQ(d.messages[0].text.rfind("line 3: the model rm is defined again", 0), 0u) << d.messages[0].text;
}

// .ALTER blocks leave the circuit; what they replace stands in it only for
// the runs of the other blocks.
TEST(DeckTranslation, AlterBlocksReplaceTheirPartsOnlyInTheirRuns) {
  const TranslatedDeck d = TranslateDeck(Deck({"R1 A B 1K", "R2 B 0 RM 1K", ".MODEL RM RES (R=1)", ".OP", ".ALTER one",
                                               "R1 A B 3K", ".ALTER", ".PARAM P=2", "R1 A B 5K"}));
  EXPECT_TRUE(d.messages.empty());
  ASSERT_EQ(d.run.alters.size(), 2u);
  EXPECT_EQ(d.run.alters[0].title, "one");
  EXPECT_EQ(d.run.alters[0].at, "line 6");
  EXPECT_EQ(d.run.alters[0].lines, (std::vector<std::string>{"R1 A B 3K"}));
  EXPECT_EQ(d.run.alters[1].lines, (std::vector<std::string>{".PARAM P=2", "R1 A B 5K"}));
  EXPECT_EQ(d.engineLines[6], "* R1 A B 3K");
  ASSERT_EQ(d.includeCopies.size(), 1u);
  EXPECT_EQ(d.engineLines[1], ".include \"" + d.includeCopies[0].path + "\"");
  EXPECT_EQ(d.includeCopies[0].lines, (std::vector<std::string>{".param qvalter=0", ".if (qvalter == 1 || qvalter == 2)",
                                                                ".else", "R1 A B 1K", ".endif"}));
  EXPECT_EQ(d.engineLines[2], "R2 B 0 RM 1000");
}

TEST(DeckTranslation, DatabaseModelLineNamesModelAndLibrary) {
  const TranslatedDeck d = TranslateDeck(Deck({"Q1 c b e Q2N2222", ".INC/MDB BIPOLAR Q2N2222 12"}));
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0].text,
            "line 3: model Q2N2222 of the model database library BIPOLAR cannot be included: the library is not "
            "in the model database");
}

TEST(DeckTranslation, IncludedFileWithDirectivesIsRewrittenIntoTheWorkFolder) {
  TempFolder project;
  project.Write("sub/models.inc", "R9 out 0 10k\n");
  project.Write("sub/user cmds.MIS",
                "* user commands\r\n#AUTOPLOT AC VDB(OUT)\r\n.PROBE V(OUT)\r\n.INC models.inc\r\n");
  const std::vector<std::string> lines = Deck({"R1 in out 1k", ".INC \"sub/user cmds.MIS\""});
  const TranslatedDeck d = qvtest::TranslateLines(lines, project.path());

  ASSERT_TRUE(d.messages.empty());
  ASSERT_EQ(d.includeCopies.size(), 1u);
  EXPECT_EQ(d.includeCopies[0].path, d.work + "/include1.cir");
  EXPECT_EQ(d.engineLines[2], ".include \"" + d.work + "/include1.cir\"");
  const std::vector<std::string> copy{"* user commands", "* #AUTOPLOT AC VDB(OUT)", ".save v(out)",
                                      ".include \"" + project.path() + "/sub/models.inc\""};
  EXPECT_EQ(d.includeCopies[0].lines, copy);
  // The listing shows the include line, then the file as written, "#" lines and all.
  const std::vector<std::string> listing{"Test deck",
                                         "R1 in out 1k",
                                         ".INC \"sub/user cmds.MIS\"",
                                         "* Included file " + project.path() + "/sub/user cmds.MIS:",
                                         "* user commands",
                                         "#AUTOPLOT AC VDB(OUT)",
                                         ".PROBE V(OUT)",
                                         ".INC models.inc",
                                         "* End of included file " + project.path() + "/sub/user cmds.MIS",
                                         ".END"};
  EXPECT_EQ(d.listingLines, listing);
}

TEST(DeckTranslation, PlainIncludesGetAbsolutePathsOnly) {
  TempFolder project;
  project.Write("models.inc", "R9 out 0 10k\n");
  const TranslatedDeck d = qvtest::TranslateLines(Deck({".inc models.inc", ".inc missing.inc"}), project.path());
  EXPECT_TRUE(d.includeCopies.empty());
  EXPECT_EQ(d.engineLines[1], ".include \"" + project.path() + "/models.inc\"");
  EXPECT_EQ(d.engineLines[2], ".inc missing.inc");  // ngspice names the missing file itself
  EXPECT_TRUE(d.messages.empty());
}

// ngspice's .lib takes neither a library without a section nor a path with
// blanks: the adapter reads both itself.
TEST(DeckTranslation, LibrariesWithAndWithoutSectionsAndBlanksInTheirPaths) {
  TempFolder project;
  project.Write("my models/opamp.lib", "* op amps\n.MODEL DX D (IS=1e-14 DEV=10%)\n");
  project.Write("my models/mos.lib",
                "* corners\n.LIB TT\n.MODEL N1 NMOS (VTO=0.7)\n.ENDL TT\n.LIB FF\n.MODEL N1 NMOS (VTO=0.6)\n"
                ".ENDL FF\n");
  project.Write("plain.inc", "R9 out 0 10k\n");
  const std::string absoluteInclude = ".INC \"" + project.path() + "/plain.inc\"";
  const TranslatedDeck d = qvtest::TranslateLines(
      Deck({".LIB \"my models/opamp.lib\"", ".LIB \"my models/mos.lib\" FF", absoluteInclude.c_str(), ".LIB plain.inc"}),
      project.path());
  EXPECT_TRUE(d.messages.empty()) << d.messages[0].text;
  ASSERT_EQ(d.includeCopies.size(), 2u);
  EXPECT_EQ(d.engineLines[1], ".include \"" + d.work + "/include1.cir\"");
  EXPECT_EQ(d.includeCopies[0].lines, (std::vector<std::string>{"* op amps", ".model DX D (IS=1e-14        )"}));
  ASSERT_EQ(d.run.tolerances.size(), 1u);  // a library's tolerances count
  EXPECT_EQ(d.engineLines[2], ".include \"" + d.work + "/include2.cir\"");
  EXPECT_EQ(d.includeCopies[1].lines, (std::vector<std::string>{".MODEL N1 NMOS (VTO=0.6)"}));
  EXPECT_EQ(d.engineLines[3], ".INC \"" + project.path() + "/plain.inc\"");  // ngspice reads quoted includes itself
  EXPECT_EQ(d.engineLines[4], ".include \"" + project.path() + "/plain.inc\"");

  const TranslatedDeck sections =
      qvtest::TranslateLines(Deck({".LIB \"my models/mos.lib\"", ".LIB \"my models/mos.lib\" SS"}), project.path());
  ASSERT_EQ(sections.messages.size(), 2u);
  EXPECT_NE(sections.messages[0].text.find("has sections (TT, FF): name the one to use"), std::string::npos);
  EXPECT_NE(sections.messages[1].text.find("line 3: the library " + project.path() + "/my models/mos.lib has no section SS"),
            std::string::npos);
}

TEST(DeckTranslation, RunFactsForTheAdaptersOwnRuns) {
  const TranslatedDeck d = TranslateDeck(
      Deck({".PARAM GAIN=2 RL={2*GAIN}", "R1 IN OUT RTOL 1k", "C1 OUT 0 1u", ".SUBCKT AMP A B", "R5 A B RTOL 1",
            ".MODEL RIN RES (R=1 DEV=1%)", ".ENDS", ".MODEL RTOL RES (R=1 LOT=5%)", ".TRAN 1u 1m", ".DC V1 0 1 0.1",
            ".TEMP 85", ".SAVE V(OUT)", ".PRINT DC V(OUT)", ".MC 3", ".STEP PARAM GAIN LIST 1 2"}));
  const qv::DeckRunFacts& f = d.run;
  EXPECT_EQ(f.parameters, (std::vector<std::pair<std::string, std::string>>{{"gain", "2"}, {"rl", "{2*GAIN}"}}));
  ASSERT_EQ(f.modelElements.size(), 1u);  // the top level's only
  EXPECT_EQ(f.modelElements[0].element, "r1");
  EXPECT_EQ(f.modelElements[0].words, (std::vector<std::string>{"rtol"}));
  ASSERT_EQ(f.tolerances.size(), 1u);
  EXPECT_EQ(f.tolerances[0].model, "rtol");
  EXPECT_EQ(d.messages.size(), 1u);  // the subcircuit's model is not varied
  EXPECT_EQ(d.messages[0].kind, EngineMessageKind::Warning);
  EXPECT_EQ(f.analyses, (std::vector<std::string>{".TRAN", ".DC"}));
  EXPECT_EQ(f.dcSweepVariable, "V1");
  EXPECT_EQ(f.tranStep, 1e-6);
  EXPECT_EQ(f.tranStop, 1e-3);
  EXPECT_EQ(f.temperature, "85");
  EXPECT_TRUE(f.namesSaved);
  ASSERT_EQ(f.statements.size(), 3u);
  EXPECT_EQ(f.statements[0].at, "line 14");
}

// Devices, sources and parameters grow with the circuit: they are kept only
// for the statements that use them, also when such a statement stands in an
// included file.
TEST(DeckTranslation, FactsThatGrowWithTheCircuitAreKeptOnlyWhenARunNeedsThem) {
  const std::vector<const char*> circuit{".PARAM GAIN=2", "R1 IN OUT RTOL 1k", "V1 IN 0 SIN(0 1 1k)",
                                         ".MODEL RTOL RES (R=1 LOT=5%)"};
  std::vector<std::string> plain{"Tables only"};
  plain.insert(plain.end(), circuit.begin(), circuit.end());
  plain.insert(plain.end(), {".PRINT TRAN V(OUT)", ".END"});
  const TranslatedDeck none = TranslateDeck(plain);
  EXPECT_TRUE(none.run.parameters.empty());
  EXPECT_TRUE(none.run.modelElements.empty());
  EXPECT_TRUE(none.run.voltageSources.empty());

  TempFolder project;
  project.Write("runs.inc", ".MC 3\n.FRA V1 DEC 1 1k 10k V(OUT)\n.STEP PARAM GAIN LIST 1 2\n");
  std::vector<std::string> lines{"Included run statements"};
  lines.insert(lines.end(), circuit.begin(), circuit.end());
  lines.insert(lines.end(), {".INC runs.inc", ".END"});
  const TranslatedDeck all = qvtest::TranslateLines(lines, project.path());
  EXPECT_EQ(all.run.statements.size(), 3u);
  EXPECT_EQ(all.run.parameters.size(), 1u);
  EXPECT_EQ(all.run.modelElements.size(), 1u);
  EXPECT_EQ(all.run.voltageSources.size(), 1u);
}

// Under any of its names: one that includes itself as "loop.inc" and as
// "./loop.inc" is refused at the first level, not read again at every level
// for every name.
TEST(DeckTranslation, FileThatIncludesItselfIsRefused) {
  TempFolder project;
  project.Write("loop.inc", "#AUTOPLOT TRAN V(OUT)\n.INC loop.inc\n.INC ./loop.inc\n");
  const TranslatedDeck d = qvtest::TranslateLines(Deck({".INC loop.inc"}), project.path());
  ASSERT_EQ(d.messages.size(), 2u);
  for (const qv::EngineMessage& m : d.messages) {
    EXPECT_EQ(m.kind, EngineMessageKind::Error);
    EXPECT_NE(m.text.find("include each other"), std::string::npos) << m.text;
  }
}

struct SaveNameCase {
  const char* variable;
  const char* saveName;  // "" when ngspice has no vector for it
};

class ProbeSaveName : public ::testing::TestWithParam<SaveNameCase> {};

TEST_P(ProbeSaveName, MapsToNgspiceVector) {
  EXPECT_EQ(qv::NgspiceSaveName(GetParam().variable), GetParam().saveName);
}

INSTANTIATE_TEST_SUITE_P(Variables, ProbeSaveName,
                         ::testing::Values(SaveNameCase{"V(OUT)", "v(out)"}, SaveNameCase{"VP(OUT)", "v(out)"},
                                           SaveNameCase{"VT(OUT)", "v(out)"}, SaveNameCase{"V(1,2)", "v(1,2)"},
                                           SaveNameCase{"OUT", "out"}, SaveNameCase{"V(+12V)", "v(+12v)"},
                                           SaveNameCase{"I(V1)", "i(v1)"}, SaveNameCase{"I(L2)", "i(l2)"},
                                           SaveNameCase{"I(R1)", "@r1[i]"}, SaveNameCase{"IDB(C3)", "@c3[i]"},
                                           SaveNameCase{"I(D1)", "@d1[id]"}, SaveNameCase{"IB(Q1)", "@q1[ib]"},
                                           SaveNameCase{"IG(M1)", "@m1[ig]"}, SaveNameCase{"IG(R1)", "@r1[i]"},
                                           SaveNameCase{"I(Q1)", ""}, SaveNameCase{"I(X1.R1)", "@r.x1.r1[i]"},
                                           SaveNameCase{"I(X1.X2.L1)", "i(l.x1.x2.l1)"}, SaveNameCase{"I(X1.D1)", ""},
                                           SaveNameCase{"VX(OUT)", ""}, SaveNameCase{"V(A)*2", ""},
                                           SaveNameCase{"{V(A)}", ""}, SaveNameCase{"W(R1)", ""}),
                         [](const ::testing::TestParamInfo<SaveNameCase>& info) {
                           return CaseName(info.index, info.param.variable);
                         });

// The data file knows the sense sources' currents and nodes by their form,
// inside subcircuits too, where ngspice names the instances.
TEST(SenseNames, CurrentsAreNamedAfterTheirTerminalAndNodesAreKnown) {
  const std::pair<const char*, const char*> currents[] = {{"i(vr1_qvsense1)", "i(r1)"},
                                                          {"i(vq1_qvsense1)", "ic(q1)"},
                                                          {"i(vq1_qvsense3)", "ie(q1)"},
                                                          {"i(v.x1.vd1_qvsense1)", "i(x1.d1)"},
                                                          {"i(v.x1.x2.vm1_qvsense2)", "ig(x1.x2.m1)"},
                                                          {"I(VJ1_QVSENSE3)", "is(j1)"},
                                                          {"i(v1)", ""},
                                                          {"i(vr1_qvsense)", ""},
                                                          {"v(qv_r1_sense1)", ""},
                                                          {"i(v.vd1_qvsense1)", ""},
                                                          {"i(@r1[i])", ""}};
  for (const auto& [vector, name] : currents) EXPECT_EQ(qv::SenseCurrentDataName(vector), name) << vector;
  for (const char* node : {"qv_r1_sense1", "v(qv_m1_sense4)", "v(x1.x2.qv_d1_sense1)", "X1.QV_Q1_SENSE2"}) {
    EXPECT_TRUE(qv::IsSenseNodeName(node)) << node;
  }
  for (const char* node : {"v(out)", "qv_r1_sense", "v(qvout_sense1)", "v(x1.qv_r1_sensex)", "i(vr1_qvsense1)"}) {
    EXPECT_FALSE(qv::IsSenseNodeName(node)) << node;
  }
  // Named parts inside subcircuits are sensed in their definition.
  const std::optional<qv::SensedTerminal> t = qv::SensedTerminalOf("IG(X1.X2.M1)");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(*t, (qv::SensedTerminal{"m1", 2, "x1.x2"}));
  EXPECT_EQ(qv::SenseCurrentName(*t), "i(v.x1.x2.vm1_qvsense2)");
  EXPECT_EQ(qv::ProbeDataName("IG(X1.X2.M1)"), "ig(x1.x2.m1)");
  EXPECT_FALSE(qv::SensedTerminalOf("I(X1..D1)").has_value());
}

// What a .PROBE of everything senses of each statement: every terminal of
// a bipolar transistor, all but the last of a field-effect one (the data
// file derives it), the first node of the other parts without a branch
// current.
TEST(SenseNames, EverythingSensesThePartsWithoutABranchCurrent) {
  struct Case {
    const char* statement;
    bool withLinear;
    std::size_t terminals;
  };
  for (const Case& c :
       {Case{"R1 A B 1K", false, 0},     Case{"R1 A B 1K", true, 1},      Case{"C1 A 0 1P", true, 1},
        Case{"D1 A K DN", false, 1},     Case{"Q1 C B E QN", false, 3},   Case{"Q2 C B E S QN", false, 3},
        Case{"M1 D G S B NM", false, 3}, Case{"J1 D G S JN", false, 2},   Case{"S1 A B C D SW", false, 1},
        Case{"B1 A 0 I=V(A)", false, 1}, Case{"B2 A 0 V=V(A)", false, 0}, Case{"G1 A 0 B 0 1", false, 1},
        Case{"F1 A 0 V1 2", false, 1},   Case{"I1 A 0 1M", false, 1},     Case{"T1 A 0 B 0 Z0=50", false, 1},
        Case{"L1 A B 1U", true, 0},      Case{"V1 A 0 1", true, 0},       Case{"E1 A 0 B 0 2", true, 0},
        Case{"X1 A B SUB", true, 0},     Case{"K1 L1 L2 0.9", true, 0},   Case{"Z1 D G S MZ", false, 2}}) {
    EXPECT_EQ(qv::EverythingSensedTerminals(c.statement, c.withLinear).size(), c.terminals) << c.statement;
  }
  EXPECT_TRUE(qv::ProbeSavesEverything({}));
  EXPECT_TRUE(qv::ProbeSavesEverything({"NOSUBCKT", "TSAVEMIN=1n", "REAL4DATA"}));
  EXPECT_FALSE(qv::ProbeSavesEverything({"VONLY"}));
  EXPECT_FALSE(qv::ProbeSavesEverything({"V(OUT)"}));
}

// A .MODEL whose name a comment hides, with a multiplier among its
// parameters, is left to ngspice to refuse; it stopped the translation.
TEST(DeckTranslation, ModelNameHiddenByACommentWithAMultiplierIsNoCrash) {
  const TranslatedDeck d = TranslateDeck(Deck({"R1 A 0 1k", ".MODEL ;RTOL RES (R=1 DEV=59)", ".OP"}));
  EXPECT_TRUE(d.deck.valueMultipliers.empty());
}

// A part an .ALTER block states again keeps one own vector, where it came
// first, and ngspice is asked to save it once.
TEST(DeckTranslation, EverythingSavesARestatedPartsVectorOnce) {
  const TranslatedDeck d = TranslateDeck(
      Deck({"R1 A 0 1K", "C1 A 0 1P", "R2 A 0 1K", ".OP", ".PROBE", ".ALTER", "C1 A 0 2P", "R1 A 0 2K", "R3 A 0 1K"}));
  std::vector<std::string> vectors;
  for (const qv::EverythingVector& v : d.run.everythingVectors) vectors.push_back(v.vector);
  EXPECT_EQ(vectors, (std::vector<std::string>{"@r1[i]", "@c1[i]", "@r2[i]", "@r3[i]"}));
  std::size_t savesOfR1 = 0;
  for (const std::string& line : d.run.addedStatements) {
    if (line.rfind(".save", 0) != 0) continue;
    for (std::size_t at = line.find("@r1[i]"); at != std::string::npos; at = line.find("@r1[i]", at + 1)) ++savesOfR1;
  }
  EXPECT_EQ(savesOfR1, 1u);  // the .ALTER block changes it: not computed
}

TEST(ProbeWords, CommasInsideBracketsKeepVariablesWhole) {
  const std::vector<std::string> expected{"V(A,B)", "I(R1)", "V(C)"};
  EXPECT_EQ(qv::SplitProbeWords(" V(A,B), I(R1)\tV(C) ;comment V(D)"), expected);
}

}  // namespace
