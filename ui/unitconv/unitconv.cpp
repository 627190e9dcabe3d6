/*
 * Derives the option lists of the conversion menus from a unit map and the engine's unit tables.
 * Where one known unit is being replaced, the list leaves that unit out and the anchor marks the
 * place it would have had. Where only a combined factor is known, convOpts2 finds the anchor by
 * comparing factors instead. Both ways end in present, which turns an empty list into an absent
 * result.
 */
#include "ui/unitconv/unitconv.h"

#include <utility>

#include "ng/units/dimension.h"
#include "ng/units/known_dimension.h"
#include "ng/units/unit_table.h"
#include "ui/typeset/displayname.h"
#include "util/panic.h"
#include "util/sort.h"

namespace ui {

namespace {

// A unit of exactly one named unit with exponent 1.
const ng::NamedUnit* singleNamed(const ng::UnitMap& u) {
  const auto [unit, exponent, single] = ng::UnitIsSinglet(u);
  return single && ng::IsOneF(exponent) ? unit : nullptr;
}

bool dimensionless(const ng::NamedUnit* u) {
  return u->Dimension.IsOne();
}

std::optional<convOpts> present(convOpts opts) {
  if (opts.list.empty()) return std::nullopt;
  return opts;
}

}  // namespace

std::optional<convOpts> getKeyConvOpts(const ng::UnitMap& u, const ng::NamedUnit* key,
                                       ng::Frac64 e) {
  // Dimensionless units have lists of their own, built by getDimOneConvOpts.
  if (dimensionless(key)) return std::nullopt;
  const std::vector<const ng::NamedUnit*> group = ng::OrderedNamedUnits(key->Dimension);
  // Removing key once gives a remainder that every option shares. For km·s⁻² with key s and e =
  // -2, the remainder is km, and the option for ms becomes km·ms⁻².
  const ng::UnitMap without = u.Deleted(key);
  convOpts opts;
  std::optional<std::size_t> anchor;
  for (auto it = group.rbegin(); it != group.rend(); ++it) {
    if (*it == key) {
      // The key gets no option; the length so far is the index of the option that follows it. If
      // the walk meets A, key, B, C, the list is A, B, C and the anchor is 1, at B. A key met last
      // gives the list's length, meaning no anchor.
      anchor = opts.list.size();
      continue;
    }
    opts.list.push_back({DisplayNamedUnit(**it), without.Inserted(*it, e)});
  }
  opts.anchor = anchor.value_or(opts.list.size());
  return present(std::move(opts));
}

std::optional<convOpts> getConvOpts(const ng::UnitMap& u) {
  const ng::NamedUnit* named = singleNamed(u);
  if (!named) return std::nullopt;
  return getKeyConvOpts(u, named, ng::OneF());
}

std::optional<partialConvOpts> getPartialConvOpts(const ng::Unit& u) {
  if (!u) util::Panic("invalid argument");
  // This case belongs to getConvOpts, so a unit is never offered both basic and partial
  // conversion.
  if (singleNamed(*u)) return std::nullopt;
  partialConvOpts out;
  for (const ng::UnitEntry& e : ng::UnitNormalOrderEntryList(u)) {
    // Entries without a replacement, dimensionless ones among them, drop out here and get no
    // submenu.
    if (auto opts = getKeyConvOpts(*u, e.Key, e.Value)) {
      out.list.push_back({DisplayNamedUnit(*e.Key), std::move(*opts)});
    }
  }
  if (out.list.empty()) return std::nullopt;
  return out;
}

convItem getDimOneConvOpt(const ng::NamedUnit* x, const ng::UnitMap& base) {
  // The plain number leaves base unchanged and counts as factor one, which places it among the
  // dimensionless units when factors are compared.
  if (!x) return {DisplayUnit(ng::EmptyUnit()), base, df::One()};
  return {DisplayNamedUnit(*x), base.Inserted(x, ng::OneF()), x->Factor.V};
}

std::optional<convOpts> getDimOneConvOpts1(const ng::UnitMap& rest, const ng::NamedUnit* current) {
  const std::vector<const ng::NamedUnit*> entries = ng::OrderedDimensionlessNamedUnits(true);
  convOpts opts;
  std::optional<std::size_t> anchor;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    // Compared by pointer, so the null entry of the plain number is never mistaken for a non-null
    // current and stays on offer as the way to drop the unit.
    if (*it == current) {
      anchor = opts.list.size();
      continue;
    }
    convItem item = getDimOneConvOpt(*it, rest);
    opts.list.push_back({std::move(item.title), std::move(item.unit)});
  }
  opts.anchor = anchor.value_or(opts.list.size());
  return present(std::move(opts));
}

namespace {

// The dimensionless entries from the largest factor down, each on base.
std::vector<convItem> dimOneItems(bool withOne, const ng::UnitMap& base) {
  const std::vector<const ng::NamedUnit*> entries = ng::OrderedDimensionlessNamedUnits(withOne);
  std::vector<convItem> items;
  items.reserve(entries.size());
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    items.push_back(getDimOneConvOpt(*it, base));
  }
  return items;
}

}  // namespace

std::optional<convOpts> getDimOneConvOptsN(const ng::UnitMap& rest, df::Real factor) {
  // No entry is left out here, even one whose factor equals the current one, since several units
  // or a power are being replaced together.
  return convOpts2(factor, dimOneItems(true, rest));
}

std::optional<convOpts> getDimOneConvOptsA(const ng::UnitMap& u) {
  // Having no dimensionless unit amounts to factor one, so the anchor is the first entry below
  // one. The plain number is not requested, as choosing it would change nothing.
  return convOpts2(df::One(), dimOneItems(false, u));
}

std::optional<convOpts> getDimOneConvOpts(const ng::UnitMap& u) {
  std::vector<ng::UnitEntry> ones;
  u.ForEach([&ones](const ng::NamedUnit* key, ng::Frac64 e) {
    if (dimensionless(key)) ones.push_back({key, e});
    return true;
  });
  if (ones.empty()) return getDimOneConvOptsA(u);
  ng::UnitMap rest = u;
  for (const ng::UnitEntry& e : ones) rest = rest.Deleted(e.Key);
  // One unit at exponent 1 can be found in the table by identity. Anything else is reduced to a
  // number first: a unit of factor 0.01 at exponent 2 counts as 0.0001.
  if (ones.size() == 1 && ng::IsOneF(ones.front().Value)) {
    return getDimOneConvOpts1(rest, ones.front().Key);
  }
  bool invalid = false;
  const auto [factor, dimension] = ng::UnitReduce(ng::unitFromEntries(ones), &invalid);
  if (invalid) return std::nullopt;
  return getDimOneConvOptsN(rest, factor.V);
}

std::optional<convOpts> getSplitMergeConvOpts(const ng::UnitMap& u) {
  bool invalid = false;
  const auto [factor, dimension] = ng::UnitReduce(u, &invalid);
  if (invalid || dimension.IsOne()) return std::nullopt;
  const ng::UnitMap base = ng::DimensionUnit(dimension);
  std::vector<convItem> items;
  // The base product is offered only if u is not already that product.
  if (!ng::UnitIdentical(base, u)) items.push_back({DisplayUnit(base), base, df::One()});
  const bool named = ng::UnitIsNamed(u).second;
  for (const auto& [l, f] : ng::DimensionUnitList(dimension)) {
    if (named && ng::UnitIsNamed(l).second) continue;
    // Skips u itself, and the base product, which was dealt with above.
    if (ng::UnitIdentical(l, u) || ng::UnitIdentical(l, base)) continue;
    items.push_back({DisplayUnit(l), l, f.V});
  }
  // convOpts2 takes the first smaller factor as anchor, which needs descending order. The stable
  // sort keeps equal factors in the order they were added, the base product first.
  util::SortStable(
      items, [](const convItem& a, const convItem& b) { return df::Less(b.factor, a.factor); });
  return convOpts2(factor.V, std::move(items));
}

std::optional<convOpts> convOpts2(df::Real current, std::vector<convItem> items) {
  convOpts opts;
  std::optional<std::size_t> anchor;
  for (convItem& item : items) {
    // The comparison is strict: for factors 1000, 1 and 0.001 with current 1, the anchor is 2,
    // past the equal item.
    if (!anchor && df::Less(item.factor, current)) anchor = opts.list.size();
    opts.list.push_back({std::move(item.title), std::move(item.unit)});
  }
  opts.anchor = anchor.value_or(opts.list.size());
  return present(std::move(opts));
}

}  // namespace ui
