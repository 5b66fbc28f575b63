// The expression grammar and its shift-reduce tables, shared by the real and
// the complex evaluator.
//
//   1 E = E + T     5 T = T / F     9 U = - P          13 A = variable
//   2 E = E - T     6 T = F        10 U = P            14 A = ( E )
//   3 E = T         7 F = U ^ F    11 P = var : var    15 A = number
//   4 T = T * F     8 F = U        12 P = A            16 A = function ( E )
//
// So "^" is right-associative and binds tighter than "*" and "/", and a
// unary minus binds tighter than "^" (-2^2 is 4) but cannot follow another
// unary minus (--3 is refused, -(-3) is not).
#pragma once

namespace qv::viewer {

// Token kinds of the scanner (ExprToken::kind).
enum ExprTokenKind {
  kTokPlus = 0,
  kTokMinus = 1,
  kTokTimes = 2,
  kTokDivide = 3,
  kTokPower = 4,
  kTokColon = 5,
  kTokOpen = 6,
  kTokClose = 7,
  kTokNumber = 8,
  kTokVariable = 9,
  kTokFunction = 10,
  kTokEnd = 11,
  kTokError = 12,  // scanner result only, never stored
};

// Nonterminals, the left sides of the rules.
enum ExprSymbol { kSymE = 0, kSymT, kSymF, kSymU, kSymP, kSymA };

inline constexpr int kParserErrorState = 30;
inline constexpr int kParserStackSize = 50;

struct ParserAction {
  enum Type { Error, Shift, Reduce, Accept } type = Error;
  int target = 0;  // state to push (Shift) or rule number (Reduce)
};

ParserAction ExprAction(int state, int tokenKind);
// State to push after a reduction to symbol from state; 30 for pairs the
// table does not list.
int ExprGoto(int state, ExprSymbol symbol);
ExprSymbol RuleLeftSide(int rule);
// Entries a rule pops from the stack (its right side).
int RuleLength(int rule);

}  // namespace qv::viewer
