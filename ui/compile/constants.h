#pragma once
// The names under which documents store the enabled physical constants
// ("elementary_charge", ...), and their reading into engine constant keys.
// The table is built on first use and read-only afterwards, by the GUI
// thread and the evaluation worker alike.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ng/symbols/physical_constants.h"
#include "util/hash_set.h"

namespace ui {

struct storedConstant {
  ng::ConstKey key;
  std::string_view name;
};

// The 19 stored names in key order.
std::span<const storedConstant> StoredConstantNames();

// The key of a stored name and true; for a name that is none, the line
// "missing value for ui.Constant <name>" on standard error and (0, false).
std::pair<ng::ConstKey, bool> LoadConstant(std::string_view name);
// The keys of the names found; each other name is reported and skipped, and
// a name given twice counts once.
util::Set<ng::ConstKey> LoadConstants(const std::vector<std::string>& names);

// Builds the table; the start-up calls it before any document is read.
void InitStoredConstants();

}  // namespace ui
