// The PC character set: every code 0-255 as its Unicode character, and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillden {

char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code of a Unicode character, if the set has it (ASCII maps to itself).
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

void AppendUtf8(std::string& out, char32_t ch);
// A CP437 byte string as UTF-8.
std::string Cp437ToUtf8(std::string_view cp437);
// Decodes one UTF-8 character from `text` at `pos`, advancing `pos`; malformed bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace quillden
