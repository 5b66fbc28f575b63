/*
 * Checks the rules that draw meaning from vector names: the kind of quantity, the analysis an X
 * name points to, and names for parts of complex values such as VDB(OUT). Larger groups of cases
 * are tables run in a loop, with the failing case named in the output. The part codes 0 to 9 link
 * the functions: AcPartIndex and ComplexPartPrefix translate between code and prefix,
 * SplitAcPartName takes a name apart and MakeAcPartName builds one.
 */
#include "viewer/data/variable_names.h"

#include <gtest/gtest.h>

#include "viewer/data/analysis_kind.h"

namespace {

using namespace qv::viewer;

// One name under one analysis and the code expected for it. A kind has meaning only together with
// its analysis: 2 is a current in a transient analysis but a voltage magnitude in AC. A name that
// fits no rule gives 0, an analysis without rules gives -1.
struct KindCase {
  int analysis;
  const char* name;
  int kind;
};

// In AC the letter form and the bracket form of a part agree: IM(R1) and M[I(R1)] are both 12,
// ZR(1) and R[Z(1)] both 23. Longer prefixes must be tried before shorter ones, or VDBM(OUT) would
// not end up at 6 beside VDB3. Lower case is accepted, as in vm(out).
const KindCase kKinds[] = {
    // Time-like analyses: the quantity letter, digital only outside DC.
    {kAnalysisTransient, "V(OUT)", 1}, {kAnalysisTransient, "i(r1)", 2}, {kAnalysisTransient, "P(Q1)", 3},
    {kAnalysisTransient, "R(x)", 4},   {kAnalysisTransient, "ZIN", 4},   {kAnalysisTransient, "C(X)", 5},
    {kAnalysisTransient, "D(CLK)", 9}, {kAnalysisOther, "d(q)", 9},      {kAnalysisDcSweep, "D(CLK)", 0},
    {kAnalysisTransient, "TIME", 0},   {kAnalysisTransient, "VDBM(OUT)", 1},
    // AC: the table order decides.
    {kAnalysisAc, "VDBM(OUT)", 6},     {kAnalysisAc, "DB[V(OUT)]", 6},   {kAnalysisAc, "PHASE[V(OUT)]", 5},
    {kAnalysisAc, "M[I(R1)]", 12},     {kAnalysisAc, "ZDB(IN)", 26},     {kAnalysisAc, "VM(OUT)", 2},
    {kAnalysisAc, "M[V(OUT)]", 2},     {kAnalysisAc, "VR(OUT)", 3},      {kAnalysisAc, "I[V(1)]", 4},
    {kAnalysisAc, "VP(OUT)", 5},       {kAnalysisAc, "IP(R1)", 5},       {kAnalysisAc, "P[X]", 5},
    {kAnalysisAc, "VDB3", 6},          {kAnalysisAc, "DBM[V(1)]", 6},    {kAnalysisAc, "VG(OUT)", 17},
    {kAnalysisAc, "T[V(2)]", 17},      {kAnalysisAc, "V(OUT)", 1},       {kAnalysisAc, "IDB(R1)", 16},
    {kAnalysisAc, "IM(R1)", 12},       {kAnalysisAc, "IR(R1)", 13},      {kAnalysisAc, "II(R1)", 14},
    {kAnalysisAc, "IT(R1)", 17},       {kAnalysisAc, "R[I(R1)]", 13},    {kAnalysisAc, "I[I(R1)]", 14},
    {kAnalysisAc, "I(R1)", 11},        {kAnalysisAc, "ZM(1)", 22},       {kAnalysisAc, "ZR(1)", 23},
    {kAnalysisAc, "ZI(1)", 24},        {kAnalysisAc, "ZG(1)", 27},       {kAnalysisAc, "R[Z(1)]", 23},
    {kAnalysisAc, "Z(1)", 21},         {kAnalysisAc, "FG(1)", 18},       {kAnalysisAc, "FREQ", 0},
    {kAnalysisFourier, "vm(out)", 2},  {kAnalysisAc, "ZP(1)", 5},
    // Noise and distortion.
    {kAnalysisNoise, "INOISE(DB)", 6}, {kAnalysisNoise, "INOISE(R)", 3}, {kAnalysisNoise, "INOISE", 1},
    {kAnalysisNoise, "v(inoise)", 1},  {kAnalysisNoise, "I(INOISE)", 2}, {kAnalysisNoise, "ONOISE", 1},
    {kAnalysisNoise, "FREQ", 0},       {kAnalysisDistortion, "HD3", 2},  {kAnalysisDistortion, "SIM2", 4},
    {kAnalysisDistortion, "DIM3", 5},  {kAnalysisDistortion, "X", 0},
    // Pole-zero, unknown analyses and empty names.
    {kAnalysisPoleZero, "V(1)", 0},    {kAnalysisDcOp, "V(1)", -1},      {42, "V(1)", -1},
    {kAnalysisAc, "", 0},
};

TEST(VariableNames, QuantityKinds) {
  for (const KindCase& c : kKinds) {
    EXPECT_EQ(VariableQuantityKind(c.analysis, c.name), c.kind) << c.analysis << " " << c.name;
  }
}

TEST(VariableNames, AnalysisTypeFromXName) {
  // Letter case does not matter. Temperature, resistance and names of a voltage or current count
  // as a DC sweep, and a name that matches nothing, the empty one included, gives kAnalysisOther.
  EXPECT_EQ(AnalysisTypeFromXName("TEMP"), kAnalysisDcSweep);
  EXPECT_EQ(AnalysisTypeFromXName("time"), kAnalysisTransient);
  EXPECT_EQ(AnalysisTypeFromXName("frequency"), kAnalysisAc);
  EXPECT_EQ(AnalysisTypeFromXName("v-sweep"), kAnalysisDcSweep);
  EXPECT_EQ(AnalysisTypeFromXName("i(v1)"), kAnalysisDcSweep);
  EXPECT_EQ(AnalysisTypeFromXName("RES"), kAnalysisDcSweep);
  EXPECT_EQ(AnalysisTypeFromXName("X"), kAnalysisOther);
  EXPECT_EQ(AnalysisTypeFromXName(""), kAnalysisOther);
}

TEST(VariableNames, PartPrefixes) {
  // The position in this list is the part code, checked in both directions; a new prefix in the
  // middle would renumber those after it.
  const char* prefixes[] = {"DB", "P", "M", "A", "R", "I", "G", "GV", "DBM", "DBMV"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(AcPartIndex(prefixes[i]), i);
    EXPECT_EQ(ComplexPartPrefix(i), prefixes[i]);
  }
  // T is a second spelling that is only read: the list above has G at code 6, and VT(OUT) splits
  // to 6 below.
  EXPECT_EQ(AcPartIndex("T"), kPartGroupDelay);
  EXPECT_EQ(AcPartIndex("db"), -1);  // exact case
  EXPECT_EQ(AcPartIndex("X"), -1);
  EXPECT_EQ(ComplexPartPrefix(10), "");

  EXPECT_EQ(AcPartOfBracketName("DB[V(OUT)]"), kPartDb);
  EXPECT_EQ(AcPartOfBracketName("DBMV[X]"), kPartDbmv);
  EXPECT_EQ(AcPartOfBracketName("[X]"), -1);
  // The word PHASE is no prefix here, although VariableQuantityKind accepts PHASE[V(OUT)] in AC.
  EXPECT_EQ(AcPartOfBracketName("PHASE[X]"), -1);
  EXPECT_EQ(AcPartOfBracketName("ABCDEFGHIJKLMNOP[X]"), -1);
  EXPECT_EQ(QuantityPrefixLength("v(out)"), 1);
  EXPECT_EQ(QuantityPrefixLength("Y(1)"), 1);
  // The letter counts only when a bracket follows it directly, and only if it is a known quantity:
  // VOUT fails the first condition, X(1) the second.
  EXPECT_EQ(QuantityPrefixLength("VOUT"), 0);
  EXPECT_EQ(QuantityPrefixLength("X(1)"), 0);
}

TEST(VariableNames, SplitAndMakePartNames) {
  struct Split {
    const char* name;
    int code;
    // The name left once the part is taken out. Without a known part the name stays whole and the
    // code is 2, the magnitude, as for VX(OUT). VDBMV(2) must give 9, so the longest prefix wins
    // over DB (0) and DBM (8).
    const char* base;
  } splits[] = {
      {"VDB(OUT)", 0, "V(OUT)"}, {"DB[V(OUT)]", 0, "V(OUT)"}, {"VT(OUT)", 6, "V(OUT)"},
      {"VX(OUT)", 2, "VX(OUT)"}, {"OUT", 2, "OUT"},           {"V(OUT)", 2, "V(OUT)"},
      {"IP(R1)", 1, "I(R1)"},    {"A[OUT2]", 3, "OUT2"},      {"VDBMV(2)", 9, "V(2)"},
  };
  for (const Split& s : splits) {
    std::string base;
    EXPECT_EQ(SplitAcPartName(s.name, &base), s.code) << s.name;
    EXPECT_EQ(base, s.base) << s.name;
  }
  std::string name;
  // A name with a quantity letter and brackets takes the prefix after that letter; another name,
  // such as OUT2, is wrapped as A[OUT2].
  EXPECT_EQ(MakeAcPartName("V(OUT)", 0, &name), 1);
  EXPECT_EQ(name, "VDB(OUT)");
  EXPECT_EQ(MakeAcPartName("V(OUT)", 9, &name), 1);
  EXPECT_EQ(name, "VDBMV(OUT)");
  EXPECT_EQ(MakeAcPartName("OUT2", 3, &name), 1);
  EXPECT_EQ(name, "A[OUT2]");
  // Codes run from 0 to 9. Outside that range the result is 0 and the name is emptied, so an
  // earlier result cannot be taken for a new one.
  EXPECT_EQ(MakeAcPartName("V(OUT)", 10, &name), 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(MakeAcPartName("V(OUT)", -1, &name), 0);
  // Results are cut to the 63 characters of a vector name.
  std::string longBase(70, 'N');
  // The full name would have 3 + 70 + 1 = 74 characters. The cut at 63 keeps "DB[" and 60 of the
  // letters, so the closing bracket is lost.
  EXPECT_EQ(MakeAcPartName(longBase, 0, &name), 1);
  EXPECT_EQ(name.size(), 63u);
  EXPECT_EQ(name.substr(0, 3), "DB[");
}

TEST(VariableNames, AmmeterCurrents) {
  std::string n = "I(VA_IB1)";
  EXPECT_EQ(AmmeterCurrentName(&n), 1);
  EXPECT_EQ(n, "IB1");
  n = "I(VA_R5)";
  EXPECT_EQ(AmmeterCurrentName(&n), 1);
  EXPECT_EQ(n, "IR5");
  n = "I(V1)";
  EXPECT_EQ(AmmeterCurrentName(&n), 0);
  EXPECT_EQ(n, "I(V1)");
}

TEST(VariableNames, AnalysisKindNames) {
  EXPECT_STREQ(AnalysisKindName(kAnalysisDcSweep), "DC SWEEP");
  EXPECT_STREQ(AnalysisKindName(kAnalysisDcOp), "DC OP");
  // An unknown kind gives an empty string, not a null pointer, so the result can be printed as it
  // is.
  EXPECT_STREQ(AnalysisKindName(9), "");
}

}  // namespace
