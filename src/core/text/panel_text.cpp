#include "core/text/panel_text.h"

#include "core/text/cp437.h"
#include "core/text/number_format.h"

namespace quillden {

// Every comparison and factor is single precision; the capacitor factors are exact.
ShownValue ShownResistance(float ohms) {
  if (ohms < 999.0f) return {ohms, ""};
  if (ohms <= 999999.0f) return {ohms * 0.001f, "K"};
  if (ohms < 22100000.0f) return {ohms * 0.000001f, "M"};
  return {ohms, ""};
}

ShownValue ShownCapacitance(float farads) {
  if (farads <= 9e-9f) return {static_cast<float>(static_cast<double>(farads) * 1e12), "pf"};
  if (farads <= 0.01f) return {static_cast<float>(static_cast<double>(farads) * 1e6), "uf"};
  return {farads, "farads"};
}

std::string PanelResistanceText(const ShownValue& shown) {
  return FormatNumber(shown.number) + std::string(shown.unit) + "\xEA";
}

std::string PanelCapacitanceText(const ShownValue& shown) {
  return FormatNumber(shown.number) + std::string(shown.unit);
}

namespace {

std::string WithoutBlanks(const std::string& cp437) {
  const std::size_t first = cp437.find_first_not_of(' ');
  const std::size_t last = cp437.find_last_not_of(' ');
  if (first == std::string::npos) return "";
  return Cp437ToUtf8(std::string_view(cp437).substr(first, last - first + 1));
}

}  // namespace

std::string ShownResistanceUtf8(float ohms) {
  return WithoutBlanks(PanelResistanceText(ShownResistance(ohms)));
}

std::string ShownCapacitanceUtf8(float farads) {
  return WithoutBlanks(PanelCapacitanceText(ShownCapacitance(farads)));
}

}  // namespace quillden
