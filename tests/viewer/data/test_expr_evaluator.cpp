/*
 * Checks the expression evaluator from scanning to the stored result vector. The text is turned
 * into a token list, a stack parser checks and reduces it, and the outcome is computed for each
 * point of an X vector and added to the store as a new vector. Names are looked up in the class,
 * analysis kind and run of the current expression context. The token list and that context are
 * shared state, so tests reset the one and set the other before they rely on them. Errors give a
 * null result, usually with one or two message boxes whose order matters.
 */
#include "viewer/data/expr_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/viewer/data/expression_fixture.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/user_parameters.h"

namespace qv::viewer {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class ExpressionTest : public testing::StoreTest {
 protected:
  // The base class has to set up the store first. TIME is then added before V(A) and V(B), because
  // both take it as their X vector.
  void SetUp() override {
    StoreTest::SetUp();
    time_ = AddReal("TIME", {0, 0.25, 0.5, 0.75, 1.0});
    a_ = AddReal("V(A)", {1, 2, 3, 4, 5}, time_);
    b_ = AddReal("V(B)", {0.5, 0.5, 1, 1, 2}, time_);
  }
  // The value of a constant expression (all points agree).
  double Constant(const std::string& expr) {
    // Even an expression without variables gives one value for each point of the X vector, hence
    // the five values. A function that returns a value cannot use ASSERT, so a failed evaluation
    // is only noted here.
    DataVector* v = EvaluateExpression(expr, nullptr);
    EXPECT_NE(v, nullptr) << expr;
    const std::vector<double> values = Values(v);
    EXPECT_EQ(values.size(), 5u) << expr;
    return values.empty() ? std::nan("") : values[0];
  }
  DataVector* time_ = nullptr;
  DataVector* a_ = nullptr;
  DataVector* b_ = nullptr;
};

TEST_F(ExpressionTest, PrecedenceAndFunctionTable) {
  struct Case {
    const char* expr;
    double value;
  };
  // Several results differ from common rules. A leading minus binds tighter than ^, so -2^2 is
  // (-2)^2 = 4, while 2^3^2 groups from the right as 2^9 = 512. Division by zero gives +infinity
  // whatever the numerator, even for 0/0 and -1/0. ROUND adds 0.5 and cuts toward zero: -2.7
  // becomes -2.2 and then -2. DB, M, P, R and IMG leave a real argument unchanged, so 3+1-1+1+1 is
  // 5.
  const Case cases[] = {
      {"-2^2", 4},          {"2^3^2", 512},        {"-(-3)", 3},          {"1+-2", -1},
      {"2*-3", -6},         {"2^-1", 0.5},         {"2+3*4", 14},         {"(2+3)*4", 20},
      {"10-4-3", 3},        {"16/4/2", 2},         {"2*3^2", 18},         {"1/0", kInf},
      {"0/0", kInf},        {"-1/0", kInf},        {"ROUND(-2.5)", -2},   {"ROUND(2.5)", 3},
      {"ROUND(-2.7)", -2},  {"TRUNC(-2.7)", -2},   {"ROUND(3E9+0.4)", 3e9}, {"TRUNC(-5E12-0.5)", -5e12},
      {"SQRT(16)", 4},      {"SQR(-3)", 9},        {"LOG(EXP(2))", 2},    {"LOG10(1K)", 3},
      {"POW10(2)", 100},    {"ABS(-2)", 2},        {"URAMP(-3)", 0},      {"URAMP(3)", 3},
      {"COSH(0)+COS(0)", 2}, {"ATAN(1)*4", 3.141592653589793}, {"TANH(0)+TAN(0)+SINH(0)", 0},
      {"1.5E+003K", 1.5e6}, {"2MEG/1U", 2e12},          {"PI", 3.141592653589793},
      {"Q*C", 1.6e-19 * 3e8}, {"K/EPS0*MU0", 1.38e-23 / 8.85e-12 * 1.26e-6},
      {"DB(3)+M(1)+P(-1)+R(1)+IMG(1)", 5}, {"1 + 2 * 3", 7},
  };
  for (const auto& c : cases) {
    ResetExpressionState();
    const double v = Constant(c.expr);
    // Infinity is compared for equality, because infinity minus infinity is not a number and a
    // tolerance check would fail.
    if (std::isinf(c.value)) {
      EXPECT_EQ(v, c.value) << c.expr;
    } else {
      // The tolerance is relative for results above 1 and a fixed 1e-12 below that.
      EXPECT_NEAR(v, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))) << c.expr;
    }
  }
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();
}

TEST_F(ExpressionTest, RejectedFormsTable) {
  struct Case {
    const char* expr;
    const char* message;  // the start of the first box shown
  };
  // Near misses of valid forms: --3 fails where -(-3) works, and SIN followed by a space is read
  // as a variable name, since the parenthesis must come directly after a function.
  const Case cases[] = {
      {"--3", "Expression invalid state - stack=5 token=1"},
      {"V(A):V(B)", "Expression invalid state - stack=30"},
      {"V(A) : V(B)", "Expression invalid state - stack=30"},
      {"2*SINE", "Bad variable or function name SINE in expression:\n2*SINE\nAnalysis/data type selected: TRANSIENT"},
      {"SIN (1)", "Bad variable or function name SIN"},
      {".", "Bad constant . in expression"},
      {"1+.", "Bad constant . in expression"},
      {"1.5E1234", "Expression invalid state"},
      {"(1+2", "Mismatched parenthesis error found in expression:\n(1+2"},
      {"1+2)", "Mismatched parenthesis"},
      {"1+", "Expression invalid state - stack=12 token=11"},
      {"2 3", "Expression invalid state"},
      {"()", "Expression invalid state"},
      {"1#2", ""},  // an unknown character: refused without a message
  };
  for (const auto& c : cases) {
    boxes_->Clear();
    ResetExpressionState();
    EXPECT_EQ(EvaluateExpression(c.expr, nullptr), nullptr) << c.expr;
    if (*c.message) {
      ASSERT_FALSE(boxes_->Shown().empty()) << c.expr;
      const std::string first = boxes_->Shown()[0].text;
      // Only the start of the message is compared, so the table can leave out the part that
      // follows.
      EXPECT_EQ(first.rfind(c.message, 0), 0u) << c.expr << ": " << first;
      // A parser error is followed by the evaluation's own report.
      if (first.rfind("Expression invalid state", 0) == 0) {
        ASSERT_EQ(boxes_->Shown().size(), 2u) << c.expr;
        EXPECT_EQ(boxes_->LastText(), "Error evaluating expression:\n" + std::string(c.expr) +
                                          "\n\nEQNTYPE=0 ERROR#=0\n\nAnalysis/data type selected: TRANSIENT");
      } else {
        EXPECT_EQ(boxes_->Shown().size(), 1u) << c.expr;
      }
    } else {
      EXPECT_TRUE(boxes_->Shown().empty()) << c.expr;
    }
  }
}

TEST_F(ExpressionTest, TooManyTokensAreRefusedNotOverflowed) {
  std::string expr = "1";
  for (int i = 0; i < 40; ++i) expr += "+1";  // 81 tokens
  EXPECT_EQ(EvaluateExpression(expr, nullptr), nullptr);
  ASSERT_EQ(boxes_->Shown().size(), 1u);
  EXPECT_NE(boxes_->LastText().find("more than 64"), std::string::npos);
  // Differential voltages count with the tokens they expand to.
  std::string diff = "V(A,B)";
  // Each V(A,B) becomes five tokens, an opening parenthesis, V(A), minus, V(B) and a closing one.
  // Eleven of them with ten pluses and the end token make 55 + 10 + 1 = 66, although the text as
  // written looks far shorter than the limit.
  for (int i = 0; i < 10; ++i) diff += "+V(A,B)";  // 66 tokens after expansion
  boxes_->Clear();
  EXPECT_EQ(EvaluateExpression(diff, nullptr), nullptr);
  EXPECT_EQ(boxes_->Shown().size(), 1u);
}

TEST_F(ExpressionTest, DeepNestingOverflowsTheParserStackCleanly) {
  // Each 2^-SIN( leaves five entries on the stack, which holds 50; the
  // expression stays within 64 tokens.
  std::string expr;
  // Ten rounds of five tokens, the inner 2, ten closing parentheses and the end token make 62, so
  // the token limit does not step in before the stack is full. Ten rounds of five stack entries
  // already use all 50.
  for (int i = 0; i < 10; ++i) expr += "2^-SIN(";
  expr += "2" + std::string(10, ')');
  EXPECT_EQ(EvaluateExpression(expr, nullptr), nullptr);
  ASSERT_GE(boxes_->Shown().size(), 2u);
  EXPECT_EQ(boxes_->Shown()[0].text.rfind("Expression parser stack overflow processing:", 0), 0u);
  EXPECT_EQ(boxes_->Shown()[1].text.rfind("Expression invalid state", 0), 0u);
}

TEST_F(ExpressionTest, ScannerTokens) {
  // The difference is wrapped in parentheses so that an operator next to it, as in 2*V(A,B),
  // applies to the whole. The count includes the end token.
  ASSERT_EQ(BuildTokenList("V(A,B)"), 6);
  const int kinds[] = {kTokOpen, kTokVariable, kTokMinus, kTokVariable, kTokClose, kTokEnd};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(TokenAt(i)->kind, kinds[i]) << i;
  EXPECT_EQ(TokenAt(1)->vector, a_);
  EXPECT_EQ(TokenAt(3)->vector, b_);
  // Point by point this is V(A) minus V(B): 1-0.5, 2-0.5, 3-1, 4-1 and 5-2.
  EXPECT_EQ(Values(EvaluateExpression("V(A,B)", nullptr)), (std::vector<double>{0.5, 1.5, 2, 3, 3}));

  ResetExpressionState();
  // The exponent may have leading zeros and be followed by a suffix: 1.5E3 times 1000 is 1.5e6,
  // all in one token.
  ASSERT_EQ(BuildTokenList("1.5E+003K"), 2);
  EXPECT_EQ(TokenAt(0)->value, 1.5e6);
  ResetExpressionState();
  // This is why the evaluator refuses 1.5E1234: it sees the two numbers 1.5E123 and 4 with no
  // operator between them.
  ASSERT_EQ(BuildTokenList("1.5E1234"), 3);  // the fourth exponent digit starts a new token
  EXPECT_EQ(TokenAt(0)->value, 1.5e123);
  EXPECT_EQ(TokenAt(1)->value, 4);
  ResetExpressionState();
  ASSERT_EQ(BuildTokenList("sin(v(a))"), 5);  // any case
  // The function name is kept in upper case whatever the text used.
  EXPECT_STREQ(TokenAt(0)->function, "SIN");
}

TEST_F(ExpressionTest, NamesOfThirtyTwoCharactersAndTheThirtyThird) {
  const std::string name32 = "V(" + std::string(29, 'N') + ")";  // 32 characters
  ASSERT_EQ(name32.size(), 32u);
  DataVector* v32 = AddReal(name32, {7, 7, 7, 7, 7}, time_);
  ResetExpressionState();
  ASSERT_EQ(BuildTokenList(name32), 2);
  EXPECT_EQ(TokenAt(0)->vector, v32);

  // A 33-character name: the first 32 make one token, the 33rd starts the next.
  const std::string name33 = "VOLTAGE_" + std::string(24, 'X') + "Q";
  ASSERT_EQ(name33.size(), 33u);
  DataVector* first32 = AddReal(name33.substr(0, 32), {1, 1, 1, 1, 1}, time_);
  ResetExpressionState();
  // The three tokens are the 32-character variable, Q and the end token. A variable directly
  // followed by a number is no valid expression, so the evaluation below fails in the parser, not
  // in the name lookup.
  ASSERT_EQ(BuildTokenList(name33), 3);
  EXPECT_EQ(TokenAt(0)->vector, first32);
  EXPECT_EQ(TokenAt(1)->kind, kTokNumber);  // Q, the electron charge
  boxes_->Clear();
  EXPECT_EQ(EvaluateExpression(name33, nullptr), nullptr);
  ASSERT_FALSE(boxes_->Shown().empty());
  EXPECT_EQ(boxes_->Shown()[0].text.rfind("Expression invalid state", 0), 0u);
}

TEST_F(ExpressionTest, ResultNames) {
  struct Case {
    std::string text;
    std::string name;
  };
  const std::string sixty(60, 'A');
  const Case cases[] = {
      {"VOUT2=V(A)*V(A)/50", "VOUT2"},
      {"  P LOAD  = V(A)*V(B)", "  P LOAD"},
      {"DB[V(A)]", "DB[V(A)]"},
      {"V(A)*2", "{V(A)*2}"},
      {sixty, "{" + sixty.substr(0, 55) + "..}"},
      {std::string(55, 'B'), "{" + std::string(55, 'B') + "}"},
      {std::string(70, 'N') + "=1", std::string(55, 'N')},
  };
  for (const auto& c : cases) {
    std::string name;
    // The text before = becomes the name, with trailing spaces removed and leading ones kept.
    // Without = the text goes into braces, unless it has the DB[...] form. Either way 55
    // characters of the text are the most that is kept; two dots mark a cut inside braces, but a
    // cut name before = has no mark. The return value is the length of the name.
    EXPECT_EQ(MakeExpressionResultName(c.text, &name), static_cast<int>(c.name.size())) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
  }
  DataVector* v = EvaluateExpression("VOUT2 = V(A)*V(A)", nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_STREQ(v->name, "VOUT2");
  // The record keeps the full text as entered, including the part before =, while the name holds
  // only VOUT2.
  EXPECT_STREQ(v->expressionText, "VOUT2 = V(A)*V(A)");
  EXPECT_EQ(v->xVector, time_);
  EXPECT_EQ(v->quantityKind, 1);  // a V name in a transient: voltage
  EXPECT_EQ(Values(v), (std::vector<double>{1, 4, 9, 16, 25}));
}

TEST_F(ExpressionTest, RunningFunctions) {
  DataVector* x = AddReal("X", {0, 0.5, 1, 1, 2}, nullptr, kAnalysisDcSweep);
  DataVector* y = AddReal("V(Y)", {1, 2, 4, 5, 9}, x, kAnalysisDcSweep);
  (void)y;
  // X and V(Y) are DC sweep vectors, so the context has to change to that kind for the name to be
  // found.
  SetExpressionContext(kSimulationDataClass, kAnalysisDcSweep, 0);
  // Repeated X gives +infinity; point 0 comes from the line through 1 and 2.
  const std::vector<double> d = Values(EvaluateExpression("DIFF(V(Y))", nullptr));
  ASSERT_EQ(d.size(), 5u);
  EXPECT_DOUBLE_EQ(d[1], 2);
  EXPECT_DOUBLE_EQ(d[2], 4);
  EXPECT_EQ(d[3], kInf);
  // The slope is (9-4)/(2-1) = 5. Had the repeated point replaced the stored pair, it would be
  // (9-5)/(2-1) = 4.
  EXPECT_DOUBLE_EQ(d[4], 5);  // the pair of point 2 was kept
  // Worked out, this is 2 + 4 * (-0.5) = 0: the line through points 1 and 2 extended back to X =
  // 0.
  EXPECT_DOUBLE_EQ(d[0], 2 + (4 - 2) / (1 - 0.5) * (0 - 0.5));

  // Two DIFF calls share one previous pair: at point 1 the second call finds
  // the pair the first just stored (same X), so the sum is +infinity rather
  // than 2 + 4.
  const std::vector<double> dd = Values(EvaluateExpression("DIFF(V(Y))+DIFF(2*V(Y))", nullptr));
  ASSERT_EQ(dd.size(), 5u);
  EXPECT_EQ(dd[1], kInf);
}

// The integral uses trapezoids, and the average divides it by the X range covered so far. For V(A)
// at 0.25 that is (1+2)/2*0.25 = 0.375, divided by 0.25 gives 1.5; at the first point, where the
// range is 0, the value itself is used. Two S calls keep separate sums, unlike two DIFF calls, so
// S(1)+S(2) at 0.25 is 0.25 + 0.5 = 0.75.
TEST_F(ExpressionTest, IntegralAverageAndRms) {
  struct Case {
    const char* expr;
    std::vector<double> values;
  };
  // TIME 0, .25, .5, .75, 1; V(A) 1..5.
  const Case cases[] = {
      {"S(1)", {0, 0.25, 0.5, 0.75, 1}},
      {"AVG(V(A))", {1, 1.5, 2, 2.5, 3}},
      {"RMS(-3)", {3, 3, 3, 3, 3}},
      {"S(1)+S(2)", {0, 0.75, 1.5, 2.25, 3}},
  };
  for (const auto& c : cases) {
    const std::vector<double> v = Values(EvaluateExpression(c.expr, nullptr));
    ASSERT_EQ(v.size(), c.values.size()) << c.expr;
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.values[i], 1e-12) << c.expr << " point " << i;
  }
}

TEST_F(ExpressionTest, ShortVariableRepeatsItsLastValue) {
  AddReal("V(SHORT)", {10, 20, 30}, time_);
  const std::vector<double> v = Values(EvaluateExpression("V(A)+V(SHORT)", nullptr));
  // V(SHORT) ends after three points, and its 30 is used again for the last two: 4+30 and 5+30.
  // The mismatch is reported once, not for each missing point.
  EXPECT_EQ(v, (std::vector<double>{11, 22, 33, 34, 35}));
  ASSERT_EQ(boxes_->Shown().size(), 1u);
  EXPECT_EQ(boxes_->LastText(), "Expression: V(A)+V(SHORT)\nVariable V(SHORT) has fewer data points");
}

TEST_F(ExpressionTest, ListingTablesSwitchTheExpressionToTheirClass) {
  DataVector* t1 = AddReal("TIME", {0, 1}, nullptr, kAnalysisTransient, kListingDataClass);
  AddReal("V(TAB)", {3, 4}, t1, kAnalysisTransient, kListingDataClass);
  // V(TAB) exists only in the listing class. The result therefore goes to that class as well, with
  // its TIME as X vector and two points instead of five.
  DataVector* v = EvaluateExpression("V(TAB)*2", nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->dataClass, kListingDataClass);
  EXPECT_EQ(v->xVector, t1);
  EXPECT_EQ(Values(v), (std::vector<double>{6, 8}));
}

TEST_F(ExpressionTest, RunsAndSyntaxCheck) {
  AddReal("V(A)", {10, 20, 30, 40, 50}, time_);  // run 2
  // Without a suffix the name means run 1, so the first point is 10-1 = 9 and the last 50-5 = 45.
  EXPECT_EQ(Values(EvaluateExpression("V(A)@2-V(A)", nullptr)), (std::vector<double>{9, 18, 27, 36, 45}));
  SetExpressionContext(kSimulationDataClass, kAnalysisTransient, 2);
  // A run set in the context applies to names without a suffix, so plain V(A) now reads run 2.
  EXPECT_EQ(Values(EvaluateExpression("V(A)", nullptr))[0], 10);
  // Run 0 goes back to the default, so that the checks below are not tied to run 2.
  SetExpressionContext(kSimulationDataClass, kAnalysisTransient, 0);

  boxes_->Clear();
  // The check gives only 1 or 0 and shows no box, even for an unknown name, an open parenthesis or
  // a text that is too long.
  EXPECT_EQ(CheckExpressionSyntax("X1=V(A)*V(B)+SIN(PI)"), 1);
  EXPECT_EQ(CheckExpressionSyntax("V(NOPE)"), 0);
  EXPECT_EQ(CheckExpressionSyntax("(1"), 0);
  EXPECT_EQ(CheckExpressionSyntax(std::string(257, '1')), 0);
  EXPECT_TRUE(boxes_->Shown().empty());
  // Check mode is left again: the next evaluation registers its variables.
  EXPECT_EQ(Values(EvaluateExpression("V(B)*2", nullptr)), (std::vector<double>{1, 1, 2, 2, 4}));

  // The same 257 characters that the syntax check turned down silently are reported here.
  EXPECT_EQ(EvaluateExpression(std::string(257, '1'), nullptr), nullptr);
  EXPECT_EQ(boxes_->LastText(), "Expression too long");
}

TEST_F(ExpressionTest, UserParametersComeBeforeConstants) {
  ASSERT_EQ(AddUserParameter("PI", 3.0), 1);
  ASSERT_EQ(AddUserParameter("RL", 1000.0), 1);
  // With the user's PI the product is 3 * 1000; the built-in constant would give about 3141.6.
  // Parameter names are found in lower case too.
  EXPECT_EQ(Constant("PI*rl"), 3000.0);
}

TEST_F(ExpressionTest, ConstantsNeedAnXVector) {
  // Both classes are emptied so that no X vector remains. An expression of constants takes its
  // points from one, so 1+1 cannot be evaluated without it.
  for (int c : {0, 1}) ClearDataClass(c);
  EXPECT_EQ(EvaluateExpression("1+1", nullptr), nullptr);
  EXPECT_EQ(boxes_->LastText(), "Cannot find expression X variable for:\n1+1");
}

}  // namespace
}  // namespace qv::viewer
