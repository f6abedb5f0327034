#include "core/text/unit_text.h"

#include <cstdio>

namespace quillden {

std::string Figure(double value, const char* format) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string HertzText(double hz) {
  if (hz >= 1e9) return Figure(hz / 1e9) + " GHz";
  if (hz >= 1e6) return Figure(hz / 1e6) + " MHz";
  if (hz >= 1e3) return Figure(hz / 1e3) + " kHz";
  return Figure(hz) + " Hz";
}

std::string OhmsText(double ohms) {
  if (ohms >= 1e6) return Figure(ohms / 1e6) + " M\u03a9";
  if (ohms >= 1e3) return Figure(ohms / 1e3) + " k\u03a9";
  return Figure(ohms) + " \u03a9";
}

std::string FaradsText(double farads) {
  if (farads >= 1) return Figure(farads) + " F";
  if (farads >= 1e-6) return Figure(farads * 1e6) + " uF";
  if (farads >= 1e-9) return Figure(farads * 1e9) + " nF";
  return Figure(farads * 1e12) + " pF";
}

}  // namespace quillden
