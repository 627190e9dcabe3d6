/*
 * Checks Catch, which on an error asks a handler for a stream to go on with, and CatchCancel,
 * which does so only when the error is itself a Cancel. The handler of Catch also gets a retry
 * stream that subscribes the source anew. A failed attempt is not cleaned up when it is replaced,
 * but with the context it ran in.
 */
#include "rx/catch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rx/sources.h"
#include "stream_fixture.h"

namespace {

using rx::Observable;
using rxtest::HotSource;
using rxtest::Log;
using rxtest::StreamTest;

// An error that carries a Cancel inside: not a cancellation itself.
class Wrapped final : public rx::ErrorValue {
 public:
  explicit Wrapped(rx::ErrorRef inner) : inner_(std::move(inner)) {}
  // The text contains "cancelled", so a check by text instead of by type would take this for a
  // Cancel.
  std::string Error() const override { return "wrapped " + inner_->Error(); }

 private:
  rx::ErrorRef inner_;
};

class CatchTest : public StreamTest {
 protected:
  HotSource<int> src{rec, "src"};
  int handled = 0;
};

TEST_F(CatchTest, HandlerReplacesTheFailedSource) {
  Subscribe(rx::Catch<int>(src.stream(), [&](const rx::ErrorRef& e, Observable<int>) {
    rec.Add("handler:" + e->Error());
    return rx::Values({8, 9});
  }));
  src.Next(1);
  src.Error("boom");
  src.Next(2);  // the failed attempt stays silent, and is not cleaned up yet
  EXPECT_EQ(rec.Take(), (Log{"sub:src", "1", "handler:boom", "8", "9", "complete"}));
  // Only the end of the context cleans up the failed attempt.
  root.dispose();
  EXPECT_EQ(rec.Take(), (Log{"clean:src"}));
}

TEST_F(CatchTest, SourceThatCompletesNeverCallsTheHandler) {
  Subscribe(rx::Catch<int>(rx::Values({1}), [&](const rx::ErrorRef&, Observable<int> retry) {
    ++handled;
    return retry;
  }));
  EXPECT_EQ(rec.Take(), (Log{"1", "complete"}));
  EXPECT_EQ(handled, 0);
}

// Both attempts listen to the same hot source, yet the 3 is recorded once because the first has
// already failed. Disposal then cleans up both.
TEST_F(CatchTest, RetrySubscribesTheSourceAgainInTheSameContext) {
  Subscribe(rx::Catch<int>(src.stream(), [&](const rx::ErrorRef&, Observable<int> retry) {
    ++handled;
    return retry;
  }));
  src.Error("first");
  src.Next(3);  // reaches only the second attempt
  EXPECT_EQ(rec.Take(), (Log{"sub:src", "sub:src", "3"}));
  root.dispose();
  EXPECT_EQ(rec.Take(), (Log{"clean:src", "clean:src"}));
  EXPECT_EQ(handled, 1);
}

TEST_F(CatchTest, CatchCancelReplacesOnlyACancelItself) {
  auto cancel = std::make_shared<const rx::Cancel>(rx::CancelPlain);
  auto other = rx::MakeError("other");
  auto wrapped = std::make_shared<const Wrapped>(cancel);
  // The handler returns an empty stream, so a caught error shows as a bare "complete" and an
  // uncaught one arrives unchanged.
  struct Case {
    const char* name;
    rx::ErrorRef error;
    Log expected;
    int calls;
  } cases[] = {
      {"a Cancel", cancel, {"complete"}, 1},
      {"another error", other, {"error:other"}, 0},
      {"a wrapped Cancel", wrapped, {"error:wrapped cancelled"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    rx::CancelRef seen;
    // Fails while being subscribed. The error is captured by value, so the stream does not depend
    // on the row.
    auto failing =
        Observable<int>([e = c.error](const rx::DataPublisher<int>& p) { p.observer->error(e); });
    Subscribe(rx::CatchCancel(failing, [&](const rx::CancelRef& got) {
      ++calls;
      seen = got;
      return rx::Empty<int>();
    }));
    EXPECT_EQ(rec.Take(), c.expected);
    EXPECT_EQ(calls, c.calls);
    if (c.calls) {
      EXPECT_EQ(seen, cancel);  // the same record, not a copy
    }
  }
}

TEST_F(CatchTest, ErrorAfterDisposalIsDropped) {
  rx::ChildContext sub = rx::createChild(root.context);
  rx::run(rx::CatchCancel(src.stream(),
                          [&](const rx::CancelRef&) { return ++handled, rx::Empty<int>(); }),
          loop.get(), sub.context, rec.Observer<int>());
  // Disposed before the source fails, so the Cancel must reach neither the handler nor the
  // observer.
  sub.dispose();
  src.Fail(std::make_shared<const rx::Cancel>(rx::CancelPlain));
  EXPECT_EQ(rec.Take(), (Log{"sub:src", "clean:src"}));
  EXPECT_EQ(handled, 0);
}

}  // namespace
