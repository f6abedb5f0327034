#include "core/text/line_input.h"

namespace quillden {

std::optional<std::string> AcceptTypedLine(std::string_view typed) {
  const std::size_t start = typed.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::string();
  std::string_view text = typed.substr(start);
  if (text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    if (close == std::string_view::npos) return std::string(text.substr(1));
    if (text.substr(close + 1).find_first_not_of(' ') != std::string_view::npos) {
      return std::nullopt;
    }
    return std::string(text.substr(1, close - 1));
  }
  if (text.find(',') != std::string_view::npos) return std::nullopt;
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end + 1));
}

}  // namespace quillden
