// What the terminal sends when a key is typed, apart from curses: the bytes made characters as
// the locale reads them, and the keypad's keys in application mode.
#pragma once

#include <climits>
#include <cwchar>
#include <optional>

namespace quillden {

// Reads typed bytes as characters, one byte at a time: UTF-8 (strictly: no overlong forms, no
// surrogates, nothing above U+10FFFF) where the locale's character set is UTF-8, else as the
// locale reads them. A sequence that turns out to be no character is dropped as far as it went,
// and the byte that showed it wrong is read afresh as the start of the next one (as UTF-8
// decoders resynchronise): a stray byte never takes the key typed after it with it.
class TypedText {
 public:
  explicit TypedText(bool utf8 = true) : utf8_(utf8) {}

  // The character that `byte` completes, if any.
  std::optional<char32_t> Take(unsigned char byte) {
    return utf8_ ? TakeUtf8(byte) : TakeOther(byte);
  }

  // Drops a character begun and not finished: a key that is no character came in between.
  void Drop() { needed_ = 0, size_ = 0; }

 private:
  std::optional<char32_t> TakeUtf8(unsigned char byte) {
    if (needed_ > 0) {
      if (byte >= low_ && byte <= high_) {
        value_ = value_ << 6 | (byte & 0x3Fu);
        low_ = 0x80, high_ = 0xBF;
        if (--needed_ > 0) return std::nullopt;
        return value_;
      }
      needed_ = 0;  // broken off
    }
    if (byte < 0x80) return byte;
    // The lead byte: how many bytes follow, and the range of the first (the well-formed
    // sequences of the Unicode standard's table 3-7).
    low_ = 0x80, high_ = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
      needed_ = 1, value_ = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      needed_ = 2, value_ = byte & 0x0Fu;
      if (byte == 0xE0) low_ = 0xA0;   // else overlong
      if (byte == 0xED) high_ = 0x9F;  // else a surrogate
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      needed_ = 3, value_ = byte & 0x07u;
      if (byte == 0xF0) low_ = 0x90;   // else overlong
      if (byte == 0xF4) high_ = 0x8F;  // else above U+10FFFF
    }
    return std::nullopt;  // a byte no character starts with is dropped
  }

  std::optional<char32_t> TakeOther(unsigned char byte) {
    if (size_ == sizeof pending_) size_ = 0;  // no locale's character is this long
    pending_[size_++] = static_cast<char>(byte);
    for (;;) {
      std::mbstate_t state{};
      wchar_t character = 0;
      const std::size_t used = std::mbrtowc(&character, pending_, size_, &state);
      if (used == static_cast<std::size_t>(-2)) return std::nullopt;  // more bytes to come
      if (used != static_cast<std::size_t>(-1)) {
        size_ = 0;
        return static_cast<char32_t>(character);
      }
      if (size_ == 1) {
        size_ = 0;
        return std::nullopt;
      }
      pending_[0] = pending_[size_ - 1];
      size_ = 1;
    }
  }

  bool utf8_;
  // UTF-8: the bits so far, the bytes still to come and the range of the next one.
  char32_t value_ = 0;
  int needed_ = 0;
  unsigned char low_ = 0x80, high_ = 0xBF;
  // Other character sets: the bytes so far.
  char pending_[MB_LEN_MAX] = {};
  std::size_t size_ = 0;
};

// The keypad's keys in application mode (which the terminal's "keypad transmit" string may turn
// on), as the VT100 and xterm send them: SS3 and a letter. Each types what the key shows;
// its Enter is ENTER.
struct KeypadKey {
  const char* sequence;
  char typed;
};

inline constexpr KeypadKey kKeypadKeys[] = {
    {"\x1bOp", '0'}, {"\x1bOq", '1'}, {"\x1bOr", '2'}, {"\x1bOs", '3'},
    {"\x1bOt", '4'}, {"\x1bOu", '5'}, {"\x1bOv", '6'}, {"\x1bOw", '7'},
    {"\x1bOx", '8'}, {"\x1bOy", '9'}, {"\x1bOn", '.'}, {"\x1bOk", '+'},
    {"\x1bOm", '-'}, {"\x1bOj", '*'}, {"\x1bOo", '/'}, {"\x1bOM", '\r'},
};

}  // namespace quillden
