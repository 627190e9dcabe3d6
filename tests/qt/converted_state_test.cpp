// Converted States: what a source transaction costs in conversions and
// output transactions.

#include "qt/converted_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state_fixture.h"

namespace {

using rxtest::Log;
using Ref = std::shared_ptr<const std::string>;

// Counts what a change of a source State costs once it passes through ConvertState,
// ConvertListState or ConvertMapState. Sources hold shared pointers, and each call of ref makes a
// new one, so equal texts from two calls still compare as different. Convert logs its input and
// puts a running number in its result, which tells a reused result from a fresh one, while Follow
// traces the output transactions. A step sets the source, then takes both logs, so the next step
// starts with empty ones.
Ref ref(const std::string& s) {
  return std::make_shared<const std::string>(s);
}

class ConvertedStateTest : public qttest::StateTest {
 protected:
  // Each call logs its input; its result names the input and the call.
  std::string Convert(const std::string& input) {
    calls.push_back(input);
    // The number runs through the whole test and TakeCalls does not reset it: "x" gives "x1" the
    // first time and "x2" the second.
    return input + std::to_string(++made);
  }
  // Leaves calls empty, so a check sees only the conversions since the previous one.
  Log TakeCalls() { return std::exchange(calls, {}); }

  template <class T>
  void Follow(const std::string& name, const qt::State<T>& s) {
    s.OnTxnFinish(pkg, [this, name] { trace.Add(name); });
  }

  Log calls;
  int made = 0;
};

TEST_F(ConvertedStateTest, ConvertStateComparesByTheValuesEquality) {
  const Ref first = ref("x");
  qt::State<Ref> source = qt::UseState(first, {}, pkg);
  qt::State<std::string> out =
      qt::ConvertState(source, {}, pkg, [this](const Ref& r) { return Convert(*r); });
  EXPECT_EQ(TakeCalls(), Log{"x"});
  Follow("out", out);
  // Equal pointers make the source value equal, so there is neither a conversion nor a
  // transaction.
  source.Set(first);  // the same reference
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_TRUE(trace.Take().empty());
  source.Set(ref("x"));  // a new reference to an equal text
  EXPECT_EQ(TakeCalls(), Log{"x"});
  EXPECT_EQ(trace.Take(), Log{"0 out"});
  EXPECT_EQ(out.Val(), "x2");
}

// A record of references compares field by field.
TEST_F(ConvertedStateTest, ConvertStateOfARecordOfReferences) {
  struct request {
    Ref function, variable;
    // The defaulted comparison goes through the pointers, not through the texts they point to.
    bool operator==(const request&) const = default;
  };
  const Ref f = ref("f"), x = ref("x");
  qt::State<request> source = qt::UseState(request{f, x}, {}, pkg);
  auto out =
      qt::ConvertState(source, {}, pkg, [this](const request& r) { return Convert(*r.function); });
  TakeCalls();
  source.Set(request{f, x});
  EXPECT_TRUE(TakeCalls().empty());
  // Only variable differs, and the converter does not read it, yet the record as a whole is
  // unequal and is converted again.
  source.Set(request{f, ref("x")});
  EXPECT_EQ(TakeCalls(), Log{"f"});
}

TEST_F(ConvertedStateTest, ConvertListStateConvertsOnlyWhatIsNew) {
  std::map<std::string, Ref> pool;
  // One reference for each name, so lists built from the same name share it and count as holding
  // the same element.
  for (const char* n : {"a", "b", "c", "d"}) pool[n] = ref(n);
  auto list = [&](std::vector<std::string> names) {
    std::vector<Ref> l;
    for (const auto& n : names) l.push_back(pool.at(n));
    return l;
  };
  qt::State<std::vector<Ref>> source = qt::UseState(list({"a", "b"}), {}, pkg);
  auto [out, map] =
      qt::ConvertListState(source, {}, pkg, [this](const Ref& r) { return Convert(*r); });
  EXPECT_EQ(TakeCalls(), (Log{"a", "b"}));
  EXPECT_EQ(out.Val(), (std::vector<std::string>{"a1", "b2"}));
  Follow("list", out);
  Follow("map", map);

  const struct {
    std::vector<std::string> source;
    Log calls;
    std::vector<std::string> out;
  } steps[] = {
      {{"a", "b"}, {}, {"a1", "b2"}},  // a new list of the same elements
      {{"b", "a"}, {}, {"b2", "a1"}},
      {{"b", "a", "c"}, {"c"}, {"b2", "a1", "c3"}},
      {{"b", "c"}, {}, {"b2", "c3"}},
      {{"b", "c", "a"}, {"a"}, {"b2", "c3", "a4"}},  // forgotten, converted again
      {{"a", "a", "a"}, {}, {"a4", "a4", "a4"}},
      {{"d", "a", "d"}, {"d", "d"}, {"d5", "a4", "d6"}},  // the map keeps the later
      {{}, {}, {}},
  };
  // The steps build on each other: "a" is reused as "a1" until the list without it, and when it
  // returns it is converted again as "a4".
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::PrintToString(step.source));
    // Must be worked out before Set replaces the value. It is true for the first step alone, which
    // repeats the initial list and so expects no transactions.
    const bool same = source.Val() == list(step.source);
    source.Set(list(step.source));
    EXPECT_EQ(TakeCalls(), step.calls);
    EXPECT_EQ(trace.Take(), same ? Log{} : (Log{"0 list", "0 map"}));
    EXPECT_EQ(out.Val(), step.out);
    std::map<std::string, std::string> expected;  // the last position's value
    // Later positions overwrite earlier ones: for d, a, d the key "d" ends with "d6", not "d5".
    for (std::size_t i = 0; i < step.source.size(); ++i) expected[step.source[i]] = step.out[i];
    EXPECT_EQ(map.Val()->size(), expected.size());
    for (const auto& [name, value] : expected) {
      // Lookup gives null for a missing key, which then shows as "(none)" in the failure instead
      // of being dereferenced.
      const std::string* got = map.Val()->Lookup(pool.at(name));
      EXPECT_EQ(got ? *got : "(none)", value) << name;
    }
  }
}

TEST_F(ConvertedStateTest, ConvertListStateOfAnEmptyList) {
  qt::State<std::vector<Ref>> source = qt::UseState(std::vector<Ref>{}, {}, pkg);
  auto [out, map] = qt::ConvertListState(source, {}, pkg, [](const Ref& r) { return *r; });
  EXPECT_TRUE(out.Val().empty());
  EXPECT_TRUE(map.Val()->empty());
}

class ConvertMapStateTest : public ConvertedStateTest {
 protected:
  using Source = ctn::Map<int, Ref>;
  using Out = ctn::Map<int, std::string>;

  void SetUp() override {
    Source m;
    // Ten keys, 0 to 90 in steps of ten, each with its own reference.
    for (int k = 0; k < 100; k += 10) m = m.Inserted(k, ref("v"));
    source = qt::UseState(m, {}, pkg);
    out = qt::ConvertMapState(source, {}, pkg, [this](const int& k, const Ref& v) {
      return Convert(std::to_string(k) + *v) + ";";
    });
    Follow("out", out);
    // Drops the log of the ten initial conversions but not their count, so the first conversion in
    // a test is number 11.
    TakeCalls();
  }

  // One source transaction, its calls and output transactions.
  std::pair<Log, Log> Change(const std::function<Source(Source)>& edit) {
    // The edit gets the current map and returns a new one; however many keys it touches, the
    // source is set once.
    source.Set(edit(source.Val()));
    return {TakeCalls(), trace.Take()};
  }

  qt::State<Source> source;
  qt::State<Out> out;
};

TEST_F(ConvertMapStateTest, AnEqualMapChangesNothing) {
  // A new tree with the same keys and the same references.
  EXPECT_EQ(Change([](Source m) {
              Source copy;
              m.ForEach([&](const int& k, const Ref& v) {
                copy = copy.Inserted(k, v);
                // Returning true keeps ForEach going to the next entry.
                return true;
              });
              return copy;
            }),
            (std::pair<Log, Log>{}));
}

TEST_F(ConvertMapStateTest, OneChangedValueConvertsThatKeyAlone) {
  // Kept so that its entries can be compared by address with those of the new map.
  const Out before = out.Val();
  EXPECT_EQ(Change([](Source m) { return m.Inserted(90, ref("w")); }),
            (std::pair<Log, Log>{{"90w"}, {"0 out"}}));
  const Out after = out.Val();
  // Conversion 11 is the only one since SetUp, and the semicolon comes from the converter there.
  EXPECT_EQ(after.Get(90), "90w11;");
  // Path-copying: an entry off the changed path is the very same one.
  EXPECT_EQ(after.Lookup(0), before.Lookup(0));
  EXPECT_EQ(after.Size(), 10);
}

TEST_F(ConvertMapStateTest, ARemovedKeyLeavesTheOutput) {
  // Removing a key needs no conversion, but the output still has to change once.
  EXPECT_EQ(Change([](Source m) { return m.Deleted(50); }), (std::pair<Log, Log>{{}, {"0 out"}}));
  EXPECT_FALSE(out.Val().Has(50));
  EXPECT_EQ(out.Val().Size(), 9);
}

// Changed keys before added ones, each in ascending order; one output
// transaction.
TEST_F(ConvertMapStateTest, SeveralChangesInOneSourceTransaction) {
  EXPECT_EQ(Change([](Source m) {
              return m.Inserted(70, ref("x"))
                  .Inserted(5, ref("n"))
                  .Inserted(20, ref("x"))
                  .Deleted(40)
                  .Inserted(-5, ref("n"));
            }),
            (std::pair<Log, Log>{{"20x", "70x", "-5n", "5n"}, {"0 out"}}));
  std::vector<int> keys = out.Val().Keys();
  // Ten keys less 40, plus -5 and 5, make eleven; 20 and 70 keep their places with new values.
  EXPECT_EQ(keys, (std::vector<int>{-5, 0, 5, 10, 20, 30, 50, 60, 70, 80, 90}));
  // The conversions are numbered in call order: 20 is 11, 70 is 12, -5 is 13 and 5 is 14.
  EXPECT_EQ(out.Val().Get(5), "5n14;");
}

TEST_F(ConvertMapStateTest, AnEmptySourceAndADisposedConverter) {
  EXPECT_EQ(Change([](Source) { return Source(); }), (std::pair<Log, Log>{{}, {"0 out"}}));
  EXPECT_TRUE(out.Val().Empty());

  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  // The source lives on pkg and only the converter on scope, so the source still accepts values
  // after dispose.
  qt::State<Source> src = qt::UseState(Source().Inserted(1, ref("a")), {}, pkg);
  auto converted =
      qt::ConvertMapState(src, {}, scope, [this](const int&, const Ref& v) { return Convert(*v); });
  EXPECT_EQ(TakeCalls(), Log{"a"});
  dispose();
  src.Set(src.Val().Inserted(2, ref("b")));
  EXPECT_TRUE(TakeCalls().empty());
  // The output stays readable after disposal and keeps its last value, the single entry for key 1.
  EXPECT_EQ(converted.Val().Size(), 1);
}

}  // namespace
