/*
 * Turns stored constant names into engine keys through a hash map filled from one fixed list.
 * Reading a list of names calls the single-name lookup for each, and the start-up call only forces
 * the map to be built.
 */
#include "ui/compile/constants.h"

#include <array>
#include <string>
#include <unordered_map>

#include "util/trace_line.h"

namespace ui {

namespace {

// Keys start at 1, so the key 0 that a failed lookup returns names no entry.
constexpr std::array<storedConstant, ng::kConstKeyCount> kStoredConstants{{
    {1, "elementary_charge"},      {2, "elementary_charge_cgs"},
    {3, "electron_mass"},          {4, "proton_mass"},
    {5, "neutron_mass"},           {6, "speed_of_light"},
    {7, "electric_constant"},      {8, "magnetic_constant"},
    {9, "gravitational_constant"}, {10, "gravitational_acceleration"},
    {11, "planck_constant"},       {12, "reduced_planck_constant"},
    {13, "boltzmann_constant"},    {14, "stefan_boltzmann_constant"},
    {15, "avogadro_constant"},     {16, "molar_gas_constant"},
    {17, "faraday_constant"},      {18, "molar_gas_volume"},
    {19, "molar_gas_volume_stp"},
}};

const std::unordered_map<std::string_view, ng::ConstKey>& keysByName() {
  // A local static is initialised once even when two threads arrive together. The views used as
  // map keys point at string literals, which outlive the map.
  static const std::unordered_map<std::string_view, ng::ConstKey> keys = [] {
    std::unordered_map<std::string_view, ng::ConstKey> m;
    for (const storedConstant& c : kStoredConstants) m.emplace(c.name, c.key);
    return m;
  }();
  return keys;
}

}  // namespace

void InitStoredConstants() {
  keysByName();
}

std::span<const storedConstant> StoredConstantNames() {
  return kStoredConstants;
}

std::pair<ng::ConstKey, bool> LoadConstant(std::string_view name) {
  const auto it = keysByName().find(name);
  if (it != keysByName().end()) return {it->second, true};
  util::WriteTraceLine("missing value for ui.Constant " + std::string(name));
  return {0, false};
}

util::Set<ng::ConstKey> LoadConstants(const std::vector<std::string>& names) {
  util::Set<ng::ConstKey> keys;
  for (const std::string& name : names) {
    // Insertion into a set makes a repeated name harmless.
    if (const auto [key, found] = LoadConstant(name); found) keys.Insert(key);
  }
  return keys;
}

}  // namespace ui
