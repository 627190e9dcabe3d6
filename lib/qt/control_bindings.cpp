#include "qt/control_bindings.h"

#include <cmath>
#include <functional>

#include "util/panic.h"

namespace qt {

State<bool> BindCheckBox(CheckBox box, bool initial, const Pkg& pkg) {
  box.SetChecked(initial);  // before following: no transaction
  return UseInputState1(std::bind_front(&CheckBox::OnToggle, box), Widget{}, pkg,
                        [box] { return box.Checked(); });
}

void fillComboBox(ComboBox box, const Pkg& pkg, const std::vector<std::string>& texts,
                  int selected) {
  if (comboBoxGetItemCount(box) != 0) util::Panic("invalid usage");
  if (texts.empty()) util::Panic("invalid argument");
  requireLive(pkg);  // before the box changes
  for (const std::string& t : texts) comboBoxAppendItem(box, t);
  pkg.push([box] { comboxBoxClear(box); });
  box.SetCurrentIndex(selected);
}

double roundDecimals(double value, int decimals) {
  // A spin box allows up to 323 decimals; past 15 a double has no digits
  // left to round, and 10^n itself soon overflows.
  if (decimals > 15) return value;
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double scaled = value * scale;
  if (!std::isfinite(scaled)) return value;
  return std::round(scaled) / scale;
}

}  // namespace qt
