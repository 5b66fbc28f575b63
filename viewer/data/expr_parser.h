// The shift-reduce loop shared by the real and the complex evaluator.
//
// The loop walks the token list of the scanner with the tables of
// expr_grammar.h; what a reduction computes comes from a Semantics class:
//
//   using Value = ...;
//   static constexpr bool kPowerAllowed;          // rule 7 has a value
//   Value Number(double);
//   Value Variable(const ExprToken&);
//   Value Binary(char op, Value left, Value right); // + - * / ^
//   Value Negate(Value);
//   Value Function(const ExprToken& function, Value argument);
//   void ReportOverflow();
//   void ReportInvalidState(unsigned state, int tokenKind);
//
// Reductions the evaluator has no meaning for (the ":" form, and "^" in
// complex expressions) pop nothing, so the table leads to the error state
// and the expression is refused with the invalid-state message.
#pragma once

#include <array>

#include "viewer/data/expr_grammar.h"
#include "viewer/data/expr_scanner.h"

namespace qv::viewer {

template <class Semantics>
int RunExprParser(Semantics& sem, typename Semantics::Value* result) {
  using Value = typename Semantics::Value;
  struct Entry {
    int state = 0;
    Value value{};
    const ExprToken* token = nullptr;
  };
  static const ExprToken kEndToken{};
  std::array<Entry, kParserStackSize> stack{};
  int top = 0;
  stack[0] = Entry{};

  RewindTokens();
  auto next = []() -> const ExprToken* {
    const ExprToken* t = NextToken();
    return t ? t : &kEndToken;
  };
  const ExprToken* token = next();

  auto push = [&](int state, Value value, const ExprToken* tok) {
    if (top + 1 >= kParserStackSize) {
      sem.ReportOverflow();
      return false;
    }
    ++top;
    stack[top] = Entry{state, value, tok};
    return true;
  };

  for (;;) {
    const ParserAction action = ExprAction(stack[top].state, token->kind);
    if (action.type == ParserAction::Accept) {
      *result = stack[top].value;
      return 1;
    }
    if (action.type == ParserAction::Shift) {
      const Value v = token->kind == kTokNumber ? sem.Number(token->value) : Value{};
      if (!push(action.target, v, token)) break;
      token = next();
      continue;
    }
    if (action.type == ParserAction::Error) break;

    const int rule = action.target;
    int length = RuleLength(rule);
    if (rule == 7 && !Semantics::kPowerAllowed) length = 0;
    Value v{};
    if (length > 0) {
      const Entry* s = &stack[top];
      switch (rule) {
        case 1: v = sem.Binary('+', s[-2].value, s[0].value); break;
        case 2: v = sem.Binary('-', s[-2].value, s[0].value); break;
        case 4: v = sem.Binary('*', s[-2].value, s[0].value); break;
        case 5: v = sem.Binary('/', s[-2].value, s[0].value); break;
        case 7: v = sem.Binary('^', s[-2].value, s[0].value); break;
        case 9: v = sem.Negate(s[0].value); break;
        case 13: v = sem.Variable(*s[0].token); break;
        case 14: v = s[-1].value; break;
        case 16: v = sem.Function(*s[-3].token, s[-1].value); break;
        default: v = s[0].value; break;
      }
    }
    top -= length;
    if (!push(ExprGoto(stack[top].state, RuleLeftSide(rule)), v, nullptr)) break;
  }
  sem.ReportInvalidState(static_cast<unsigned>(stack[top].state), token->kind);
  return 0;
}

}  // namespace qv::viewer
