#pragma once
// Notes: the "［備考］" lines that follow an error line and explain it: the
// offending values with their ranges or dimensions, a limit of the system,
// the option window where a setting is made, or the complex-valued functions
// to use instead of real-valued ones. Every function returns a new message;
// the per-source notes return none for an empty source list (and the labelled
// ones for a list whose length differs from the labels').

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ng/analysis/dimension_inference.h"
#include "ng/analysis/range_inference.h"
#include "ui/compile/decompile.h"
#include "ui/eval/message.h"

namespace ui {

// One line per source: its formula and its range description.
MessageP rangeNote(const std::vector<ng::RangeErrorSource>& sources, const decompileContext& c);
// One line per source: its label and its range description.
MessageP rangeNote1(const std::vector<ng::RangeErrorSource>& sources,
                    const std::vector<std::string>& labels);
// One line per source: its formula (after transform, when given), its
// dimension as a formula and, for a known dimension, the bracketed
// description.
using ExprTransform = std::function<ExprP(const ExprP&)>;
MessageP dimensionNote(const std::vector<ng::DimensionErrorSource>& sources,
                       const decompileContext& c, const ExprTransform& transform = nullptr);
// One line per source: its label, its dimension as a formula and, for a
// known dimension, the bracketed description.
MessageP dimensionNote1(const std::vector<ng::DimensionErrorSource>& sources,
                        const std::vector<std::string>& labels);

// The fixed notes.
MessageP numberLimitNote();
MessageP indirectNumberLimitNote();
MessageP quantityLimitNote();  // two lines
MessageP quantityAccuracyNote();
MessageP matrixLimitNote();
MessageP integerOverflowNote();
MessageP integerSubscriptRangeNote();
MessageP reservedIntegerSubscriptNameNote();
MessageP infinityNote();
MessageP partialDiffExprNote();
MessageP partialDiffDepsNote();
MessageP depsMenuNote();
MessageP numericIntegralNode();
MessageP powerDimensionNote();
MessageP specialNoCplxNote();
MessageP rangeMenuNote();
MessageP dimensionMenuNote();
MessageP cplxPowerNote();
MessageP cplxRadicalNote();
MessageP cplxExpNote();
MessageP cplxLogNote();
MessageP cplxTrigNote();
MessageP cplxHyperNote();
MessageP cplxInverseTrigNote();
MessageP cplxInverseHyperNote();

// A function name as glyph text, spoken as the name.
NodeSpan noteFn(std::string name);
// The names as one typeset list (spoken: joined by ", ").
std::pair<std::string, NodeP> noteFnList(const std::vector<std::string>& names);

// An engine expression as a formula argument; one the decompiler stops at
// (beyond its budget) is a missing value, shown as "???".
MsgArg decompiledArg(ng::Expr x, const decompileContext& c);

}  // namespace ui
