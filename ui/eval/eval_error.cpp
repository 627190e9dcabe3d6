#include "ui/eval/eval_error.h"

#include "ui/eval/compile_error_message.h"
#include "ui/eval/note.h"
#include "util/panic.h"

namespace ui {

namespace {

// Placeholders count from one: ${1} takes args[0] and ${2} takes args[1].
MessageP evalErrorLine(std::string_view text, std::vector<MsgArg> args = {}) {
  return ErrorMessagePreset().Msg(text, std::move(args));
}

MessageP withNote(std::string_view error, std::string_view note) {
  return Append(evalErrorLine(error), NoteMessagePreset().Msg(note));
}

}  // namespace

MessageP message(assignmentError e) {
  switch (e) {
    case assignmentError::DoubleDefinition:
      return withNote("二重定義", "定義する変数は既に定義を持っています");
    case assignmentError::CircularDefinition:
      return withNote("循環定義", "定義式には定義する変数そのものが含まれています");
    case assignmentError::LateDefinition:
      return withNote("遅れる定義", "定義する変数は既に使われています");
    // None lands here as well, because it has no wording of its own.
    default:
      return evalErrorLine("???");
  }
}

ErrorP assignmentFailure(assignmentError e) {
  auto error = std::make_shared<Error>();
  error->Msg = message(e);
  error->Family = ErrorFamily::Assignment;
  // The code has a meaning only together with Family, since each family counts by its own enum: 1
  // means a double definition only under Assignment.
  error->Code = static_cast<std::int32_t>(e);
  return error;
}

ErrorP convertCompileError(const compileError& e, const decompileContext& c) {
  util::Assert(e.failed(), "invalid usage");
  auto error = std::make_shared<Error>();
  error->Msg = message(e, c);
  error->Highlight = e.expr;
  error->Family = ErrorFamily::Compile;
  error->Code = static_cast<std::int32_t>(e.type);
  // The blank flags build on each other: a formula with all extra variables blank gets 0x01 | 0x10
  // = 0x11, one with some of them blank 0x21, and a type not listed keeps Flags at 0.
  switch (e.type) {
    case compileErrorType::Blank:
      error->Flags = kErrorIncomplete;
      break;
    case compileErrorType::AllExtraVarsBlank:
      error->Flags = kErrorIncomplete | kErrorNoExtraVar;
      break;
    case compileErrorType::SomeExtraVarsBlank:
      error->Flags = kErrorIncomplete | kErrorSomeExtraVars;
      break;
    default:
      break;
  }
  return error;
}

namespace {

// The i-th quoted expression as a formula, or an empty text when the
// failure quotes none there.
MsgArg quoted(const ng::Error& e, std::size_t i, const decompileContext& c) {
  if (i >= e.Expr.size()) return std::string();
  return decompiledArg(e.Expr[i], c);
}

// x⁻¹ of the quoted matrix.
MsgArg inverseOfQuoted(const ng::Error& e, const decompileContext& c) {
  MsgArg matrix = quoted(e, 0, c);
  // An argument without a tree, such as the empty text for a missing quote, cannot carry an
  // exponent and is passed on as it is.
  ExprP* base = std::get_if<ExprP>(&matrix);
  if (!base) return matrix;
  // The empty third argument is the lower script and the last one the upper, so a quoted A is
  // shown as A with the exponent −1.
  return Expr3(ExprType::Scripts, std::move(*base), nullptr,
               Expr1(ExprType::Negation, Expr0(ExprType::Number, "1")));
}

MessageP notNumericMessage(const ng::Error& e, const decompileContext& c) {
  if (!e.Expr.empty()) {
    // The first quoted expression decides the wording: a symbol is an undefined variable, an
    // integral means that numeric integration is off, and the rest, including a failure that
    // quotes nothing, gets the general message.
    const ng::Expr x = e.Expr.front();
    if (x.Type == ng::ExprType::Symbol) {
      return evalErrorLine(c.config.NumericOnly ? "変数${1}が定義されていません"
                                                : "変数${1}が数値的に定義されていません",
                           {quoted(e, 0, c)});
    }
    if (ng::Integration(x.Type))
      return Append(evalErrorLine("数値積分がオフになっています"), numericIntegralNode());
  }
  return evalErrorLine("数値計算に非対応の式：${1}", {quoted(e, 0, c)});
}

}  // namespace

MessageP engineErrorMessage(const ng::Error& e, const decompileContext& c) {
  using ng::ErrorType;
  // Covers the many messages that quote just the first expression; without a quote the placeholder
  // is filled with empty text.
  const auto one = [&](std::string_view text) { return evalErrorLine(text, {quoted(e, 0, c)}); };
  switch (e.Type) {
    case ErrorType::TimeLimit:
      return evalErrorLine("タイムアウト");
    case ErrorType::TooManyOperands:
      return evalErrorLine("計算中に項の個数または因数の個数が上限オーバー");
    case ErrorType::IntegerOverflow:
      return Append(Append(evalErrorLine("整数オーバーフロー"), numberLimitNote()),
                    integerOverflowNote());
    case ErrorType::DivisionByZero:
      return one("０での割り算：${1}");
    case ErrorType::ZeroOverZero:
      return evalErrorLine("０分の０");
    case ErrorType::ZeroToZero:
      return evalErrorLine("０の０乗");
    case ErrorType::TangentUndefined:
      return one("正接函数の値が存在しません：${1}");
    case ErrorType::EvenRootOfNegative:
      return Append(one("負の数の偶数次数の冪根：${1}"), cplxRadicalNote());
    case ErrorType::NonIntegerPowerOfNegative:
      return Append(one("負の数の整数でない次数の冪乗：${1}"), cplxPowerNote());
    case ErrorType::LogBaseZero:
      return evalErrorLine("底が０の対数");
    case ErrorType::LogBaseOne:
      return evalErrorLine("底が１の対数");
    case ErrorType::LogOfZero:
      return evalErrorLine("０の対数");
    case ErrorType::LogOfNonPositive:
      return Append(one("正でない値の対数：${1}"), cplxLogNote());
    case ErrorType::ArgOfZero:
      return evalErrorLine("０の偏角");
    case ErrorType::NotDifferentiable:
      return one("微分に非対応の式：${1}");
    case ErrorType::LimitDirectionContradicts:
      return one("片側極限の方向と変数 ${1} の符号が矛盾しています");
    case ErrorType::LimitNotFound:
      return one("極限の計算に失敗：${1}");
    case ErrorType::LimitDiverges:
      return one("極限が発散：${1}");
    case ErrorType::LimitDivergesPlus:
      return one("極限が正の無限大に発散：${1}");
    case ErrorType::LimitDivergesMinus:
      return one("極限が負の無限大に発散：${1}");
    case ErrorType::NegativeDiffOrder:
      return one("マイナス階の微分：${1}");
    case ErrorType::PartialWithoutDependencies:
      return Append(Append(one("無効な偏微分：${1}"), partialDiffDepsNote()), depsMenuNote());
    case ErrorType::PartialNotConcrete:
      // The template prints the second quote before the first, but the arguments stay in the
      // engine's order.
      return evalErrorLine("${2}の${1}に関する偏微分は具体的に計算できません",
                           {quoted(e, 0, c), quoted(e, 1, c)});
    case ErrorType::IntegralEndLimitNotFound:
      return one("積分の端点での極限の評価に失敗：${1}");
    case ErrorType::IntegralDiverges:
      return one("積分が発散：${1}");
    case ErrorType::IntegralDivergesPlus:
      return one("積分が正の無限大に発散：${1}");
    case ErrorType::IntegralDivergesMinus:
      return one("積分が負の無限大に発散：${1}");
    case ErrorType::MatrixNotInvertible:
      // The engine quotes the matrix itself, while the message speaks of its inverse.
      return evalErrorLine("逆行列が存在しません：${1}", {inverseOfQuoted(e, c)});
    case ErrorType::NotNumeric:
      return notNumericMessage(e, c);
    case ErrorType::NumericIntegrationFailed:
      return evalErrorLine("数値積分に失敗しました");
    case ErrorType::UnitInvalid:
      return Append(evalErrorLine("単位が無効あるいはその成分の指数が上限オーバー"),
                    indirectNumberLimitNote());
    case ErrorType::InvalidSubscript:
      return Append(one("無効な添字：${1}"), integerSubscriptRangeNote());
    case ErrorType::AlreadyDefined:
      return one("変数${1}は既に具体的に定義されています");
    case ErrorType::UnknownFunctionOfVariable:
      return one("入力の式には変数${1}を依存する未知函数があります");
    case ErrorType::NoSeries:
    case ErrorType::SeriesHasPoles:
      return evalErrorLine("近似に失敗しました");
    case ErrorType::ArenaExhausted:
      return evalErrorLine("計算に必要なメモリが上限オーバー");
    case ErrorType::RangeInconsistent:
      return Append(one("値域の設定が矛盾しています：${1}"), rangeMenuNote());
    case ErrorType::RecursionTooDeep:
      return evalErrorLine("式の入れ子が深すぎます");
  }
  // The switch has no default, so a value matching none of its cases falls out of it and ends
  // here.
  return evalErrorLine("???");
}

ErrorP engineFailure(const ng::Error& e, const decompileContext& c) {
  auto error = std::make_shared<Error>();
  // Highlight and Flags keep their defaults: the quotes of an engine failure are engine
  // expressions, not editor nodes that could be marked.
  error->Msg = engineErrorMessage(e, c);
  error->Family = ErrorFamily::Engine;
  error->Code = static_cast<std::int32_t>(e.Type);
  return error;
}

}  // namespace ui
