#include "core/text/ascii_text.h"

#include "core/text/cp437.h"

namespace quillden {

std::string AsciiText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      out += utf8[pos++];
      continue;
    }
    switch (DecodeUtf8(utf8, pos)) {
      case U'\u03a9':  // Greek capital omega, as the PC's character set has it
      case U'\u2126':  // the ohm sign
        out += "ohm";
        break;
      case U'\u00b5':  // the micro sign
      case U'\u03bc':  // Greek small mu
        out += 'u';
        break;
      case U'\u2212':  // the minus sign
      case U'\u2010':
      case U'\u2011':
      case U'\u2013':
      case U'\u2014':
        out += '-';
        break;
      case U'\u00b1':
        out += "+-";
        break;
      case U'\u00b0':
        out += "deg";
        break;
      case U'\u221a':  // the square root, as in V/sqrtHz
        out += "sqrt";
        break;
      default:
        out += '?';
        break;
    }
  }
  return out;
}

}  // namespace quillden
