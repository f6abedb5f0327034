// Typed text through everything that reads it: the terminal's reading of the typed bytes, the
// line rules, the numeric value, the number format of the value stored, and the key-file parser.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text/line_input.h"
#include "core/text/number_format.h"
#include "core/text/numeric_value.h"
#include "devices/headless/headless_device.h"
#include "devices/terminal/terminal_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // As UTF-8: only scalar values come out, and every byte below 0x80 comes out as itself, in
  // order, whatever stands around it.
  quillden::TypedText typed;
  for (std::size_t i = 0; i < size; ++i) {
    const auto c = typed.Take(data[i]);
    if (data[i] < 0x80 && c != char32_t{data[i]}) std::abort();
    if (!c) continue;
    if (*c > 0x10FFFF || (*c >= 0xD800 && *c <= 0xDFFF)) std::abort();
  }
  if (auto line = quillden::AcceptTypedLine(text)) {
    if (line->size() > text.size()) std::abort();
  }
  const quillden::NumericResult number = quillden::NumericValue(text);
  if (number.overflow && number.value != 0) std::abort();
  if (!std::isfinite(number.value)) std::abort();
  if (quillden::FitsSingle(number)) {
    const std::string shown = quillden::FormatNumber(static_cast<float>(number.value));
    if (shown.size() < 3 || shown.size() > 16 || shown.back() != ' ') std::abort();
  }
  std::string error;
  (void)quillden::ParseKeyStream(text, error);
  return 0;
}
