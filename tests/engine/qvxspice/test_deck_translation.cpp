#include "engine/qvxspice/deck_translation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/qvxspice/probe_translation.h"

namespace {

namespace fs = std::filesystem;
using qv::EngineMessageKind;
using qv::TranslateDeck;
using qv::TranslatedDeck;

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

TEST(DeckTranslation, DirectiveLinesLeaveTheEngineDeckButStayInTheListing) {
  const std::vector<std::string> lines = Deck({"R1 in out 1k", "#AUTOPLOT TRAN V(OUT)", "  #CALC X=V(OUT)*2"});
  const TranslatedDeck d = TranslateDeck(lines, "/tmp", "/work");
  ASSERT_EQ(d.engineLines.size(), lines.size());  // ngspice's line numbers stay the netlist's
  EXPECT_EQ(d.engineLines[2], "* #AUTOPLOT TRAN V(OUT)");
  EXPECT_EQ(d.engineLines[3], "*   #CALC X=V(OUT)*2");
  EXPECT_EQ(d.listingLines, lines);
  EXPECT_TRUE(d.messages.empty());
}

TEST(DeckTranslation, TitleLineAndNgspiceControlBlocksPassUnchanged) {
  const std::vector<std::string> lines{".STEP is only a title",  ".control", "set filetype=ascii",
                                       "#not a directive here",  ".endc",    "R1 1 0 1k",
                                       ".END",                   ".STEP after the end"};
  const TranslatedDeck d = TranslateDeck(lines, "/tmp", "/work");
  EXPECT_EQ(d.engineLines, lines);
  EXPECT_TRUE(d.messages.empty());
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
  const TranslatedDeck d = TranslateDeck(Deck({".AC DEC 10 1 1MEG", c.statement}), "/tmp", "/work");
  ASSERT_EQ(d.engineLines.size(), 4u);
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
        StatementCase{".PROBE", ".save all", 0, 0},
        StatementCase{".probe/csdf", ".save all", 0, 0},
        StatementCase{".PROBE NOSUBCKT", ".save all", 0, 0},
        StatementCase{".PROBE VONLY NOSUBCKT", ".save allv", 0, 0},
        StatementCase{".PROBE REAL4DATA", "* .PROBE REAL4DATA", 0, 0},
        StatementCase{".PROBE TSAVEMIN=1e-9", "* .PROBE TSAVEMIN=1e-9", 0, 0},
        StatementCase{".PROBE V(OUT) VDB(OUT) V(IN,OUT) I(R1) IC(Q1)",
                      ".save v(out) v(in,out) @r1[i] @q1[ic]", 0, 0},
        StatementCase{".PROBE V(OUT) {V(OUT)*2} I(X1.R2)", ".save v(out)", 2, 0},
        StatementCase{".INC/MDB BIPOLAR Q2N2222 12", "* .INC/MDB BIPOLAR Q2N2222 12", 0, 1},
        StatementCase{".STEP PARAM R 1K 10K 1K", "* .STEP PARAM R 1K 10K 1K", 0, 1},
        StatementCase{".MC 10 SEED=3", "* .MC 10 SEED=3", 0, 1},
        StatementCase{".WC  CORNERS", "* .WC  CORNERS", 0, 1},
        StatementCase{".FRA V1 DEC 1 1MEG 10", "* .FRA V1 DEC 1 1MEG 10", 0, 1},
        StatementCase{".TEMP 0 27 85", "* .TEMP 0 27 85", 0, 1},
        StatementCase{".TEMP 85", ".TEMP 85", 0, 0},
        StatementCase{".WATCH TRAN V(OUT)", "* .WATCH TRAN V(OUT)", 1, 0},
        StatementCase{".NOISE V(OUT) V1 5", ".noise V(OUT) V1 DEC 10 1 1MEG 5", 0, 0},
        StatementCase{".noise v(out) v1 lin 10 1 2", ".noise v(out) v1 lin 10 1 2", 0, 0},
        StatementCase{".DISTO RL 1", "* .DISTO RL 1", 0, 1},
        StatementCase{".OPTION SAVEOPB", ".OPTION SAVEOPB", 0, 0},
        StatementCase{".TRAN 1U 1M", ".TRAN 1U 1M", 0, 0}),
    [](const ::testing::TestParamInfo<StatementCase>& info) { return CaseName(info.index, info.param.statement); });

TEST(DeckTranslation, NoiseWithoutAnAcSweepIsRefused) {
  const TranslatedDeck d = TranslateDeck(Deck({".NOISE V(OUT) V1"}), "/tmp", "/work");
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0].kind, EngineMessageKind::Error);
  EXPECT_NE(d.messages[0].text.find(".AC"), std::string::npos);
}

TEST(DeckTranslation, NamedProbeKeepsNoiseResults) {
  const TranslatedDeck d =
      TranslateDeck(Deck({".AC DEC 10 1 1MEG", ".NOISE V(OUT) V1", ".PROBE V(OUT)", ".PROBE"}), "/tmp", "/work");
  EXPECT_EQ(d.engineLines[3], ".save v(out) onoise_spectrum inoise_spectrum onoise_total inoise_total");
  EXPECT_EQ(d.engineLines[4], ".save all");
}

TEST(DeckTranslation, ContinuationLinesFollowTheirStatement) {
  const std::vector<std::string> lines{"T", ".PROBE V(A)", "* between", "+ V(B)", ".STEP LIN R 1 2 1", "+ 3", ".END"};
  const TranslatedDeck d = TranslateDeck(lines, "/tmp", "/work");
  const std::vector<std::string> expected{"T",   ".save v(a) v(b)", "* between", "* + V(B)", "* .STEP LIN R 1 2 1",
                                          "* + 3", ".END"};
  EXPECT_EQ(d.engineLines, expected);
}

TEST(DeckTranslation, DatabaseModelLineNamesModelAndLibrary) {
  const TranslatedDeck d = TranslateDeck(Deck({"Q1 c b e Q2N2222", ".INC/MDB BIPOLAR Q2N2222 12"}), "/tmp", "/w");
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
  const TranslatedDeck d = TranslateDeck(lines, project.path(), "/work/run");

  ASSERT_TRUE(d.messages.empty());
  ASSERT_EQ(d.includeCopies.size(), 1u);
  EXPECT_EQ(d.includeCopies[0].path, "/work/run/include1.cir");
  EXPECT_EQ(d.engineLines[2], ".include \"/work/run/include1.cir\"");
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

TEST(DeckTranslation, PlainIncludesAndLibrariesGetAbsolutePathsOnly) {
  TempFolder project;
  project.Write("models.inc", "R9 out 0 10k\n");
  project.Write("lib/mos.lib", ".LIB TT\n.MODEL N1 NMOS\n.ENDL\n");
  const TranslatedDeck d =
      TranslateDeck(Deck({".inc models.inc", ".LIB lib/mos.lib TT", ".inc missing.inc"}), project.path(), "/w");
  EXPECT_TRUE(d.includeCopies.empty());
  EXPECT_EQ(d.engineLines[1], ".include \"" + project.path() + "/models.inc\"");
  EXPECT_EQ(d.engineLines[2], ".lib \"" + project.path() + "/lib/mos.lib\" TT");
  EXPECT_EQ(d.engineLines[3], ".inc missing.inc");  // ngspice names the missing file itself
  EXPECT_TRUE(d.messages.empty());
}

TEST(DeckTranslation, FileThatIncludesItselfIsRefused) {
  TempFolder project;
  project.Write("loop.inc", "#AUTOPLOT TRAN V(OUT)\n.INC loop.inc\n");
  const TranslatedDeck d = TranslateDeck(Deck({".INC loop.inc"}), project.path(), "/w");
  ASSERT_FALSE(d.messages.empty());
  EXPECT_EQ(d.messages[0].kind, EngineMessageKind::Error);
  EXPECT_NE(d.messages[0].text.find("include each other"), std::string::npos);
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
                                           SaveNameCase{"I(Q1)", ""}, SaveNameCase{"I(X1.R1)", ""},
                                           SaveNameCase{"VX(OUT)", ""}, SaveNameCase{"V(A)*2", ""},
                                           SaveNameCase{"{V(A)}", ""}, SaveNameCase{"W(R1)", ""}),
                         [](const ::testing::TestParamInfo<SaveNameCase>& info) {
                           return CaseName(info.index, info.param.variable);
                         });

TEST(ProbeWords, CommasInsideBracketsKeepVariablesWhole) {
  const std::vector<std::string> expected{"V(A,B)", "I(R1)", "V(C)"};
  EXPECT_EQ(qv::SplitProbeWords(" V(A,B), I(R1)\tV(C) ;comment V(D)"), expected);
}

}  // namespace
