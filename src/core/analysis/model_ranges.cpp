#include "core/analysis/model_ranges.h"

#include "core/text/shortest_float.h"
#include "core/text/utf8_text.h"

namespace quillden {

std::string BoundText(double bound) {
  std::string text = ShortestString(bound);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 1);
  const bool negative = exponent[0] == '-';
  exponent.erase(0, exponent.find_first_not_of("+-0"));
  return text.substr(0, e + 1) + (negative ? "-" : "") + exponent;
}

std::string OutOfRangeText(std::string_view value, const FigureRange& range) {
  return QuotedText(value) + " is " + (range.zero ? "neither 0 nor" : "not") + " a number from " +
         BoundText(range.least) + " to " + BoundText(range.most) +
         ", the range the op-amp model takes";
}

}  // namespace quillden
