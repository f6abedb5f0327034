// Text for a reader whose locale is not UTF-8: the signs the program's texts use, spelt in
// ASCII as an engineer types them.
#pragma once

#include <string>
#include <string_view>

namespace quillden {

// A text report's characters: UTF-8, or ASCII only for a locale that is not UTF-8.
enum class TextCharset { Utf8, Ascii };

// `utf8` with each character outside ASCII replaced: the ohm sign (Ω, U+03A9 or U+2126) by
// "ohm", micro (µ, μ) by "u", the minus sign and the dashes by "-", "±" by "+-", "°" by "deg",
// "√" by "sqrt"; anything else by "?". ASCII passes unchanged.
std::string AsciiText(std::string_view utf8);

}  // namespace quillden
