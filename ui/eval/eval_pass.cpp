/*
 * Answers a list of Elements pass by pass, keeping compiled forms and results between passes. A
 * pass takes the lock, drops entries of Elements no longer listed, compiles new ones, lets the
 * dependency step find what is dirty, and publishes a first response with cached answers, errors
 * and loading marks. It then evaluates the marked Elements in list order, feeding each the
 * definitions before it, and publishes after each answer. At the end the arena is compacted while
 * the lock is held. Arena, symbol table and cache are shared by an Evaluator's passes, so these
 * run one at a time.
 */
#include "ui/eval/eval_pass.h"

#include <malloc.h>

#include <algorithm>
#include <string>

#include "ng/eval/evaluation_thread.h"
#include "ng/store/unordered_equal.h"
#include "ng/symbols/physical_constants.h"
#include "ui/compile/compile_quantity.h"
#include "ui/compile/decompile.h"
#include "ui/eval/eval_compile.h"
#include "ui/eval/eval_deps.h"
#include "ui/eval/eval_misc.h"
#include "util/panic.h"
#include "util/trace_line.h"

namespace ui {

namespace {

void traceToStandardError(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  util::WriteTraceLine(line);
}

std::string tagged(int position, std::string_view word) {
  return "[" + std::to_string(position + 1) + "]" + std::string(word) + "\n";
}

// The number of nodes of x as a tree (shared subtrees counted at each use),
// or limit + 1 as soon as it exceeds limit.
std::int64_t treeSize(const ng::Memory& m, ng::Expr x, std::int64_t limit) {
  std::int64_t count = 0;
  // A list of pending nodes replaces recursion, and the early stop bounds the work, since heavy
  // sharing can make the tree far larger than the number of stored cells.
  std::vector<ng::Expr> pending{x};
  while (!pending.empty()) {
    const ng::Expr e = pending.back();
    pending.pop_back();
    if (++count > limit) return limit + 1;
    if (e.IsLeaf()) continue;
    for (const ng::Expr c : m.Operands(e)) pending.push_back(c);
  }
  return count;
}

// Whether the exact result only repeats the formula. Both are compared as
// trees, which costs their size as trees: a result more than twice the
// formula's size cannot be equal up to operand order and is not compared.
// The comparison appends cells: an arena that runs out makes it false.
bool repeatsFormula(ng::Memory& m, ng::Expr result, ng::Expr formula) {
  const std::int64_t formulaSize = treeSize(m, formula, kMaxDecompiledNodes);
  if (formulaSize > kMaxDecompiledNodes) return false;
  // A formula of 5 nodes is compared with results of up to 10; one with 11 is turned away without
  // the comparison.
  if (treeSize(m, result, 2 * formulaSize) > 2 * formulaSize) return false;
  try {
    return ng::UnorderedEqual(m, result, formula);
  } catch (const ng::Error&) {
    return false;
  }
}

// A value the decompiler cannot show: flagged, empty, or not a number.
bool unshowable(const ng::Numeric& n) {
  if (n.Exception.Any() || n.Value.size() == 0) return true;
  for (const df::Complex& v : n.Value) {
    if (v.NaN()) return true;
  }
  return false;
}

ElementResponseP errorAnswer(ErrorP error) {
  auto a = std::make_shared<ElementResponse>();
  a->Status = ResponseStatus::Error;
  a->Error = std::move(error);
  return a;
}

}  // namespace

// What one pass keeps while it runs.
struct Evaluator::passState {
  const std::vector<ElementP>& list;
  const passPublisher& pub;
  // Pointers into the cache, one per position, taken after updateCache has made its last insertion
  // and erasure.
  std::vector<cachedContent*> entries;
  std::vector<bool> compiledNow;
  ElementSet numericOnly;
  dependencyResult deps;
  std::vector<dirtyLevel> level;  // the dirty level, raised to what is still due
  std::vector<bool> marked;       // to evaluate
  Response response;

  bool cancelled() const { return pub.Cancel.stop_requested(); }
  // Hands out a copy, so a response already published does not change when later answers are
  // inserted.
  void publish() { pub.Next(std::make_shared<const Response>(response)); }
};

Evaluator::Evaluator(std::shared_ptr<const CompilerConfig> cpCfg,
                     std::shared_ptr<const ng::SymbolConfig> symCfg,
                     std::shared_ptr<const ng::Options> opt,
                     std::shared_ptr<const std::atomic<std::int32_t>> timeLimit,
                     evaluatorHooks hooks)
    : arena_(hooks.cellLimit > 0 ? hooks.cellLimit : ng::Memory::kDefaultCellLimit),
      cpCfg_(std::move(cpCfg)),
      symCfg_(std::move(symCfg)),
      opt_(std::move(opt)),
      timeLimit_(std::move(timeLimit)),
      hooks_(std::move(hooks)) {
  util::Assert(cpCfg_ && symCfg_ && opt_ && timeLimit_, "invalid argument");
  if (!hooks_.trace) hooks_.trace = traceToStandardError;
  if (!hooks_.deadlines) hooks_.deadlines = SteadyDeadlines();
  if (!hooks_.evaluate) hooks_.evaluate = eval;
  symbols_ = ng::CreateSymbolContext(*symCfg_);
  // The enabled constants as quantity symbols for the evaluator's life, in
  // ascending key order.
  constScope_ = ng::CreateScope(*symbols_);
  std::vector<ng::ConstKey> keys(cpCfg_->Constants.begin(), cpCfg_->Constants.end());
  std::sort(keys.begin(), keys.end());
  for (const ng::ConstKey k : keys) {
    const std::int32_t symbol = constScope_->AddQty(ng::Qty(k));
    constMap_[k] = symbol;
    constSymbols_[symbol] = k;
  }
}

Evaluator::~Evaluator() {
  // Scopes first, while their symbol table exists.
  passScope_.reset();
  cache_.clear();
  constScope_.reset();
}

bool Evaluator::acquire(const std::stop_token& cancel) {
  std::unique_lock lock(lockMutex_);
  // The wait also ends on a stop request and then returns false unless the lock is free, so a
  // cancelled pass need not sit out the one before it.
  if (!lockFree_.wait(lock, cancel, [&] { return !locked_; })) return false;
  locked_ = true;
  return true;
}

void Evaluator::release() {
  {
    const std::lock_guard lock(lockMutex_);
    locked_ = false;
  }
  lockFree_.notify_one();
}

void Evaluator::trace(std::string_view line) const {
  hooks_.trace(line);
}

void Evaluator::Pass(const std::vector<ElementP>& list, const passPublisher& pub) {
  // Compiling, evaluating, decompiling and the messages all recurse along
  // the nesting of expressions.
  ng::RunOnEvaluationThread([&] { run(list, pub); });
}

void Evaluator::run(const std::vector<ElementP>& list, const passPublisher& pub) {
  if (!acquire(pub.Cancel)) return;
  // Created once the lock is held, so each return below completes, compacts and releases. Complete
  // comes first so the subscriber need not wait for the compaction, and release comes last because
  // compact rewrites the shared cache.
  struct cleanUp {
    Evaluator& e;
    const passPublisher& pub;
    ~cleanUp() {
      pub.Complete();
      e.compact();
      e.release();
    }
  } cleanUp{*this, pub};
  passState p{list, pub, {}, {}, {}, {}, {}, {}, {}};
  // acquire can succeed although the stop was already requested, if the lock happened to be free.
  if (p.cancelled()) return;
  updateCache(p);
  firstResponse(p);
  if (std::none_of(p.marked.begin(), p.marked.end(), [](bool b) { return b; })) return;
  if (p.cancelled()) return;
  evaluateMarked(p);
}

void Evaluator::updateCache(passState& p) {
  const std::vector<ElementP>& list = p.list;
  const ElementSet inList(list.begin(), list.end());
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (inList.contains(it->first)) {
      ++it;
      continue;
    }
    // Noted before the entry goes: the dependency step gives the former users of a removed
    // definition the Numeric level instead of All when it was numeric-only.
    if (it->second.compiled.numericOnly) p.numericOnly.insert(it->first);
    it->second.scope->Delete();
    it = cache_.erase(it);
  }
  if (passScope_) passScope_->Delete();
  passScope_.reset();

  p.compiledNow.assign(list.size(), false);
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (cache_.contains(list[k])) continue;
    cachedContent entry;
    try {
      entry = compileElement(*list[k], arena_, *symbols_, *cpCfg_, constMap_);
    } catch (const ng::Error& e) {
      // The arena ran out while compiling: this Element fails, the pass
      // goes on.
      entry = cachedContent{};
      entry.scope = ng::CreateScope(*symbols_);
      entry.compileFailure = e;
    }
    if (entry.compiled.numericOnly) p.numericOnly.insert(list[k]);
    cache_.emplace(list[k], std::move(entry));
    p.compiledNow[k] = true;
  }
  passScope_ = ng::CreateScope(*symbols_);

  std::vector<const compiledExpr*> compiled;
  for (const ElementP& e : list) {
    cachedContent& entry = cache_.at(e);
    p.entries.push_back(&entry);
    compiled.push_back(&entry.compiled);
  }
  p.deps =
      dependencyStep(dependencyInput{list, compiled, p.compiledNow, p.numericOnly}, dependencies_);
}

void Evaluator::firstResponse(passState& p) {
  const int n = static_cast<int>(p.list.size());
  p.level.assign(n, dirtyLevel::Clean);
  p.marked.assign(n, false);
  for (int k = 0; k < n; ++k) {
    cachedContent& entry = *p.entries[k];
    const elementDepInfo& info = p.deps.info[k];
    // An Element left unanswered by a cancelled pass may no longer be dirty by comparison; its due
    // level keeps the work alive. Clean from the step with All still due gives All.
    const dirtyLevel level = std::max(info.dirty, entry.due);
    const bool dirty = level != dirtyLevel::Clean;
    p.level[k] = level;
    const decompileContext context{arena_, entry.compiled.localOrder, *entry.scope, *cpCfg_,
                                   constSymbols_};
    // The cases are tried in order: evaluate, compile error, wrong definition, cached. The two
    // error cases build a response only when dirty, so an unchanged error is served from the
    // cache.
    if (!entry.failedToCompile() && info.assignmentError == assignmentError::None &&
        (dirty || !entry.result || !entry.response)) {
      trace(tagged(k, " Eval"));
      p.marked[k] = true;
      // Due until answered; without a result nothing is reused anyway.
      entry.due = dirty ? level : dirtyLevel::All;
      // The loading mark goes only into the published response; entry.response keeps the last
      // answer until a new one exists.
      p.response = p.response.Inserted(p.list[k], LoadingResponse());
    } else if (entry.failedToCompile() && dirty) {
      trace(tagged(k, " Error1"));
      entry.response =
          errorAnswer(entry.compileFailure ? engineFailure(*entry.compileFailure, context)
                                           : convertCompileError(entry.compiled.err, context));
      p.response = p.response.Inserted(p.list[k], entry.response);
    } else if (info.assignmentError != assignmentError::None && dirty) {
      trace(tagged(k, " Error2"));
      entry.response = errorAnswer(assignmentFailure(info.assignmentError));
      // Without a result, feedDefinition passes on no value for the wrong definition, and the
      // Element is evaluated afresh once the error is gone.
      entry.result.reset();
      p.response = p.response.Inserted(p.list[k], entry.response);
    } else {
      trace(tagged(k, " CacheValid"));
      // Holds because an entry is dirty in the pass that compiles it, and so gets an error
      // response then or is marked above until it has an answer.
      util::Assert(entry.response != nullptr, "assertion failed");
      p.response = p.response.Inserted(p.list[k], entry.response);
    }
  }
  p.publish();
}

void Evaluator::feedDefinition(passState& p, int v, ng::MemoryContext& run) {
  const cachedContent& entry = *p.entries[v];
  const std::int32_t variable = entry.compiled.lhsVar;
  if (variable == 0 || !entry.result || entry.result->err) return;
  // Exact and numeric values go into separate tables; a numeric-only Element, having no exact
  // part, fills just the second.
  if (entry.result->hasSym()) run.defs[variable] = entry.result->sym.front();
  if (entry.result->hasNum()) run.defsN[variable] = entry.result->num.front();
}

void Evaluator::evaluateMarked(passState& p) {
  const std::unique_ptr<ng::MemoryContext> run =
      ng::CreateMemoryContext(arena_, *symbols_, *passScope_, *opt_);
  timeoutSignal timeout;
  const std::int32_t limit = timeLimit_->load(std::memory_order_relaxed);
  watchdog watch(*run, timeout, p.pub.Cancel, limit > 0 ? hooks_.deadlines(limit) : nullptr);

  const int n = static_cast<int>(p.list.size());
  for (int v = 0; v < n; ++v) {
    // Done before the test for marked, so cached definitions reach later lines too: in a = 2, b =
    // a + 1 with only b marked, position 1 first feeds a's stored value and then evaluates b.
    if (v > 0) feedDefinition(p, v - 1, *run);
    if (!p.marked[v]) continue;
    if (p.cancelled()) return;
    watch.Restart();
    cachedContent& entry = *p.entries[v];
    const Element& element = *p.list[v];

    resultP res;
    const result* reuse = nullptr;
    // At level Numeric only numeric-only Elements changed, so the exact part still holds. A stored
    // failure is taken over whole; otherwise the exact part is lent to the evaluation, which
    // computes the numbers again.
    if (p.level[v] == dirtyLevel::Numeric && entry.result && entry.result->hasSym()) {
      if (entry.result->err) {
        res = entry.result;
      } else {
        reuse = entry.result.get();
      }
    }
    if (!res) {
      evalInput in;
      in.formula = entry.compiled.rhs;
      in.hasLHS = entry.compiled.lhsVar != 0;
      in.lhsDim = entry.compiled.lhsDim;
      in.extraVar = entry.compiled.extraVar;
      in.numericOnly = entry.compiled.numericOnly;
      in.kind = element.MiscEval;
      in.params = &element.ExtraParams;
      in.reuse = reuse;
      in.timeout = &timeout;
      in.tree = element.Expr;
      res = hooks_.evaluate(in, *run);
    }
    // Cancelled: no answer; the Element stays due.
    if (!res) continue;
    const ElementResponseP a = answer(p, v, res);
    // Null means the pass was cancelled while the answer was built; the entry keeps its old state
    // and due level.
    if (!a) continue;
    entry.result = res;
    entry.response = a;
    entry.due = dirtyLevel::Clean;
    p.response = p.response.Inserted(p.list[v], a);
    p.publish();
  }
}

ElementResponseP Evaluator::answer(passState& p, int v, const resultP& res) {
  const cachedContent& entry = *p.entries[v];
  const Element& element = *p.list[v];
  // The merged order also covers the definitions used, so variables are ordered alike across
  // lines. With the cancel callback an empty tree can mean two things, a tree too large or a
  // stopped pass, which the code below tells apart.
  const decompileContext context{arena_,  p.deps.mergedOrder[v], *entry.scope,
                                 *cpCfg_, constSymbols_,         [&p] { return p.cancelled(); }};
  // A tree too large to show fails the line; a cancelled pass abandons it.
  bool abandoned = false;
  const auto tree = [&](ng::Expr x) -> std::optional<ExprP> {
    std::optional<ExprP> e = decompile(x, context);
    if (!e && p.cancelled()) abandoned = true;
    return e;
  };
  const auto failure = [&](const ng::Error& e) {
    trace(tagged(v, " error: " + std::to_string(static_cast<std::int32_t>(e.Type))));
    return errorAnswer(engineFailure(e, context));
  };
  if (res->err) {
    ElementResponseP a = failure(*res->err);
    return p.cancelled() ? nullptr : a;
  }
  const ng::Error tooLarge(ng::ErrorType::TooManyOperands);

  auto a = std::make_shared<ElementResponse>();
  a->Status = ResponseStatus::Result;
  switch (element.MiscEval) {
    case MiscEval::Approx: {
      std::optional<ExprP> series =
          decompileApprox(res->sym, res->symI, entry.compiled.extraVar, context);
      if (!series) return p.cancelled() ? nullptr : failure(tooLarge);
      a->Expr = std::move(*series);
      break;
    }
    case MiscEval::Graph: {
      if (res->hasSym()) {
        std::optional<ExprP> e = tree(res->sym.front());
        if (abandoned) return nullptr;
        if (!e) return failure(tooLarge);
        a->Expr = std::move(*e);
      }
      if (!res->num.empty()) a->Data = res->num.front();
      break;
    }
    case MiscEval::Plain: {
      if (res->hasSym()) {
        std::optional<ExprP> e = tree(res->sym.front());
        if (abandoned) return nullptr;
        if (!e) return failure(tooLarge);
        a->Expr = std::move(*e);
      }
      if (res->hasNum()) {
        const ng::Numeric& n = res->num.front();
        a->Data = n;
        a->ExprN =
            unshowable(n) ? nullptr : decompileNumericVector(n.RowSize, n.Value, n.Unit, *cpCfg_);
      }
      a->Flags.HasLHS = entry.compiled.lhsVar != 0;
      // The tests run left to right: a->Expr is set only when there is an exact result, so front()
      // is reached only with one present.
      a->Flags.SymEcho = a->Expr && !entry.compiled.hasMacro &&
                         repeatsFormula(arena_, res->sym.front(), entry.compiled.rhs);
      a->Flags.NumTrivial = res->numT;
      break;
    }
  }
  trace(tagged(v, " memory: " + std::to_string(arena_.Length())));
  return a;
}

void Evaluator::compact() {
  // Every expression the cache still needs: compiled formulas, exact
  // results, the expressions failures quote and the sources of compile
  // failures, which later answers are built from.
  struct place {
    cachedContent* entry;
    std::size_t formula = 0;  // index in roots, or npos
    std::size_t sym = 0, symCount = 0;
    std::size_t quoted = 0, quotedCount = 0;
    std::size_t sources = 0, sourceCount = 0;
  };
  constexpr std::size_t npos = static_cast<std::size_t>(-1);
  // Handles are gathered in one flat list that Shrink rewrites in place, and each place remembers
  // indices into it, as pointers would break when the vector grows. A formula at index 0 with two
  // exact results gives sym = 1 and symCount = 2.
  std::vector<ng::Expr> roots;
  std::vector<place> places;
  for (auto& [element, entry] : cache_) {
    place pl{&entry};
    pl.formula = npos;
    if (!entry.compiled.err.failed() && !entry.compileFailure) {
      pl.formula = roots.size();
      roots.push_back(entry.compiled.rhs);
    }
    if (entry.result) {
      pl.sym = roots.size();
      pl.symCount = entry.result->sym.size();
      roots.insert(roots.end(), entry.result->sym.begin(), entry.result->sym.end());
      if (entry.result->err) {
        pl.quoted = roots.size();
        pl.quotedCount = entry.result->err->Expr.size();
        roots.insert(roots.end(), entry.result->err->Expr.begin(), entry.result->err->Expr.end());
      }
    }
    pl.sources = roots.size();
    // Range sources go in before dimension sources; the write-back below walks the two lists in
    // the same order.
    for (const auto& s : entry.compiled.err.rangeError.SrcList) roots.push_back(s.Expr);
    for (const auto& s : entry.compiled.err.dimensionError.SrcList) roots.push_back(s.Expr);
    pl.sourceCount = roots.size() - pl.sources;
    places.push_back(pl);
  }
  const std::int32_t before = arena_.Length();
  if (!arena_.Shrink(roots)) return;
  for (const place& pl : places) {
    cachedContent& entry = *pl.entry;
    if (pl.formula != npos) entry.compiled.rhs = roots[pl.formula];
    if (entry.result) {
      // The result is copied and replaced, not changed in place, because other holders of the
      // shared pointer may still read it.
      auto moved = std::make_shared<result>(*entry.result);
      for (std::size_t i = 0; i < pl.symCount; ++i) moved->sym[i] = roots[pl.sym + i];
      for (std::size_t i = 0; i < pl.quotedCount; ++i) moved->err->Expr[i] = roots[pl.quoted + i];
      entry.result = std::move(moved);
    }
    std::size_t i = pl.sources;
    for (auto& s : entry.compiled.err.rangeError.SrcList) s.Expr = roots[i++];
    for (auto& s : entry.compiled.err.dimensionError.SrcList) s.Expr = roots[i++];
  }
  ::malloc_trim(0);
  trace("memory shrinked: " + std::to_string(before) + " -> " + std::to_string(arena_.Length()) +
        "\n");
}

passFunction evalQ(std::shared_ptr<const CompilerConfig> cpCfg,
                   std::shared_ptr<const ng::SymbolConfig> symCfg,
                   std::shared_ptr<const ng::Options> opt,
                   std::shared_ptr<const std::atomic<std::int32_t>> timeLimit,
                   evaluatorHooks hooks) {
  // One Evaluator serves each call of the returned function, which is how the cache lasts from
  // pass to pass.
  auto evaluator = std::make_shared<Evaluator>(std::move(cpCfg), std::move(symCfg), std::move(opt),
                                               std::move(timeLimit), std::move(hooks));
  return [evaluator](const std::vector<ElementP>& list, const rx::SpawnPublisher<ResponseP>& sp) {
    // A second owner for the length of the pass, in case the function object is destroyed while it
    // runs.
    const std::shared_ptr<Evaluator> running = evaluator;
    running->Pass(list, passPublisher{[&sp](ResponseP r) { sp.Next(std::move(r)); },
                                      [&sp] { sp.Complete(); }, sp.Context()});
  };
}

}  // namespace ui
