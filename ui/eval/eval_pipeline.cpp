/*
 * Wires the evaluation streams of one document: settings and lists of Elements go in, Responses
 * for one result State come out. Two nested switches set lifetimes: the outer one, over settings,
 * replaces the evaluator, and the inner one, over lists, replaces the running pass. Within a pass
 * each Response is noted as the newest, then held while it has loading entries, then debounced. A
 * user cancel replaces the rest of the pass with an answer built from the newest Response, or from
 * the result State when there is none yet.
 */
#include "ui/eval/eval_pipeline.h"

#include <utility>

#include "qt/async_state.h"
#include "qt/derived_state.h"
#include "qt/on.h"
#include "rx/cancel.h"
#include "rx/catch.h"
#include "rx/debounce.h"
#include "rx/flatten.h"
#include "rx/map.h"
#include "rx/sequence.h"
#include "rx/sources.h"
#include "rx/spawn.h"
#include "rx/timeout.h"

namespace ui {

namespace {

using ElementList = std::vector<ElementP>;

// Null requests are skipped; an Element that occurs in several requests stays in the list as often
// as it occurs.
ElementList concatenated(const std::vector<RequestP>& requests) {
  ElementList list;
  for (const RequestP& r : requests)
    if (r) list.insert(list.end(), r->List.begin(), r->List.end());
  return list;
}

// A Response with a loading entry waits for a newer one; any other passes
// at once.
rx::Observable<ResponseP> held(rx::Observable<ResponseP> responses) {
  // The switch drops the waiting timer when a newer Response comes: a loading one at 0 ms followed
  // by a complete one at 50 ms is never passed on; with nothing newer it passes at 200 ms.
  return rx::SwitchMap(std::move(responses), [](const ResponseP& r) {
    return hasLoading(*r) ? rx::MapTo(rx::SetTimeout(kLoadingHoldMs), r) : rx::Value(r);
  });
}

// The Responses of one pass over one list, as the result State gets them.
rx::Observable<ResponseP> listResponses(passFunction pass, ElementList list,
                                        qt::State<ResponseP> responseState,
                                        rx::Observable<rx::EmptyValue> cancel) {
  return rx::Observable<ResponseP>([pass = std::move(pass), list = std::move(list),
                                    responseState = std::move(responseState),
                                    cancel = std::move(cancel)](
                                       const rx::DataPublisher<ResponseP>& p) {
    // The newest Response this pass delivered, shown or still held: a
    // cancel starts from it, so that answers the pass has already replaced
    // (those computed with old definitions) never come back.
    auto newest = std::make_shared<ResponseP>();
    // Noted ahead of the hold and the debounce, so newest can be ahead of what the result State
    // shows.
    auto produced = rx::Map(rx::Spawn<ResponseP>([pass, list](
                                                     const rx::SpawnPublisher<ResponseP>& pub) {
                              pass(list, pub);
                            }),
                            [newest](const ResponseP& r) {
                              *newest = r;
                              return r;
                            });
    // Caught inside the hold, so the cancellation answer also displaces a loading Response still
    // waiting there. Having no loading entry itself, it is delayed by the debounce alone.
    auto answered = rx::CatchCancel(
        rx::CancelByUser(std::move(produced), cancel),
        [newest, responseState, list](const rx::CancelRef&) {
          const ResponseP& from = *newest ? *newest : responseState.Val();
          return rx::Value(cancellationAnswer(from, list));
        });
    // Responses at 0, 3 and 6 ms give one, the third, at about 11 ms.
    rx::run(rx::DebounceTime(held(std::move(answered)), kResponseDebounceMs), p.eventloop,
            p.context, p.observer);
  });
}

}  // namespace

// The callback returns false at the first loading entry, which ends the walk; an empty Response
// has no such entry and counts as not loading.
bool hasLoading(const Response& r) {
  return !r.ForEach([](const ElementP&, const ElementResponseP& a) {
    return a->Status != ResponseStatus::Loading;
  });
}

ResponseP cancellationAnswer(const ResponseP& from, const std::vector<ElementP>& list) {
  Response out;
  if (from) {
    // Changes go to the copy while the walk runs over the original.
    out = *from;
    from->ForEach([&out](const ElementP& e, const ElementResponseP& a) {
      if (a->Status == ResponseStatus::Loading) out = out.Inserted(e, CancelledResponse());
      return true;
    });
  }
  // With A answered and B loading in from, and a list of A, B and C, A keeps its answer while B
  // and C end up cancelled. With a null from, every Element of the list does.
  for (const ElementP& e : list)
    if (!out.Has(e)) out = out.Inserted(e, CancelledResponse());
  return std::make_shared<const Response>(std::move(out));
}

rx::Observable<ResponseP> evalMap(rx::Observable<std::vector<ElementP>> elements,
                                  CompilerConfigP cpCfg, SymbolConfigP symCfg, OptionsP opt,
                                  qt::State<ResponseP> responseState, TimeLimitP timeout,
                                  rx::Observable<rx::EmptyValue> cancel, evaluatorHooks hooks) {
  // Made once, outside the switch, so that successive lists share one evaluator and its cache.
  passFunction pass = evalQ(std::move(cpCfg), std::move(symCfg), std::move(opt),
                            std::move(timeout), std::move(hooks));
  return rx::SwitchMap(std::move(elements), [pass = std::move(pass),
                                             responseState = std::move(responseState),
                                             cancel = std::move(cancel)](const ElementList& list) {
    return listResponses(pass, list, responseState, cancel);
  });
}

qt::State<ResponseP> Eval(const qt::MultiState<RequestP>& requests, const qt::Pkg& pkg,
                          const qt::State<CompilerConfigP>& compilerConfig,
                          const qt::State<SymbolConfigP>& symbolConfig,
                          const qt::State<OptionsP>& options, TimeLimitP timeout,
                          rx::Observable<rx::EmptyValue> cancel,
                          rx::Observable<rx::EmptyValue> refresh, evaluatorHooks hooks) {
  qt::State<settings> settingsState =
      qt::UseState3(compilerConfig, symbolConfig, options, {}, pkg, [=] {
        return settings{compilerConfig.Val(), symbolConfig.Val(), options.Val()};
      });
  // Refreshing sends the unchanged settings through the switch below again, which is what builds
  // the new evaluator.
  qt::On<rx::EmptyValue>(refresh, pkg,
                         [settingsState](const rx::EmptyValue&) { settingsState.Refresh(); });
  rx::Observable<ElementList> lists = rx::Map(requests.Observe(), concatenated);
  const ResponseP empty = std::make_shared<const Response>();
  return qt::UseAsyncState<ResponseP>(
      empty, {}, pkg,
      [settingsState, lists, empty, timeout = std::move(timeout), cancel = std::move(cancel),
       hooks = std::move(hooks)](const qt::State<ResponseP>& result) {
        return rx::SwitchMap(settingsState.Observe(), [=](const settings& s) {
          // The empty Response goes out ahead of the new evaluator's passes, without hold or
          // debounce. It also resets the State that a cancel falls back on, so answers from the
          // previous evaluator don't return.
          return rx::StartWith(
              evalMap(lists, s.cpCfg, s.symCfg, s.opt, result, timeout, cancel, hooks), empty);
        });
      });
}

}  // namespace ui
