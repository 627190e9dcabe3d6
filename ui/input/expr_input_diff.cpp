// Derivatives and del operators, the first reading of a block: «df/dx»,
// «d/dx^2 f», «pf/px», «grad f», «vexil**F», «laplacian f».

#include <array>
#include <string_view>
#include <utility>

#include "ui/input/expr_input_grammar.h"

namespace ui {

namespace {

struct delKeyword {
  std::string_view text;
  const char* content;
};

// In this order: every keyword before each keyword that is a prefix of it.
constexpr std::array<delKeyword, 9> kDelKeywords{{
    {"vexil^2", "∇²"},
    {"laplacian", "∇²"},
    {"vexil***", "∇×"},
    {"rot", "∇×"},
    {"curl", "∇×"},
    {"vexil**", "∇⋅"},
    {"div", "∇⋅"},
    {"vexil", "∇"},
    {"grad", "∇"},
}};

}  // namespace

ExprP inputGrammar::decoratedDiffP(Input& in) {
  ExprP d = diffP(in);
  if (!d) return nullptr;
  while (ExprP decorated = decorateByNextP(in, d, false, false)) d = std::move(decorated);
  return d;
}

ExprP inputGrammar::diffP(Input& in) {
  const Input start = in;
  for (const delKeyword& k : kDelKeywords) {
    if (!in.MatchString(k.text)) continue;
    groupScope group(*this);
    ExprP operand = group.ok ? mulP(in) : nullptr;
    if (ExprP e = node(ExprType::Del, k.content, {operand ? std::move(operand) : ExprBlank()})) {
      return e;
    }
    in = start;
    return nullptr;
  }

  const auto [letter, matched] = in.MatchChars("dp");
  if (!matched) return nullptr;
  const bool partial = letter == U'p';
  // «df/dx»: the expression between the letter and the bar.
  ExprP numerator = decoratedSmallFactorP(in, false);
  if (!in.MatchString(partial ? "/p" : "/d")) {
    in = start;
    return nullptr;
  }
  ExprP variable = decoratedSmallFactorP(in, true);
  if (!variable) {
    in = start;
    return nullptr;
  }
  ExprP order, operand;
  if (numerator) {
    operand = std::move(numerator);
  } else {
    if (in.MatchString("^")) {
      order = smallFactorP(in);
      if (!order) order = ExprBlank();
    } else if (!ctx_.opts.preferSubscript) {
      order = inputNumberP(in);
    }
    groupScope group(*this);
    if (group.ok) operand = divP(in, &inputGrammar::mulP);
    if (!operand) operand = ExprBlank();
  }
  if (ExprP e = node(ExprType::Derivative, partial ? "∂" : "d",
                     {std::move(variable), std::move(order), std::move(operand)})) {
    return e;
  }
  in = start;
  return nullptr;
}

}  // namespace ui
