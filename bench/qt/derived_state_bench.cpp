// The derived States at the sizes of a long worksheet: converting lists and
// maps of a thousand entries, a multi-state of a hundred contributions, and
// switching contexts that rebuild a small part each time.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "../../tests/qt/fake_gui_loop.h"
#include "ctn/map.h"
#include "qt/converted_state.h"
#include "qt/multi_state.h"
#include "qt/state.h"

namespace {

using Ref = std::shared_ptr<const int>;

std::vector<Ref> refs(int n) {
  std::vector<Ref> out;
  for (int i = 0; i < n; ++i) out.push_back(std::make_shared<const int>(i));
  return out;
}

// A scope on the virtual-time loop, disposed after the run.
struct Scope {
  qttest::FakeGuiLoop loop;
  qt::CreatedPkg root = qt::CreatePkg();
  const qt::Pkg& pkg = root.pkg;
  ~Scope() { root.dispose(); }
};

enum class listChange { unchanged, reordered, oneAdded };

// One source transaction per iteration; f copies the element's number.
void BM_ConvertListState(benchmark::State& state, listChange change) {
  Scope s;
  const std::vector<Ref> list = refs(static_cast<int>(state.range(0)));
  std::vector<Ref> reversed(list.rbegin(), list.rend());
  qt::State<std::vector<Ref>> source = qt::UseState(list, {}, s.pkg);
  std::int64_t calls = 0;
  auto out = qt::ConvertListState(source, {}, s.pkg, [&calls](const Ref& r) {
    ++calls;
    return *r;
  });
  calls = 0;
  bool flip = false;
  for (auto _ : state) {
    switch (change) {
      case listChange::unchanged:
        source.Refresh();  // a transaction leaving the list as it was
        break;
      case listChange::reordered:
        source.Set((flip = !flip) ? reversed : list);
        break;
      case listChange::oneAdded: {
        std::vector<Ref> more = list;
        more.push_back(std::make_shared<const int>(-1));
        source.Set(std::move(more));
        state.PauseTiming();
        source.Set(list);  // back, converting nothing
        state.ResumeTiming();
        break;
      }
    }
  }
  const std::int64_t expected = change == listChange::oneAdded ? state.iterations() : 0;
  if (calls != expected) state.SkipWithError("f was called for what it had converted");
  benchmark::DoNotOptimize(out.list.Val());
}
BENCHMARK_CAPTURE(BM_ConvertListState, unchanged, listChange::unchanged)->Arg(1000);
BENCHMARK_CAPTURE(BM_ConvertListState, reordered, listChange::reordered)->Arg(1000);
BENCHMARK_CAPTURE(BM_ConvertListState, oneAdded, listChange::oneAdded)->Arg(1000);

enum class mapChange { oneValue, equalMap };

void BM_ConvertMapState(benchmark::State& state, mapChange change) {
  using M = ctn::Map<int, Ref>;
  Scope s;
  const int n = static_cast<int>(state.range(0));
  const std::vector<Ref> values = refs(n);
  // The same entries in two trees, built in opposite orders.
  M up, down;
  for (int k = 0; k < n; ++k) up = up.Inserted(k, values[k]);
  for (int k = n; k-- > 0;) down = down.Inserted(k, values[k]);
  qt::State<M> source = qt::UseState(up, {}, s.pkg);
  std::int64_t calls = 0;
  auto out = qt::ConvertMapState(source, {}, s.pkg, [&calls](const int& k, const Ref& v) {
    ++calls;
    return k + *v;
  });
  calls = 0;
  const Ref other = std::make_shared<const int>(-1);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (change == mapChange::oneValue) {
      source.Set(up.Inserted(n / 2, flip ? other : values[n / 2]));
    } else {
      source.Set(flip ? down : up);
    }
  }
  const std::int64_t expected = change == mapChange::oneValue ? state.iterations() : 0;
  if (calls != expected) state.SkipWithError("f was called for an unchanged entry");
  benchmark::DoNotOptimize(out.Val());
}
BENCHMARK_CAPTURE(BM_ConvertMapState, oneValue, mapChange::oneValue)->Arg(1000);
BENCHMARK_CAPTURE(BM_ConvertMapState, equalMap, mapChange::equalMap)->Arg(1000);

// One element set per iteration: the element and the list (a new list of
// all values) are notified.
void BM_MultiStateSetElement(benchmark::State& state) {
  Scope s;
  auto requests = qt::UseMultiState<Ref>(s.pkg);
  const std::vector<Ref> values = refs(static_cast<int>(state.range(0)));
  std::vector<qt::State<Ref>> elements;
  for (const Ref& v : values) elements.push_back(qt::UsePartialState(requests, v, s.pkg));
  std::int64_t notified = 0;
  requests.OnTxnFinish(s.pkg, [&notified] { ++notified; });
  std::size_t i = 0;
  for (auto _ : state) {
    elements[i].Set(values[(i + 1) % values.size()]);
    i = (i + 1) % elements.size();
  }
  if (notified != state.iterations()) state.SkipWithError("the list missed a change");
}
BENCHMARK(BM_MultiStateSetElement)->Arg(100);

// A switched State whose setup makes one State and one handler; the parent
// keeps a spent entry per switch, whose size the counter shows.
void BM_SwitchContext(benchmark::State& state) {
  Scope s;
  auto [parent, disposeParent] = qt::CreateSubpkg(s.pkg);
  qt::State<int> cursor = qt::UseState(0, {}, s.pkg);
  std::int64_t setups = 0;
  cursor.SwitchContext(parent, [&setups, cursor](const qt::Pkg& scope) {
    ++setups;
    qt::State<int> shape = qt::UseState(cursor.Val(), {}, scope);
    scope.push([shape] { benchmark::DoNotOptimize(shape.Val()); });
  });
  const std::size_t before = mallinfo2().uordblks;
  int v = 0;
  for (auto _ : state) cursor.Set(++v);
  const std::size_t after = mallinfo2().uordblks;
  state.counters["retained_bytes_per_switch"] =
      (static_cast<double>(after) - static_cast<double>(before)) /
      static_cast<double>(state.iterations());
  if (setups != state.iterations() + 1) state.SkipWithError("a switch was missed");
  disposeParent();
}
BENCHMARK(BM_SwitchContext)->Iterations(100000);

}  // namespace
