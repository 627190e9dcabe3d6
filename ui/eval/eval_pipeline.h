#pragma once
// The evaluation service of one document, as stream wiring on the GUI loop:
// when an evaluator is made (at every settings value: a changed
// configuration, or a refresh), when a pass starts (at every list of
// Elements, a newer list cancelling the pass before it), when a pass is
// cancelled by the user, and which of a pass's Responses reach the result
// State and when. A Response with a loading entry is held 200 ms so that a
// quick pass never shows a loading state; bursts are merged within 5 ms.
// Both waits are timers of the event loop. The passes run on worker tasks
// (eval_pass.h); everything here runs on the GUI thread.
//
// Every State, subscription and timer made here belongs to the scope
// given; disposing it ends the service and cancels its running passes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "ng/run/options.h"
#include "ng/symbols/symbol_config.h"
#include "qt/multi_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "rx/empty_value.h"
#include "rx/observable.h"
#include "ui/compile/compiler_config.h"
#include "ui/eval/eval_pass.h"
#include "ui/eval/response.h"

namespace ui {

using CompilerConfigP = std::shared_ptr<const CompilerConfig>;
using SymbolConfigP = std::shared_ptr<const ng::SymbolConfig>;
using OptionsP = std::shared_ptr<const ng::Options>;
// Milliseconds, -1 for none; written by the document, read once per pass.
using TimeLimitP = std::shared_ptr<const std::atomic<std::int32_t>>;

// How long a Response with a loading entry waits for a newer one, and how
// long any Response does.
inline constexpr std::int32_t kLoadingHoldMs = 200;
inline constexpr std::int32_t kResponseDebounceMs = 5;

// The State of the latest Response over the document's Requests (their
// lists concatenated in the multi-state's order). It starts with the empty
// Response, which it shows again whenever a new evaluator starts. cancel
// ends the running pass (Ctrl+End); refresh evaluates everything again with
// a fresh evaluator (Ctrl+Home). Each evaluator gets the hooks.
qt::State<ResponseP> Eval(const qt::MultiState<RequestP>& requests, const qt::Pkg& pkg,
                          const qt::State<CompilerConfigP>& compilerConfig,
                          const qt::State<SymbolConfigP>& symbolConfig,
                          const qt::State<OptionsP>& options, TimeLimitP timeout,
                          rx::Observable<rx::EmptyValue> cancel,
                          rx::Observable<rx::EmptyValue> refresh, evaluatorHooks hooks = {});

// One new evaluator, and the Responses of its passes over each list of the
// stream: a newer list disposes the previous list's stream, cancelling its
// pass. responseState (the State Eval returns) is read when the user
// cancels a list that has produced nothing yet.
rx::Observable<ResponseP> evalMap(rx::Observable<std::vector<ElementP>> elements,
                                  CompilerConfigP cpCfg, SymbolConfigP symCfg, OptionsP opt,
                                  qt::State<ResponseP> responseState, TimeLimitP timeout,
                                  rx::Observable<rx::EmptyValue> cancel,
                                  evaluatorHooks hooks = {});

// What a user cancel shows: the Response with every loading entry
// cancelled, and a cancelled entry for every Element of the list it lacks;
// every other entry as it was.
ResponseP cancellationAnswer(const ResponseP& from, const std::vector<ElementP>& list);

bool hasLoading(const Response& r);

}  // namespace ui
