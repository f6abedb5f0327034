#include "core/text/portable_float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quillden {
namespace {

char* Copy(char* out, const char* text) {
  const std::size_t size = std::strlen(text);
  std::memcpy(out, text, size);
  return out + size;
}

// A positive decimal d1.d2d3... x 10^exponent, its digits without a point.
struct Digits {
  char digits[20];
  int count = 0;
  int exponent = 0;

  // As printf's "%.*e" writes it, which strtod reads back.
  std::string Scientific() const {
    std::string text(1, digits[0]);
    if (count > 1) text.append(".").append(digits + 1, static_cast<std::size_t>(count - 1));
    return text + "e" + std::to_string(exponent);
  }
};

// The `count`-digit decimal nearest `value` (printf rounds correctly).
Digits Nearest(double value, int count) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", count - 1, value);
  Digits d;
  d.count = count;
  d.digits[0] = text[0];
  const char* p = text + 1;
  if (*p == '.') ++p;
  for (int i = 1; i < count; ++i) d.digits[i] = *p++;
  d.exponent = std::atoi(p + 1);  // after the 'e'
  return d;
}

// The next `d.count`-digit decimal above `d`.
Digits Above(Digits d) {
  int i = d.count - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {  // 9.99 -> 10.0: 1.00 of the next power of ten
    d.digits[0] = '1';
    ++d.exponent;
  }
  return d;
}

bool ReadsBack(const Digits& d, double value) {
  return std::strtod(d.Scientific().c_str(), nullptr) == value;
}

// A `count`-digit decimal that reads back to `value`, where there is one: the nearest, or, where
// that lies below and outside the interval of the reals that round to `value` (wider above than
// below at a power of two), the one above it.
bool WithDigits(double value, int count, Digits& d) {
  d = Nearest(value, count);
  if (ReadsBack(d, value)) return true;
  if (std::strtod(d.Scientific().c_str(), nullptr) > value) return false;
  d = Above(d);
  return ReadsBack(d, value);
}

// The shortest decimal that reads back to a positive finite `value`, the nearest of those as
// short. If some decimal of n digits reads back, so does one of n + 1 (the same number), so the
// fewest digits can be searched for by halves; 17 always suffice.
Digits Shortest(double value) {
  int low = 1, high = 17;
  Digits d;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (WithDigits(value, middle, d)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  WithDigits(value, low, d);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

int ExponentWidth(int exponent) {
  const int size = std::abs(exponent);
  return size >= 100 ? 3 : 2;
}

}  // namespace

char* PortableNonFiniteText(char* out, bool negative, bool nan) {
  if (negative) *out++ = '-';
  return Copy(out, nan ? "nan" : "inf");
}

char* PortableShortestText(char* out, double value) {
  if (!std::isfinite(value)) {
    return PortableNonFiniteText(out, std::signbit(value), std::isnan(value));
  }
  if (std::signbit(value)) {
    *out++ = '-';
    value = -value;
  }
  if (value == 0) {
    *out++ = '0';
    return out;
  }
  const Digits d = Shortest(value);
  const int scientificSize = d.count + (d.count > 1 ? 1 : 0) + 2 + ExponentWidth(d.exponent);
  int plainSize;
  if (d.exponent < 0) {
    plainSize = 2 + (-d.exponent - 1) + d.count;  // 0.000ddd
  } else if (d.count <= d.exponent + 1) {
    plainSize = d.exponent + 1;  // a whole number
  } else {
    plainSize = d.count + 1;  // ddd.ddd
  }
  if (scientificSize < plainSize) {
    *out++ = d.digits[0];
    if (d.count > 1) {
      *out++ = '.';
      out = static_cast<char*>(std::memcpy(out, d.digits + 1, d.count - 1)) + d.count - 1;
    }
    *out++ = 'e';
    *out++ = d.exponent < 0 ? '-' : '+';
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "%0*d", ExponentWidth(d.exponent),
                  std::abs(d.exponent));
    return Copy(out, exponent);
  }
  if (d.exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -d.exponent - 1; ++i) *out++ = '0';
    return static_cast<char*>(std::memcpy(out, d.digits, d.count)) + d.count;
  }
  if (d.count <= d.exponent + 1) {
    // A whole number: its exact digits, as printf writes them.
    char whole[32];
    std::snprintf(whole, sizeof whole, "%.0f", value);
    return Copy(out, whole);
  }
  for (int i = 0; i < d.count; ++i) {
    *out++ = d.digits[i];
    if (i == d.exponent) *out++ = '.';
  }
  return out;
}

PortableReadResult PortableReadDecimal(const char* first, const char* last, double& value) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = first;
  if (p != last && *p == '-') ++p;
  bool digits = false, nonZero = false;
  for (; p != last && isDigit(*p); ++p) digits = true, nonZero |= *p != '0';
  if (p != last && *p == '.') {
    const char* const point = p++;
    bool fraction = false;
    for (; p != last && isDigit(*p); ++p) fraction = true, nonZero |= *p != '0';
    if (!digits && !fraction) p = point;
    digits |= fraction;
  }
  if (!digits) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && isDigit(*q)) {
      while (q != last && isDigit(*q)) ++q;
      p = q;
    }
  }
  const std::string text(first, p);
  const double read = std::strtod(text.c_str(), nullptr);
  if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = read;
  return {p, std::errc()};
}

}  // namespace quillden
