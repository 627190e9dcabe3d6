/*
 * Wraps the toolkit's modifier bits in a value type. Constants and live keyboard state alike pass
 * through loadModifiers, the one place where foreign bits are cut off.
 */
#include "qt/modifiers.h"

#include "bridge/varnel.h"

namespace qt {

Modifiers Shift() {
  return loadModifiers(QtModifier_Shift);
}
Modifiers Ctrl() {
  return loadModifiers(QtModifier_Ctrl);
}
Modifiers Alt() {
  return loadModifiers(QtModifier_Alt);
}
Modifiers Meta() {
  return loadModifiers(QtModifier_Meta);
}

bool Modifiers::Ctrl() const {
  // The qualified name reaches the free function; a bare Ctrl here would name this member.
  return (bits_ & qt::Ctrl().bits_) != 0;
}
bool Modifiers::Shift() const {
  return (bits_ & qt::Shift().bits_) != 0;
}
bool Modifiers::Alt() const {
  return (bits_ & qt::Alt().bits_) != 0;
}

Modifiers loadModifiers(int toolkitBits) {
  const unsigned mask =
      static_cast<unsigned>(QtModifier_Shift | QtModifier_Ctrl | QtModifier_Alt | QtModifier_Meta);
  return Modifiers(static_cast<unsigned>(toolkitBits) & mask);
}

Modifiers CurrentModifiers() {
  int bits = 0;
  QtGetCurrentKeyboardModifiers(&bits);
  return loadModifiers(bits);
}

}  // namespace qt
