#include "cli/number_text.h"

#include <cstdint>

namespace quillden {

char* WholeFloatText(char* out, float value) {
  if (value == 0) {
    // -0 keeps its sign, as to_chars writes it.
    if (std::signbit(value)) *out++ = '-';
    *out++ = '0';
    return out;
  }
  constexpr float kLimit = 16777216.0f;  // 2^24: every whole float below it is exact
  if (!(value > -kLimit && value < kLimit)) return nullptr;
  const auto whole = static_cast<std::int32_t>(value);
  if (static_cast<float>(whole) != value) return nullptr;
  char digits[12];
  char* end = std::to_chars(digits, digits + sizeof digits, whole < 0 ? -whole : whole).ptr;
  const int count = static_cast<int>(end - digits);
  int kept = count;
  while (kept > 1 && digits[kept - 1] == '0') --kept;
  // d.ddde+XX: the exponent has two digits below 100.
  const int scientific = kept + (kept > 1 ? 1 : 0) + 4;
  if (whole < 0) *out++ = '-';
  if (count <= scientific) {
    for (int i = 0; i < count; ++i) *out++ = digits[i];
    return out;
  }
  *out++ = digits[0];
  if (kept > 1) {
    *out++ = '.';
    for (int i = 1; i < kept; ++i) *out++ = digits[i];
  }
  const int exponent = count - 1;
  *out++ = 'e';
  *out++ = '+';
  *out++ = static_cast<char>('0' + exponent / 10);
  *out++ = static_cast<char>('0' + exponent % 10);
  return out;
}

}  // namespace quillden
