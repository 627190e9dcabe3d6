// Failure messages whose wording or notes depend on where the failure was
// raised, on its sources, on the mode, and the dimension quick fix.

#include <gtest/gtest.h>

#include <any>

#include "failure_fixture.h"
#include "ng/run/error.h"
#include "ng/store/symbol_code.h"
#include "support/expect_panic.h"
#include "ui/eval/compile_error_message.h"
#include "ui/eval/eval_error.h"
#include "ui/eval/note.h"
#include "ui/eval/quickfix.h"
#include "ui/expr/expr_lang.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/node_print.h"

namespace ui::testing {
namespace {

// The function applied to x, with an empty slot for the functions that
// take one.
ExprP Fn(const char* name) {
  // Functions listed with a subscript or superscript slot need the two-argument form, with null
  // standing for the unfilled slot. Other names, including ones not in the table, take the plain
  // form.
  const ExprP x = Expr0(ExprType::Symbol, "x");
  const auto builtin = builtinFunctions().find(name);
  if (builtin != builtinFunctions().end() && (builtin->second.sub || builtin->second.super))
    return ExprF2(name, nullptr, x);
  return ExprF1(name, x);
}

class FailureMessageTest : public FailureTest {
 protected:
  // Builds the message directly from a code, so a test can pair a code with an expression or
  // sources without having to provoke the failure. The dimension helper below works the same way.
  std::string Range(ng::RangeErrorType code, const ExprP& at,
                    std::vector<ng::RangeErrorSource> sources = {}) {
    return Text(rangeErrorMessage(code, sources, at, Context()));
  }
  std::string Dimension(ng::DimensionErrorType code, const ExprP& at,
                        std::vector<ng::DimensionErrorSource> sources = {}) {
    return Text(dimensionErrorMessage(code, sources, at, Context()));
  }
  // The message of compiling a line that may be a definition.
  MessageP CompileMessage(std::string_view line) {
    // A line that compiles without failure is reported as a test failure and gives null, which is
    // why callers assert on the pointer before using it.
    outcome o;
    Compile1(line, true, &o);
    EXPECT_TRUE(err.failed()) << line;
    return err.failed() ? message(err, Context()) : nullptr;
  }
  // The context is built anew on each call, so a change to cfg made between two calls shows in the
  // second message.
  MessageP Engine(ng::Error e) { return engineErrorMessage(e, Context()); }
};

TEST_F(FailureMessageTest, RangeCodesWordedByTheFunctionTheyApply) {
  using enum ng::RangeErrorType;
  const struct {
    ng::RangeErrorType code;
    ExprP at;
    const char* text;
  } rows[] = {
      {ComplexExponent, Fn("exp"),
       "［エラー］ 複素数の指数函数; ［備考］ 複素指数は Exp 函数を使ってください"},
      // Only the lower-case names.
      {ComplexExponent, Fn("Exp"), "［エラー］ ???"},
      {ComplexExponent, Fn("tanh"),
       "［エラー］ 複素数の双曲線函数; ［備考］ 複素双曲線函数は Sinh, Cosh, Tanh, Csch, Sech, "
       "Coth "
       "を使ってください"},
      {ComplexExponent, Fn("arsinh"), "［エラー］ ???"},
      {ComplexBaseRealExponent, Fn("artanh"),
       "［エラー］ 複素数の逆双曲線函数; ［備考］ 複素逆双曲線函数は Arsinh, Arcosh, Artanh "
       "を使ってください"},
      {ComplexBaseRealExponent, Fn("exp"), "［エラー］ ???"},
  };
  for (const auto& r : rows) EXPECT_EQ(Range(r.code, r.at), r.text) << exprS(r.at);
}

TEST_F(FailureMessageTest, RangeSourcesAsNotes) {
  using enum ng::RangeErrorType;
  const ng::Range complex2x2 = ng::Matrix(ng::kRangeComplex, 2, 2);
  // The order counts. A shape failure names each source by its own expression, whereas
  // RhsOutsideLhs labels the first source as the left side and the second as the right side.
  const std::vector<ng::RangeErrorSource> two = {{X("M"), complex2x2}, {X("x"), ng::kRangeReal}};
  EXPECT_EQ(Range(MatMulShape, E("x"), two),
            "［エラー］ サイズが合わない行列の積; ［備考］ M の値域： 2×2 複素行列; ［備考］ x "
            "の値域： 実数");
  EXPECT_EQ(Range(RhsOutsideLhs, E("x"), two),
            "［エラー］ 右辺が左辺の値域に含まれていません; ［備考］ 左辺の値域： 2×2 複素行列; "
            "［備考］ 右辺の値域： 実数; ［備考］ "
            "変数の値域は「オプション」→「次元・値域・依存関係」で設定できます");
  // Labelled notes need one source per label.
  EXPECT_EQ(Range(RhsOutsideLhs, E("x"), {two[0]}),
            "［エラー］ 右辺が左辺の値域に含まれていません; ［備考］ "
            "変数の値域は「オプション」→「次元・値域・依存関係」で設定できます");
}

TEST_F(FailureMessageTest, DimensionCodesWordedByTheFunctionTheyApply) {
  using enum ng::DimensionErrorType;
  const ng::Dimension length = ng::dim1(ng::kBaseLength, 1);
  // The same source goes to each row, so a row expecting no length note shows that its wording
  // drops the sources, not that there were none.
  const std::vector<ng::DimensionErrorSource> sources = {{X("len"), length}};
  const char* lengthNote = "; ［備考］ len の次元： l ［長さ］";
  // Arcsin and Artanh turn a sum of different dimensions into a message about their input, without
  // notes. Lower-case arcsin keeps the general sum wording. For ExponentNotDimensionless both
  // spellings are reworded and the note stays, and a plain power gets the exponent wording.
  const struct {
    ng::DimensionErrorType code;
    ExprP at;
    std::string text;
  } rows[] = {
      {SumOfDifferent, Fn("Arcsin"), "［エラー］ 逆三角函数の入力は無次元でなければなりません"},
      {SumOfDifferent, Fn("Artanh"), "［エラー］ 逆双曲線函数の入力は無次元でなければなりません"},
      {SumOfDifferent, Fn("arcsin"), std::string("［エラー］ 次元が異なる量の加減") + lengthNote},
      {ExponentNotDimensionless, Fn("Exp"),
       std::string("［エラー］ 指数函数の入力は無次元でなければなりません") + lengthNote},
      {ExponentNotDimensionless, Fn("exp"),
       std::string("［エラー］ 指数函数の入力は無次元でなければなりません") + lengthNote},
      {ExponentNotDimensionless, Fn("Tanh"),
       std::string("［エラー］ 双曲線函数の入力は無次元でなければなりません") + lengthNote},
      {ExponentNotDimensionless, Fn("tanh"),
       std::string("［エラー］ 双曲線函数の入力は無次元でなければなりません") + lengthNote},
      {ExponentNotDimensionless, E("(# x : len)"),
       std::string("［エラー］ 指数は無次元でなければなりません") + lengthNote},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Dimension(r.code, r.at, sources), r.text) << exprS(r.at);
  }
  // Counts lines as well as text: the source note must be absent, not present and empty.
  EXPECT_EQ(dimensionErrorMessage(SumOfDifferent, sources, Fn("Arcsin"), Context())->Lines.size(),
            1u);
}

TEST_F(FailureMessageTest, ADifferentSumShowsNegatedTermsWithoutTheirSign) {
  // The second term has the dimension of tm whether negated or not, so the note quotes tm and not
  // (- tm).
  Compile("(+ len (- tm))");
  ASSERT_EQ(err.type, compileErrorType::Dimension);
  EXPECT_EQ(Text(message(err, Context())),
            "［エラー］ 次元が異なる量の加減; ［備考］ len の次元： l ［長さ］; ［備考］ tm "
            "の次元： t ［時間］");
}

TEST_F(FailureMessageTest, DimensionNotesShowFormulasAndKnownDescriptions) {
  // Length to the power 1/3 has no description to show, so its note ends after the formula, while
  // a dimensionless source gets both the formula 1 and a bracketed description.
  const ng::Dimension odd = ng::Dimension().WithNewPower(ng::kBaseLength, ng::ReduceF(1, 3));
  const MessageP m = dimensionNote({{X("x"), ng::Dimension()}, {X("len"), odd}}, Context());
  EXPECT_EQ(Text(m), "［備考］ x の次元： 1 ［無次元量］; ［備考］ len の次元： (# l : (/ 1 3))");
  // No sources give a null message, not an empty one, so callers can tell that there is nothing to
  // add.
  EXPECT_EQ(dimensionNote({}, Context()), nullptr);
  EXPECT_EQ(rangeNote({}, Context()), nullptr);
  EXPECT_EQ(Text(dimensionNote1({{X("x"), odd}}, {"左辺"})),
            "［備考］ 左辺の次元： (# l : (/ 1 3))");
  // Labels and sources are matched by position, so one source with two labels gives no note at
  // all.
  EXPECT_EQ(dimensionNote1({{X("x"), odd}}, {"左辺", "右辺"}), nullptr);
}

TEST_F(FailureMessageTest, NotesTellFormulasFromPlainText) {
  // The limit of integers is a formula in the note's formula colour; the
  // exponent limits are plain text.
  EXPECT_EQ(node_print::print(MessageToNode(*numberLimitNote())),
            "row8[\"［備考］\"#6 \"上限：\"#7 '2147483647'#8]");
  EXPECT_EQ(node_print::print(MessageToNode(*quantityLimitNote())),
            "col8[row8[\"［備考］\"#6 \"指数の下限：\"#7 \"-6143\"#7 \"（非正規化数：\"#7 "
            "\"-6176\"#7 \"）\"#7] "
            "row8[\"［備考］\"#6 \"指数の上限：\"#7 \"6144\"#7]]");
  // The function names of a note are one typeset list.
  EXPECT_EQ(node_print::print(MessageToNode(*cplxInverseTrigNote())),
            "row8[\"［備考］\"#6 \"複素逆三角函数は\"#7 "
            "row6[row1.5['Arcsin' ','] row1.5['Arccos' ','] 'Arctan']#7 \"を使ってください\"#7]");
  EXPECT_EQ(
      node_print::print(MessageToNode(*reservedIntegerSubscriptNameNote())),
      "row8[\"［備考］\"#6 \"添字\"#7 "
      "row6[row1.5['N'i ','] row1.5['n'i ','] row1.5['i'i ','] row1.5['j'i ','] row1.5['k'i ','] "
      "'l'i]#8 \"は整数専用\"#7]");
}

TEST_F(FailureMessageTest, AnUnknownUnitIsShownAsAUnitKey) {
  // The unit's name is split at the underscore and typeset as foo with the subscript bar, as a key
  // would be, instead of showing the raw text.
  const MessageP m = quantityErrorMessage(quantityCompileErrorType::UnknownUnit, "foo_bar");
  EXPECT_EQ(node_print::print(MessageToNode(*m)),
            "row8[\"［エラー］\"#3 \"非対応の単位：\"#4 scr3['foo'n 'bar'n _]#4]");
}

TEST_F(FailureMessageTest, QuickFixOfADefinitionOfAnotherDimension) {
  const MessageP m = CompileMessage("(= len tm)");
  ASSERT_NE(m, nullptr);
  // The text form spells out the key as a name and a count of numeric subscripts, here len and 0.
  // The typeset form checked below shows the name itself.
  EXPECT_EQ(Text(m),
            "［エラー］ 左辺と右辺の次元が一致しません; ［備考］ 左辺の次元： l ［長さ］; "
            "［備考］ 右辺の次元： t ［時間］; "
            "［備考］ 変数の次元は「オプション」→「次元・値域・依存関係」で設定できます; "
            "［修正候補］ 変数名:len,数字の添字:0個 の次元を [時間]t に設定する  実行");

  // Where quick fixes apply: five lines and the link.
  const messageNode shown = MessageToNode2(*m, kMessageQuickFixes);
  // The failure, the dimensions of both sides, the menu hint and the quick fix make five lines;
  // the fix is the last, at index 4.
  ASSERT_EQ(shown.Node->children.size(), 5u);
  EXPECT_EQ(node_print::print(shown.Node->children[4]),
            "row8[\"［修正候補］\"#9 'len'#10 \"の次元を\"#10 \"［時間］\"#10 \"に設定する \"#10 "
            "\"実行\"#34]");
  ASSERT_EQ(shown.Links.size(), 1u);
  // The link carries the fix as a std::any, and the cast throws unless it holds exactly a FixDim.
  // The proposed dimension is that of the right side, time, for the variable on the left.
  const FixDim fix = std::any_cast<FixDim>(shown.Links[0].Data);
  EXPECT_EQ(exprS(fix.Key.Name), "len");
  EXPECT_EQ(fix.Key.Arity, 0);
  EXPECT_EQ(fix.Dim, ng::dim1(ng::kBaseTime, 1));

  // Elsewhere: four lines, no link.
  const messageNode elsewhere = MessageToNode2(*m, 0);
  // Without the flag the fix line is left out altogether, not shown without its link, so the count
  // falls from five to four.
  EXPECT_EQ(elsewhere.Node->children.size(), 4u);
  EXPECT_TRUE(elsewhere.Links.empty());
}

TEST_F(FailureMessageTest, QuickFixCountsTheNumericSubscripts) {
  // The subscripts 1 and 2 count as two places, so the fix is for len with arity 2, a different
  // key from the plain len of the test above.
  const MessageP m = CompileMessage("(= (# len (& 1 2) :) tm)");
  ASSERT_NE(m, nullptr);
  const messageNode shown = MessageToNode2(*m, kMessageQuickFixes);
  ASSERT_EQ(shown.Links.size(), 1u);
  const FixDim fix = std::any_cast<FixDim>(shown.Links[0].Data);
  EXPECT_EQ(exprS(fix.Key.Name), "len");
  EXPECT_EQ(fix.Key.Arity, 2);
  // The key shows places, not the digits.
  const NodeP line = shown.Node->children.back();
  EXPECT_EQ(node_print::print(line->children[1]), "scr3['len' row6[row1.5['?' ','] '?'] _]#10");
}

TEST_F(FailureMessageTest, NoQuickFixWithoutANamedVariable) {
  using enum ng::DimensionErrorType;
  // Both messages keep the menu hint and lose only the fix. The first has two sources, but the one
  // whose dimension would be set is an application of u; the second has a variable but no other
  // side to take a dimension from.
  const ng::Dimension t = ng::dim1(ng::kBaseTime, 1);
  const char* menu = "; ［備考］ 変数の次元は「オプション」→「次元・値域・依存関係」で設定できます";
  // A function application first.
  EXPECT_EQ(
      Dimension(SubstValueDiffers, E("x"), {{X("(SymN u x y)"), ng::Dimension()}, {X("tm"), t}}),
      std::string("［エラー］ 代入する値の次元が変数の次元と一致しません; ［備考］ (# u (& x y) :) "
                  "の次元： 1 ［無次元量］; ［備考］ tm の次元： t ［時間］") +
          menu);
  // Not two sources.
  EXPECT_EQ(Dimension(SubstValueDiffers, E("x"), {{X("len"), t}}),
            std::string("［エラー］ 代入する値の次元が変数の次元と一致しません; ［備考］ len "
                        "の次元： t ［時間］") +
                menu);

  const decompileContext c = Context();
  // Being a symbol is not enough for a fix. The constant pi and a quantity stored in the scope are
  // refused although the latter is built as a symbol too, and so is the number 2.
  EXPECT_TRUE(TryFixDim(X("len"), t, c));
  EXPECT_FALSE(TryFixDim(X("pi"), t, c));
  EXPECT_FALSE(TryFixDim(ng::Expr::Symbol(scope->AddQty(ng::Quantity{})), t, c));
  EXPECT_FALSE(TryFixDim(X("2"), t, c));
  // A name id the symbol table has no text for.
  EXPECT_FALSE(TryFixDim(ng::Expr::Symbol(ng::SymbolEncode(0x7ffe, {})), t, c));
}

TEST_F(FailureMessageTest, NotNumericDependsOnTheModeAndTheQuotedPart) {
  // The same error is worded twice: normally x lacks a numeric definition, and in numeric-only
  // mode it lacks a definition.
  const ng::Error symbol(ng::ErrorType::NotNumeric, X("x"));
  EXPECT_EQ(Text(Engine(symbol)), "［エラー］ 変数 x が数値的に定義されていません");
  // The mode stays on for the rest of this test, so the integral and the application below are
  // worded under it as well.
  cfg.NumericOnly = true;
  EXPECT_EQ(Text(Engine(symbol)), "［エラー］ 変数 x が定義されていません");

  // An integral that cannot be evaluated is explained by the option that turns numeric integration
  // off, and the integral is not quoted.
  EXPECT_EQ(Text(Engine(ng::Error(ng::ErrorType::NotNumeric, X("(Int2 x (Sin x))")))),
            "［エラー］ 数値積分がオフになっています; ［備考］ "
            "数値積分は「詳細オプション」で切り替えられます");
  EXPECT_EQ(Text(Engine(ng::Error(ng::ErrorType::NotNumeric, X("(SymN u x y)")))),
            "［エラー］ 数値計算に非対応の式： (# u (& x y) :)");
}

TEST_F(FailureMessageTest, QuotedExpressionsAndEmptyPlaceholders) {
  // The error quotes the matrix alone; the message shows it raised to -1, as the inverse that does
  // not exist.
  EXPECT_EQ(Text(Engine(ng::Error(ng::ErrorType::MatrixNotInvertible, X("(Mat [1 x] [x 1])")))),
            "［エラー］ 逆行列が存在しません： (# (matrix.2x2 1 x x 1) : (- 1))");
  // Quoting nothing leaves the placeholder empty, and builds no scripts
  // node without a base.
  const MessageP inverse = Engine(ng::Error(ng::ErrorType::MatrixNotInvertible));
  EXPECT_EQ(Text(inverse), "［エラー］ 逆行列が存在しません： ");
  EXPECT_EQ(node_print::print(MessageToNode(*inverse)),
            "row8[\"［エラー］\"#3 \"逆行列が存在しません：\"#4 \"\"#4]");
  EXPECT_EQ(Text(Engine(ng::Error(ng::ErrorType::NotNumeric))),
            "［エラー］ 数値計算に非対応の式： ");
  // This message has two places, the expression and the variable. A single quoted expression fills
  // the variable's place and leaves the other empty, hence the two spaces before the particle.
  EXPECT_EQ(Text(Engine(ng::Error(ng::ErrorType::PartialNotConcrete, X("x")))),
            "［エラー］  の x に関する偏微分は具体的に計算できません");
}

TEST_F(FailureMessageTest, CompileErrorsBecomeErrorsWithHighlightAndFlags) {
  // The three blank codes share bit 0x01. All extra variables blank adds 0x10, giving 0x11, and
  // some of them blank adds 0x20, giving 0x21. The other two codes set no flag.
  const struct {
    compileErrorType code;
    ErrorFlags flags;
  } rows[] = {
      {compileErrorType::Blank, 0x01},
      {compileErrorType::AllExtraVarsBlank, 0x11},
      {compileErrorType::SomeExtraVarsBlank, 0x21},
      {compileErrorType::Unsupported, 0},
      {compileErrorType::InvalidPartial, 0},
  };
  const ExprP node = E("(+ x ?)");
  for (const auto& r : rows) {
    compileError e;
    // Passes a node together with one of its own children, so the check below shows that both are
    // kept, in order and as the same objects rather than equal copies.
    e.throwL(r.code, {node, node->children[1]});
    const ErrorP error = convertCompileError(e, Context());
    EXPECT_EQ(error->Flags, r.flags);
    ASSERT_EQ(error->Highlight.size(), 2u);
    EXPECT_EQ(error->Highlight[1], node->children[1]);  // the same nodes, by identity
    EXPECT_EQ(error->Text(), error->Msg->String());
  }
  compileError blank;
  blank.throwBlankError(node->children[1]);
  const ErrorP compile = convertCompileError(blank, Context());
  EXPECT_EQ(compile->Family, ErrorFamily::Compile);
  // A code is a number within its family, so it identifies an error only together with Family.
  EXPECT_EQ(compile->Code, 4);
  const ErrorP engine = engineFailure(ng::Error(ng::ErrorType::LogOfZero), Context());
  EXPECT_EQ(engine->Family, ErrorFamily::Engine);
  EXPECT_EQ(engine->Code, 11);
  EXPECT_EQ(engine->Text(), "［エラー］ ０の対数");
  // An engine failure has no editor nodes to point at, unlike a compile error, which carries the
  // nodes it was thrown with.
  EXPECT_TRUE(engine->Highlight.empty());
  const ErrorP definition = assignmentFailure(assignmentError::LateDefinition);
  EXPECT_EQ(definition->Family, ErrorFamily::Assignment);
  EXPECT_EQ(definition->Code, 3);
  // A compileError that was never thrown into holds no failure. Converting it or asking for its
  // message is a programming error and panics, so callers check failed() first.
  EXPECT_PANIC(convertCompileError(compileError{}, Context()), "invalid usage");
  EXPECT_PANIC(message(compileError{}, Context()), "invalid usage");
}

}  // namespace
}  // namespace ui::testing
