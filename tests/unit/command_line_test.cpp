#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/exit_status.h"

namespace quillden {
namespace {

using Words = std::vector<std::string>;

std::optional<Options> Parse(const Words& words, std::string& error) {
  return ParseCommandLine(words, error);
}

TEST(CommandLineTest, ValuesEitherAfterTheOptionOrJoinedByEquals) {
  for (const Words& words : {Words{"--headless", "--keys", "k", "--dump", "d", "--data-dir", "t"},
                             Words{"--headless", "--keys=k", "--dump=d", "--data-dir=t"},
                             Words{"--head", "--ke=k", "--du", "d", "--data=t"}}) {
    std::string error;
    const auto options = Parse(words, error);
    ASSERT_TRUE(options) << words[1] << ": " << error;
    EXPECT_EQ(options->device, Options::DeviceKind::Headless);
    EXPECT_EQ(options->keysFile, "k");
    EXPECT_EQ(options->dumpDirectory, "d");
    EXPECT_EQ(options->dataDirectory, "t");
  }
}

TEST(CommandLineTest, ShortAndLongHelpAndVersion) {
  for (const auto& [word, help] : {std::pair{"-h", true}, std::pair{"--help", true},
                                   std::pair{"-V", false}, std::pair{"--version", false}}) {
    std::string error;
    const auto options = Parse({word}, error);
    ASSERT_TRUE(options) << word;
    EXPECT_EQ(options->help, help) << word;
    EXPECT_EQ(options->version, !help) << word;
  }
}

TEST(CommandLineTest, UsageErrorsNameTheFault) {
  const std::pair<Words, std::string> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-hx"}, "unknown option '-x'"},
      {{"--d", "x"}, "ambiguous option '--d' (--dump, --data-dir)"},
      {{"--window=yes"}, "option '--window' takes no value"},
      {{"--headless", "--keys"}, "option '--keys' needs a value"},
      {{"--headless", "--keys="}, "option '--keys' needs a value"},
      {{"--headless", "--keys", ""}, "option '--keys' needs a value"},
      {{"--data-dir"}, "option '--data-dir' needs a value"},
      {{"extra"}, "unexpected argument 'extra'"},
      {{"--window", "--", "--headless"}, "unexpected argument '--headless'"},
      {{"--window", "--headless"}, "--window and --headless exclude each other"},
      {{"--headless"}, "--headless needs --keys FILE"},
      {{"--keys", "k"}, "--keys and --dump belong to --headless"},
      {{"--window", "design"}, "design takes none of --window, --headless, --keys, --dump"},
      {{"design", "--data-dir"}, "option '--data-dir' needs a value"},
      // Given twice, in any spelling: refused, neither taken.
      {{"--headless", "--keys", "a", "--keys", "b"}, "--keys is given twice"},
      {{"--headless", "--keys=a", "--ke", "a"}, "--keys is given twice"},
      {{"--headless", "--keys", "k", "--dump", "a", "--dump=b"}, "--dump is given twice"},
      {{"--data-dir", "a", "--data-dir", "b"}, "--data-dir is given twice"},
      {{"--data-dir=a", "--data=a", "design"}, "--data-dir is given twice"},
      {{"design", "--data-dir", "a", "--data-dir=b"}, "--data-dir is given twice"},
      {{"--window", "--window"}, "--window is given twice"},
      {{"--headless", "--head", "--keys", "k"}, "--headless is given twice"},
      {{"-h", "--help"}, "--help is given twice"},
      {{"-VV"}, "--version is given twice"},
  };
  for (const auto& [words, expected] : cases) {
    std::string error;
    EXPECT_FALSE(Parse(words, error)) << expected;
    EXPECT_EQ(error, expected);
  }
}

TEST(CommandLineTest, EveryParseStartsAfresh) {
  // getopt_long keeps its place in globals: a parse that stopped early must not steer the next.
  std::string error;
  EXPECT_FALSE(Parse({"-hx", "--window"}, error));
  const auto options = Parse({"--window"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->device, Options::DeviceKind::Window);
}

TEST(CommandLineTest, DesignTakesTheRestButTheDataDirectory) {
  std::string error;
  auto options = Parse({"--data-dir", "a", "design", "--supply", "dual", "--help", "--data-dir=b",
                        "--format", "json", "--", "--data-dir", "c"},
                       error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->design);
  EXPECT_FALSE(options->help);
  EXPECT_EQ(options->dataDirectory, "b");
  EXPECT_EQ(options->designArguments,
            (Words{"--supply", "dual", "--help", "--format", "json", "--", "--data-dir", "c"}));

  options = Parse({"design", "--data-dir", "t", "--batch", "-"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->dataDirectory, "t");
  EXPECT_EQ(options->designArguments, (Words{"--batch", "-"}));

  // The program's own --help before the word is the program's help.
  options = Parse({"--help", "design", "--supply"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->help);
}

TEST(CommandLineTest, HelpFitsEightyColumnsAndListsEveryExitStatus) {
  const std::string help = HelpText();
  std::istringstream lines(help);
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 80u) << line;
  for (const char* option : {"--window", "--headless", "--keys FILE", "--dump DIR",
                             "--data-dir DIR", "-h, --help", "-V, --version", "design"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  for (const int status :
       {kExitSuccess, kExitRunTimeError, kExitUsage, kExitKeysEnded, kExitBatchRejected,
        kExitEnvironment, kExitNoDataDirectory, kExitOutputFailed, kExitDeviceLost, kExitBreak}) {
    EXPECT_NE(help.find("\n  " + std::to_string(status) + " "), std::string::npos) << status;
  }
  EXPECT_NE(help.find("\n  128+N ended by signal N"), std::string::npos);
  EXPECT_NE(help.find("man quillden"), std::string::npos);
}

TEST(CommandLineTest, UsageErrorIsTheFaultThenWhereTheHelpIs) {
  EXPECT_EQ(UsageErrorText("unknown option '--x'"),
            "quillden: unknown option '--x'\nTry 'quillden --help'.\n");
}

}  // namespace
}  // namespace quillden
