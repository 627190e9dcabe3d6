#pragma once
// Expects a statement to raise the programming error with exactly this text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "util/panic.h"

#define EXPECT_PANIC(statement, text)                                         \
  EXPECT_THAT([&] { statement; }, ::testing::ThrowsMessage<util::ProgrammingError>( \
                                      ::testing::StrEq(text)))
