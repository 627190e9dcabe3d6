/*
 * Hands out numeric ids for symbol names, quantities and temporaries, and frees them when the
 * scopes that use them go. Names are shared: the context records which scopes use each one, and a
 * name is freed once its last scope is deleted, while quantities and temporaries belong to the one
 * scope that added them. Scope::New registers a name together with all names its dependency
 * presets reach, loads their presets and then marks them as used; Scope::Lookup only marks.
 * Scope::Delete undoes this, and either side may be destroyed first.
 */
#include "ng/symbols/symbol_context.h"

#include <deque>
#include <optional>

#include "util/panic.h"

namespace ng {

namespace {

bool validArity(const SymbolKey& k) {
  return k.Arity <= kMaxSubscripts;
}

// Copies the options without keys of too many subscripts and without the dependency lists of keys
// on a cycle. The cycle search runs on the unfiltered input, so a cycle through a dropped key
// still costs its other members their lists. Range and dimension presets of cyclic keys stay.
SymbolConfig sanitize(const SymbolConfig& in) {
  SymbolConfig out;
  out.MatrixPrefix = in.MatrixPrefix;
  out.DefaultRange = in.DefaultRange;
  out.DefaultMatrixRange = in.DefaultMatrixRange;
  for (const auto& [k, r] : in.RangePreset) {
    if (validArity(k)) out.RangePreset.emplace(k, r);
  }
  for (const auto& [k, d] : in.DimensionPreset) {
    if (validArity(k)) out.DimensionPreset.emplace(k, d);
  }
  const std::set<SymbolKey> cyclic = ValidateDependencyPreset(in.DependencyPreset);
  for (const auto& [k, list] : in.DependencyPreset) {
    if (!validArity(k) || cyclic.contains(k)) continue;
    std::vector<SymbolKey>& deps = out.DependencyPreset[k];
    for (const SymbolKey& d : list) {
      if (validArity(d)) deps.push_back(d);
    }
  }
  return out;
}

// The range of a quantity's value: negative for a negative real, positive
// for any other real (a zero lies in a positive range, as x^2 does), complex
// when its imaginary part is not zero.
Range quantityValueRange(const df::Complex& v) {
  const std::optional<df::Real> re = v.ExactlyReal();
  if (!re) return kRangeComplex;
  // A value that is real but not Good() gets the real range without a sign.
  if (!re->Good()) return kRangeReal;
  return re->Sign() < 0 ? kRangeNegativeReal : kRangePositiveReal;
}

}  // namespace

SymbolContext::SymbolContext(const SymbolConfig& config) : config_(sanitize(config)) {
  rangeInfo_.defaultRange = config_.DefaultRange;
  rangeInfo_.defaultMatrixRange = config_.DefaultMatrixRange;
}

// Scopes may outlive the context. Clearing their pointer turns their later Delete into a no-op;
// calling Delete here instead would erase from scopes_ during the walk.
SymbolContext::~SymbolContext() {
  for (Scope* s : scopes_) {
    s->context_ = nullptr;
    s->qtyList_.clear();
    s->tmpList_.clear();
  }
}

std::unique_ptr<SymbolContext> CreateSymbolContext(const SymbolConfig& config) {
  return std::make_unique<SymbolContext>(config);
}

SymbolName32 SymbolContext::Find(std::string_view text) const {
  const auto it = valMap_.find(text);
  return it == valMap_.end() ? 0 : it->second;
}

std::vector<SymbolKey32> SymbolContext::keyDirectDeps(SymbolKey32 key) const {
  const auto node = keyDepNodeMap_.find(key);
  if (node == keyDepNodeMap_.end()) return {};
  return std::vector<SymbolKey32>(node->second.dependsOn.begin(), node->second.dependsOn.end());
}

// With the prefix "M", "Mx" is a matrix name and "M" alone is not.
bool SymbolContext::isMatrixName(std::string_view text) const {
  return text.size() > config_.MatrixPrefix.size() && text.starts_with(config_.MatrixPrefix);
}

keyDepNode& SymbolContext::depNode(SymbolKey32 key) {
  keyDepNode& node = keyDepNodeMap_[key];
  node.key = key;
  return node;
}

void SymbolContext::loadPresets(const std::string& text, SymbolName32 id) {
  for (int a = 0; a <= kMaxSubscripts; ++a) {
    const SymbolKey32 key = SymbolNameToKey(id, a);
    const SymbolKey sk{text, a};
    if (const auto r = config_.RangePreset.find(sk); r != config_.RangePreset.end()) {
      rangeInfo_.keyRange[key] = r->second;
    }
    if (const auto d = config_.DimensionPreset.find(sk); d != config_.DimensionPreset.end()) {
      numericContext_.keyDimension[key] = d->second;
    }
    const auto deps = config_.DependencyPreset.find(sk);
    if (deps == config_.DependencyPreset.end()) continue;
    // This reference is used across the depNode(dk) calls below, which may insert, so the map must
    // keep references to its elements valid on insertion.
    keyDepNode& node = depNode(key);
    for (const SymbolKey& d : deps->second) {
      const SymbolName32 other = Find(d.Name);
      // New registers every name that a loaded preset mentions first.
      util::Assert(other != 0, "");
      const SymbolKey32 dk = SymbolNameToKey(other, d.Arity);
      node.dependsOn.insert(dk);
      // Both directions are stored so that freeName can reach the neighbours of a key from either
      // end.
      depNode(dk).dependedBy.insert(key);
    }
  }
}

// Records the scope as a user of the name and of every name it depends on, directly or through
// others, so that a dependency cannot be freed while a dependent is in use. Reaching one key of a
// name queues all its arities, because the name is kept or freed as a whole.
void SymbolContext::markUsed(const Scope* scope, SymbolName32 name) {
  scpMap_[name].insert(scope);
  std::unordered_set<SymbolKey32> seen;
  std::vector<SymbolKey32> queue;
  const auto pushArities = [&queue](SymbolName32 n) {
    for (int a = 0; a <= kMaxSubscripts; ++a) queue.push_back(SymbolNameToKey(n, a));
  };
  pushArities(name);
  // The queue grows inside the loop, so it is walked by index; iterators would not survive
  // push_back.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const SymbolKey32 key = queue[head];
    if (!seen.insert(key).second) continue;
    const auto node = keyDepNodeMap_.find(key);
    if (node == keyDepNodeMap_.end()) continue;
    for (const SymbolKey32 d : node->second.dependsOn) {
      if (seen.contains(d)) continue;
      const SymbolName32 n = SymbolKeyToName(d);
      scpMap_[n].insert(scope);
      pushArities(n);
    }
  }
}

void SymbolContext::freeName(SymbolName32 name) {
  const auto text = strMap_.find(name);
  util::Assert(text != strMap_.end(), "");
  valMap_.erase(text->second);
  strMap_.erase(text);
  scpMap_.erase(name);
  // The allocator knows the id without the matrix bit, which New added afterwards.
  allocId_.Delete(static_cast<std::uint32_t>(name & ~kMatrixNameBit));
  // Removes self from the opposite set of a neighbour and drops the neighbour's node when it has
  // no links left. A link to itself is skipped, since erasing it would change the set being
  // walked; that node is erased whole after the loops.
  const auto unlink = [this](SymbolKey32 self, SymbolKey32 other, bool fromDependedBy) {
    if (other == self) return;
    const auto n = keyDepNodeMap_.find(other);
    if (n == keyDepNodeMap_.end()) return;
    (fromDependedBy ? n->second.dependedBy : n->second.dependsOn).erase(self);
    if (n->second.dependsOn.empty() && n->second.dependedBy.empty()) keyDepNodeMap_.erase(n);
  };
  for (int a = 0; a <= kMaxSubscripts; ++a) {
    const SymbolKey32 key = SymbolNameToKey(name, a);
    rangeInfo_.keyRange.erase(key);
    numericContext_.keyDimension.erase(key);
    const auto node = keyDepNodeMap_.find(key);
    if (node == keyDepNodeMap_.end()) continue;
    for (const SymbolKey32 d : node->second.dependsOn) unlink(key, d, true);
    for (const SymbolKey32 d : node->second.dependedBy) unlink(key, d, false);
    keyDepNodeMap_.erase(key);
  }
}

// The context keeps this object's address, so a scope must stay at one place in memory until
// Delete.
Scope::Scope(SymbolContext& context) : context_(&context) {
  context.scopes_.insert(this);
}

Scope::~Scope() {
  Delete();
}

std::unique_ptr<Scope> CreateScope(SymbolContext& context) {
  return std::make_unique<Scope>(context);
}

SymbolName32 Scope::New(std::string_view text) {
  SymbolContext& cx = ctx();
  util::Assert(cx.Find(text) == 0, "invalid operation");
  const DependencyPresetMap& presets = cx.config_.DependencyPreset;

  // Every name that the presets of the new name reach, directly or through
  // other names, and that is not yet registered.
  std::set<std::string> fresh;
  std::set<SymbolKey> seen;
  std::deque<SymbolKey> queue;
  const auto pushArities = [&queue](std::string_view name) {
    for (int a = 0; a <= kMaxSubscripts; ++a) queue.push_back(SymbolKey{std::string(name), a});
  };
  pushArities(text);
  // If x without subscripts depends on y with one, taking x off the queue adds that key of y. When
  // it comes up, y joins fresh and all its arities are queued, so presets on its other arities are
  // followed too. The seen set drops repeats and ends the walk.
  while (!queue.empty()) {
    SymbolKey key = std::move(queue.front());
    queue.pop_front();
    if (seen.contains(key)) continue;
    const bool added = cx.Find(key.Name) == 0 && fresh.insert(key.Name).second;
    if (const auto deps = presets.find(key); deps != presets.end()) {
      queue.insert(queue.end(), deps->second.begin(), deps->second.end());
    }
    if (added) pushArities(key.Name);
    seen.insert(std::move(key));
  }

  // Nothing has been registered yet, so a failed allocation returns 0 with the name maps
  // unchanged.
  auto [ids, ok] = cx.allocId_.BulkNew(static_cast<std::int64_t>(fresh.size()));
  if (!ok) return 0;
  SymbolName32 result = 0;
  std::size_t i = 0;
  for (const std::string& name : fresh) {
    SymbolName32 id = static_cast<SymbolName32>(ids[i++]);
    if (cx.isMatrixName(name)) id |= kMatrixNameBit;
    cx.valMap_.emplace(name, id);
    cx.strMap_.emplace(id, name);
    // The sort keys are indexed by the plain id; with the matrix bit left in, the slot would be
    // far off.
    const auto slot = static_cast<std::size_t>(id & ~kMatrixNameBit);
    if (slot >= cx.nameKeys_.size()) cx.nameKeys_.resize(slot + 1);
    cx.nameKeys_[slot] = NameSortKey(name);
    if (name == text) result = id;
  }
  // Needs the ids of all fresh names, hence a second loop, and must precede markUsed, which
  // follows the dependency links made here.
  for (const std::string& name : fresh) cx.loadPresets(name, cx.Find(name));
  cx.markUsed(this, result);
  return result;
}

std::pair<SymbolName32, bool> Scope::Lookup(std::string_view text) {
  SymbolContext& cx = ctx();
  const SymbolName32 id = cx.Find(text);
  if (id == 0) return {0, false};
  // Without this mark the name would be freed as soon as the other scopes using it were deleted.
  cx.markUsed(this, id);
  return {id, true};
}

std::int32_t Scope::AddQty(const Quantity& q) {
  const std::uint32_t id = ctx().allocQty_.New();
  util::Assert(id != 0, "");
  const std::int32_t code = kQuantitySymbolBit | static_cast<std::int32_t>(id);
  context_->numericContext_.quantitySymbolValue.emplace(code, q);
  // Only ranges other than positive real are stored: a value of -5 gets an entry, 5 and 0 get
  // none, so a missing entry stands for positive real.
  if (const Range r = quantityValueRange(q.Value); r != kRangePositiveReal) {
    context_->rangeInfo_.quantityRange.emplace(code, r);
  }
  qtyList_.push_back(code);
  return code;
}

// Finds quantities of any scope on the same context; the reference holds until the scope that
// added the quantity is deleted.
const Quantity& Scope::GetQty(std::int32_t code) const {
  const auto& values = ctx().numericContext().quantitySymbolValue;
  const auto it = values.find(code);
  util::Assert(it != values.end(), "invalid argument");
  return it->second;
}

std::int32_t Scope::AddTemp() {
  const std::uint32_t id = ctx().allocTemp_.New();
  util::Assert(id != 0, "");
  const auto code = static_cast<std::int32_t>(id);
  tmpList_.push_back(code);
  return code;
}

// Runs at most once per scope: the pointer is cleared at the end, so an explicit call followed by
// the destructor is fine.
void Scope::Delete() {
  if (context_ == nullptr) return;
  SymbolContext& cx = *context_;
  for (const std::int32_t code : qtyList_) {
    cx.numericContext_.quantitySymbolValue.erase(code);
    cx.rangeInfo_.quantityRange.erase(code);
    cx.allocQty_.Delete(static_cast<std::uint32_t>(code & ~kQuantitySymbolBit));
  }
  for (const std::int32_t code : tmpList_) cx.allocTemp_.Delete(static_cast<std::uint32_t>(code));
  // Names are collected first because freeName erases from scpMap_, which would invalidate the
  // iterator of the loop.
  std::vector<SymbolName32> unused;
  for (auto& [name, users] : cx.scpMap_) {
    if (users.erase(this) != 0 && users.empty()) unused.push_back(name);
  }
  for (const SymbolName32 name : unused) cx.freeName(name);
  cx.scopes_.erase(this);
  context_ = nullptr;
  qtyList_.clear();
  tmpList_.clear();
}

const std::string& Scope::NameString(SymbolName32 name) const {
  const NameTexts& texts = ctx().strMap();
  const auto it = texts.find(name);
  util::Assert(it != texts.end(), "invalid argument");
  return it->second;
}

}  // namespace ng
