#pragma once
// The tree of a text form that the test expects to read.

#include <gtest/gtest.h>

#include <string_view>

#include "ui/expr/expr_text.h"

namespace uitest {

inline ui::ExprP parse(std::string_view text) {
  auto r = ui::ParseExpr(text);
  EXPECT_EQ(r.err, nullptr) << text << ": " << r.err->Error();
  return r.value;
}

}  // namespace uitest
