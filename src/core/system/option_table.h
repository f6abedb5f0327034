// The options of a command as the shell completions see them: each option's names and what its
// value is. Made from the tables the parsers hand getopt_long, so that a new option, or a new
// choice of one, reaches the completions without a word written for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillden {

enum class OptionValue {
  None,       // a flag, no value
  Text,       // a number or other word: nothing to offer
  File,       // a file name
  Directory,  // a directory name
  Choice,     // one of `choices`
};

struct OptionDescription {
  std::string name;    // the long name, without the dashes
  char shortName = 0;  // the one-letter form, 0 for none
  OptionValue value = OptionValue::None;
  std::vector<std::string> choices;  // for OptionValue::Choice
};

// The fault of an option getopt_long refused (it returned '?'): `word` is the argument it stopped
// at, `options` the command's options and `refused` the name, as typed with its dashes, of the
// option getopt_long set in optopt (used only where optopt is not 0). A long option's beginning
// that several options share is ambiguous, and the message names them.
std::string RefusedOptionText(int optopt, std::string_view word, std::string_view refused,
                              const std::vector<OptionDescription>& options);

}  // namespace quillden
