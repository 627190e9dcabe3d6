/*
 * Checks how BufferCount turns a stream into overlapping windows of its latest values, and
 * Pairwise into neighbouring pairs. Streams run in the fixture's context and what they deliver is
 * recorded as text in rec, which Take returns and empties.
 */
#include "rx/buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rx/sources.h"
#include "stream_fixture.h"
#include "support/expect_panic.h"

namespace {

using rxtest::HotSource;
using rxtest::Log;
using rxtest::StreamTest;
using Strings = std::vector<std::string>;

class Buffer : public StreamTest {};

// Five values and size 3 give 5 - 3 + 1 = 3 windows. A source shorter than the window delivers
// nothing but its end, and size 0 gives one empty window for each value.
TEST_F(Buffer, SlidingWindows) {
  auto abcde = rx::Values<std::string>({"a", "b", "c", "d", "e"});
  struct Case {
    int size;
    rx::Observable<std::string> source;
    Log expected;
  } cases[] = {
      {3, abcde, {"[a,b,c]", "[b,c,d]", "[c,d,e]", "complete"}},
      {3, rx::Values<std::string>({"a", "b"}), {"complete"}},
      {0, rx::Values<std::string>({"a", "b"}), {"[]", "[]", "complete"}},
      {1, abcde, {"[a]", "[b]", "[c]", "[d]", "[e]", "complete"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Subscribe(rx::BufferCount(c.source, c.size));
    EXPECT_EQ(rec.Take(), c.expected);
  }
  // A negative size panics in the call itself, before anything subscribes.
  EXPECT_PANIC(rx::BufferCount(abcde, -1), "invalid argument");
}

TEST_F(Buffer, AWindowKeepsItsContents) {
  HotSource<std::string> src(rec, "src");
  std::vector<Strings> kept;
  const Strings* during = nullptr;
  rx::run(rx::BufferCount(src.stream(), 2), loop.get(), root.context,
          rx::makeObserver<Strings>(
              [&](const Strings& w) {
                kept.push_back(w);
                // Only the first window sends "c"; without this guard the nested delivery of [b,c]
                // would send it again and recurse.
                if (kept.size() == 1) {
                  // A value arriving while this window is handled leaves it alone.
                  during = &w;
                  src.Next("c");
                  // Read through the pointer, not from the copy in kept, so a buffer reused in
                  // place would show up here.
                  EXPECT_EQ(*during, (Strings{"a", "b"}));
                }
              },
              nullptr, nullptr));
  src.Next("a");
  src.Next("b");
  src.Next("d");
  EXPECT_EQ(kept, (std::vector<Strings>{{"a", "b"}, {"b", "c"}, {"c", "d"}}));
}

TEST_F(Buffer, Pairwise) {
  Subscribe(rx::Pairwise(rx::Values<std::string>({"a", "b", "c"})));
  EXPECT_EQ(rec.Take(), (Log{"[a,b]", "[b,c]", "complete"}));
  Subscribe(rx::Pairwise(rx::Value<std::string>("a")));
  EXPECT_EQ(rec.Take(), (Log{"complete"}));
}

TEST_F(Buffer, ErrorsPassUnchanged) {
  HotSource<std::string> src(rec, "src");
  Subscribe(rx::BufferCount(src.stream(), 2));
  // One value of two: the half-filled window is dropped when the error comes.
  src.Next("a");
  src.Error("e");
  EXPECT_EQ(rec.Take(), (Log{"sub:src", "error:e"}));
}

}  // namespace
