#pragma once
// Numeric values: decimal complex values of one or more samples, with a unit
// and the exception flags of the evaluation that made them. A value is never
// changed once built.

#include <vector>

#include "df/complex.h"
#include "ng/unit.h"

namespace ng {

// The four flags of one evaluation; every failing step sets one and nothing
// clears them.
struct NumericException {
  bool NotAvailable = false;          // 0: no value (or an invalid decimal operation)
  bool UnitConversionFailed = false;  // 1: conversion to a unit of another dimension
  bool UnitInvalid = false;           // 2: a unit operation failed
  bool IntegrationFailed = false;     // 3: numeric integration refused its integrand
};

struct Numeric {
  // Values per sample: 0 or 1 for a scalar (readers take 0 as 1), rows x
  // columns for a matrix.
  int GroupSize = 0;
  // Columns of a matrix sample; 0 for a scalar.
  int RowSize = 0;
  // Absent for the literal 0 and results of invalid unit operations.
  ng::Unit Unit;
  // Samples x group size values; sample s at s*g .. s*g+g-1, matrices row by
  // row.
  std::vector<df::Complex> Value;
  NumericException Exception;
};

}  // namespace ng
