/*
 * Recognises constants in the editor tree and turns them into engine expressions, and builds the
 * editor form of a constant from its key. All lookups rest on one table of rows, sorted into maps
 * on first use. Compiling runs in stages: compileConst finds the key from base and subscript,
 * compileConst1 settles whether it or a substitute is enabled, and compileConst2 returns a builder
 * that makes the expression only when called. The leaves come from compileConstKey, which reads
 * the symbol codes in the context.
 */
#include "ui/compile/compile_const.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "ng/store/builtin_symbols.h"
#include "ui/compile/constants.h"
#include "util/panic.h"

namespace ui {

namespace {

// How a constant is written.
enum class form { Name, SymbolPair, NumberPair };

// The written form decides which map a row enters and how its subscript is rebuilt, as a symbol or
// as a number. Keys and written forms must be unique, since emplace keeps the first entry and
// ignores a later duplicate.
struct constantRow {
  ng::ConstKey key;
  form written;
  std::string_view name;
  std::string_view subscript;  // a symbol's name, or digits
};

// Greek letters are held by their names in editor symbols.
constexpr std::array<constantRow, ng::kConstKeyCount> kConstants{{
    {1, form::Name, "e", ""},
    {2, form::SymbolPair, "e", "CGS"},
    {3, form::SymbolPair, "m", "e"},
    {4, form::SymbolPair, "m", "p"},
    {5, form::SymbolPair, "m", "n"},
    {6, form::Name, "c", ""},
    {7, form::NumberPair, "epsilon", "0"},
    {8, form::NumberPair, "mu", "0"},
    {9, form::Name, "G", ""},
    {10, form::Name, "g", ""},
    {11, form::Name, "h", ""},
    {12, form::Name, "hbar", ""},
    {13, form::SymbolPair, "k", "B"},
    {14, form::Name, "sigma", ""},
    {15, form::SymbolPair, "N", "A"},
    {16, form::Name, "R", ""},
    {17, form::Name, "F", ""},
    {18, form::SymbolPair, "V", "m"},
    {19, form::SymbolPair, "V", "mSTP"},
}};

using namePair = constNamePair;

struct constantTables {
  std::unordered_map<std::string, ng::ConstKey> constantNames;
  std::unordered_map<namePair, ng::ConstKey> constantSymbolPairs;
  std::unordered_map<namePair, ng::ConstKey> constantNumberPairs;
  std::unordered_map<ng::ConstKey, std::function<ExprP()>> constantBuilders;
};

const constantTables& tables() {
  // A function-local static is initialised once, even when several threads arrive together;
  // afterwards the maps are only read.
  static const constantTables t = [] {
    constantTables t;
    for (const constantRow& r : kConstants) {
      // Owned strings, because the builders capture them by value and outlive this pass of the
      // loop.
      const std::string name(r.name), sub(r.subscript);
      switch (r.written) {
        case form::Name:
          t.constantNames.emplace(name, r.key);
          t.constantBuilders.emplace(r.key, [name] { return Expr0(ExprType::Symbol, name); });
          break;
        case form::SymbolPair:
          t.constantSymbolPairs.emplace(namePair{name, sub}, r.key);
          t.constantBuilders.emplace(r.key, [name, sub] {
            return Expr3(ExprType::Scripts, Expr0(ExprType::Symbol, name),
                         Expr0(ExprType::Symbol, sub), nullptr);
          });
          break;
        case form::NumberPair:
          t.constantNumberPairs.emplace(namePair{name, sub}, r.key);
          t.constantBuilders.emplace(r.key, [name, sub] {
            return Expr3(ExprType::Scripts, Expr0(ExprType::Symbol, name),
                         Expr0(ExprType::Number, sub), nullptr);
          });
          break;
      }
    }
    return t;
  }();
  return t;
}

ng::ConstKey lookup(const std::unordered_map<namePair, ng::ConstKey>& m, const std::string& a,
                    const std::string& b) {
  const auto it = m.find(namePair{a, b});
  // 0 stands for "not found", which works because no row uses it as a key.
  return it == m.end() ? 0 : it->second;
}

bool enabled(const compileContext& c, ng::ConstKey key) {
  return c.config.Constants.Has(key);
}

// The constant's symbol under a substitution: a macro.
constBuilder sibling(ng::ConstKey key, compileContext& c) {
  // The builder holds the context by reference, so it must be called while the context is alive;
  // the same goes for the builders of compileConst2.
  return [key, &c] {
    c.macro();
    return compileConstKey(key, c);
  };
}

}  // namespace

// Builds the tables ahead of their first use; a repeated call finds them ready and does nothing
// more.
void InitConstantTables() {
  tables();
}

std::optional<constBuilder> compileConst(const ExprP& base, const ExprP& subscript,
                                         compileContext& c) {
  if (base->type != ExprType::Symbol) return std::nullopt;
  const constantTables& t = tables();
  ng::ConstKey key = 0;
  // The kind of subscript selects the map: e alone is key 1, e with the symbol CGS key 2, and
  // epsilon with the number 0 key 7. An unlisted pair leaves key at 0, which compileConst1 turns
  // into no constant.
  if (subscript == nullptr) {
    const auto it = t.constantNames.find(base->content);
    key = it == t.constantNames.end() ? 0 : it->second;
  } else if (subscript->type == ExprType::Symbol) {
    key = lookup(t.constantSymbolPairs, base->content, subscript->content);
  } else if (subscript->type == ExprType::Number) {
    key = lookup(t.constantNumberPairs, base->content, subscript->content);
  } else {
    return std::nullopt;
  }
  return compileConst1(key, c);
}

// An enabled constant stands for itself. Failing that, plain e falls back to key 2 and V with
// subscript m to key 19, if those are enabled. None lets the caller try another reading, such as a
// variable.
std::optional<constBuilder> compileConst1(ng::ConstKey key, compileContext& c) {
  if (key == 0) return std::nullopt;
  if (enabled(c, key)) return compileConst2(key, c);
  if (key == 1 && enabled(c, 2)) return sibling(2, c);
  if (key == 18 && enabled(c, 19)) return sibling(19, c);
  return std::nullopt;
}

// Expresses a constant through others when all of those are enabled, and otherwise through its own
// symbol. With c enabled but not μ₀, ε₀ stays a symbol of its own.
constBuilder compileConst2(ng::ConstKey key, compileContext& c) {
  const auto all = [&](std::initializer_list<ng::ConstKey> keys) {
    for (const ng::ConstKey k : keys) {
      if (!enabled(c, k)) return false;
    }
    return true;
  };
  // ε₀ = 1/(c²·μ₀)
  if (key == 7 && all({6, 8})) {
    return [&c] {
      const ng::Expr light = compileConstKey(6, c);
      const ng::Expr mu0 = compileConstKey(8, c);
      ng::Memory& m = c.memory;
      const ng::Expr square = m.Pow(light, ng::Expr::Integer(2));
      c.macro();
      return m.Div(ng::Expr::Integer(1), m.Mul({square, mu0}));
    };
  }
  // ħ = h/(2π)
  if (key == 12 && all({11})) {
    return [&c] {
      const ng::Expr planck = compileConstKey(11, c);
      ng::Memory& m = c.memory;
      const ng::Expr twoPi = m.Mul({ng::Expr::Integer(2), ng::Expr::Symbol(ng::kSymPi)});
      c.macro();
      return m.Div(planck, twoPi);
    };
  }
  // R = N_A·k_B, F = N_A·e
  if ((key == 16 && all({15, 13})) || (key == 17 && all({15, 1}))) {
    // R takes k_B and F takes e as the second factor. The condition above asks for key 1 itself,
    // so the CGS charge alone does not make F a product.
    const ng::ConstKey second = key == 16 ? 13 : 1;
    return [&c, second] {
      const ng::Expr avogadro = compileConstKey(15, c);
      const ng::Expr other = compileConstKey(second, c);
      c.macro();
      return c.memory.Mul({avogadro, other});
    };
  }
  return [key, &c] { return compileConstKey(key, c); };
}

ng::Expr compileConstKey(ng::ConstKey key, const compileContext& c) {
  const auto it = c.constMap.find(key);
  // A key without a symbol in the context stops the program. The functions above keep to this by
  // asking only for keys they have found enabled.
  if (it == c.constMap.end()) util::Panic("");
  return ng::Expr::Symbol(it->second);
}

ExprP constantExpr(ng::ConstKey key) {
  const auto& builders = tables().constantBuilders;
  const auto it = builders.find(key);
  if (it == builders.end()) util::Panic("invalid argument");
  return it->second();
}

ExprP decompileConst(std::int32_t symbol, const decompileContext& c) {
  const auto it = c.constSymbols.find(symbol);
  // Null tells the caller that the symbol is no constant, so it has to be written in another way.
  if (it == c.constSymbols.end()) return nullptr;
  return constantExpr(it->second);
}

util::Set<constNamePair> CollectConstDoubleSymbols(const std::vector<std::string>& storedNames) {
  util::Set<ng::ConstKey> keys = LoadConstants(storedNames);
  // V_m then stands for the molar volume at STP.
  if (keys.Has(19)) keys.Insert(18);
  util::Set<constNamePair> pairs;
  // Only names with a symbol as subscript are collected; a pair with a digit, such as mu with 0,
  // is in another map and is left out. If key 19 is the only one stored, the result is V with mSTP
  // and V with m.
  for (const auto& [pair, key] : tables().constantSymbolPairs) {
    if (keys.Has(key)) pairs.Insert(constNamePair{pair.A, pair.B});
  }
  return pairs;
}

}  // namespace ui
