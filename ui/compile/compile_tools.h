#pragma once
// The state of one Element's compilation and the small helpers that every
// part of the compiler uses.
//
// The compile path holds the editor nodes whose translation is under way,
// outermost first, each with its own caches of range and dimension
// inference. When a node's translation ends, its engine expression is
// inferred with the node's own caches for lookup (where its children left
// their results) and its parent's for storage, so each subexpression is
// inferred once, at the level where it was built, and rangeOf is normally a
// hash lookup.
//
// The protocol every translation follows (see pathStep):
//   stepIn(node); result = translate(node); checkRangeDimension(result);
//   stepOut();
// The check runs on every way out, also after a failure (on the placeholder
// 0), while the node is still current; only the pop is left to a guard.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ng/analysis/dimension_inference.h"
#include "ng/run/cache.h"
#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "ng/symbols/range.h"
#include "ng/symbols/symbol_context.h"
#include "ng/units/dimension.h"
#include "ui/compile/compile_error.h"
#include "ui/compile/compiler_config.h"
#include "ui/expr/expr.h"
#include "util/pair.h"

namespace ui {

// A range with a dimension: of a defined variable or an extra variable
// (always a dimension), or of a compiled formula (none: any dimension).
using rangeDim = util::Pair<ng::Range, ng::Dimension>;
using rangeAnyDim = util::Pair<ng::Range, std::optional<ng::Dimension>>;

struct pathElement {
  ExprP expr;
  ng::Cache<ng::Range> rangeCache;
  ng::DimensionCache dimCache;
};

struct compileContextState {
  std::vector<pathElement> path;
  // A function, a complex power or a physical constant was expanded into
  // elementary nodes; such a result never counts as repeating its input.
  bool hasMacro = false;
  // Range and dimension of the node whose translation ended last; no
  // dimension means any (the engine integer 0 has any dimension), which is
  // not dimensionless.
  ng::Range range_;
  std::optional<ng::Dimension> dimension;
};

// One per compilation of one Element, on the evaluation worker; never shared.
struct compileContext {
  compileContext(ng::Memory& memory, ng::Scope& scope, const CompilerConfig& config,
                 compileError& error, const ConstSymbolMap& constMap);

  ng::Memory& memory;
  // The Element's symbols; its symbol table gives the range information, the
  // numeric context and the variable options.
  ng::Scope& scope;
  const CompilerConfig& config;
  compileError& error;
  const ConstSymbolMap& constMap;
  compileContextState state;

  void stepIn(ExprP node);
  void stepOut();
  // The node being translated; an empty path is a programming error.
  const ExprP& current() const;
  // The element below the current one, or null.
  pathElement* parent();

  // The range: from the current node's cache, else inferred afresh without
  // caches (an inconsistent expression gives the invalid range 0).
  ng::Range rangeOf(ng::Expr e) const;
  bool isMatrix(ng::Expr e) const { return rangeOf(e).IsMatrix(); }
  // The dimension stored for e in the current node's cache (none: any); no
  // entry is a programming error ("invalid argument").
  const std::optional<ng::Dimension>& readDimension1(ng::Expr e) const;
  // The same, dimensionless where it is any.
  ng::Dimension readDimension(ng::Expr e) const { return ng::V(readDimension1(e)); }

  // Infers and checks range and dimension of e, the expression just built
  // for the current node, leaving them in the state; records Range,
  // Dimension or DimensionOverflow.
  void checkRangeDimension(ng::Expr e);
  // The range and dimension of the variable v when the right side r fits
  // them, else none after recording Range or Dimension. Both sides must
  // have been checked just below the current node (the whole definition).
  std::optional<rangeDim> checkAssignmentRangeDimension(std::int32_t v, ng::Expr r);

  void macro() { state.hasMacro = true; }

  // Recorders on the current node.
  void throw_(compileErrorType code) { error.throw1(code, current()); }
  void throwQuantityError(const quantityCompileError& q) { error.throwQuantityError(q, current()); }
  void throwRangeError(ng::RangeError r) { error.throwRangeError(std::move(r), current()); }
  void throwDimensionError(ng::DimensionError d) {
    error.throwDimensionError(std::move(d), current());
  }
};

// Pops the node pushed at its making on every way out; the range and
// dimension check stays an explicit call before that.
class pathStep {
 public:
  pathStep(compileContext& c, ExprP node) : c_(c) { c_.stepIn(std::move(node)); }
  ~pathStep() { c_.stepOut(); }
  pathStep(const pathStep&) = delete;
  pathStep& operator=(const pathStep&) = delete;

 private:
  compileContext& c_;
};

// The children of a list, else the node alone.
std::vector<ExprP> fromListOr1(const ExprP& e);

// Translating more nodes than this is refused before anything is built.
inline constexpr std::size_t kMaxCompiledOperands = 65534;
// Each node translated in order, or none (nothing translated) for more than
// kMaxCompiledOperands; the callers record the failure.
std::optional<std::vector<ng::Expr>> compileAll(const std::vector<ExprP>& nodes, compileContext& c);

// The first blank in pre-order, or null.
ExprP findBlank(const ExprP& e);

// A digit text as a 32-bit integer: leading zeros dropped ("" and "000" are
// 0), then at most 10 digits up to 2147483647. A non-digit is a programming
// error: the texts come from number nodes and quantity exponents only.
std::pair<std::int32_t, bool> compileNumber(std::string_view digits);
// The same, recording IntegerTooLarge on the current node on failure.
bool compileNumber2(std::string_view digits, std::int32_t& value, compileContext& c);
// A number node of |n|, under a negation when n is negative.
ExprP decompileNumber(std::int32_t n);

// Whether the node denotes an enabled physical constant (a symbol, or
// scripts without superscript over a base and subscript); builds nothing.
bool isConst(const ExprP& e, compileContext& c);
// True when the node is not a constant; else records ConstantAsVariable on
// it and gives false.
bool checkConst(const ExprP& e, compileContext& c);

// A variable as a plain named symbol (code above 0), refusing constants.
std::pair<std::int32_t, bool> compileFixedVar2(const ExprP& e, compileContext& c);
// The same, recording NotPlainVariable on the node on failure (code 0).
std::int32_t compileFixedVar(const ExprP& e, compileContext& c);
// A variable bound by an operator: a named symbol, or an indexed symbol;
// else NotVariable on the node and the engine integer 0.
ng::Expr compileVar(const ExprP& e, compileContext& c);
// compileVar of the del operators' coordinates x, y and z, in that order.
std::array<ng::Expr, 3> compileXYZ(compileContext& c);

// +1 for ∞, −1 for −∞, 0 otherwise.
int matchInfinity(const ExprP& e);
// A bound of the side (−1 lower, +1 upper): absent (0, false) when it is the
// infinity of that side, else the translated node and true.
std::pair<ng::Expr, bool> compileBound(int side, const ExprP& e, compileContext& c);
// −∞ for a negative sign, else ∞.
ExprP infinity(int sign);

}  // namespace ui
