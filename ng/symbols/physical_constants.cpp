/*
 * Keeps a fixed table of decimal texts with unit factors and turns it, on the first call of Qty,
 * into a map from key to value with unit. The build runs inside a function-local static, so
 * concurrent first callers wait for a single build and later calls only look up. The map does not
 * change after that, which keeps the references handed out valid.
 */
#include "ng/symbols/physical_constants.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "df/text.h"
#include "util/panic.h"

namespace ng {

namespace {

struct factor {
  std::string_view Name;
  std::int16_t Exponent;
};

struct row {
  ConstKey Key;
  // Held as text until it is loaded as a decimal, so its digits do not pass through a binary
  // double.
  std::string_view Value;
  std::array<factor, 3> Unit;  // one to three named units; empty names unused
};

// In key order, with the names under which documents store them. The texts
// keep their digits: key 9 reads with its trailing zero.
constexpr std::array<row, kConstKeyCount> kRows = {{
    {1, "1.602176634e-19", {{{"C", 1}}}},           // elementary_charge
    {2, "4.80320471257026372e-10", {{{"Fr", 1}}}},  // elementary_charge_cgs
    {3, "9.1093837139e-31", {{{"kg", 1}}}},         // electron_mass
    {4, "1.67262192595e-27", {{{"kg", 1}}}},        // proton_mass
    {5, "1.67492750056e-27", {{{"kg", 1}}}},        // neutron_mass
    {6, "299792458", {{{"m", 1}, {"s", -1}}}},      // speed_of_light
    {7, "8.854187818789432958374090758826582e-12", {{{"F", 1}, {"m", -1}}}},  // electric_constant
    {8, "1.25663706127e-6", {{{"N", 1}, {"A", -2}}}},                         // magnetic_constant
    {9, "6.67430e-11", {{{"N", 1}, {"m", 2}, {"kg", -2}}}},  // gravitational_constant
    {10, "9.80665", {{{"m", 1}, {"s", -2}}}},                // gravitational_acceleration
    {11, "6.62607015e-34", {{{"J", 1}, {"s", 1}}}},          // planck_constant
    {12,
     "1.054571817646156391262428003302281e-34",
     {{{"J", 1}, {"s", 1}}}},                       // reduced_planck_constant
    {13, "1.380649e-23", {{{"J", 1}, {"K", -1}}}},  // boltzmann_constant
    {14,
     "5.670374419184429453970996731889233e-8",
     {{{"W", 1}, {"m", -2}, {"K", -4}}}},                            // stefan_boltzmann_constant
    {15, "6.02214076e23", {{{"mol", -1}}}},                          // avogadro_constant
    {16, "8.31446261815324", {{{"J", 1}, {"K", -1}, {"mol", -1}}}},  // molar_gas_constant
    {17, "9.64853321233100184e4", {{{"C", 1}, {"mol", -1}}}},        // faraday_constant
    {18, "0.02241396954501413773501110288675055", {{{"m", 3}, {"mol", -1}}}},  // molar_gas_volume
    {19, "0.02271095464148557506", {{{"m", 3}, {"mol", -1}}}},  // molar_gas_volume_stp
}};

// Factors fill the array from the left, and the first empty name after the first factor ends the
// unit. Key 10 has m^1 and s^-2 with an empty third name, so it takes the two-factor call. A
// factor placed after an empty one would be dropped.
UnitMap unitOf(const std::array<factor, 3>& u) {
  if (u[1].Name.empty()) return unit1(u[0].Name, u[0].Exponent);
  if (u[2].Name.empty()) return unit2(u[0].Name, u[0].Exponent, u[1].Name, u[1].Exponent);
  return unit3(u[0].Name, u[0].Exponent, u[1].Name, u[1].Exponent, u[2].Name, u[2].Exponent);
}

const std::unordered_map<ConstKey, Quantity>& constants() {
  static const std::unordered_map<ConstKey, Quantity> map = [] {
    std::vector<UnitMap> units;
    for (const row& r : kRows) units.push_back(unitOf(r.Unit));
    std::unordered_map<ConstKey, Quantity> out;
    // units[i] belongs to kRows[i], so both loops must walk the rows in the same order.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
      const Quantity q{df::MustLoad(kRows[i].Value).Complex(), units[i]};
      // A key listed twice fails here; emplace alone would silently keep the first row.
      util::Assert(out.emplace(kRows[i].Key, q).second, "");
    }
    return out;
  }();
  return map;
}

}  // namespace

const Quantity& Qty(ConstKey key) {
  const auto& map = constants();
  const auto it = map.find(key);
  util::Assert(it != map.end(), "");
  return it->second;
}

}  // namespace ng
