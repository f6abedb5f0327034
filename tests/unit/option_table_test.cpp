// The option tables the shell completions are written from: every option in them is one the
// parsers take and the help texts list, every choice one the parser accepts, and every value an
// option refuses with a list of choices is in its table.
#include "app/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "cli/design_options.h"

namespace quillden {
namespace {

using Words = std::vector<std::string>;

const OptionSpec* Find(const std::vector<OptionSpec>& specs, const std::string& name) {
  for (const OptionSpec& spec : specs) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

// The words of a refusal that lists the choices: "'x' is neither a nor b", "'x' is none of a,
// b, c"; empty for any other message.
Words ChoicesNamedIn(const std::string& error) {
  std::string list;
  for (const std::string marker : {" is neither ", " is none of "}) {
    const std::size_t at = error.find(marker);
    if (at != std::string::npos) list = error.substr(at + marker.size());
  }
  Words words;
  std::string word;
  for (const char c : list + " ") {
    if (c == ' ' || c == ',') {
      if (!word.empty() && word != "nor") words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

TEST(OptionTable, ProgramOptionsAreTheParsersAndTheHelps) {
  const std::vector<OptionSpec> specs = ProgramOptionSpecs();
  ASSERT_FALSE(specs.empty());
  const std::string help = HelpText();
  for (const OptionSpec& spec : specs) {
    SCOPED_TRACE(spec.name);
    Words words = {"--" + spec.name};
    if (spec.value != OptionValue::None) words.push_back("x");
    std::string error;
    ParseCommandLine(words, error);
    EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
    EXPECT_EQ(error.find("takes no value"), std::string::npos) << error;
    EXPECT_NE(help.find("--" + spec.name), std::string::npos);
    if (spec.shortName != '\0') {
      ParseCommandLine({std::string("-") + spec.shortName}, error = "");
      EXPECT_EQ(error, "");
      EXPECT_NE(help.find(std::string("-") + spec.shortName + ", --" + spec.name),
                std::string::npos);
    }
  }
  // What the completions offer for the values.
  const std::pair<const char*, OptionValue> kinds[] = {
      {"help", OptionValue::None},         {"version", OptionValue::None},
      {"window", OptionValue::None},       {"headless", OptionValue::None},
      {"keys", OptionValue::File},         {"dump", OptionValue::Directory},
      {"data-dir", OptionValue::Directory}};
  EXPECT_EQ(specs.size(), std::size(kinds));
  for (const auto& [name, kind] : kinds) {
    const OptionSpec* spec = Find(specs, name);
    ASSERT_NE(spec, nullptr) << name;
    EXPECT_EQ(spec->value, kind) << name;
  }
  EXPECT_EQ(Find(specs, "help")->shortName, 'h');
  EXPECT_EQ(Find(specs, "version")->shortName, 'V');
}

TEST(OptionTable, DesignOptionsAreTheParsersAndTheHelps) {
  const std::vector<OptionSpec> specs = DesignOptionSpecs();
  ASSERT_FALSE(specs.empty());
  const std::string help = DesignUsageText();
  for (const OptionSpec& spec : specs) {
    SCOPED_TRACE(spec.name);
    Words words = {"--" + spec.name};
    if (spec.value != OptionValue::None) words.push_back("x");
    std::string error;
    ParseDesignOptions(words, error);
    EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
    EXPECT_EQ(spec.shortName, '\0');
    // The help is what --help prints; the program's help names it ('quillden design --help').
    if (spec.name != "help") {
      EXPECT_NE(help.find("--" + spec.name), std::string::npos);
    }
  }
  EXPECT_NE(HelpText().find("'quillden design --help'"), std::string::npos);
  const std::pair<const char*, OptionValue> files[] = {
      {"png", OptionValue::File},    {"plot", OptionValue::File},
      {"batch", OptionValue::File},  {"data-dir", OptionValue::Directory},
      {"verify", OptionValue::None}, {"help", OptionValue::None},
      {"f-low", OptionValue::Text}};
  for (const auto& [name, kind] : files) {
    const OptionSpec* spec = Find(specs, name);
    ASSERT_NE(spec, nullptr) << name;
    EXPECT_EQ(spec->value, kind) << name;
  }
}

TEST(OptionTable, EveryChoiceIsTakenAndEveryListedOneIsInTheTable) {
  int choiceOptions = 0;
  for (const OptionSpec& spec : DesignOptionSpecs()) {
    if (spec.value == OptionValue::None) continue;
    SCOPED_TRACE(spec.name);
    std::string error;
    ParseDesignOptions({"--" + spec.name, "no-such-choice"}, error);
    const Words named = ChoicesNamedIn(error);
    if (spec.value != OptionValue::Choice) {
      // A refusal that names choices belongs to an option whose table row lists them.
      EXPECT_TRUE(named.empty()) << error;
      continue;
    }
    ++choiceOptions;
    EXPECT_EQ(named, spec.choices) << error;
    for (const std::string& choice : spec.choices) {
      ParseDesignOptions({"--" + spec.name, choice}, error = "");
      EXPECT_EQ(error.find("'" + choice + "'"), std::string::npos) << choice << ": " << error;
    }
  }
  EXPECT_GE(choiceOptions, 3);  // --supply, --format, --caps
  const std::vector<OptionSpec> specs = DesignOptionSpecs();
  EXPECT_EQ(Find(specs, "supply")->choices, (Words{"dual", "single"}));
  EXPECT_EQ(Find(specs, "caps")->choices, (Words{"nearest", "up"}));
}

}  // namespace
}  // namespace quillden
