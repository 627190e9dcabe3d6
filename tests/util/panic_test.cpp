/*
 * Checks that a panic carries its exact text and that a true assertion passes quietly.
 */
#include "util/panic.h"

#include <gtest/gtest.h>

#include "support/expect_panic.h"

namespace {

TEST(Panic, CarriesItsFixedText) {
  EXPECT_PANIC(util::Panic("invalid usage"), "invalid usage");
  EXPECT_PANIC(util::Assert(false), "assertion failed");
  EXPECT_NO_THROW(util::Assert(true, "never"));
}

}  // namespace
