#include "core/system/option_table.h"

#include "core/text/utf8_text.h"

namespace quillden {

std::string RefusedOptionText(int optopt, std::string_view word, std::string_view refused,
                              const std::vector<OptionDescription>& options) {
  if (word.rfind("--", 0) != 0) {
    return "unknown option " + QuotedText(std::string("-") + static_cast<char>(optopt));
  }
  // A long option refused by name is one given a value it does not take (--help=1).
  if (optopt != 0) return "option '" + std::string(refused) + "' takes no value";
  const std::string_view given = word.substr(0, word.find('='));
  std::string matches;
  int count = 0;
  for (const OptionDescription& option : options) {
    const std::string name = "--" + option.name;
    if (given.size() > 2 && name.rfind(given, 0) == 0) {
      matches += (count++ ? ", " : "") + name;
    }
  }
  if (count > 1) return "ambiguous option " + QuotedText(given) + " (" + matches + ")";
  return "unknown option " + QuotedText(given);
}

}  // namespace quillden
