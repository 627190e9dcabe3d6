#pragma once
// State tests on the virtual-time loop: a root scope disposed at tear-down
// and a trace in which every compute logs "recompute NAME" and every
// handler "notify NAME", each with the virtual time ("0 recompute B").
//

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "../rx/recorder.h"
#include "fake_gui_loop.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/state_node.h"

namespace qttest {

class StateTest : public testing::Test {
 protected:
  using IntState = qt::State<int>;

  void TearDown() override { root.dispose(); }

  // A plain State whose handler logs "notify NAME".
  IntState Plain(const std::string& name, int value, const qt::Pkg* scope = nullptr) {
    const qt::Pkg& p = scope ? *scope : pkg;
    IntState s = qt::UseState(value, {}, p);
    Watch(name, s, p);
    return s;
  }

  // A State computed from `deps`, logging "recompute NAME", with a handler
  // logging "notify NAME"; its first value is computed without a log.
  IntState Derived(const std::string& name, std::vector<IntState> deps,
                   std::function<int()> compute, const qt::Pkg* scope = nullptr) {
    const qt::Pkg& p = scope ? *scope : pkg;
    IntState s = qt::createState<int>(
        compute(),
        [this, name, compute] {
          trace.Add("recompute " + name);
          return compute();
        },
        {}, p);
    for (const IntState& d : deps) qt::dataFlowsTo(d.node(), s.node(), p);
    Watch(name, s, p);
    return s;
  }

  // The sum of the deps plus one.
  IntState Sum(const std::string& name, std::vector<IntState> deps) {
    return Derived(name, deps, [deps] {
      int v = 1;
      for (const IntState& d : deps) v += d.Val();
      return v;
    });
  }

  void Watch(const std::string& name, const IntState& s, const qt::Pkg& p) {
    s.OnTxnFinish(p, [this, name] { trace.Add("notify " + name); });
  }

  FakeGuiLoop loop;
  rxtest::Recorder trace{&loop};
  qt::CreatedPkg root = qt::CreatePkg();
  const qt::Pkg& pkg = root.pkg;
};

}  // namespace qttest
