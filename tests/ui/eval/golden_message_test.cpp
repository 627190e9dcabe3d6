// The message of every code of every failure family, as its plain text and
// its number of lines. Range and dimension failures here have no sources
// (their per-source notes are tested apart) and are raised at the symbol x;
// engine failures quote x (and y as the second expression).

#include <gtest/gtest.h>

#include "failure_fixture.h"
#include "ng/run/error.h"
#include "ui/eval/compile_error_message.h"
#include "ui/eval/eval_error.h"

namespace ui::testing {
namespace {

// Holds the failure texts the user sees fixed, word for word, by walking one table of expected
// results. For each row the fixture turns a family and a plain integer code into a message, and
// the loop compares that message's line count and joined text with the row. The family decides
// which enum the integer is cast to and which message function is called, so the same number means
// different things in different families. Rows share no state and may stand in any order. A
// changed wording needs its row changed too, and a new code needs a new row, because nothing here
// derives the rows from the enums.
enum failureFamily { kCompile, kQuantity, kRange, kDimension, kEngine, kAssignment };

struct golden {
  failureFamily family;
  int code;
  // Counted apart from the text because the joined text alone cannot prove the split: lines are
  // joined by "; ", so one line containing "; " would read the same as two lines. The type matches
  // Lines.size(), which keeps the comparison free of mixed signedness.
  std::size_t lines;
  const char* text;
};

// Adds a single dispatcher to the base fixture, so the table loop needs no knowledge of how each
// family is raised.
class GoldenMessageTest : public FailureTest {
 protected:
  // Returns the message for one code of one family, or null when the family matches no case. A new
  // family needs an enumerator, a case here and rows in the table.
  MessageP Build(failureFamily f, int code) {
    // Shared by the compile, range and dimension cases, hence built before the switch. The engine
    // case quotes engine expressions, made with X, instead.
    const ExprP x = E("x");
    switch (f) {
      case kCompile: {
        // The braces around this case are needed: without them the later case labels would jump
        // past the initialization of e, which C++ rejects.
        compileError e;
        e.type = static_cast<compileErrorType>(code);
        e.expr = {x};
        // The three nested errors are filled in for every compile code, although few codes show
        // them. Code 7 prints the unit failure with foo_x, code 8 has the wording of kRange 3, and
        // code 9 that of kDimension 3. Changing one of these nested values therefore changes the
        // expected text of its row.
        e.quantityError = {quantityCompileErrorType::UnknownUnit, "foo_x"};
        e.rangeError.Type = ng::RangeErrorType::MatMulShape;
        e.dimensionError.Type = ng::DimensionErrorType::InvalidDeterminant;
        return message(e, Context());
      }
      case kQuantity:
        // The unit key is passed for every code but shows up only in the text of code 1; the other
        // quantity rows do not quote it.
        return quantityErrorMessage(static_cast<quantityCompileErrorType>(code), "foo_x");
      case kRange:
        // The empty list means no sources, so a second line in a range row comes from the code
        // itself. For example, kRange 17 still has two lines, the error and its fixed hint about
        // complex roots. The symbol x is passed along, but no range row quotes it.
        return rangeErrorMessage(static_cast<ng::RangeErrorType>(code), {}, x, Context());
      case kDimension:
        // As with ranges, the list of sources is empty, and any note in the expected text belongs
        // to the code, as in kDimension 9 with its hint about the settings.
        return dimensionErrorMessage(static_cast<ng::DimensionErrorType>(code), {}, x, Context());
      case kEngine: {
        // Kept in a variable because the same value both constructs the error and decides below
        // how many expressions it must carry.
        const auto type = static_cast<ng::ErrorType>(code);
        ng::Error e(type);
        // The error gets as many expressions as QuotedCount asks for. With a count that is neither
        // 1 nor 2 the list stays as constructed. Code 3 quotes one and ends in x, while code 22
        // quotes two and names y before x, so the order in the text need not be the order in the
        // list.
        if (ng::QuotedCount(type) == 1) e.Expr = {X("x")};
        if (ng::QuotedCount(type) == 2) e.Expr = {X("x"), X("y")};
        return engineErrorMessage(e, Context());
      }
      case kAssignment:
        // The cast also selects the overload: this message takes the assignment code alone, with
        // no expression or context.
        return message(static_cast<assignmentError>(code));
    }
    // Reached only when the value of f has no case above. The test asserts on null, so a forgotten
    // family shows up as a failure rather than a null dereference.
    return nullptr;
  }
};

// All rows run in one test, so a wrong text is reported and the loop goes on to the next row.
TEST_F(GoldenMessageTest, EveryCodeOfEveryFamily) {
  // Engine codes start at 0, those of the other families at 1. Several codes may share a wording,
  // as kCompile 4, 5 and 6 do, so a matching text does not prove that a code took its own branch.
  // Long texts are split into adjacent literals, which the language joins without adding a blank;
  // any blank needed must stand inside the quotes.
  const golden rows[] = {
      {kCompile, 1, 1, "［エラー］ 非対応の数式"},
      {kCompile, 2, 1, "［エラー］ 非対応の数式：無限和"},
      {kCompile, 3, 1, "［エラー］ 非対応の数式：無限積"},
      {kCompile, 4, 1, "［エラー］ 空欄があります"},
      {kCompile, 5, 1, "［エラー］ 空欄があります"},
      {kCompile, 6, 1, "［エラー］ 空欄があります"},
      {kCompile, 7, 1, "［エラー］ 非対応の単位： foo_x"},
      {kCompile, 8, 1, "［エラー］ サイズが合わない行列の積"},
      {kCompile, 9, 1, "［エラー］ 無効な行列式"},
      {kCompile, 10, 1, "［エラー］ 項の個数または因数の個数が上限オーバー"},
      {kCompile, 11, 2, "［エラー］ 整数の大きさが上限オーバー; ［備考］ 上限： 2147483647"},
      {kCompile, 12, 2, "［エラー］ 行列のサイズが上限オーバー; ［備考］ 上限： 10×10"},
      {kCompile, 13, 1, "［エラー］ 無効な行列サイズ"},
      {kCompile, 14, 1, "［エラー］ 無効な正方行列サイズ"},
      {kCompile, 15, 1, "［エラー］ 無効な変数名"},
      {kCompile, 16, 1, "［エラー］ 変数名の個数が上限オーバー"},
      {kCompile, 17, 2, "［エラー］ 無効な添字; ［備考］ 添字 (& N n i j k l) は整数専用"},
      {kCompile, 18, 2, "［エラー］ 無効な添字; ［備考］ 数字の添字は０～９でなければなりません"},
      {kCompile, 19, 1, "［エラー］ 数字（整数）の添字は４つ以下でなければなりません"},
      {kCompile, 20, 1, "［エラー］ 添字に非対応の式"},
      {kCompile, 21, 1, "［エラー］ 物理定数は変数として使用できません"},
      {kCompile, 22, 1, "［エラー］ 無効な変数"},
      {kCompile, 23, 1, "［エラー］ 無効な変数"},
      {kCompile, 24, 1, "［エラー］ 無効な定義"},
      {kCompile, 25, 2,
       "［エラー］ 次元が無効あるいは基本単位の指数が上限オーバー; ［備考］ 整数の上限： "
       "2147483647"},
      {kCompile, 26, 1, "［エラー］ あいまいな表現"},
      {kCompile, 27, 2,
       "［エラー］ 無限大の使い方が正しくありません; ［備考］ "
       "無限大の使用は積分区間の端や極限などの場合に限ります"},
      {kCompile, 28, 1, "［エラー］ 上付きのプラス・マイナスの使い方が正しくありません"},
      {kCompile, 29, 1, "［エラー］ 等式の使い方が正しくありません"},
      {kCompile, 30, 1, "［エラー］ 縦線の右側の式は等式または等式のリストでなければなりません"},
      {kCompile, 31, 1, "［エラー］ Σの下の式は等式でなければなりません"},
      {kCompile, 32, 1, "［エラー］ ∏の下の式は等式でなければなりません"},
      {kCompile, 33, 2,
       "［エラー］ 無効な偏微分; ［備考］ 偏微分する函数は変数１つで指定しなければなりません"},
      {kCompile, 34, 1, "［エラー］ ???"},
      {kQuantity, 1, 1, "［エラー］ 非対応の単位： foo_x"},
      {kQuantity, 2, 2, "［エラー］ 単位の指数が上限オーバー; ［備考］ 整数の上限： 2147483647"},
      {kQuantity, 3, 1, "［エラー］ 単位に分母がゼロの指数があります"},
      {kQuantity, 4, 4,
       "［エラー］ 数値の大きさまたは精度が制限超過; ［備考］ 指数の下限： -6143 （非正規化数： "
       "-6176 ）; ［備考］ 指数の上限： 6144; ［備考］ 有効数字： 34 桁"},
      {kQuantity, 5, 1, "［エラー］ ???"},
      {kRange, 1, 1, "［エラー］ 行列・ベクトルの演算にスカラーが使われています"},
      {kRange, 2, 1, "［エラー］ 正方行列の演算に矩形行列が使われています"},
      {kRange, 3, 1, "［エラー］ サイズが合わない行列の積"},
      {kRange, 4, 1, "［エラー］ 異なるサイズの行列・ベクトルの加算"},
      {kRange, 5, 1, "［エラー］ 行列の指数は整数でなければなりません"},
      {kRange, 6, 1, "［エラー］ 行列・ベクトルとスカラーの加算"},
      {kRange, 7, 1, "［エラー］ ベクトルの演算にベクトル以外のものが使われています"},
      {kRange, 8, 1, "［エラー］ 実ベクトルの演算に複素ベクトルが使われています"},
      {kRange, 9, 1, "［エラー］ 異なるサイズのベクトルのドット積"},
      {kRange, 10, 1, "［エラー］ ３次元ベクトルの演算に３次元ベクトル以外のものが使われています"},
      {kRange, 11, 1, "［エラー］ 行列にスカラーでない成分があります"},
      {kRange, 12, 1, "［エラー］ スカラーの演算に行列・ベクトルが使われています"},
      {kRange, 13, 1, "［エラー］ 行列・ベクトルの積分は未対応です"},
      {kRange, 14, 1, "［エラー］ ０での割り算"},
      {kRange, 15, 1, "［エラー］ ???"},
      {kRange, 16, 1, "［エラー］ ???"},
      {kRange, 17, 2,
       "［エラー］ 負の数の偶数次数の冪根; ［備考］ 複素冪根は、明示的に複素数を使うか、 Exp と "
       "Log を使って冪根を書き直してください"},
      {kRange, 18, 2,
       "［エラー］ 負の数の整数でない次数の冪乗; ［備考］ 複素冪乗は、明示的に複素数を使うか、 Exp "
       "と Log を使って冪乗を書き直してください"},
      {kRange, 19, 1, "［エラー］ 対数の底が複素数"},
      {kRange, 20, 1, "［エラー］ 対数の底が０"},
      {kRange, 21, 1, "［エラー］ 対数の底が負の数"},
      {kRange, 22, 2, "［エラー］ 複素数の対数; ［備考］ 複素対数は Log 函数を使ってください"},
      {kRange, 23, 1, "［エラー］ ０の対数"},
      {kRange, 24, 2, "［エラー］ 負の数の対数; ［備考］ 複素対数は Log 函数を使ってください"},
      {kRange, 25, 2,
       "［エラー］ 複素数の三角函数; ［備考］ 複素三角函数は Sin, Cos, Tan, Csc, Sec, Cot "
       "を使ってください"},
      {kRange, 26, 2,
       "［エラー］ 複素数の逆三角函数; ［備考］ 複素逆三角函数は Arcsin, Arccos, Arctan "
       "を使ってください"},
      {kRange, 27, 2,
       "［エラー］ 右辺が左辺の値域に含まれていません; ［備考］ "
       "変数の値域は「オプション」→「次元・値域・依存関係」で設定できます"},
      {kRange, 28, 2,
       "［エラー］ 代入する値が変数の値域に含まれていません; ［備考］ "
       "変数の値域は「オプション」→「次元・値域・依存関係」で設定できます"},
      {kRange, 29, 1, "［エラー］ 離散的な極限は非対応なので、整数の変数は極限に使用できません"},
      {kRange, 30, 1, "［エラー］ プラス・マイナスがついた極限条件は複素数の変数に使用できません"},
      {kRange, 31, 1, "［エラー］ 極限条件が変数の値域に含まれていません"},
      {kRange, 32, 1, "［エラー］ ゼロの符号が極限変数の符号と一致しません"},
      {kRange, 33, 1, "［エラー］ 無限大の符号が極限変数の符号と一致しません"},
      {kRange, 34, 1, "［エラー］ 積分変数は実数でなければなりません"},
      {kRange, 35, 1, "［エラー］ 積分の下端が積分変数の値域に含まれていません"},
      {kRange, 36, 1, "［エラー］ 積分の上端が積分変数の値域に含まれていません"},
      {kRange, 37, 1, "［エラー］ 無限大の符号が積分変数の符号と一致しません"},
      {kRange, 38, 1, "［エラー］ 無限大の符号が積分変数の符号と一致しません"},
      {kRange, 39, 1, "［エラー］ 添字に整数の式と整数でない式が混ざっています"},
      {kRange, 40, 2,
       "［エラー］ インデックス変数は整数でなければなりません; ［備考］ "
       "変数の値域は「オプション」→「次元・値域・依存関係」で設定できます"},
      {kRange, 41, 1, "［エラー］ インデックスは整数でなければなりません"},
      {kRange, 42, 1, "［エラー］ 初期値がインデックスの値域に含まれていません"},
      {kRange, 43, 1, "［エラー］ 最終値がインデックスの値域に含まれていません"},
      {kRange, 44, 1, "［エラー］ 微分の次数は整数でなければなりません"},
      {kRange, 45, 2, "［エラー］ 複素数の特殊函数; ［備考］ 特殊函数は複素数非対応です"},
      {kRange, 46, 1, "［エラー］ 変数がスカラーではありません"},
      {kRange, 47, 1, "［エラー］ 変数がスカラーではありません"},
      {kRange, 48, 1, "［エラー］ 変数が実数ではありません"},
      {kRange, 49, 1, "［エラー］ 離散的な変数"},
      {kRange, 50, 1, "［エラー］ スカラー値函数ではありません"},
      {kRange, 51, 1, "［エラー］ 実数値函数ではありません"},
      {kRange, 52, 1, "［エラー］ ???"},
      {kDimension, 1, 1, "［エラー］ 次元が異なる量の加減"},
      {kDimension, 2, 1, "［エラー］ 行列・ベクトルに次元が異なる成分があります"},
      {kDimension, 3, 1, "［エラー］ 無効な行列式"},
      {kDimension, 4, 1, "［エラー］ 指数は無次元でなければなりません"},
      {kDimension, 5, 1, "［エラー］ 対数函数の入力は無次元でなければなりません"},
      {kDimension, 6, 1, "［エラー］ 三角函数の入力は無次元でなければなりません"},
      {kDimension, 7, 1, "［エラー］ 逆三角函数の入力は無次元でなければなりません"},
      {kDimension, 8, 1, "［エラー］ 対数の底は無次元でなければなりません"},
      {kDimension, 9, 2,
       "［エラー］ インデックス変数は無次元でなければなりません; ［備考］ "
       "変数の次元は「オプション」→「次元・値域・依存関係」で設定できます"},
      {kDimension, 10, 1, "［エラー］ インデックスは無次元でなければなりません"},
      {kDimension, 11, 1, "［エラー］ 総乗の中身は無次元でなければなりません"},
      {kDimension, 12, 1, "［エラー］ 特殊函数の入力は無次元でなければなりません"},
      {kDimension, 13, 2,
       "［エラー］ 式の次元が決定できません; ［備考］ "
       "底が無次元でない場合、指数は数字でなければなりません"},
      {kDimension, 14, 2,
       "［エラー］ 左辺と右辺の次元が一致しません; ［備考］ "
       "変数の次元は「オプション」→「次元・値域・依存関係」で設定できます"},
      {kDimension, 15, 2,
       "［エラー］ 代入する値の次元が変数の次元と一致しません; ［備考］ "
       "変数の次元は「オプション」→「次元・値域・依存関係」で設定できます"},
      {kDimension, 16, 1, "［エラー］ 極限条件の次元が変数の次元と一致しません"},
      {kDimension, 17, 1, "［エラー］ 積分の上端の次元が積分変数の次元と一致しません"},
      {kDimension, 18, 1, "［エラー］ 積分の下端の次元が積分変数の次元と一致しません"},
      {kDimension, 19, 1,
       "［エラー］ ヴェクシル系の演算子を使うには x y z は同じ次元を持たなければなりません"},
      {kDimension, 20, 2,
       "［エラー］ 変数の次元が指定された次元と一致しません; ［備考］ "
       "変数の次元は「オプション」→「次元・値域・依存関係」で設定できます"},
      {kDimension, 21, 1, "［エラー］ 函数の次元が指定された次元と一致しません"},
      {kDimension, 22, 1, "［エラー］ ???"},
      {kEngine, 0, 1, "［エラー］ タイムアウト"},
      {kEngine, 1, 1, "［エラー］ 計算中に項の個数または因数の個数が上限オーバー"},
      {kEngine, 2, 3,
       "［エラー］ 整数オーバーフロー; ［備考］ 上限： 2147483647; ［備考］ "
       "整数の演算が直接に使われていない場合でも、内部実装がオーバーフローを発生させる可能性があり"
       "ます"},
      {kEngine, 3, 1, "［エラー］ ０での割り算： x"},
      {kEngine, 4, 1, "［エラー］ ０分の０"},
      {kEngine, 5, 1, "［エラー］ ０の０乗"},
      {kEngine, 6, 1, "［エラー］ 正接函数の値が存在しません： x"},
      {kEngine, 7, 2,
       "［エラー］ 負の数の偶数次数の冪根： x; ［備考］ 複素冪根は、明示的に複素数を使うか、 Exp "
       "と Log を使って冪根を書き直してください"},
      {kEngine, 8, 2,
       "［エラー］ 負の数の整数でない次数の冪乗： x; ［備考］ 複素冪乗は、明示的に複素数を使うか、 "
       "Exp と Log を使って冪乗を書き直してください"},
      {kEngine, 9, 1, "［エラー］ 底が０の対数"},
      {kEngine, 10, 1, "［エラー］ 底が１の対数"},
      {kEngine, 11, 1, "［エラー］ ０の対数"},
      {kEngine, 12, 2,
       "［エラー］ 正でない値の対数： x; ［備考］ 複素対数は Log 函数を使ってください"},
      {kEngine, 13, 1, "［エラー］ ０の偏角"},
      {kEngine, 14, 1, "［エラー］ 微分に非対応の式： x"},
      {kEngine, 15, 1, "［エラー］ 片側極限の方向と変数  x  の符号が矛盾しています"},
      {kEngine, 16, 1, "［エラー］ 極限の計算に失敗： x"},
      {kEngine, 17, 1, "［エラー］ 極限が発散： x"},
      {kEngine, 18, 1, "［エラー］ 極限が正の無限大に発散： x"},
      {kEngine, 19, 1, "［エラー］ 極限が負の無限大に発散： x"},
      {kEngine, 20, 1, "［エラー］ マイナス階の微分： x"},
      {kEngine, 21, 3,
       "［エラー］ 無効な偏微分： x; ［備考］ 依存関係が設定されていない変数は偏微分できません; "
       "［備考］ 変数の依存関係は「オプション」→「次元・値域・依存関係」で設定できます"},
      {kEngine, 22, 1, "［エラー］ y の x に関する偏微分は具体的に計算できません"},
      {kEngine, 23, 1, "［エラー］ 積分の端点での極限の評価に失敗： x"},
      {kEngine, 24, 1, "［エラー］ 積分が発散： x"},
      {kEngine, 25, 1, "［エラー］ 積分が正の無限大に発散： x"},
      {kEngine, 26, 1, "［エラー］ 積分が負の無限大に発散： x"},
      {kEngine, 27, 1, "［エラー］ 逆行列が存在しません： (# x : (- 1))"},
      {kEngine, 28, 1, "［エラー］ 変数 x が数値的に定義されていません"},
      {kEngine, 29, 1, "［エラー］ 数値積分に失敗しました"},
      {kEngine, 30, 2,
       "［エラー］ 単位が無効あるいはその成分の指数が上限オーバー; ［備考］ 整数の上限： "
       "2147483647"},
      {kEngine, 31, 2,
       "［エラー］ 無効な添字： x; ［備考］ 数字の添字は０～９でなければなりません"},
      {kEngine, 32, 1, "［エラー］ 変数 x は既に具体的に定義されています"},
      {kEngine, 33, 1, "［エラー］ 入力の式には変数 x を依存する未知函数があります"},
      {kEngine, 34, 1, "［エラー］ 近似に失敗しました"},
      {kEngine, 35, 1, "［エラー］ 近似に失敗しました"},
      {kEngine, 36, 1, "［エラー］ 計算に必要なメモリが上限オーバー"},
      {kEngine, 37, 2,
       "［エラー］ 値域の設定が矛盾しています： x; ［備考］ "
       "変数の値域は「オプション」→「次元・値域・依存関係」で設定できます"},
      {kEngine, 38, 1, "［エラー］ 式の入れ子が深すぎます"},
      {kEngine, 39, 1, "［エラー］ ???"},
      {kAssignment, 1, 2, "［エラー］ 二重定義; ［備考］ 定義する変数は既に定義を持っています"},
      {kAssignment, 2, 2,
       "［エラー］ 循環定義; ［備考］ 定義式には定義する変数そのものが含まれています"},
      {kAssignment, 3, 2, "［エラー］ 遅れる定義; ［備考］ 定義する変数は既に使われています"},
      {kAssignment, 4, 1, "［エラー］ ???"},
  };
  for (const golden& r : rows) {
    const MessageP m = Build(r.family, r.code);
    // Must come before the dereferences below. A failed ASSERT leaves the test function, so the
    // remaining rows are then not checked.
    ASSERT_NE(m, nullptr);
    // An EXPECT, so that the text is still compared when the count is wrong. The family is an
    // unscoped enum and prints as its number: kCompile is 0, kEngine is 4.
    EXPECT_EQ(m->Lines.size(), r.lines) << "family " << r.family << " code " << r.code;
    // Blanks count. Elements are joined by one blank, so a blank standing in the wording next to a
    // quoted expression adds to it, which is how kEngine 15 comes to have two blanks on each side
    // of x. With four lines, as in kQuantity 4, the separator "; " appears three times.
    EXPECT_EQ(m->String(), r.text) << "family " << r.family << " code " << r.code;
  }
}

}  // namespace
}  // namespace ui::testing
