// Writing engine expressions in their S-expression form.

#include "df/complex.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/symbol_code.h"
#include "ng/text/sexpr.h"
#include "ng/text/sexpr_lexical.h"

namespace ng {

namespace {

// A finite decimal as the reader reads it back as a decimal: positional
// with a point when the exponent is moderate ("1.5", "5.0", "0.0025"), else
// with an exponent ("6.6743e-11").
std::string decimalText(df::Real x) {
  // The exponent belongs to the first digit: digits 25 with exponent -3 mean 2.5e-3. The branches
  // below only decide where the point goes.
  const df::Unpacked u = x.Unpack();
  std::string out = u.Sign < 0 ? "-" : "";
  const std::string& d = u.Digits;
  const int e = u.Exponent;
  if (e < -6 || e >= 21) {
    out += d[0];
    out += '.';
    out += d.size() > 1 ? d.substr(1) : "0";
    return out + "e" + std::to_string(e);
  }
  // The digits 25 with exponent -3 get two zeros after the point, giving 0.0025.
  if (e < 0) return out + "0." + std::string(-e - 1, '0') + d;
  // This counts the digits before the point. Digits 5 with exponent 2 need three, so two zeros are
  // added, giving 500.0; digits 15 with exponent 0 need one, giving 1.5. The final ".0" matters,
  // since without a point the reader would make an integer node.
  const auto whole = static_cast<std::size_t>(e) + 1;
  if (d.size() <= whole) return out + d + std::string(whole - d.size(), '0') + ".0";
  return out + d.substr(0, whole) + "." + d.substr(whole);
}

// Builds the text by appending to out_ in one recursive walk. take moves the text out, so a
// printer serves for a single expression.
class printer {
 public:
  printer(const Memory& m, const SymbolContext* symbols, PrintOptions options)
      : m_(m), symbols_(symbols), options_(options) {}

  void expr(Expr x) {
    switch (x.Type) {
      case ExprType::Integer:
        out_ += std::to_string(x.Value);
        return flag(x);
      case ExprType::Symbol:
        // quantity writes nothing before it returns false, so symbol can still write the node. On
        // success it has already placed the flag, which in a (Qty ...) list belongs after the
        // head.
        if (IsQuantitySymbol(x.Value) && quantity(x)) return;
        symbol(x.Value);
        return flag(x);
      case ExprType::FuncName:
        out_ += "(FuncName";
        flag(x);
        out_ += ' ';
        name(x.Value);
        out_ += ')';
        return;
      default:
        break;
    }
    out_ += '(';
    out_ += KindName(x.Type);
    flag(x);
    if (x.Type == ExprType::Mat) {
      const MatrixRows rows = m_.List2(x);
      for (const ExprList row : rows) {
        out_ += " [";
        bool firstInRow = true;
        for (const Expr e : row) {
          if (!firstInRow) out_ += ' ';
          firstInRow = false;
          expr(e);
        }
        out_ += ']';
      }
      out_ += ')';
      return;
    }
    const ExprList operands = m_.Operands(x);
    // The range test relies on SymN1 to SymN4 being adjacent and in order in ExprType.
    const bool symN = x.Type >= ExprType::SymN1 && x.Type <= ExprType::SymN4;
    for (int k = 0; k < operands.size(); ++k) {
      out_ += ' ';
      const Expr e = operands[k];
      // The reader expects a plain name in first place, as in (SymN f x y). A function name with
      // any flag set goes through expr instead and becomes a (FuncName ...) list, where a "!" has
      // its place.
      if (symN && k == 0 && e.Type == ExprType::FuncName && e.Flags == 0) {
        name(e.Value);
      } else {
        expr(e);
      }
    }
    out_ += ')';
  }

  std::string take() { return std::move(out_); }

 private:
  void flag(Expr x) {
    if (options_.Flags && x.Simplified()) out_ += '!';
  }

  // The pointer refers to the string inside the symbol table's map, so nothing is copied. Null
  // covers both a missing table and an unknown id.
  const std::string* text(SymbolName32 id) const {
    if (symbols_ == nullptr) return nullptr;
    const auto it = symbols_->strMap().find(id);
    return it == symbols_->strMap().end() ? nullptr : &it->second;
  }

  void nameText(const std::string& t) {
    // A symbol whose own name is pi comes out in quotes, which keeps it apart from the constant. A
    // subscript is added by the caller after the closing quote, where the reader expects the
    // suffix.
    if (!sexpr::NeedsQuotes(t)) {
      out_ += t;
      return;
    }
    out_ += '"';
    for (const char c : t) {
      if (c == '"' || c == '\\') out_ += '\\';
      out_ += c;
    }
    out_ += '"';
  }

  void name(SymbolName32 id) {
    if (const std::string* t = text(id); t != nullptr && !t->empty()) return nameText(*t);
    out_ += '#';
    out_ += std::to_string(id);
  }

  // (Qty v units...), or the bare decimal when dimensionless; false when the
  // table has no value that reads back (absent unit, complex or not finite).
  bool quantity(Expr x) {
    if (symbols_ == nullptr) return false;
    const auto& values = symbols_->numericContext().quantitySymbolValue;
    const auto it = values.find(x.Value);
    if (it == values.end()) return false;
    const Quantity& q = it->second;
    if (!q.Unit || !q.Value.Good() || !q.Value.Y.ExactlyZero()) return false;
    const std::string value = decimalText(q.Value.X);
    // decimalText gives 5 as 5.0, so even the bare form reads back as a quantity symbol and not as
    // an integer.
    if (q.Unit->Empty()) {
      out_ += value;
      flag(x);
      return true;
    }
    out_ += "(Qty";
    flag(x);
    out_ += ' ';
    out_ += value;
    for (const auto& e : *q.Unit) {
      out_ += ' ';
      out_ += e.Key->Name;
      const auto [num, den] = Unpack(e.Value);
      // An exponent of 1 is left out and a denominator of 1 is not written, giving m, s^-2 or
      // m^1/2.
      if (num == 1 && den == 1) continue;
      out_ += '^';
      out_ += std::to_string(num);
      if (den != 1) {
        out_ += '/';
        out_ += std::to_string(den);
      }
    }
    out_ += ')';
    return true;
  }

  void symbol(std::int32_t code) {
    // These three words must match the ones NeedsQuotes lists, or a named symbol and a constant
    // could be written alike.
    if (code == kSymE) return void(out_ += 'e');
    if (code == kSymI) return void(out_ += 'i');
    if (code == kSymPi) return void(out_ += "pi");
    // The name and subscript fields are checked before decoding; a code that fails here, or whose
    // name has no text in the table, falls through to the raw form.
    if (IsEncodedSymbol(code) && symbolNameField(code) != 0 &&
        subscriptCode(code) < kSubscriptCodeLimit) {
      const DecodedSymbol d = SymbolDecode(code);
      if (const std::string* t = text(d.Name); t != nullptr && !t->empty()) {
        nameText(*t);
        if (d.Subscripts.Count > 0) {
          out_ += '_';
          // Each subscript becomes one character, which relies on its value being 0 to 9.
          for (const Int32 digit : d.Subscripts.View()) out_ += static_cast<char>('0' + digit.V);
        }
        return;
      }
    }
    out_ += '#';
    out_ += std::to_string(code);
  }

  const Memory& m_;
  const SymbolContext* symbols_;
  PrintOptions options_;
  std::string out_;
};

}  // namespace

std::string PrintExpr(const Memory& m, const SymbolContext* symbols, Expr x, PrintOptions options) {
  printer p(m, symbols, options);
  p.expr(x);
  return p.take();
}

}  // namespace ng
