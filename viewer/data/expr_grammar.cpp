/*
 * The tables of a shift-reduce parser for expressions, written as functions. ExprAction picks the
 * step for a state and token; after a reduction, RuleLength says how many stack entries go, and
 * ExprGoto takes the state uncovered and the symbol from RuleLeftSide to find the next state.
 * State and rule numbers are shared by all four functions, so a change in one must be carried
 * through the others.
 */
#include "viewer/data/expr_grammar.h"

namespace qv::viewer {

namespace {

ParserAction Shift(int state) { return {ParserAction::Shift, state}; }
ParserAction Reduce(int rule) { return {ParserAction::Reduce, rule}; }
ParserAction Fail() { return {}; }

// The states that expect the start of an operand.
ParserAction OperandStart(int token, bool allowMinus) {
  switch (token) {
    case kTokNumber: return Shift(10);
    case kTokVariable: return Shift(7);
    case kTokFunction: return Shift(11);
    case kTokOpen: return Shift(9);
    case kTokMinus: return allowMinus ? Shift(5) : Fail();
    default: return Fail();
  }
}

}  // namespace

// For 2+3*4 the sum waits in state 21: "*" there shifts to 14, the product is reduced first by
// rule 4, and only the end token brings rule 1, giving 14.
ParserAction ExprAction(int state, int token) {
  switch (state) {
    case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20:
      return OperandStart(token, true);
    case 1:
      if (token == kTokEnd) return {ParserAction::Accept, 0};
      if (token == kTokPlus) return Shift(12);
      if (token == kTokMinus) return Shift(13);
      return Fail();
    case 2:
      if (token == kTokTimes) return Shift(14);
      if (token == kTokDivide) return Shift(15);
      return Reduce(3);
    case 3: return Reduce(6);
    // A further "^" is shifted before anything is reduced, so powers group from the right: 2^3^2
    // is 2^9 = 512.
    case 4: return token == kTokPower ? Shift(16) : Reduce(8);
    // A minus takes a single operand and no second minus, so "--2" fails. It binds tighter than
    // "^": -2^2 is (-2)^2 = 4.
    case 5: return OperandStart(token, false);
    case 6: return Reduce(10);
    case 7: return token == kTokColon ? Shift(18) : Reduce(13);
    case 8: return Reduce(12);
    case 10: return Reduce(15);
    case 11: return token == kTokOpen ? Shift(20) : Fail();
    case 17: return Reduce(9);
    case 18: return token == kTokVariable ? Shift(26) : Fail();
    case 19:
    case 28:
      if (token == kTokPlus) return Shift(12);
      if (token == kTokMinus) return Shift(13);
      // The two closing states differ because rule 14 removes three entries, "(", expression and
      // ")", while rule 16 removes the function name as well.
      if (token == kTokClose) return Shift(state == 19 ? 27 : 29);
      return Fail();
    case 21:
    case 22:
      if (token == kTokTimes) return Shift(14);
      if (token == kTokDivide) return Shift(15);
      return Reduce(state == 21 ? 1 : 2);
    case 23: return Reduce(4);
    case 24: return Reduce(5);
    case 25: return Reduce(7);
    case 26: return Reduce(11);
    case 27: return Reduce(14);
    case 29: return Reduce(16);
    default: return Fail();  // state 30 and anything unknown
  }
}

// Here state is the one on top after the rule's entries were removed. In state 5 only an operand
// can follow, hence the 17 that completes the minus.
int ExprGoto(int state, ExprSymbol symbol) {
  switch (symbol) {
    case kSymE:
      if (state == 0) return 1;
      if (state == 9) return 19;
      if (state == 20) return 28;
      break;
    case kSymT:
      if (state == 0 || state == 9 || state == 20) return 2;
      if (state == 12) return 21;
      if (state == 13) return 22;
      break;
    case kSymF:
      if (state == 0 || state == 9 || state == 12 || state == 13 || state == 20) return 3;
      if (state == 14) return 23;
      if (state == 15) return 24;
      if (state == 16) return 25;
      break;
    case kSymU:
      if (state == 0 || state == 9 || (state >= 12 && state <= 16) || state == 20) return 4;
      break;
    case kSymP:
      if (state == 0 || state == 9 || (state >= 12 && state <= 16) || state == 20) return 6;
      if (state == 5) return 17;
      break;
    case kSymA:
      if (state == 0 || state == 5 || state == 9 || (state >= 12 && state <= 16) || state == 20) return 8;
      break;
  }
  return kParserErrorState;
}

// Relies on the rules being numbered in blocks by left side; a rule inserted in between shifts
// these limits.
ExprSymbol RuleLeftSide(int rule) {
  if (rule <= 3) return kSymE;
  if (rule <= 6) return kSymT;
  if (rule <= 8) return kSymF;
  if (rule <= 10) return kSymU;
  if (rule <= 12) return kSymP;
  return kSymA;
}

int RuleLength(int rule) {
  switch (rule) {
    case 1: case 2: case 4: case 5: case 7: case 14: return 3;
    case 9: return 2;
    case 11: return 0;  // the ":" form has no meaning; see the evaluators
    case 16: return 4;
    default: return 1;
  }
}

}  // namespace qv::viewer
