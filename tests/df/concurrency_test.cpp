// Two threads compute at once: nothing is shared through the library or
// kelvo, so each thread's results and flag are those of a lone run.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "decimal_testing.h"
#include "df/airy.h"
#include "df/elementary.h"

namespace {

using df::Real;

struct Computation {
  std::vector<Real> values;
  bool flag = false;
};

// One thread divides by zero (invalid) on every step, the other never does.
Computation compute(bool invalid) {
  Computation run;
  for (int i = 1; i <= 300; ++i) {
    const Real x = df::Div(df::Number(i), df::Number(37), nullptr);
    run.values.push_back(df::Exp(df::Div(x, df::Number(invalid ? 0 : 3), &run.flag), &run.flag));
    if (invalid) df::Div(df::Zero, df::Zero, &run.flag);
    run.values.push_back(df::Ai(x, &run.flag));
  }
  return run;
}

TEST(Concurrency, ThreadsShareNoStatus) {
  const Computation alone = compute(false);
  for (int round = 0; round < 3; ++round) {
    Computation a, b;
    std::thread ta([&] { a = compute(false); });
    std::thread tb([&] { b = compute(true); });
    ta.join();
    tb.join();
    EXPECT_FALSE(a.flag);
    EXPECT_TRUE(b.flag);
    ASSERT_EQ(a.values.size(), alone.values.size());
    for (std::size_t i = 0; i < a.values.size(); ++i) EXPECT_EQ(a.values[i].V, alone.values[i].V);
  }
}

}  // namespace
