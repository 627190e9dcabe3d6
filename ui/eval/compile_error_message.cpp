#include "ui/eval/compile_error_message.h"

#include <array>
#include <initializer_list>

#include "ui/eval/note.h"
#include "ui/eval/quickfix.h"
#include "util/panic.h"

namespace ui {

namespace {

using noteFunction = MessageP (*)();

// The text must not be null, since a string_view cannot be made from a null pointer. Rows without
// a text must therefore be handled before they reach this call.
MessageP errorLine(std::string_view text) {
  return ErrorMessagePreset().Msg(text);
}

MessageP unknownCode() {
  return errorLine("???");
}

// Whether e is a function application named exactly one of the names.
bool appliesFunction(const ExprP& e, std::initializer_list<std::string_view> names) {
  if (!e || e->type != ExprType::Function) return false;
  for (std::string_view name : names) {
    if (e->content == name) return true;
  }
  return false;
}

// --- Compile codes 1 to 33; 7, 8 and 9 hand over to their details.

struct compileRow {
  const char* text;
  // A plain pointer, so that the table can be constexpr and a note is built only when its row is
  // used. Null means no note.
  noteFunction note;
};

// Row n belongs to code n, so rows must keep their order. Code 11, for example, gives the integer
// size message followed by numberLimitNote. Too few rows would still compile and leave null texts
// at the end.
constexpr std::array<compileRow, 34> kCompileRows{{
    {nullptr, nullptr},
    {"非対応の数式", nullptr},
    {"非対応の数式：無限和", nullptr},
    {"非対応の数式：無限積", nullptr},
    {"空欄があります", nullptr},
    {"空欄があります", nullptr},
    {"空欄があります", nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"項の個数または因数の個数が上限オーバー", nullptr},
    {"整数の大きさが上限オーバー", numberLimitNote},
    {"行列のサイズが上限オーバー", matrixLimitNote},
    {"無効な行列サイズ", nullptr},
    {"無効な正方行列サイズ", nullptr},
    {"無効な変数名", nullptr},
    {"変数名の個数が上限オーバー", nullptr},
    {"無効な添字", reservedIntegerSubscriptNameNote},
    {"無効な添字", integerSubscriptRangeNote},
    {"数字（整数）の添字は４つ以下でなければなりません", nullptr},
    {"添字に非対応の式", nullptr},
    {"物理定数は変数として使用できません", nullptr},
    {"無効な変数", nullptr},
    {"無効な変数", nullptr},
    {"無効な定義", nullptr},
    {"次元が無効あるいは基本単位の指数が上限オーバー", indirectNumberLimitNote},
    {"あいまいな表現", nullptr},
    {"無限大の使い方が正しくありません", infinityNote},
    {"上付きのプラス・マイナスの使い方が正しくありません", nullptr},
    {"等式の使い方が正しくありません", nullptr},
    {"縦線の右側の式は等式または等式のリストでなければなりません", nullptr},
    {"Σの下の式は等式でなければなりません", nullptr},
    {"∏の下の式は等式でなければなりません", nullptr},
    {"無効な偏微分", partialDiffExprNote},
}};

// --- Range codes 1 to 51.

struct rangeRow {
  const char* text;
  bool sources;  // one note line per source
  noteFunction note;
  bool menu;  // where ranges are set
};

// Indexed by code like kCompileRows. The flags add parts after the text in a fixed order: code 28
// gets its text, a line per source, then the menu note. Code 27 leaves sources false because its
// sources are labelled separately.
constexpr std::array<rangeRow, 52> kRangeRows{{
    {nullptr, false, nullptr, false},
    {"行列・ベクトルの演算にスカラーが使われています", false, nullptr, false},
    {"正方行列の演算に矩形行列が使われています", false, nullptr, false},
    {"サイズが合わない行列の積", true, nullptr, false},
    {"異なるサイズの行列・ベクトルの加算", true, nullptr, false},
    {"行列の指数は整数でなければなりません", false, nullptr, false},
    {"行列・ベクトルとスカラーの加算", false, nullptr, false},
    {"ベクトルの演算にベクトル以外のものが使われています", false, nullptr, false},
    {"実ベクトルの演算に複素ベクトルが使われています", false, nullptr, false},
    {"異なるサイズのベクトルのドット積", true, nullptr, false},
    {"３次元ベクトルの演算に３次元ベクトル以外のものが使われています", false, nullptr, false},
    {"行列にスカラーでない成分があります", false, nullptr, false},
    {"スカラーの演算に行列・ベクトルが使われています", false, nullptr, false},
    {"行列・ベクトルの積分は未対応です", false, nullptr, false},
    {"０での割り算", false, nullptr, false},
    {nullptr, false, nullptr, false},  // by function
    {nullptr, false, nullptr, false},  // by function
    {"負の数の偶数次数の冪根", false, cplxRadicalNote, false},
    {"負の数の整数でない次数の冪乗", false, cplxPowerNote, false},
    {"対数の底が複素数", false, nullptr, false},
    {"対数の底が０", false, nullptr, false},
    {"対数の底が負の数", false, nullptr, false},
    {"複素数の対数", false, cplxLogNote, false},
    {"０の対数", false, nullptr, false},
    {"負の数の対数", false, cplxLogNote, false},
    {"複素数の三角函数", false, cplxTrigNote, false},
    {"複素数の逆三角函数", false, cplxInverseTrigNote, false},
    {"右辺が左辺の値域に含まれていません", false, nullptr, true},  // labelled sources
    {"代入する値が変数の値域に含まれていません", true, nullptr, true},
    {"離散的な極限は非対応なので、整数の変数は極限に使用できません", false, nullptr, false},
    {"プラス・マイナスがついた極限条件は複素数の変数に使用できません", false, nullptr, false},
    {"極限条件が変数の値域に含まれていません", true, nullptr, false},
    {"ゼロの符号が極限変数の符号と一致しません", true, nullptr, false},
    {"無限大の符号が極限変数の符号と一致しません", true, nullptr, false},
    {"積分変数は実数でなければなりません", false, nullptr, false},
    {"積分の下端が積分変数の値域に含まれていません", true, nullptr, false},
    {"積分の上端が積分変数の値域に含まれていません", true, nullptr, false},
    {"無限大の符号が積分変数の符号と一致しません", false, nullptr, false},
    {"無限大の符号が積分変数の符号と一致しません", false, nullptr, false},
    {"添字に整数の式と整数でない式が混ざっています", false, nullptr, false},
    {"インデックス変数は整数でなければなりません", true, nullptr, true},
    {"インデックスは整数でなければなりません", true, nullptr, false},
    {"初期値がインデックスの値域に含まれていません", true, nullptr, false},
    {"最終値がインデックスの値域に含まれていません", true, nullptr, false},
    {"微分の次数は整数でなければなりません", false, nullptr, false},
    {"複素数の特殊函数", false, specialNoCplxNote, false},
    {"変数がスカラーではありません", false, nullptr, false},
    {"変数がスカラーではありません", false, nullptr, false},
    {"変数が実数ではありません", false, nullptr, false},
    {"離散的な変数", false, nullptr, false},
    {"スカラー値函数ではありません", false, nullptr, false},
    {"実数値函数ではありません", false, nullptr, false},
}};

// These numbers must match both the enum values and the row positions above: 15 and 16 are the
// rows without a text, 27 the one with labelled sides.
constexpr int kRangeComplexExponent = 15;
constexpr int kRangeComplexInverseHyperbolic = 16;
constexpr int kRangeRhsOutsideLhs = 27;

// Codes 15 and 16 are raised at the function they apply.
MessageP rangeByFunction(int code, const ExprP& first) {
  if (code == kRangeComplexExponent) {
    if (appliesFunction(first, {"exp"}))
      return Append(errorLine("複素数の指数函数"), cplxExpNote());
    if (appliesFunction(first, {"cosh", "coth", "csch", "sech", "sinh", "tanh"}))
      return Append(errorLine("複素数の双曲線函数"), cplxHyperNote());
  } else if (appliesFunction(first, {"arcosh", "arsinh", "artanh"})) {
    return Append(errorLine("複素数の逆双曲線函数"), cplxInverseHyperNote());
  }
  // Reached when first is null or applies a function not listed for the code, for instance sinh
  // with code 16.
  return unknownCode();
}

// --- Dimension codes 1 to 21.

struct dimensionRow {
  const char* text;
  bool sources;  // one note line per source
  noteFunction note;
  bool menu;  // where dimensions are set
  bool fix;
};

// Row 1 is never read, because its code returns before the lookup. Row 4 is read despite its null
// text: dimensionErrorMessage chooses the words, but the row's sources flag still adds the source
// lines.
constexpr std::array<dimensionRow, 22> kDimensionRows{{
    {nullptr, false, nullptr, false, false},
    {nullptr, false, nullptr, false, false},  // by function
    {"行列・ベクトルに次元が異なる成分があります", true, nullptr, false, false},
    {"無効な行列式", false, nullptr, false, false},
    {nullptr, true, nullptr, false, false},  // by function
    {"対数函数の入力は無次元でなければなりません", true, nullptr, false, false},
    {"三角函数の入力は無次元でなければなりません", true, nullptr, false, false},
    {"逆三角函数の入力は無次元でなければなりません", true, nullptr, false, false},
    {"対数の底は無次元でなければなりません", true, nullptr, false, false},
    {"インデックス変数は無次元でなければなりません", true, nullptr, true, false},
    {"インデックスは無次元でなければなりません", true, nullptr, false, false},
    {"総乗の中身は無次元でなければなりません", true, nullptr, false, false},
    {"特殊函数の入力は無次元でなければなりません", true, nullptr, false, false},
    {"式の次元が決定できません", false, powerDimensionNote, false, false},
    {"左辺と右辺の次元が一致しません", false, nullptr, true, true},  // labelled sources
    {"代入する値の次元が変数の次元と一致しません", true, nullptr, true, true},
    {"極限条件の次元が変数の次元と一致しません", true, nullptr, false, false},
    {"積分の上端の次元が積分変数の次元と一致しません", true, nullptr, false, false},
    {"積分の下端の次元が積分変数の次元と一致しません", true, nullptr, false, false},
    {"ヴェクシル系の演算子を使うには x y z は同じ次元を持たなければなりません", false, nullptr,
     false, false},
    {"変数の次元が指定された次元と一致しません", true, nullptr, true, false},
    {"函数の次元が指定された次元と一致しません", true, nullptr, false, false},
}};

constexpr int kDimensionSum = 1;
constexpr int kDimensionExponent = 4;
constexpr int kDimensionSidesDiffer = 14;

// A negated term is shown without its sign: the sum's terms differ in
// dimension, not in sign.
ExprP withoutNegation(const ExprP& e) {
  // Takes off only the outermost negation, so -(-a) becomes -a. The node must not be null.
  return e->type == ExprType::Negation ? e->children[0] : e;
}

MessageP quickFix(MessageP m, const std::vector<ng::DimensionErrorSource>& sources,
                  const decompileContext& c) {
  // The fix pairs the first source's expression with the second source's dimension, so it needs
  // exactly two. Otherwise, or when TryFixDim finds nothing, the message goes back unchanged.
  if (sources.size() != 2) return m;
  const std::optional<FixDim> fix = TryFixDim(sources[0].Expr, sources[1].Dimension, c);
  if (!fix) return m;
  return Append(m, quickFixMessage(*fix));
}

}  // namespace

MessageP quantityErrorMessage(quantityCompileErrorType code, std::string_view unitKey) {
  switch (code) {
    case quantityCompileErrorType::UnknownUnit:
      return ErrorMessagePreset().Msg("非対応の単位：${1}", {UnitKeySpan{std::string(unitKey)}});
    case quantityCompileErrorType::ExponentOutOfBounds:
      return Append(errorLine("単位の指数が上限オーバー"), indirectNumberLimitNote());
    case quantityCompileErrorType::ZeroDenominator:
      return errorLine("単位に分母がゼロの指数があります");
    case quantityCompileErrorType::ValueNotRepresentable:
      // The text names two limits, size and accuracy, so a note for each follows.
      return Append(Append(errorLine("数値の大きさまたは精度が制限超過"), quantityLimitNote()),
                    quantityAccuracyNote());
    default:
      return unknownCode();
  }
}

MessageP rangeErrorMessage(ng::RangeErrorType type,
                           const std::vector<ng::RangeErrorSource>& sources, const ExprP& first,
                           const decompileContext& c) {
  const int code = static_cast<int>(type);
  // operator[] does not check its index, so the code is bounded first; 0 is shut out too, as row 0
  // has a null text. With 52 rows, 51 is the last code accepted.
  if (code <= 0 || code >= static_cast<int>(kRangeRows.size())) return unknownCode();
  if (code == kRangeComplexExponent || code == kRangeComplexInverseHyperbolic)
    return rangeByFunction(code, first);
  const rangeRow& row = kRangeRows[code];
  MessageP m = errorLine(row.text);
  if (row.sources) m = Append(m, rangeNote(sources, c));
  // Takes the place of rangeNote, whose flag is false in this row, so that the sources are listed
  // once, as left and right side.
  if (code == kRangeRhsOutsideLhs) m = Append(m, rangeNote1(sources, {"左辺", "右辺"}));
  if (row.note) m = Append(m, row.note());
  if (row.menu) m = Append(m, rangeMenuNote());
  return m;
}

MessageP dimensionErrorMessage(ng::DimensionErrorType type,
                               const std::vector<ng::DimensionErrorSource>& sources,
                               const ExprP& first, const decompileContext& c) {
  const int code = static_cast<int>(type);
  if (code <= 0 || code >= static_cast<int>(kDimensionRows.size())) return unknownCode();
  // Handled before the table because first may be an inverse function, where the message speaks of
  // its input instead of a sum. Only the general sum wording lists the sources, without their
  // outer minus signs.
  if (code == kDimensionSum) {
    if (appliesFunction(first, {"Arccos", "Arcsin", "Arctan"}))
      return errorLine("逆三角函数の入力は無次元でなければなりません");
    if (appliesFunction(first, {"arcosh", "arsinh", "artanh", "Arcosh", "Arsinh", "Artanh"}))
      return errorLine("逆双曲線函数の入力は無次元でなければなりません");
    return Append(errorLine("次元が異なる量の加減"), dimensionNote(sources, c, withoutNegation));
  }
  const dimensionRow& row = kDimensionRows[code];
  const char* text = row.text;
  // The row has no text for this code, so one must be set before errorLine. sinh gives the
  // hyperbolic wording; a null first or a node that is no function gives the last one, about
  // exponents.
  if (code == kDimensionExponent) {
    if (appliesFunction(first, {"exp", "Exp"})) {
      text = "指数函数の入力は無次元でなければなりません";
    } else if (appliesFunction(first, {"cosh", "coth", "csch", "sech", "sinh", "tanh", "Cosh",
                                       "Coth", "Csch", "Sech", "Sinh", "Tanh"})) {
      text = "双曲線函数の入力は無次元でなければなりません";
    } else {
      text = "指数は無次元でなければなりません";
    }
  }
  MessageP m = errorLine(text);
  if (row.sources) m = Append(m, dimensionNote(sources, c));
  if (code == kDimensionSidesDiffer) m = Append(m, dimensionNote1(sources, {"左辺", "右辺"}));
  if (row.note) m = Append(m, row.note());
  if (row.menu) m = Append(m, dimensionMenuNote());
  // Comes last, so that an offered fix stands below the notes that explain the mismatch.
  if (row.fix) m = quickFix(std::move(m), sources, c);
  return m;
}

MessageP message(const compileError& e, const decompileContext& c) {
  util::Assert(e.failed(), "invalid usage");
  // The first highlighted node decides the wording of some range and dimension codes. With an
  // empty list it is null, which appliesFunction accepts as applying no function.
  const ExprP first = e.expr.empty() ? nullptr : e.expr.front();
  switch (e.type) {
    case compileErrorType::Quantity:
      return quantityErrorMessage(e.quantityError.type, e.quantityError.unitKey);
    case compileErrorType::Range:
      return rangeErrorMessage(e.rangeError.Type, e.rangeError.SrcList, first, c);
    case compileErrorType::Dimension:
      return dimensionErrorMessage(e.dimensionError.Type, e.dimensionError.SrcList, first, c);
    default:
      break;
  }
  // Quantity, range and dimension failures have returned by now, so the null texts of rows 7, 8
  // and 9 are not reached, and the bounds check keeps out row 0.
  const int code = static_cast<int>(e.type);
  if (code <= 0 || code >= static_cast<int>(kCompileRows.size())) return unknownCode();
  const compileRow& row = kCompileRows[code];
  MessageP m = errorLine(row.text);
  if (row.note) m = Append(m, row.note());
  return m;
}

}  // namespace ui
