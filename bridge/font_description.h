#pragma once
// The font description of the C interface (family, point size, style,
// weight on the 100..1000 scale) against the toolkit's own values. Free of
// the toolkit so that tests can check the tables directly.

namespace varnel {

// The toolkit's weights Thin .. Black, then 99 for weight 1000.
inline constexpr int kToolkitWeights[10] = {0, 12, 25, 50, 57, 63, 75, 81, 87, 99};

constexpr int clampPointSize(int size) {
  return size < 5 ? 5 : size > 150 ? 150 : size;
}

// 0 normal, 1 italic; every other value, negative ones included, oblique.
constexpr int toolkitStyle(int style) {
  return static_cast<unsigned>(style) <= 2 ? style : 2;
}

constexpr int toolkitWeight(int weight) {
  const int w = weight < 1 ? 1 : weight > 1000 ? 1000 : weight;
  const int index = w / 100 - 1;
  return kToolkitWeights[index < 0 ? 0 : index];
}

// The largest table entry not above the toolkit weight names the result;
// a weight below every entry (only negative ones are) reads as normal.
constexpr int descriptionWeight(int toolkit) {
  for (int i = 9; i >= 0; --i) {
    if (kToolkitWeights[i] <= toolkit) return (i + 1) * 100;
  }
  return 400;
}

}  // namespace varnel
