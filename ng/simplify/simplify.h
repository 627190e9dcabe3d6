#pragma once
// The simplifier: brings an expression into its canonical simplified form.
// Operands first, then one rule pass chosen by the node's kind (the rule
// families register themselves in ng/simplify/simplify_rules.h), then expansion under
// the run's expansion policy and the extraction of common factors; the result
// is marked simplified (flag 0x80), and a marked handle is returned at once,
// appending nothing. Every engine operation simplifies what it builds with
// this, and every rule simplifies the nodes it builds.
//
// Engine failures of the rules are thrown as ng::Error; a cancelled run
// throws RunCancelled at its next arena access. Nothing is left half done
// outside the arena, whose cells appended so far become garbage.

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

Expr Simplify(MemoryContext& ctx, Expr x);

// How deeply Simplify may nest (operands within operands, and the rules'
// simplifications of what they build); deeper, it fails with
// ErrorType::RecursionTooDeep, well before the stack of a worker thread runs
// out.
inline constexpr int kMaxSimplifyDepth = 2000;
// How deeply Simplify nests on this thread right now.
int simplifyNesting();
// For a shortcut that hands on a result without the nested simplifications
// that would have made it: counts `levels` more of nesting below the current
// one, as those would have reached, so that the memo's depth bookkeeping
// stays what it would have been.
void noteNesting(int levels);

// The arena of the outermost Simplify call under way on this thread, with a
// stamp that no other outermost call has, for tables that keep what they
// learn of its nodes for that call's length (its cells do not change while
// it runs); null outside such a call.
const Memory* SimplifyCallArena(std::uint64_t& stamp);

// A test-only mode, on while ZENTRIVO_AUDIT_SHORTCUTS is set in the
// environment at start: a result that is handed on without simplifying is
// checked against the simplification it saves (see simplify.cpp). Read as a
// plain flag: every shortcut asks it.
extern const bool kAuditShortcuts;
inline bool auditingShortcuts() {
  return kAuditShortcuts;
}

// The steps of Simplify, for the rules and the expansion that need them:
// simplify1 simplifies the operands of an unmarked node (into a new run of
// cells, changed or not) and runs the rule pass on it; simplify2 runs the rule
// pass of the node's kind on a node whose operands are simplified. Neither
// marks its result.
Expr simplify1(MemoryContext& ctx, Expr x);
Expr simplify2(MemoryContext& ctx, Expr x);

// Simplify(x) for an x that a rule rebuilt from the parts of the simplified
// s, which may have come out as a copy of s: then s itself, since a
// simplified form is its own simplification.
Expr SimplifyRebuilt(MemoryContext& ctx, Expr x, Expr s);

// Simplify(x) as the simplification of a node holding x as an operand
// reaches it: one level of nesting further down, checked and counted as
// that node's own level would be. For a rule that simplifies the operands
// of a node it builds before it decides whether the node needs its pass.
Expr SimplifyAsOperand(MemoryContext& ctx, Expr x);

}  // namespace ng
