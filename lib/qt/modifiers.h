#pragma once
// Keyboard modifiers: Shift, Ctrl, Alt and Meta, nothing else. The toolkit
// has further bits (keypad, group switch); every value handed to the
// program has them masked away, so comparing whole values for an exact
// combination is safe.

namespace qt {

class Modifiers {
 public:
  constexpr Modifiers() = default;

  // No modifier held.
  bool None() const { return bits_ == 0; }
  // That modifier is held, maybe with others.
  bool Ctrl() const;
  bool Shift() const;
  bool Alt() const;

  unsigned Bits() const { return bits_; }

  friend Modifiers operator|(Modifiers a, Modifiers b) { return Modifiers(a.bits_ | b.bits_); }
  friend bool operator==(Modifiers, Modifiers) = default;

 private:
  friend Modifiers loadModifiers(int toolkitBits);
  constexpr explicit Modifiers(unsigned bits) : bits_(bits) {}

  unsigned bits_ = 0;
};

// One bit each. Meta is the Windows key's bit, only ever seen in
// combinations the program does not handle.
Modifiers Shift();
Modifiers Ctrl();
Modifiers Alt();
Modifiers Meta();

// The toolkit's modifier bits, masked to the four above.
Modifiers loadModifiers(int toolkitBits);

// The modifiers held at this moment.
Modifiers CurrentModifiers();

}  // namespace qt
