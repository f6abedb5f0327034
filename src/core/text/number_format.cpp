#include "core/text/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillden {
namespace {

constexpr int kDigits = 7;

// The exact decimal value of the float, rounded half up to seven significant digits.
// Gives the digits (trailing zeros removed) and e such that value = digits x 10^e.
void RoundToSevenDigits(double magnitude, std::string& digits, int& e) {
  // A float's exact decimal expansion has well under 150 significant digits, and glibc
  // prints the exact value when asked for that many.
  char buffer[200];
  std::snprintf(buffer, sizeof buffer, "%.150e", magnitude);
  std::string mantissa;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') mantissa += *p;
  }
  int exponent = std::atoi(p + 1);  // of the first digit
  std::string kept = mantissa.substr(0, kDigits);
  if (mantissa[kDigits] >= '5') {
    int i = kDigits - 1;
    for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  digits = kept;
  e = exponent - static_cast<int>(kept.size()) + 1;
}

}  // namespace

std::string FormatNumber(float value) {
  if (std::isnan(value)) return " NaN ";
  if (std::isinf(value)) return value < 0 ? "-Inf " : " Inf ";
  std::string out = value < 0 ? "-" : " ";
  if (value == 0) return " 0 ";
  std::string digits;
  int e = 0;
  RoundToSevenDigits(std::fabs(static_cast<double>(value)), digits, e);
  const int n = static_cast<int>(digits.size());
  if (std::abs(e) <= kDigits && n + e <= kDigits) {
    if (e >= 0) {
      out += digits + std::string(e, '0');
    } else if (n + e > 0) {
      out += digits.substr(0, n + e) + "." + digits.substr(n + e);
    } else {
      out += "." + std::string(-(n + e), '0') + digits;
    }
  } else {
    const int exponent = e + n - 1;
    out += digits.substr(0, 1);
    if (n > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += tail;
  }
  return out + " ";
}

std::string FormatNumberBare(float value) {
  const std::string text = FormatNumber(value);
  const std::size_t first = text.find_first_not_of(' ');
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace quillden
