/*
 * Turns symbol nodes and subscripted symbols of an editor tree into engine symbol codes or indexed
 * symbol expressions. The fixed path (compileSymbol and its numbered variants) gives a code, and
 * the parameter path (compileParamSymbol and its variants) gives an expression whose subscripts
 * are themselves translated. Both try the multi-part name first and then go through
 * compileSymbolName, which settles the built-ins, refuses function names and registers new names
 * in the scope. A 0 from the fixed path means either a recorded failure or another form, so
 * callers that need to tell them apart must look at the error record.
 */
#include "ui/compile/compile_symbol.h"

#include "ng/store/builtin_symbols.h"
#include "ng/store/symbol_code.h"
#include "ui/compile/compile.h"
#include "ui/expr/expr_lang.h"
#include "util/text.h"

namespace ui {

namespace {

bool isSymbol(const ExprP& e) {
  return e != nullptr && e->type == ExprType::Symbol;
}

// Children are base, subscript and superscript. Just the superscript is tested here, so the
// subscript may still be null.
bool isPlainScripts(const ExprP& e) {
  return e->type == ExprType::Scripts && e->children[2] == nullptr;
}

}  // namespace

// A bare symbol serves as name node and whole node at once. Scripts with a superscript give 0 with
// nothing recorded, since they denote a power and not a name.
std::int32_t compileSymbol(const ExprP& e, compileContext& c) {
  if (e->type == ExprType::Symbol) return compileSymbol2(e->content, e, nullptr, e, c);
  if (isPlainScripts(e)) return compileSymbol1(e->children[0], e->children[1], e, c);
  return 0;
}

std::int32_t compileSymbol1(const ExprP& base, const ExprP& subscript, const ExprP& whole,
                            compileContext& c) {
  if (!isSymbol(base)) return 0;
  return compileSymbol2(base->content, base, subscript, whole, c);
}

std::int32_t compileSymbol2(std::string_view name, const ExprP& nameNode, const ExprP& subscript,
                            const ExprP& whole, compileContext& c) {
  // This reading must come first: a with a real-valued subscript x is the single name "a_x", and
  // going on would register plain a in the scope as well.
  if (const std::int32_t s = compileMultiSymbol(name, subscript, whole, c); s != 0) return s;
  // This registers the name before the subscripts are looked at, so it stays in the scope even
  // when a subscript below makes the result 0.
  const auto [id, code] = compileSymbolName(name, nameNode, subscript != nullptr, c);
  // With id 0 the code carries the answer: negative for a built-in, 0 after a recorded failure.
  if (id == 0) return code;
  if (subscript == nullptr) return ng::SymbolEncode(id, {});
  const std::vector<ExprP> items = fromListOr1(subscript);
  if (items.size() > ng::kMaxSubscripts) {
    c.error.throw1(compileErrorType::TooManySubscripts, subscript);
    return 0;
  }
  std::vector<ng::Int32> digits;
  for (const ExprP& item : items) {
    // Anything but numbers makes an indexed symbol, which the caller tries
    // next.
    if (item->type != ExprType::Number) return 0;
    // Leading zeros are dropped, so a subscript "007" counts as the digit 7.
    const auto [n, ok] = compileNumber(item->content);
    if (!ok) {
      c.error.throw1(compileErrorType::IntegerTooLarge, item);
      return 0;
    }
    // Each subscript takes one digit in the code, so 9 passes and 10 is refused. No lower test is
    // needed because compileNumber gives no negative values.
    if (n > 9) {
      c.error.throw1(compileErrorType::SubscriptOutOfDigits, item);
      return 0;
    }
    digits.push_back(ng::Int32{n});
  }
  return ng::SymbolEncode(id, digits);
}

std::pair<ng::Expr, bool> compileParamSymbol(const ExprP& e, compileContext& c) {
  if (!isPlainScripts(e)) return {ng::Expr::Integer(0), false};
  return compileParamSymbol1(e->children[0], e->children[1], e, c);
}

// The flag tells whether the form matched, not whether the translation succeeded: a subscripted
// symbol gives true even if its expression is the placeholder 0.
std::pair<ng::Expr, bool> compileParamSymbol1(const ExprP& base, const ExprP& subscript,
                                              const ExprP& whole, compileContext& c) {
  if (!isSymbol(base) || subscript == nullptr) return {ng::Expr::Integer(0), false};
  return {compileParamSymbol2(base->content, base, subscript, whole, c), true};
}

ng::Expr compileParamSymbol2(std::string_view name, const ExprP& nameNode, const ExprP& subscript,
                             const ExprP& whole, compileContext& c) {
  // The same first step as in compileSymbol2, so that both paths give one symbol for the same
  // multi-part name.
  if (const std::int32_t s = compileMultiSymbol(name, subscript, whole, c); s != 0) {
    return ng::Expr::Symbol(s);
  }
  // A subscript is always present here, so the built-ins are refused inside and id 0 always means
  // a recorded failure.
  const auto [id, code] = compileSymbolName(name, nameNode, true, c);
  if (id == 0) return ng::Expr::Integer(0);
  const std::vector<ExprP> items = fromListOr1(subscript);
  if (items.size() > ng::kMaxSubscripts) {
    c.error.throw1(compileErrorType::TooManySubscripts, subscript);
    return ng::Expr::Integer(0);
  }
  std::vector<ng::Expr> arguments;
  for (const ExprP& item : items) {
    const ng::Expr x = compile(item, c);
    // Just literal integers can be checked now: a(12) and a(-1) are refused, while a(n) passes
    // whatever n may become.
    if (x.Type == ng::ExprType::Integer && (x.Value < 0 || x.Value > 9)) {
      c.error.throw1(compileErrorType::SubscriptOutOfDigits, item);
      return ng::Expr::Integer(0);
    }
    arguments.push_back(x);
  }
  return c.memory.SymN(id, arguments);
}

std::int32_t compileMultiSymbol(std::string_view name, const ExprP& subscript, const ExprP& whole,
                                compileContext& c) {
  if (subscript == nullptr) return 0;
  const std::vector<std::string> names =
      checkMultiSymbolSubscript(subscript, &c.scope.SymbolConfig(), &c.error);
  if (names.empty()) return 0;
  // The subscript is already part of the name, so it is passed as having none, and a failure is
  // marked on the whole scripts node.
  const auto [id, code] = compileSymbolName(multiSymbolName(name, names), whole, false, c);
  return id != 0 ? ng::SymbolEncode(id, {}) : 0;
}

std::string multiSymbolName(std::string_view name, const std::vector<std::string>& names) {
  std::string text(name);
  text += '_';
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += ',';
    text += names[i];
  }
  return text;
}

ExprP decompileMultiSymbol(std::string_view text) {
  // The first "_" ends the base name; a later one stays inside its piece, so "a_x_y" gives the
  // base a and the piece "x_y".
  const std::size_t cut = text.find('_');
  if (cut == std::string_view::npos) return nullptr;
  std::vector<ExprP> pieces;
  for (std::string_view piece : util::SplitList(text.substr(cut + 1), ",")) {
    pieces.push_back(Expr0(ExprType::Symbol, std::string(piece)));
  }
  return Expr3(ExprType::Scripts, Expr0(ExprType::Symbol, std::string(text.substr(0, cut))),
               ExprL(ExprType::List, std::move(pieces)), nullptr);
}

// The order of tests matters: the built-ins are settled before the scope is asked, so neither pi
// nor the imaginary unit is ever registered as a variable from here.
std::pair<ng::SymbolName32, std::int32_t> compileSymbolName(std::string_view name,
                                                            const ExprP& node, bool hasSubscript,
                                                            compileContext& c) {
  const auto builtin = [&](std::int32_t code) -> std::pair<ng::SymbolName32, std::int32_t> {
    if (!hasSubscript) return {0, code};
    c.error.throw1(compileErrorType::UnsupportedSubscript, node);
    return {0, 0};
  };
  if (name == "pi") return builtin(ng::kSymPi);
  if (name == c.config.ImagUnit) return builtin(ng::kSymI);
  if (!checkSymbolName(name)) {
    c.error.throw1(compileErrorType::InvalidName, node);
    return {0, 0};
  }
  // Lookup comes before New so that a repeated name keeps its first id.
  if (const auto [id, found] = c.scope.Lookup(name); found) return {id, 0};
  if (const ng::SymbolName32 id = c.scope.New(name); id != 0) return {id, 0};
  c.error.throw0(compileErrorType::TooManyNames);
  return {0, 0};
}

bool checkSymbolName(std::string_view name) {
  return !builtinFunctions().contains(name) && !radicalHeaders().contains(name);
}

bool hasInvalidSymbolName(const ExprP& e) {
  return ExistsInExpr(e, [](const ExprP& n) {
    return n->type == ExprType::Symbol && !checkSymbolName(n->content);
  });
}

std::vector<std::string> checkMultiSymbolSubscript(const ExprP& subscript,
                                                   const ng::SymbolConfig* config,
                                                   compileError* error) {
  // A single symbol is settled here. A list is not a symbol, so it gives an empty name without
  // recording anything and goes on to the loop.
  if (std::string name = checkMultiSymbolSubscriptItem(subscript, config, error); !name.empty()) {
    return {std::move(name)};
  }
  if (subscript->type != ExprType::List) return {};
  std::vector<std::string> names;
  for (const ExprP& item : subscript->children) {
    std::string name = checkMultiSymbolSubscriptItem(item, config, error);
    // One item that is no name rejects the whole subscript: for x,n with n integer-valued the
    // collected x is dropped, and the caller reads both as indices.
    if (name.empty()) return {};
    names.push_back(std::move(name));
  }
  return names;
}

std::string checkMultiSymbolSubscriptItem(const ExprP& item, const ng::SymbolConfig* config,
                                          compileError* error) {
  if (config == nullptr || !isSymbol(item)) return {};
  // A preset range for the symbol wins over the default range, so the configuration decides
  // whether a letter is an index or part of a name.
  const auto preset = config->RangePreset.find(ng::SymbolKey{item->content, 0});
  const ng::Range range =
      preset != config->RangePreset.end() ? preset->second : config->DefaultRange;
  if (range.Integer()) return {};
  // Reached just for symbols that are not integer-valued: a reserved letter here can be neither an
  // index nor part of a name.
  if (!reservedIntegerSubscriptNames().contains(item->content)) return item->content;
  if (error != nullptr) error->throw1(compileErrorType::ReservedSubscript, item);
  return {};
}

}  // namespace ui
