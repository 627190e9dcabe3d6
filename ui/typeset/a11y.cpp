/*
 * Turns an expression tree into one line of Japanese speech by recursive descent. ExprAltText
 * makes an altTextWriter for one call; its write hands each present node to writeNode, whose cases
 * append to the shared string out and come back to write for the children. Once a node's text is
 * complete, mark adds the caret and anchor to it, so marking must follow the reading. Symbols pass
 * through symbolA11yName, units through unitAltText and builtin function names through the
 * functionReadings table.
 */
#include "ui/typeset/a11y.h"

#include <cstddef>
#include <utility>

#include "ng/units/unit.h"
#include "ui/expr/cursor.h"
#include "ui/expr/expr_lang.h"
#include "ui/typeset/displayname.h"
#include "util/panic.h"

namespace ui {

namespace {

constexpr std::string_view kNull = "[null]";

// Keys are case-sensitive, and case carries meaning: "sin" is the plain sine, "Sin" the complex
// one.
TextMap<std::string> buildFunctionReadings() {
  static constexpr std::pair<std::string_view, std::string_view> readings[] = {
      {"tr", "トレース"},
      {"det", "行列式"},
      {"exp", "エクスポネンシャル"},
      {"log", "ログ"},
      {"Arg", "偏角"},
      {"Real", "実部"},
      {"Imag", "虚部"},
      {"Exp", "複素指数"},
      {"Log", "複素対数"},
      {"sin", "サイン"},
      {"Sin", "複素正弦"},
      {"cos", "コサイン"},
      {"Cos", "複素余弦"},
      {"tan", "タンジェント"},
      {"Tan", "複素正接"},
      {"csc", "コセカント"},
      {"Csc", "複素余割"},
      {"sec", "セカント"},
      {"Sec", "複素正割"},
      {"cot", "コタンジェント"},
      {"Cot", "複素余接"},
      {"sinh", "ハイパボリック・サイン"},
      {"Sinh", "複素双曲線正弦"},
      {"cosh", "ハイパボリック・コサイン"},
      {"Cosh", "複素双曲線余弦"},
      {"tanh", "ハイパボリック・タンジェント"},
      {"Tanh", "複素双曲線正接"},
      {"csch", "ハイパボリック・コセカント"},
      {"Csch", "複素双曲線余割"},
      {"sech", "ハイパボリック・セカント"},
      {"Sech", "複素双曲線正割"},
      {"coth", "ハイパボリック・コタンジェント"},
      {"Coth", "複素双曲線余接"},
      {"arcsin", "アークサイン"},
      {"Arcsin", "複素逆正弦"},
      {"arccos", "アークコサイン"},
      {"Arccos", "複素逆余弦"},
      {"arctan", "アークタンジェント"},
      {"Arctan", "複素逆正接"},
      {"arsinh", "エリアサイン"},
      {"Arsinh", "複素双曲線逆正弦"},
      {"arcosh", "エリアコサイン"},
      {"Arcosh", "複素双曲線逆余弦"},
      {"artanh", "エリアタンジェント"},
      {"Artanh", "複素双曲線逆正接"},
      {"Aiprime", "Aiプライム"},
      {"Biprime", "Biプライム"},
  };
  TextMap<std::string> m;
  for (const auto& [name, reading] : readings) m.emplace(name, reading);
  return m;
}

// Every occurrence of `from` in s replaced by `to`.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contained `from` would not
  // be expanded again. `from` must not be empty, as an empty one is found at each position and the
  // loop would not end.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Writes readings at the end of one text, so that a reading costs the size
// of its text; only the marked nodes move text (their front marks).
class altTextWriter {
 public:
  // Keeps the pointer, so the cursors must outlive the writer; null means a reading without marks.
  explicit altTextWriter(const Cursors* cursors) : cursors_(cursors) {}

  void write(const ExprP& e) {
    if (!e) {
      out += kNull;
      return;
    }
    // An offset, not an iterator or pointer, because out may reallocate while the children are
    // appended.
    const std::size_t start = out.size();
    writeNode(*e);
    // Absent nodes have returned above, so a cursor without an expression matches nothing here.
    if (cursors_ && (e == cursors_->pos.expr || e == cursors_->anchor.expr)) mark(e, start);
  }

  std::string out;

 private:
  // An absent or missing child: a tree from a damaged document reads, it
  // does not stop the program.
  static const ExprP& child(const Expr& e, std::size_t i) {
    // Static, so that a reference to it can be returned for an index past the end.
    static const ExprP none;
    return i < e.children.size() ? e.children[i] : none;
  }
  static bool present(const Expr& e, std::size_t i) { return child(e, i) != nullptr; }

  // A missing child is spoken as "[null]"; callers for which absence is normal ask present first.
  void c(const Expr& e, std::size_t i) { write(child(e, i)); }
  void open() { out += '('; }
  void close() { out += ')'; }

  // "(" the children joined by sep ")".
  void joined(const Expr& e, std::string_view sep) {
    // The brackets come even for few children: none gives "()", one gives "(a)", and a sum of a
    // and b "(aたすb)".
    open();
    for (std::size_t i = 0; i < e.children.size(); ++i) {
      if (i > 0) out += sep;
      write(e.children[i]);
    }
    close();
  }

  // Each case returns, so the text after the switch is reached only by a type value that has no
  // case. A new kind of expression needs a case here to be read.
  void writeNode(const Expr& e) {
    switch (e.type) {
      case ExprType::Blank:
        out += "はてな";
        return;
      case ExprType::Sheet:
        sheet(e);
        return;
      case ExprType::Number:
        out += e.content;
        return;
      case ExprType::Quantity:
        quantity(e);
        return;
      case ExprType::Symbol:
        symbol(e);
        return;
      case ExprType::Fraction:
        open();
        // Japanese names the denominator first: children 1 and 2, for one half, read "(2分の1)".
        c(e, 1);
        out += "分の";
        c(e, 0);
        close();
        return;
      case ExprType::Scripts:
        scripts(e);
        return;
      case ExprType::Radical:
        // Child 0 is the degree of the root and child 1 the radicand. Without a degree x reads
        // "ルートx", with degree 3 "(3次ルートx)".
        if (!present(e, 0)) {
          out += "ルート";
          c(e, 1);
          return;
        }
        open();
        c(e, 0);
        out += "次ルート";
        c(e, 1);
        close();
        return;
      case ExprType::Negation:
        // No brackets of its own: a sum below it brings them, as in "マイナス(aたすb)".
        out += "マイナス";
        c(e, 0);
        return;
      case ExprType::Sum:
        joined(e, "たす");
        return;
      case ExprType::Product:
        joined(e, "かける");
        return;
      case ExprType::List:
        joined(e, ",");
        return;
      case ExprType::Matrix:
        matrix(e);
        return;
      case ExprType::Equation:
        // Only "=" has a word; other relations are passed on as their own sign.
        binary(e, e.content == "=" ? "イコール" : std::string_view(e.content));
        return;
      case ExprType::VectorProduct:
        binary(e, e.content == "⋅"   ? "ドット"
                  : e.content == "×" ? "クロス"
                                     : std::string_view(e.content));
        return;
      case ExprType::Substitution:
        // The opening bracket is part of this literal, and close() below pairs with it.
        out += "(代入,";
        c(e, 0);
        out += ',';
        c(e, 1);
        close();
        return;
      case ExprType::Function:
        function(e);
        return;
      case ExprType::BigOperator:
        bigOperator(e);
        return;
      case ExprType::Derivative:
        open();
        // Child 2 is the function, 0 the variable and 1 the optional order: x, 2 and f read
        // "(fのxに対する2階微分)". Without an order, "階" is left out as well.
        c(e, 2);
        out += "の";
        c(e, 0);
        out += "に対する";
        if (present(e, 1)) {
          c(e, 1);
          out += "階";
        }
        out += e.content == "∂" ? "偏微分" : "微分";
        close();
        return;
      case ExprType::Del:
        del(e);
        return;
      case ExprType::Conjugate:
        prefixed(e, "共役");
        return;
      case ExprType::ConjugateTranspose:
        prefixed(e, "共役転置");
        return;
      case ExprType::Abs:
        prefixed(e, "絶対値");
        return;
      case ExprType::Norm:
        prefixed(e, "ノルム");
        return;
      case ExprType::Infinity:
        out += "無限大";
        return;
      case ExprType::ZeroMatrix:
        out += "ゼロ行列";
        return;
      case ExprType::UnitMatrix:
        out += "単位行列";
        return;
      case ExprType::SuperPlus:
        open();
        c(e, 0);
        out += "[上付きプラス]";
        close();
        return;
      case ExprType::SuperMinus:
        open();
        c(e, 0);
        out += "[上付きマイナス]";
        close();
        return;
    }
    out += "読み上げ未対応数式";
  }

  // The leaves and the kinds with more than their children to read are
  // read out of line (noinline): only the children recurse, so each level
  // of a deep tree takes a small frame.
  [[gnu::noinline]] void symbol(const Expr& e) { out += symbolA11yName(e.content); }

  // Two rows a and b read "(ワークシート[2行],1行目:a,2行目:b)".
  [[gnu::noinline]] void sheet(const Expr& e) {
    open();
    out += "ワークシート[" + std::to_string(e.children.size()) + "行],";
    for (std::size_t i = 0; i < e.children.size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string(i + 1) + "行目:";
      write(e.children[i]);
    }
    close();
  }

  // Adds no brackets; a compound operand such as a sum has its own, which shows where the operand
  // ends.
  void prefixed(const Expr& e, std::string_view word) {
    out += word;
    c(e, 0);
  }

  void binary(const Expr& e, std::string_view op) {
    open();
    c(e, 0);
    out += op;
    c(e, 1);
    close();
  }

  [[gnu::noinline]] void quantity(const Expr& e) {
    auto [number, parts] = decodeQuantity(e.content);
    // A zero exponent says nothing: "1.5E0" is read "1.5".
    const std::size_t n = number.size();
    // At least three characters are required, so something is left before the exponent. "1.5E10"
    // keeps its exponent, since the character before its last zero is "1", not "E".
    if (n >= 3 && number[n - 1] == '0' && (number[n - 2] == 'E' || number[n - 2] == 'e'))
      number.resize(n - 2);
    out += number;
    // Must return before unitAltText, which gives "1" for no parts; a bare number would otherwise
    // end in "[1]".
    if (parts.empty()) return;
    out += '[';
    out += unitAltText(parts);
    out += ']';
  }

  // The subscript binds first: ((x[下付きi])の2じょう).
  void scripts(const Expr& e) {
    const bool sub = present(e, 1);
    const bool super = present(e, 2);
    // The brackets open in the reverse of the order they close: the superscript's pair is the
    // outer one. With a superscript alone, x squared reads "(xの2じょう)"; with neither script the
    // base stands unbracketed.
    if (super) open();
    if (sub) open();
    c(e, 0);
    if (sub) {
      out += "[下付き";
      c(e, 1);
      out += ']';
      close();
    }
    if (super) {
      out += "の";
      c(e, 2);
      out += "じょう";
      close();
    }
  }

  [[gnu::noinline]] void matrix(const Expr& e) {
    // Trees always have a column; a damaged one reads as one column.
    const std::size_t columns = e.rowSize > 0 ? static_cast<std::size_t>(e.rowSize) : 1;
    const std::size_t n = e.children.size();
    open();
    out += "行列[" + std::to_string(n / columns) + "行," + std::to_string(columns) + "列],";
    // Children are stored row by row. With two columns, child j = 2 is announced as row 2/2+1 = 2,
    // column 2%2+1 = 1.
    for (std::size_t j = 0; j < n; ++j) {
      if (j > 0) out += ',';
      out += std::to_string(j / columns + 1) + "行目," + std::to_string(j % columns + 1) + "列目:";
      write(e.children[j]);
    }
    close();
  }

  // A slot in words: "[下付き" c "]".
  void slot(const Expr& e, std::size_t i, std::string_view word) {
    // An absent slot adds nothing, where c alone would speak "[null]".
    if (!present(e, i)) return;
    out += '[';
    out += word;
    c(e, i);
    out += ']';
  }

  [[gnu::noinline]] void function(const Expr& e) {
    // The child layout depends on this lookup: a user function holds subscript, superscript and
    // argument in children 0, 1 and 2, while a builtin holds at most one script, in child 0,
    // directly before its argument.
    const auto builtin = builtinFunctions().find(e.content);
    if (builtin == builtinFunctions().end()) {
      // A user function reads its slots and its bracketed argument, so that
      // f(x), f(y) and fₐ(x) sound different.
      out += symbolA11yName(e.content);
      slot(e, 0, "下付き");
      slot(e, 1, "上付き");
      open();
      c(e, 2);
      close();
      return;
    }
    const auto reading = functionReadings().find(e.content);
    // A builtin without an entry in the readings table, such as Ai, is read by its name.
    out += reading != functionReadings().end() ? std::string_view(reading->second)
                                               : std::string_view(e.content);
    // A compound argument brings its own brackets.
    const builtinFunction f = builtin->second;
    // Child 0 has room for one script only, so a builtin declared with both stops the program.
    if (f.sub && f.super) util::Panic("unimplemented");
    if (f.sub || f.super) {
      slot(e, 0, f.sub ? "下付き" : "上付き");
      c(e, 1);
      return;
    }
    // Without a script the argument itself is child 0: "サインx".
    c(e, 0);
  }

  [[gnu::noinline]] void bigOperator(const Expr& e) {
    if (e.content == "lim") {
      out += "(極限,変数:";
      c(e, 0);
      out += ",条件:";
      c(e, 1);
      out += ',';
      c(e, 2);
      close();
    } else if (e.content == "∫") {
      out += "(積分,下端:";
      c(e, 0);
      out += ",上端:";
      c(e, 1);
      out += ',';
      // The integrand, child 3, is read before the variable, child 2, so the spoken order differs
      // from the stored one.
      c(e, 3);
      out += ",変数:";
      c(e, 2);
      close();
    } else if (e.content == "∑" || e.content == "∏") {
      open();
      out += e.content;
      // Always three parts after the sign, in stored order; a missing one reads "[null]", so the
      // commas keep their positions.
      for (std::size_t i = 0; i < 3; ++i) {
        out += ',';
        c(e, i);
      }
      close();
    } else {
      out += "読み上げ未対応数式";
    }
  }

  [[gnu::noinline]] void del(const Expr& e) {
    // The one form here with two operands; the others read their word and then child 0.
    if (e.content == "⋅∇") {
      open();
      c(e, 0);
      out += "ドットヴェクシル";
      c(e, 1);
      close();
      return;
    }
    const auto reading = delOperatorReadings().find(e.content);
    out += reading != delOperatorReadings().end() ? std::string_view(reading->second)
                                                  : std::string_view(e.content);
    c(e, 0);
  }

  // The marks of the caret and the anchor on the finished reading of e,
  // which starts at `start`: bracketed first, so a mark is next to a whole.
  void mark(const ExprP& e, std::size_t start) {
    const Cursor& pos = cursors_->pos;
    const Cursor& anchor = cursors_->anchor;
    // The size is tested first because, after an empty reading, back() would look at the preceding
    // text or at an empty string. A marked x becomes "(x)".
    if (out.size() == start || out.back() != ')') {
      out.insert(start, 1, '(');
      close();
    }
    // The anchor is marked only where it differs from the caret, so a plain caret gives one mark.
    // It is written before the caret, which therefore ends up outermost when both stand on the
    // same edge. Inserting at start moves this node's text only; the enclosing nodes start at or
    // before it, so their offsets stay valid.
    if (e == anchor.expr && !(anchor == pos)) {
      if (anchor.type)
        out += "[いかり]";
      else
        out.insert(start, "[いかり]");
    }
    if (e == pos.expr) {
      // On a blank with nothing selected the caret is spoken after it whichever edge it stands on:
      // "(はてな)[カーソル]".
      if (pos.type || (cursors_->selection.indexes.empty() && e->type == ExprType::Blank))
        out += "[カーソル]";
      else
        out.insert(start, "[カーソル]");
    }
  }

  const Cursors* cursors_;
};

}  // namespace

const TextMap<std::string>& functionReadings() {
  // Built on the first call and shared afterwards; the language makes this initialization safe
  // across threads.
  static const TextMap<std::string> m = buildFunctionReadings();
  return m;
}

std::string ExprAltText(const ExprP& e, const Cursors* cursors) {
  altTextWriter w(cursors);
  w.write(e);
  // A member is not moved implicitly on return, so the explicit move saves copying the whole text.
  return std::move(w.out);
}

std::string unitAltText(const std::vector<unitPartQ>& parts) {
  if (parts.empty()) return "1";
  std::string s;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const unitPartQ& p = parts[i];
    if (i > 0) s += ',';
    if (ng::NotExistNamedUnit(p.name)) s += "非対応単位:";
    s += p.name;
    // The exponents are compared as text. An exponent of one half on m reads "mの2分の1じょう",
    // denominator first as in fractions.
    if (p.numerator == "1" && p.denominator == "1") continue;
    s += "の";
    if (p.denominator == "1")
      s += p.numerator;
    else
      s += p.denominator + "分の" + p.numerator;
    s += "じょう";
  }
  return s;
}

std::string symbolA11yName(std::string_view name) {
  // Caught here because displaySymbolR has no rule for this name and would leave it as "hbar".
  if (name == "hbar") return "hバー";
  // Six is the length of "matrix": "matrixA" reads "#A".
  if (name.starts_with("matrix")) return "#" + symbolA11yName1(name.substr(6));
  return symbolA11yName1(name);
}

std::string symbolA11yName1(std::string_view name) {
  // Uses displaySymbolR, not displaySymbol, so "Real" stays a word instead of becoming ℜ. "xprime"
  // is first displayed as "x′" and then read "xプライム".
  return replaceAll(replaceAll(displaySymbolR(name).text, "′", "プライム"), "˙", "ドット");
}

}  // namespace ui
