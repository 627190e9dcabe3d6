// Reading the S-expression form of engine expressions: the syntax, the kind
// names and the building of expressions.

#include "ng/text/sexpr.h"

#include <array>
#include <charconv>

#include "df/text.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/matchers.h"
#include "ng/store/symbol_code.h"
#include "ng/text/sexpr_lexical.h"
#include "ng/units/unit.h"

namespace ng {

std::string SexprError::Text() const {
  return "at " + std::to_string(Offset) + ": " + Message;
}

// --- Kind names ----------------------------------------------------------------

namespace {

// The position in this table is the numeric value of the kind, so the order must follow ExprType
// exactly; both functions below cast between the two.
constexpr std::array<std::string_view, kExprTypeCount> kKindNames = {
    "Integer", "Symbol", "FuncName", "SymN1",   "SymN2", "SymN3", "SymN4",  "Pow",    "Mul",
    "Add",     "Div",    "Log",      "Sin",     "Cos",   "Tan",   "Asin",   "Acos",   "Atan",
    "Subst",   "Lim3",   "Lim3l",    "Lim3r",   "Lim2",  "Lim2l", "Lim2r",  "Sum",    "Prod",
    "Diff",    "Pdiff",  "Patom",    "Int4",    "Int3r", "Int3l", "Int2",   "Abs",    "Arg",
    "Real",    "Imag",   "Conj",     "Cexp",    "Clog",  "Mat",   "SclMul", "MatMul", "MatAdd",
    "MatPow",  "Det",    "Tr",       "Hrm",     "Norm",  "Dot",   "Crs",    "Vxl",    "VxlDot",
    "VxlCrs",  "DotVxl", "Vxl2Scl",  "Vxl2Vec", "Ai",    "Bi",    "AiDiff", "BiDiff",
};

}  // namespace

// The match is exact and case-sensitive. The general form SymN is not in the table, so buildList
// recognizes it before asking here.
std::optional<ExprType> KindFromName(std::string_view name) {
  for (int k = 0; k < kExprTypeCount; ++k) {
    if (kKindNames[k] == name) return static_cast<ExprType>(k);
  }
  return std::nullopt;
}

std::string_view KindName(ExprType type) {
  const int k = static_cast<int>(type);
  return k < kExprTypeCount ? kKindNames[k] : "?";
}

// --- Syntax --------------------------------------------------------------------------

namespace {

// Deeper nesting is refused rather than risking the stack.
constexpr int kMaxDepth = 1000;

// A recursive descent reader with p_ as its only cursor. Each reading method starts with p_ on the
// first character of its form and, on success, leaves it just past the last. The forms copy their
// text out of s_, so they may outlive the input, which must itself outlive the parser.
class parser {
 public:
  explicit parser(std::string_view text) : s_(text) {}

  // Text that holds only blanks and comments gives an empty list, not an error; Read is what
  // insists on an expression. The first bad form ends the reading and drops the forms before it.
  SexprResult<std::vector<Sexpr>> all() {
    std::vector<Sexpr> forms;
    for (;;) {
      skipBlanks();
      if (p_ == s_.size()) return {std::move(forms), {}};
      auto form = next(0);
      if (!form.Ok())
        return SexprResult<std::vector<Sexpr>>::Fail(form.Error.Offset, form.Error.Message);
      forms.push_back(std::move(*form.Value));
    }
  }

 private:
  using Result = SexprResult<Sexpr>;

  // Blanks and comments may alternate, so the loop starts over after each of them. It may stop at
  // the end of the text, which is why callers compare p_ with the size before they read a
  // character.
  void skipBlanks() {
    while (p_ < s_.size()) {
      if (s_[p_] == ';') {
        while (p_ < s_.size() && s_[p_] != '\n') ++p_;
      } else if (sexpr::IsBlank(s_[p_])) {
        ++p_;
      } else {
        return;
      }
    }
  }

  // Needs at least one character left and the blanks already skipped, because s_[p_] is read
  // without a test. The depth is the number of lists and rows around the form; it is checked in
  // list.
  Result next(int depth) {
    const auto at = static_cast<std::int32_t>(p_);
    const char c = s_[p_];
    // A list handles closing brackets before it calls this method, so this case arises only at the
    // top level, as for the last bracket of "(a))".
    if (c == ')' || c == ']') return Result::Fail(at, std::string("unexpected \"") + c + "\"");
    if (c == '(' || c == '[') return list(depth, c == '(' ? ')' : ']');
    if (c == '"') return quoted();
    Sexpr atom;
    atom.Offset = at;
    while (p_ < s_.size() && !sexpr::IsDelimiter(s_[p_])) ++p_;
    atom.Text = std::string(s_.substr(at, p_ - at));
    return {std::move(atom), {}};
  }

  // Reads up to the closer that matches the opening bracket, which also decides between List and
  // Row. The outermost list has depth 0, so 1000 nested levels are accepted and the next one
  // fails. A missing closer is reported at the opening bracket, since the end of the text would
  // not show which list is open.
  Result list(int depth, char close) {
    const auto at = static_cast<std::int32_t>(p_);
    if (depth >= kMaxDepth) return Result::Fail(at, "nesting deeper than 1000");
    ++p_;
    Sexpr out;
    out.Form = close == ')' ? Sexpr::Shape::List : Sexpr::Shape::Row;
    out.Offset = at;
    for (;;) {
      skipBlanks();
      if (p_ == s_.size()) return Result::Fail(at, std::string("missing \"") + close + "\"");
      const char c = s_[p_];
      if (c == close) {
        ++p_;
        return {std::move(out), {}};
      }
      // Brackets must pair by shape: "(a]" fails at the "]" and the message names ")" as the
      // expected closer.
      if (c == ')' || c == ']') {
        return Result::Fail(static_cast<std::int32_t>(p_),
                            std::string("\"") + c + "\" where \"" + close + "\" was expected");
      }
      auto item = next(depth + 1);
      if (!item.Ok()) return item;
      out.Items.push_back(std::move(*item.Value));
    }
  }

  // Collects the text with its escapes resolved; only a quote and a backslash can be escaped.
  // Whatever follows the closing quote up to the next delimiter is kept apart as Suffix, and
  // SplitAtom decides later whether it is readable.
  Result quoted() {
    const auto at = static_cast<std::int32_t>(p_);
    ++p_;
    Sexpr atom;
    atom.Quoted = true;
    atom.Offset = at;
    for (;;) {
      if (p_ == s_.size()) return Result::Fail(at, "missing closing quote");
      const char c = s_[p_++];
      if (c == '"') break;
      if (c == '\\') {
        if (p_ == s_.size()) return Result::Fail(at, "missing closing quote");
        const char e = s_[p_++];
        if (e != '"' && e != '\\') {
          // The cursor has already passed the backslash and the character after it, so two back is
          // the start of the escape.
          return Result::Fail(static_cast<std::int32_t>(p_ - 2), "unknown escape");
        }
        atom.Text.push_back(e);
      } else {
        atom.Text.push_back(c);
      }
    }
    const std::size_t suffix = p_;
    while (p_ < s_.size() && !sexpr::IsDelimiter(s_[p_])) ++p_;
    atom.Suffix = std::string(s_.substr(suffix, p_ - suffix));
    return {std::move(atom), {}};
  }

  std::string_view s_;
  std::size_t p_ = 0;
};

}  // namespace

SexprResult<std::vector<Sexpr>> ParseSexprs(std::string_view text) {
  return parser(text).all();
}

// --- Building ------------------------------------------------------------------------

namespace {

using ExprResult = SexprResult<Expr>;

ExprResult fail(const Sexpr& at, std::string message) {
  return ExprResult::Fail(at.Offset, std::move(message));
}

// Meant for messages only: quotes inside the text are not escaped.
std::string quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  out.append(text);
  out.push_back('"');
  return out;
}

}  // namespace

// The whole text is parsed before anything is built, so a syntax error registers no names and
// allocates no cells. When there are several forms, the error points at the second, the first one
// that should not be there.
SexprResult<Expr> SexprReader::Read(std::string_view text) {
  auto forms = ParseSexprs(text);
  if (!forms.Ok()) return ExprResult::Fail(forms.Error.Offset, forms.Error.Message);
  if (forms.Value->size() != 1) {
    const std::int32_t at = forms.Value->empty() ? 0 : (*forms.Value)[1].Offset;
    return ExprResult::Fail(at,
                            forms.Value->empty() ? "no expression" : "more than one expression");
  }
  return Build(forms.Value->front());
}

SexprResult<Expr> SexprReader::Build(const Sexpr& form) {
  if (form.Form == Sexpr::Shape::Row) return fail(form, "a bracketed row outside Mat");
  return build(form);
}

// The Mat branch of buildList takes its rows apart itself and passes only their elements here, so
// a row that arrives at this switch stands in the wrong place.
SexprResult<Expr> SexprReader::build(const Sexpr& form) {
  switch (form.Form) {
    case Sexpr::Shape::Atom:
      return buildAtom(form);
    case Sexpr::Shape::List:
      return buildList(form);
    case Sexpr::Shape::Row:
      break;
  }
  return fail(form, "a bracketed row outside Mat");
}

// Combines a name and its subscripts into a symbol code. The name and the subscript count are
// checked before the scope is touched, so a form refused for either reason registers nothing.
SexprResult<std::int32_t> SexprReader::symbolCode(const Sexpr& form, std::string_view name,
                                                  std::string_view subscripts) {
  using CodeResult = SexprResult<std::int32_t>;
  if (name.empty()) return CodeResult::Fail(form.Offset, "empty name");
  std::array<Int32, kMaxSubscripts> digits{};
  if (subscripts.size() > static_cast<std::size_t>(kMaxSubscripts)) {
    return CodeResult::Fail(form.Offset, "more than four subscripts");
  }
  // Each character is taken as one decimal digit, so the subscripts "12" become the two places 1
  // and 2, not the number twelve. The caller must pass digits only.
  for (std::size_t k = 0; k < subscripts.size(); ++k) digits[k] = Int32{subscripts[k] - '0'};
  // Lookup has to come first because New refuses a registered name. Either call marks the name as
  // used by this scope, which keeps it alive until the scope is deleted. An id of 0 can only come
  // from New when the ids have run out.
  auto [id, found] = scope_.Lookup(name);
  if (!found) id = scope_.New(name);
  if (id == 0) return CodeResult::Fail(form.Offset, "no name id left for " + quote(name));
  return {SymbolEncode(id, std::span<const Int32>(digits.data(), subscripts.size())), {}};
}

// Reads the function name of FuncName and the SymN kinds. "#12" gives the id 12 directly, while a
// text goes through Lookup or New as in symbolCode. The quoted test lets a quoted name begin with
// "#".
SexprResult<SymbolName32> SexprReader::nameId(const Sexpr& form) {
  using NameResult = SexprResult<SymbolName32>;
  if (form.Form != Sexpr::Shape::Atom) return NameResult::Fail(form.Offset, "expected a name");
  if (!form.Quoted && form.Text.starts_with('#')) {
    const auto raw = sexpr::ParseInteger(std::string_view(form.Text).substr(1));
    if (!raw || *raw <= 0 || *raw > 0xffff) {
      return NameResult::Fail(form.Offset, "a name id is 1 to 65535");
    }
    return {static_cast<SymbolName32>(*raw), {}};
  }
  const sexpr::AtomParts parts = sexpr::SplitAtom(form);
  // A function name stands for the bare name, so subscripts and the simplified flag are refused
  // here although buildAtom accepts both.
  if (!parts.Valid || parts.Flagged || !parts.Subscripts.empty() ||
      (!form.Quoted && !sexpr::IsNameStart(parts.Name))) {
    return NameResult::Fail(form.Offset, "expected a function name");
  }
  auto [id, found] = scope_.Lookup(parts.Name);
  if (!found) id = scope_.New(parts.Name);
  if (id == 0) return NameResult::Fail(form.Offset, "no name id left for " + quote(parts.Name));
  return {id, {}};
}

// The order of the tests decides what an atom means: quoted name, raw code, number, built-in
// constant, then plain name. Since quoted atoms leave first, a quoted "pi" or "2" is an ordinary
// name, while the bare forms are the constant and the integer.
SexprResult<Expr> SexprReader::buildAtom(const Sexpr& form) {
  const sexpr::AtomParts parts = sexpr::SplitAtom(form);
  if (!parts.Valid) return fail(form, "unreadable suffix " + quote(form.Suffix));
  // Every successful return goes through this helper, so the flag works alike for names, codes,
  // numbers and constants.
  const auto flagged = [&](Expr x) {
    return ExprResult{parts.Flagged ? x.WithFlags(kFlagSimplified) : x, {}};
  };
  if (form.Quoted) {
    auto code = symbolCode(form, parts.Name, parts.Subscripts);
    if (!code.Ok()) return fail(form, code.Error.Message);
    return flagged(Expr::Symbol(*code.Value));
  }
  const std::string_view t = parts.Name;
  if (t.empty()) return fail(form, "empty name");
  if (t.starts_with('#')) {
    const auto raw = sexpr::ParseInteger(t.substr(1));
    if (!raw || *raw == 0) return fail(form, "a symbol code is a non-zero 32-bit integer");
    // With input_ set, a raw code must belong to a symbol that exists; without it, any non-zero
    // code is accepted.
    if (input_ && !namesSymbol(*raw)) return fail(form, "no symbol has the code " + form.Text);
    return flagged(Expr::Symbol(*raw));
  }
  if (sexpr::LooksNumeric(t)) {
    const auto n = sexpr::ParseInteger(t);
    if (n) return flagged(Expr::Integer(*n));
    // An integer too large for ParseInteger is an error here; otherwise it would go on to the
    // decimal case and quietly become a quantity symbol.
    if (sexpr::IsIntegerText(t)) return fail(form, "integer out of range: " + std::string(t));
    const auto value = sexpr::IsDecimalText(t) ? df::parseExact(t) : std::nullopt;
    if (!value) return fail(form, "unreadable number " + quote(t));
    // A decimal has no leaf form of its own, so it becomes a new quantity symbol with the empty
    // unit. The symbol belongs to the scope and is freed with it.
    return flagged(Expr::Symbol(scope_.AddQty(Quantity{value->Complex(), EmptyUnit()})));
  }
  // The constants are recognized only without subscripts; with one, e, i and pi are registered
  // like other names.
  if (t == "e" && parts.Subscripts.empty()) return flagged(Expr::Symbol(kSymE));
  if (t == "i" && parts.Subscripts.empty()) return flagged(Expr::Symbol(kSymI));
  if (t == "pi" && parts.Subscripts.empty()) return flagged(Expr::Symbol(kSymPi));
  if (!sexpr::IsNameStart(t)) return fail(form, "unreadable atom " + quote(form.Text));
  auto code = symbolCode(form, t, parts.Subscripts);
  if (!code.Ok()) return fail(form, code.Error.Message);
  return flagged(Expr::Symbol(*code.Value));
}

// Reads the items after the head: one number, then any count of units. The caller has checked that
// the list has a head, which the subspan and the first error rely on. Unlike in buildAtom, an
// integer becomes a quantity value here too.
SexprResult<Quantity> SexprReader::quantity(const Sexpr& form) {
  using QtyResult = SexprResult<Quantity>;
  const std::span<const Sexpr> items = std::span<const Sexpr>(form.Items).subspan(1);
  if (items.empty() || items[0].Form != Sexpr::Shape::Atom || items[0].Quoted) {
    return QtyResult::Fail(form.Items[0].Offset, "Qty takes a number and named units");
  }
  const std::string_view text = items[0].Text;
  const auto value = sexpr::LooksNumeric(text) ? df::parseExact(text) : std::nullopt;
  if (!value) return QtyResult::Fail(items[0].Offset, "unreadable number " + quote(text));
  std::vector<UnitEntry> entries;
  for (const Sexpr& item : items.subspan(1)) {
    const auto p = item.Form == Sexpr::Shape::Atom && !item.Quoted ? sexpr::ParsePower(item.Text)
                                                                   : std::nullopt;
    const NamedUnit* unit = p ? LookupNamedUnit(p->Base) : nullptr;
    if (unit == nullptr) {
      return QtyResult::Fail(item.Offset, "expected a named unit with an optional exponent");
    }
    if (IsZeroF(p->Exponent)) return QtyResult::Fail(item.Offset, "a zero exponent");
    // The comparison uses the unit that was found, not its spelling. A second occurrence is
    // refused rather than added to the first exponent.
    for (const UnitEntry& e : entries) {
      if (e.Key == unit) return QtyResult::Fail(item.Offset, "a repeated unit");
    }
    entries.push_back(UnitEntry{unit, p->Exponent});
  }
  return {Quantity{value->Complex(), unitFromEntries(entries)}, {}};
}

// Qty, FuncName and Mat return from branches of their own. The other kinds collect their operands,
// settle which SymN is meant, check the count and only then allocate the node, so children always
// exist before their parent. Names and quantities registered for earlier operands stay with the
// scope when a later one fails.
SexprResult<Expr> SexprReader::buildList(const Sexpr& form) {
  if (form.Items.empty()) return fail(form, "empty list");
  const Sexpr& head = form.Items[0];
  if (head.Form != Sexpr::Shape::Atom || head.Quoted) return fail(head, "expected a kind name");
  std::string_view name = head.Text;
  // "Add!" is the kind Add with the simplified flag; the mark must go before the name is looked
  // up.
  const bool flagged = name.ends_with('!');
  if (flagged) name.remove_suffix(1);
  const std::uint8_t flags = flagged ? kFlagSimplified : 0;
  const std::span<const Sexpr> items = std::span<const Sexpr>(form.Items).subspan(1);

  // Qty is not an expression kind, so it is handled before the table lookup. Its result is a
  // symbol leaf, not a compound node.
  if (name == "Qty") {
    auto q = quantity(form);
    if (!q.Ok()) return ExprResult::Fail(q.Error.Offset, q.Error.Message);
    return {Expr::Symbol(scope_.AddQty(*q.Value)).WithFlags(flags), {}};
  }
  // SymN stands for whichever of SymN1 to SymN4 fits the arguments. SymN1 is a placeholder until
  // they have been counted.
  const bool anySymN = name == "SymN";
  const std::optional<ExprType> kind = anySymN ? ExprType::SymN1 : KindFromName(name);
  if (!kind) return fail(head, "unknown kind " + quote(name));
  const ExprType type = *kind;
  const std::string kindText(name);

  // Both names are in the kind table, so the lookup succeeds and they have to be refused
  // explicitly.
  if (type == ExprType::Integer || type == ExprType::Symbol) {
    return fail(head, "integers and symbols are written as atoms");
  }
  if (type == ExprType::FuncName) {
    if (input_) return fail(head, "a function name stands only at the head of SymN");
    if (items.size() != 1) return fail(head, "FuncName takes one name");
    auto id = nameId(items[0]);
    if (!id.Ok()) return ExprResult::Fail(id.Error.Offset, id.Error.Message);
    return {Expr::Name(*id.Value).WithFlags(flags), {}};
  }
  if (type == ExprType::Mat) {
    // Elements are kept row after row in one flat vector: "[a b] [c d]" gives a, b, c, d with cols
    // 2.
    std::vector<Expr> elements;
    std::size_t cols = 0;
    for (const Sexpr& row : items) {
      if (row.Form != Sexpr::Shape::Row) return fail(row, "Mat takes bracketed rows");
      if (row.Items.empty()) return fail(row, "empty row");
      // Zero means that no row has been seen yet. This works because an empty row has already been
      // refused, so the first row always sets a positive width.
      if (cols == 0) cols = row.Items.size();
      if (row.Items.size() != cols) return fail(row, "rows of different lengths");
      for (const Sexpr& item : row.Items) {
        auto e = build(item);
        if (!e.Ok()) return e;
        elements.push_back(*e.Value);
      }
    }
    // A single element such as "[x]" is refused as well as an empty Mat. This test and the size
    // limits must come before m_.Mat, whose failure is treated as a broken assertion, not as an
    // input error.
    if (items.empty() || elements.size() < 2) return fail(head, "Mat needs at least two elements");
    if (items.size() > kMaxMatrixSide || cols > kMaxMatrixSide) {
      return fail(head, "a matrix has at most 10 rows and 10 columns");
    }
    const auto [x, ok] = m_.Mat(static_cast<int>(cols), elements);
    util::Assert(ok, "");
    return {x.WithFlags(flags), {}};
  }

  std::vector<Expr> operands;
  operands.reserve(items.size() + 1);
  std::size_t first = 0;
  // The first item is the function's name, stored as a name cell. Setting first to 1 keeps the
  // loop below from building it again as a symbol.
  if (type >= ExprType::SymN1 && type <= ExprType::SymN4) {
    if (items.empty()) return fail(head, kindText + " takes a function name");
    auto id = nameId(items[0]);
    if (!id.Ok()) return ExprResult::Fail(id.Error.Offset, id.Error.Message);
    operands.push_back(Expr::Name(*id.Value));
    first = 1;
  }
  for (std::size_t k = first; k < items.size(); ++k) {
    auto e = build(items[k]);
    if (!e.Ok()) return e;
    operands.push_back(*e.Value);
  }

  ExprType built = type;
  if (anySymN || (type >= ExprType::SymN1 && type <= ExprType::SymN4)) {
    // The branch above has pushed the name for both the general and the numbered forms, so there
    // is at least one operand and the subtraction cannot wrap.
    const std::size_t arguments = operands.size() - 1;
    if (arguments < 1 || arguments > 4)
      return fail(head, "a function symbol takes 1 to 4 arguments");
    // SymN1 to SymN4 follow FuncName directly in the enum, so a name with two arguments gives
    // FuncName + 2, which is SymN2. This depends on that order.
    built = static_cast<ExprType>(static_cast<int>(ExprType::FuncName) + arguments);
    // Only the general SymN adapts to the count; a numbered kind must agree with it, so SymN3 with
    // two arguments fails.
    if (!anySymN && built != type) {
      return fail(head, kindText + " takes " + std::to_string(Arity(type) - 1) + " arguments");
    }
  }
  const int arity = Arity(built);
  // A negative arity marks a kind with a variable number of operands. The node stores the count in
  // a 16-bit field, so the limit must be checked before the cast below.
  if (arity < 0) {
    if (operands.size() < 2) return fail(head, kindText + " needs at least two operands");
    if (operands.size() > static_cast<std::size_t>(Memory::kMaxOperands)) {
      return fail(head, kindText + " has more than 32767 operands");
    }
    const auto n = static_cast<std::int16_t>(operands.size());
    return {Expr{built, flags, n, m_.NewL(operands)}, {}};
  }
  // For the SymN kinds the arity counts the name too, as operands does.
  if (operands.size() != static_cast<std::size_t>(arity)) {
    return fail(head, kindText + " takes " + std::to_string(arity) + " operand" +
                          (arity == 1 ? "" : "s") + ", not " + std::to_string(operands.size()));
  }
  // The operand check runs before NewAll, so a refused node takes no cells of its own. It comes
  // after the arity test because it pairs operands with the kind's layout by position.
  if (input_) {
    if (auto error = checkOperands(built, items, operands)) {
      return ExprResult::Fail(error->Offset, std::move(error->Message));
    }
  }
  // The count field stays 0 because the kind alone tells how many operands there are.
  return {Expr{built, flags, 0, m_.NewAll(operands)}, {}};
}

// Tells whether a raw code typed as "#n" belongs to a symbol that can be used in input. Of the
// built-in symbols only e, i and pi qualify.
bool SexprReader::namesSymbol(std::int32_t code) const {
  if (IsBuiltinSymbol(code)) return code == kSymE || code == kSymI || code == kSymPi;
  if (IsEncodedSymbol(code)) {
    const SymbolContext* symbols = scope_.context();
    // The context is null once the scope has been deleted, and then no encoded code names
    // anything. Otherwise the subscript part must be in range and the name id registered.
    return symbols != nullptr && subscriptCode(code) < kSubscriptCodeLimit &&
           symbols->strMap().contains(symbolNameField(code));
  }
  if (IsQuantitySymbol(code)) return scope_.NumericContext().quantitySymbolValue.contains(code);
  return false;  // temporaries belong to the engine
}

// Returns an error for the first operand that has to be a name and is not, or nullopt when all
// fit. The error takes its offset from items[k], so both spans must run in step; they do, because
// each item has produced exactly one operand, the function name included.
std::optional<SexprError> SexprReader::checkOperands(ExprType type, std::span<const Sexpr> items,
                                                     std::span<const Expr> operands) const {
  // A function symbol counts as a name as well as an encoded symbol does; an integer or a sum does
  // not.
  const auto isName = [](Expr x) {
    return (x.Type == ExprType::Symbol && IsEncodedSymbol(x.Value)) || IsSymN(x);
  };
  const ChildLayout& roles = Layout(type);
  for (std::size_t k = 0; k < operands.size(); ++k) {
    const Expr x = operands[k];
    // The last operand of Patom follows its own rule: a name or another Patom, whatever the layout
    // says. Everywhere else only the places that the layout marks with Var are restricted.
    const bool ok = type == ExprType::Patom && k + 1 == operands.size()
                        ? isName(x) || x.Type == ExprType::Patom
                        : !Var(roles[k]) || isName(x);
    if (ok) continue;
    return SexprError{items[k].Offset, "operand " + std::to_string(k + 1) + " of " +
                                           std::string(KindName(type)) +
                                           " is not a name: " + PrintExpr(m_, scope_.context(), x)};
  }
  return std::nullopt;
}

}  // namespace ng
