#include "core/text/numeric_value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quillden {
namespace {

bool IsSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

NumericResult Convert(const std::string& cText) {
  errno = 0;
  const double value = std::strtod(cText.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(value)) return {0, true};
  return {value, false};
}

// Octal and hexadecimal integers of any length: turned into a C hexadecimal literal, which
// strtod rounds correctly and reports overflow for.
NumericResult Radix(const std::string& s, std::size_t i, int bits) {
  std::string binary;
  for (; i < s.size(); ++i) {
    const char c = Upper(s[i]);
    int digit = -1;
    if (IsDigit(c))
      digit = c - '0';
    else if (bits == 4 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0 || digit >= (1 << bits)) break;
    for (int b = bits - 1; b >= 0; --b) binary += ((digit >> b) & 1) ? '1' : '0';
  }
  if (binary.empty()) return {0, false};
  while (binary.size() % 4) binary.insert(binary.begin(), '0');
  std::string hex = "0x";
  for (std::size_t b = 0; b < binary.size(); b += 4) {
    hex += "0123456789ABCDEF"[std::stoi(binary.substr(b, 4), nullptr, 2)];
  }
  return Convert(hex);
}

}  // namespace

NumericResult NumericValue(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (!IsSkipped(c)) s += c;
  }
  // Only "&H" and "&O" start a number; "&17" starts none, so it is 0.
  if (!s.empty() && s[0] == '&') {
    const char kind = s.size() >= 2 ? Upper(s[1]) : '\0';
    if (kind == 'H') return Radix(s, 2, 4);
    if (kind == 'O') return Radix(s, 2, 3);
    return {0, false};
  }
  std::string c;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) c += s[i++];
  bool digits = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) c += s[i], digits = true;
  if (i < s.size() && s[i] == '.') {
    c += s[i++];
    for (; i < s.size() && IsDigit(s[i]); ++i) c += s[i], digits = true;
  }
  if (!digits) return {0, false};
  if (i < s.size() && (Upper(s[i]) == 'E' || Upper(s[i]) == 'D')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    bool expDigits = false;
    for (; j < s.size() && IsDigit(s[j]); ++j) exponent += s[j], expDigits = true;
    if (expDigits) c += exponent;
  }
  return Convert(c);
}

}  // namespace quillden
