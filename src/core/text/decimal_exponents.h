// The logarithms the shortest-decimal writers (shortest_float, portable_float_text) scale by:
// floor(e log10(2)), floor(e log10(2) + log10(3/4)) and floor(e log2(10)), exact for the
// exponents of every float and double, by fixed-point products.
#pragma once

namespace quillden::decimal_exponents {

constexpr int FloorLog10Pow2(int e) {
  return static_cast<int>((e * 661971961083LL) >> 41);
}
constexpr int FloorLog10ThreeQuartersPow2(int e) {
  return static_cast<int>((e * 661971961083LL - 274743187321LL) >> 41);
}
constexpr int FloorLog2Pow10(int e) {
  return static_cast<int>((e * 913124641741LL) >> 38);
}

}  // namespace quillden::decimal_exponents
