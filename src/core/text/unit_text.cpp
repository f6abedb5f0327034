#include "core/text/unit_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text/shortest_float.h"

namespace quillden {
namespace {

// The prefixes by power of a thousand, from 10^-12 to 10^12.
constexpr const char* kPrefixes[] = {"p", "n", "\u00b5", "m", "", "k", "M", "G", "T"};
constexpr int kNoPrefix = 4;
constexpr int kLowest = -kNoPrefix, kHighest = 4;

const char* Prefix(int thousands) {
  return kPrefixes[thousands + kNoPrefix];
}

std::string WithUnit(const std::string& figure, int thousands, const char* unit) {
  return figure + " " + Prefix(thousands) + unit;
}

}  // namespace

std::string Figure(double value, const char* format) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string EngineeringText(double value, const char* unit, const char* format) {
  if (value == 0 || !std::isfinite(value)) return WithUnit(Figure(value, format), 0, unit);
  int thousands = static_cast<int>(std::floor(std::log10(std::abs(value)) / 3));
  if (thousands < kLowest) thousands = kLowest;
  if (thousands > kHighest) thousands = kHighest;
  for (;;) {
    const std::string figure = Figure(value / std::pow(1000.0, thousands), format);
    const double shown = std::abs(std::strtod(figure.c_str(), nullptr));
    // log10 may land a hair on either side of a power of a thousand, and the format's rounding
    // may carry a figure up to 1000 ("999.96" as "1000"): step to the prefix that fits.
    if (shown >= 1000 && thousands < kHighest) {
      ++thousands;
    } else if (shown < 1 && thousands > kLowest) {
      --thousands;
    } else {
      return WithUnit(figure, thousands, unit);
    }
  }
}

std::string ShortestEngineeringText(float value, const char* unit) {
  if (value == 0 || !std::isfinite(value)) return WithUnit(ShortestString(value), 0, unit);
  // The shortest text as digits and a power of ten: value = 0.DIGITS x 10^point.
  const std::string text = ShortestString(value);
  const bool negative = text[0] == '-';
  std::string digits;
  int point = 0;
  bool beforePoint = true;
  std::size_t i = negative ? 1 : 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      beforePoint = false;
    } else {
      digits += text[i];
      if (beforePoint) ++point;
    }
  }
  if (i < text.size()) point += std::atoi(text.c_str() + i + 1);
  // Leading zeros (0.025) move the point; trailing ones (22500) stay as digits of the figure.
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1), --point;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The first digit stands at 10^(point - 1); the prefix takes whole thousands of that.
  int thousands = static_cast<int>(std::floor((point - 1) / 3.0));
  if (thousands < kLowest) thousands = kLowest;
  if (thousands > kHighest) thousands = kHighest;
  const int whole = point - 3 * thousands;  // digits before the figure's point
  std::string figure = negative ? "-" : "";
  if (whole <= 0) {
    figure += "0." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
  } else if (static_cast<std::size_t>(whole) >= digits.size()) {
    figure += digits + std::string(static_cast<std::size_t>(whole) - digits.size(), '0');
  } else {
    figure += digits.substr(0, static_cast<std::size_t>(whole)) + "." +
              digits.substr(static_cast<std::size_t>(whole));
  }
  return WithUnit(figure, thousands, unit);
}

std::string HertzText(double hz) {
  return EngineeringText(hz, "Hz");
}

std::string OhmsText(double ohms) {
  return EngineeringText(ohms, "\u03a9");
}

std::string FaradsText(double farads) {
  return EngineeringText(farads, "F");
}

}  // namespace quillden
