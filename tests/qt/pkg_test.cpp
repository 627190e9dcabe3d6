// Disposal scopes.

#include "qt/pkg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expect_panic.h"

namespace {

using Log = std::vector<std::string>;

// Checks disposal scopes, which run the release functions pushed onto them newest first and each
// once. Copies of a scope share its state, so a closure can hold one and push or dispose through
// it. A sub-scope takes its place among its parent's entries and may also end earlier by itself.
// Most tests record the runs in a local log, and two of them act on the scope from inside a
// running release function.
TEST(Pkg, RunsNewestFirstAndOnce) {
  Log log;
  auto [pkg, dispose] = qt::CreatePkg();
  for (const char* name : {"a", "b", "c"}) pkg.push([&log, name] { log.push_back(name); });
  dispose();
  dispose();
  pkg.dispose();
  EXPECT_EQ(log, (Log{"c", "b", "a"}));
  EXPECT_TRUE(pkg.isDisposed());
}

TEST(Pkg, PushOntoDisposedScopePanics) {
  auto [pkg, dispose] = qt::CreatePkg();
  dispose();
  EXPECT_PANIC(pkg.push([] {}), "use of disposed pkg");
  EXPECT_PANIC(qt::CreateSubpkg(pkg), "use of disposed pkg");
  // A default-made scope counts as disposed from the start.
  EXPECT_PANIC(qt::Pkg().push([] {}), "use of disposed pkg");
}

TEST(Pkg, EarlyDisposedChildIsHarmlessLater) {
  Log log;
  auto [parent, disposeParent] = qt::CreatePkg();
  parent.push([&] { log.push_back("parent"); });
  auto [child, disposeChild] = qt::CreateSubpkg(parent);
  child.push([&] { log.push_back("child"); });
  disposeChild();
  EXPECT_EQ(log, Log{"child"});
  // Ending the parent must not run the child's functions a second time.
  disposeParent();
  EXPECT_EQ(log, (Log{"child", "parent"}));
  EXPECT_TRUE(child.isDisposed());
}

TEST(Pkg, ChildGoesWithItsParent) {
  Log log;
  auto [parent, disposeParent] = qt::CreatePkg();
  auto [child, disposeChild] = qt::CreateSubpkg(parent);
  child.push([&] { log.push_back("child"); });
  parent.push([&] { log.push_back("parent"); });
  disposeParent();
  // The child entered the parent's order when it was created, before "parent" was pushed, so it is
  // released after it.
  EXPECT_EQ(log, (Log{"parent", "child"}));
}

// A release function that disposes its own scope must not run the others a
// second time.
TEST(Pkg, ReleaseDisposingItsOwnScopeRunsEachOnce) {
  Log log;
  auto [pkg, dispose] = qt::CreatePkg();
  pkg.push([&] { log.push_back("a"); });
  pkg.push([&] { log.push_back("b"); });
  pkg.push([&log, pkg] {
    log.push_back("self");
    // The nested call runs the waiting b and a before it returns, so "self done" comes last and
    // the outer dispose finds nothing left. The entry d was newer and had run already.
    pkg.dispose();
    log.push_back("self done");
  });
  pkg.push([&] { log.push_back("d"); });
  dispose();
  EXPECT_EQ(log, (Log{"d", "self", "b", "a", "self done"}));
}

// What a release function pushes while its scope is disposed is released
// too, right after it.
TEST(Pkg, PushDuringDisposalRunsNext) {
  Log log;
  auto [pkg, dispose] = qt::CreatePkg();
  pkg.push([&] { log.push_back("a"); });
  pkg.push([&log, pkg] {
    log.push_back("b");
    // This becomes the newest entry while a is still waiting, so it runs before a.
    pkg.push([&log, owned = std::make_shared<int>(1)] { log.push_back("late"); });
  });
  dispose();
  EXPECT_EQ(log, (Log{"b", "late", "a"}));
  EXPECT_EQ(pkg.size(), 0u);
}

// A closure holding its scope is a cycle; disposal breaks it (the leak
// checker of the test build would see it otherwise).
TEST(Pkg, DisposalBreaksScopeCycles) {
  auto [pkg, dispose] = qt::CreatePkg();
  auto big = std::make_shared<std::vector<int>>(1000);
  pkg.push([pkg, big] { (void)big; });
  std::weak_ptr<std::vector<int>> watch = big;
  // From here on the closure is the only owner. Expiry therefore shows that disposal destroyed the
  // closure and did not merely run it.
  big.reset();
  dispose();
  EXPECT_TRUE(watch.expired());
}

TEST(Pkg, LargeClosuresWorkToo) {
  std::string joined;
  auto [pkg, dispose] = qt::CreatePkg();
  const std::string a(100, 'x');
  const std::string b = "tail";
  pkg.push([&joined, a, b] { joined += a + b; });
  qt::ReleaseFn moved = [] {};
  // Assignment replaces the empty function, and the new one must survive the move into the scope.
  // Pushed last, it runs first and puts "!" in front.
  moved = [&joined] { joined += "!"; };
  pkg.push(std::move(moved));
  dispose();
  EXPECT_EQ(joined, "!" + std::string(100, 'x') + "tail");
}

}  // namespace
