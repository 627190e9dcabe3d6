#include "ui/eval/note.h"

#include <optional>

#include "ng/symbols/range.h"
#include "ng/units/known_dimension.h"
#include "ui/document/var_dim.h"

namespace ui {

MsgArg decompiledArg(ng::Expr x, const decompileContext& c) {
  std::optional<ExprP> e = decompile(x, c);
  if (!e) return std::monostate{};
  return std::move(*e);
}

namespace {

MessageP note(std::string_view tmpl, std::vector<MsgArg> args = {}) {
  return NoteMessagePreset().Msg(tmpl, std::move(args));
}

// The dimension as a formula and, when known, the bracketed description.
std::vector<MsgArg> dimensionArgs(const ng::Dimension& d) {
  // The result has one argument, or two when the dimension is known; callers read the count to
  // choose a template with matching placeholders.
  std::vector<MsgArg> args{dimensionExpr(d)};
  const auto [description, known] = ng::DimensionName(d);
  if (known) args.push_back("［" + std::string(description) + "］");
  return args;
}

}  // namespace

MessageP rangeNote(const std::vector<ng::RangeErrorSource>& sources, const decompileContext& c) {
  std::vector<MessageP> lines;
  for (const ng::RangeErrorSource& s : sources)
    lines.push_back(note("${1}の値域：${2}", {decompiledArg(s.Expr, c), ng::RangeDesc(s.Range)}));
  return ConcatMessages(lines);
}

MessageP rangeNote1(const std::vector<ng::RangeErrorSource>& sources,
                    const std::vector<std::string>& labels) {
  // Sources and labels are paired by index, so a length mismatch gives up the whole note before
  // any line is built.
  if (sources.size() != labels.size()) return nullptr;
  std::vector<MessageP> lines;
  for (std::size_t i = 0; i < sources.size(); ++i)
    lines.push_back(note(labels[i] + "の値域：${1}", {ng::RangeDesc(sources[i].Range)}));
  return ConcatMessages(lines);
}

MessageP dimensionNote(const std::vector<ng::DimensionErrorSource>& sources,
                       const decompileContext& c, const ExprTransform& transform) {
  std::vector<MessageP> lines;
  for (const ng::DimensionErrorSource& s : sources) {
    MsgArg source = decompiledArg(s.Expr, c);
    if (transform) {
      // A missing value holds no ExprP, so transform is not called for it.
      if (ExprP* e = std::get_if<ExprP>(&source)) *e = transform(*e);
    }
    std::vector<MsgArg> args{std::move(source)};
    for (MsgArg& a : dimensionArgs(s.Dimension)) args.push_back(std::move(a));
    // Three arguments are source, dimension and description; two mean the dimension has no known
    // name. The choice must come before args is moved from, as its size cannot be relied on
    // afterwards.
    const char* tmpl = args.size() == 3 ? "${1}の次元：${2}${3}" : "${1}の次元：${2}";
    lines.push_back(note(tmpl, std::move(args)));
  }
  return ConcatMessages(lines);
}

MessageP dimensionNote1(const std::vector<ng::DimensionErrorSource>& sources,
                        const std::vector<std::string>& labels) {
  if (sources.size() != labels.size()) return nullptr;
  std::vector<MessageP> lines;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    std::vector<MsgArg> args = dimensionArgs(sources[i].Dimension);
    // The label is part of the template text, not an argument, so numbering starts at the
    // dimension and a known one gives 2 arguments instead of 3.
    const char* tail = args.size() == 2 ? "の次元：${1}${2}" : "の次元：${1}";
    lines.push_back(note(labels[i] + tail, std::move(args)));
  }
  return ConcatMessages(lines);
}

namespace {

ExprP largestInteger() {
  // 2^31 - 1, the top of the signed 32-bit range, held as a formula so that it takes the line's
  // formula colour.
  return Expr0(ExprType::Number, "2147483647");
}

// Turns the pair from noteFnList into one template argument, so a whole list fills a single
// placeholder.
NodeSpan fnListSpan(const std::vector<std::string>& names) {
  auto [spoken, node] = noteFnList(names);
  return NodeSpan{std::move(spoken), std::move(node)};
}

}  // namespace

MessageP numberLimitNote() {
  return note("上限：${1}", {largestInteger()});
}

MessageP indirectNumberLimitNote() {
  return note("整数の上限：${1}", {largestInteger()});
}

MessageP quantityLimitNote() {
  // Two one-line messages are joined, so each line carries its own title. The lower figures fit
  // the 34 digits of quantityAccuracyNote: -6143 - 33 = -6176.
  return Append(note("指数の下限：${1}（非正規化数：${2}）", {"-6143", "-6176"}),
                note("指数の上限：${1}", {"6144"}));
}

MessageP quantityAccuracyNote() {
  return note("有効数字：${1}桁", {"34"});
}

MessageP matrixLimitNote() {
  return note("上限：${1}", {"10×10"});
}

MessageP integerOverflowNote() {
  // Without placeholders Msg leaves the template in one piece, so the line is the title and a
  // single text element.
  return note(
      "整数の演算が直接に使われていない場合でも、内部実装がオーバーフローを発生させる可能性があり"
      "ます");
}

MessageP integerSubscriptRangeNote() {
  return note("数字の添字は０～９でなければなりません");
}

MessageP reservedIntegerSubscriptNameNote() {
  // The six names go into one List formula and fill one placeholder.
  std::vector<ExprP> names;
  for (const char* name : {"N", "n", "i", "j", "k", "l"})
    names.push_back(Expr0(ExprType::Symbol, name));
  return note("添字${1}は整数専用", {ExprL(ExprType::List, std::move(names))});
}

MessageP infinityNote() {
  return note("無限大の使用は積分区間の端や極限などの場合に限ります");
}

MessageP partialDiffExprNote() {
  return note("偏微分する函数は変数１つで指定しなければなりません");
}

MessageP partialDiffDepsNote() {
  return note("依存関係が設定されていない変数は偏微分できません");
}

MessageP depsMenuNote() {
  return note("変数の依存関係は「オプション」→「次元・値域・依存関係」で設定できます");
}

MessageP numericIntegralNode() {
  return note("数値積分は「詳細オプション」で切り替えられます");
}

MessageP powerDimensionNote() {
  return note("底が無次元でない場合、指数は数字でなければなりません");
}

MessageP specialNoCplxNote() {
  return note("特殊函数は複素数非対応です");
}

MessageP rangeMenuNote() {
  return note("変数の値域は「オプション」→「次元・値域・依存関係」で設定できます");
}

MessageP dimensionMenuNote() {
  return note("変数の次元は「オプション」→「次元・値域・依存関係」で設定できます");
}

MessageP cplxPowerNote() {
  // The names need separate placeholders because the sentence puts text between them.
  return note("複素冪乗は、明示的に複素数を使うか、${1}と${2}を使って冪乗を書き直してください",
              {noteFn("Exp"), noteFn("Log")});
}

MessageP cplxRadicalNote() {
  return note("複素冪根は、明示的に複素数を使うか、${1}と${2}を使って冪根を書き直してください",
              {noteFn("Exp"), noteFn("Log")});
}

MessageP cplxExpNote() {
  return note("複素指数は${1}函数を使ってください", {noteFn("Exp")});
}

MessageP cplxLogNote() {
  return note("複素対数は${1}函数を使ってください", {noteFn("Log")});
}

MessageP cplxTrigNote() {
  return note("複素三角函数は${1}を使ってください",
              {fnListSpan({"Sin", "Cos", "Tan", "Csc", "Sec", "Cot"})});
}

MessageP cplxHyperNote() {
  return note("複素双曲線函数は${1}を使ってください",
              {fnListSpan({"Sinh", "Cosh", "Tanh", "Csch", "Sech", "Coth"})});
}

MessageP cplxInverseTrigNote() {
  return note("複素逆三角函数は${1}を使ってください", {fnListSpan({"Arcsin", "Arccos", "Arctan"})});
}

MessageP cplxInverseHyperNote() {
  return note("複素逆双曲線函数は${1}を使ってください",
              {fnListSpan({"Arsinh", "Arcosh", "Artanh"})});
}

NodeSpan noteFn(std::string name) {
  // The node is made first, while name still holds its text; the next line moves that into the
  // spoken form.
  NodeP node = TextN(name);
  return NodeSpan{std::move(name), std::move(node)};
}

std::pair<std::string, NodeP> noteFnList(const std::vector<std::string>& names) {
  std::string spoken;
  std::vector<NodeP> nodes;
  for (const std::string& name : names) {
    // Spoken text and nodes grow side by side: {"Sin", "Cos"} gives "Sin, Cos" and a list of two
    // text nodes.
    if (!spoken.empty()) spoken += ", ";
    spoken += name;
    nodes.push_back(TextN(name));
  }
  return {std::move(spoken), ListN(std::move(nodes))};
}

}  // namespace ui
