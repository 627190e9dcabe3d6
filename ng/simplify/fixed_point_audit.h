#pragma once
// A test-only mode, on while ZENTRIVO_AUDIT_FIXED_POINT is set in the
// environment: every result of an outermost Simplify, and each part of it, is
// simplified once more from an unmarked copy, and one that changes stops the
// run as a programming error. The mark lets every later pass skip a simplified
// operand, which is sound only while a simplified form is its own
// simplification.

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// Read as a plain flag, set from the environment at start: every outermost
// Simplify asks it.
extern const bool kAuditFixedPoint;
inline bool auditingFixedPoint() {
  return kAuditFixedPoint;
}

// Checks that simplifying r and its parts again, with every mark inside
// cleared, gives each back; r is the result of an outermost Simplify.
void auditFixedPoint(MemoryContext& ctx, Expr r);

}  // namespace ng
