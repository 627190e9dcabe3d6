/*
 * Checks the tree of contexts that owns subscriptions: createChild adds a node, registerCleaner
 * attaches work to it, and dispose ends the node with everything below it. Disposal first marks
 * the whole subtree and requests stop on its tokens, then runs the cleaners. The list of live
 * contexts is shared by the whole process, so counts are compared with one taken at the start of
 * the test.
 */
#include "rx/context.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "recorder.h"
#include "support/expect_panic.h"

namespace {

using rx::ChildContext;
using rx::createChild;
using rxtest::Log;
using rxtest::Recorder;

bool isLive(const rx::ContextRef& c) {
  auto live = rx::liveContexts();
  return std::find(live.begin(), live.end(), c) != live.end();
}

// The tree is R with children A and E, and B under A. The order is that of creation reversed, not
// depth: E goes before the deeper B because it was made last.
TEST(Context, DisposalRunsNewestContextFirstAndCleanersOldestFirst) {
  Recorder rec;
  ChildContext r = createChild(nullptr);
  ChildContext a = createChild(r.context);
  ChildContext b = createChild(a.context);
  ChildContext e = createChild(r.context);
  for (auto [c, name] : {std::pair{r, "R"}, {a, "A"}, {b, "B"}, {e, "E"}}) {
    rx::registerCleaner(c.context, rec.Cleaner(std::string(name) + "1"));
    rx::registerCleaner(c.context, rec.Cleaner(std::string(name) + "2"));
  }
  r.dispose();
  EXPECT_EQ(rec.log(), (Log{"clean:E1", "clean:E2", "clean:B1", "clean:B2", "clean:A1", "clean:A2",
                            "clean:R1", "clean:R2"}));
  for (auto* c : {&r, &a, &b, &e}) EXPECT_FALSE(isLive(c->context));
  r.dispose();  // a second call does nothing
  // Four contexts with two cleaners each make 8 entries; running any of them again would add more.
  EXPECT_EQ(rec.log().size(), 8u);
}

TEST(Context, WholeSubtreeIsCancelledAndDisposedBeforeTheFirstCleaner) {
  ChildContext r = createChild(nullptr);
  ChildContext a = createChild(r.context);
  ChildContext b = createChild(a.context);
  int ran = 0;
  // Registered on the oldest context, so it runs last but one; the check is
  // made in the first cleaner to run, on the newest.
  rx::registerCleaner(b.context, [&] {
    ++ran;
    // This is the only cleaner that counts, and it already sees all three contexts disposed, its
    // ancestors included.
    for (auto* c : {&r, &a, &b}) {
      EXPECT_TRUE(rx::isDisposed(c->context));
      EXPECT_TRUE(rx::cancelContext(c->context).stop_requested());
    }
    // Dropped: the context is already disposed.
    rx::registerCleaner(r.context, [&] { ran += 100; });
  });
  EXPECT_FALSE(rx::cancelContext(a.context).stop_requested());
  r.dispose();
  // If the registration made during disposal had run, this would be 101.
  EXPECT_EQ(ran, 1);
}

// Disposing b takes it out of the tree, so the later disposal of a runs only a's own cleaner.
TEST(Context, ChildDisposedOnItsOwnIsNotReachedAgain) {
  Recorder rec;
  ChildContext a = createChild(nullptr);
  ChildContext b = createChild(a.context);
  rx::registerCleaner(a.context, rec.Cleaner("A"));
  rx::registerCleaner(b.context, rec.Cleaner("B"));
  b.dispose();
  EXPECT_EQ(rec.Take(), (Log{"clean:B"}));
  a.dispose();
  EXPECT_EQ(rec.Take(), (Log{"clean:A"}));
}

TEST(Context, CleanersOnNullOrDisposedContextsNeverRun) {
  int ran = 0;
  rx::registerCleaner(nullptr, [&] { ++ran; });
  ChildContext a = createChild(nullptr);
  a.dispose();
  rx::registerCleaner(a.context, [&] { ++ran; });
  a.dispose();
  EXPECT_EQ(ran, 0);
  // A null cleaner is an error even on a null or disposed context, where a valid one would be
  // quietly dropped.
  EXPECT_PANIC(rx::registerCleaner(nullptr, nullptr), "invalid argument");
  EXPECT_PANIC(rx::registerCleaner(a.context, nullptr), "invalid argument");
}

TEST(Context, CreateChild) {
  const std::size_t before = rx::liveContextCount();
  ChildContext root = createChild(nullptr);
  EXPECT_TRUE(isLive(root.context));
  EXPECT_EQ(rx::liveContextCount(), before + 1);
  root.dispose();
  // A disposed context takes no children, and the failed call must not leave a live one behind.
  EXPECT_PANIC(createChild(root.context), "something went wrong");
  EXPECT_EQ(rx::liveContextCount(), before);
}

TEST(Context, CleanersMayCreateAndDisposeContextsOutsideTheSubtree) {
  Recorder rec;
  const std::size_t before = rx::liveContextCount();
  ChildContext other = createChild(nullptr);
  ChildContext otherChild = createChild(other.context);
  rx::registerCleaner(otherChild.context, rec.Cleaner("otherChild"));
  ChildContext made;
  ChildContext a = createChild(nullptr);
  rx::registerCleaner(a.context, [&] {
    made = createChild(nullptr);
    rx::registerCleaner(made.context, rec.Cleaner("made"));
    // A full disposal nested in another: the cleaner of otherChild runs before this call returns.
    other.dispose();
  });
  a.dispose();
  EXPECT_EQ(rec.Take(), (Log{"clean:otherChild"}));
  EXPECT_TRUE(isLive(made.context));
  EXPECT_FALSE(isLive(other.context));
  EXPECT_FALSE(isLive(otherChild.context));
  // The three contexts a, other and otherChild are gone, so only made remains.
  EXPECT_EQ(rx::liveContextCount(), before + 1);
  made.dispose();
  EXPECT_EQ(rec.Take(), (Log{"clean:made"}));
  EXPECT_EQ(rx::liveContextCount(), before);
}

TEST(Context, CleanerCreatingAChildInsideTheSubtreeIsAProgrammingError) {
  ChildContext a = createChild(nullptr);
  ChildContext b = createChild(a.context);
  // By the time b's cleaner runs, a is already marked disposed, so creating a child of it panics,
  // and the panic comes out of dispose.
  rx::registerCleaner(b.context, [&] { createChild(a.context); });
  EXPECT_PANIC(a.dispose(), "something went wrong");
}

TEST(Context, CancelTokens) {
  // A null context gives a token without a stop state, which can never be asked to stop.
  EXPECT_FALSE(rx::cancelContext(nullptr).stop_possible());
  ChildContext a = createChild(nullptr);
  std::stop_token t = rx::cancelContext(a.context);
  EXPECT_FALSE(t.stop_requested());
  a.dispose();
  EXPECT_TRUE(t.stop_requested());
  EXPECT_TRUE(rx::cancelContext(a.context).stop_requested());
}

TEST(Context, DisposalEndsCyclesThroughCleaners) {
  // A cleaner holding its own context would keep it alive for ever.
  std::weak_ptr<rx::context> weak;
  {
    // The inner block ends this handle too; while it lived, it would keep the context alive by
    // itself.
    ChildContext a = createChild(nullptr);
    weak = a.context;
    rx::registerCleaner(a.context, [keep = a.context] {});
    a.dispose();
  }
  EXPECT_TRUE(weak.expired());
}

}  // namespace
