#pragma once
// The document record: everything a worksheet file holds, replaced whole on
// every change. Its stored form (data_json.h) writes the members in the
// order they stand here and leaves out every member whose value is zero, so
// a member missing from a file reads as zero.

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/document/data_adv.h"
#include "ui/document/data_approx.h"
#include "ui/document/data_graph.h"
#include "ui/document/data_var.h"
#include "ui/document/stored_enum.h"
#include "ui/expr/expr.h"
#include "util/version.h"

namespace ui {

// The version of this program, written into every document it saves.
inline constexpr util::Ver32 kProgramVersion{10010};

// "hybrid" (exact results with their decimal value) or "numeric".
using Mode = StoredEnum<"ui.Mode">;
// "small_i", "small_j", "large_i" or "large_j".
using ImagUnit = StoredEnum<"ui.ImagUnit">;
// A stored physical-constant name, such as "elementary_charge".
using Constant = StoredEnum<"ui.Constant">;

// One worksheet line.
struct Line {
  ExprP Expr;
  // The unit its result is shown in, as a stored unit; null for none.
  ExprP Unit;
};

struct Data {
  util::Ver32 Version;
  ui::Mode Mode;
  ui::ImagUnit ImagUnit;
  ui::VarOpt VarOpt;
  ui::AdvOpt AdvOpt;
  std::vector<Constant> Constants;
  // Significant digits of shown numbers; only 2 to 33 round.
  std::int32_t RoundNumDigits = 0;
  std::vector<Line> Lines;
  std::vector<Approx> ApproxList;
  std::vector<Graph> GraphList;
};

// A new document: this version, hybrid, i, the default options, the
// elementary charge, 8 digits, and no lines, approximations or graphs.
Data BlankData();
// ["elementary_charge"].
std::vector<Constant> DefaultConstants();

// The imaginary-unit letter "i", "j", "I" or "J"; an unknown text is
// reported and gives "i".
std::string Load(const ImagUnit& unit);
// n for 2 ≤ n ≤ 33, else none (results are not rounded).
std::optional<std::int32_t> LoadRoundNumDigits(std::int32_t n);

}  // namespace ui
