// Keys as the line input sees them, whatever device delivered them.
#pragma once

#include <cstdint>

namespace quillden {

struct Key {
  enum class Kind : std::uint8_t {
    Character,  // `code` holds the CP437 code of the typed character
    Enter,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    Escape,
    CtrlC,
    Closed,  // the person closed the display: the program ends at once, status 0
    Lost,    // the display went away (its device has said why): the program ends at once
  };
  Kind kind = Kind::Enter;
  std::uint8_t code = 0;

  static Key Char(std::uint8_t c) { return Key{Kind::Character, c}; }
  static Key Of(Kind k) { return Key{k, 0}; }
  bool operator==(const Key&) const = default;
};

}  // namespace quillden
