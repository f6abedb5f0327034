// Key files: the size limit when reading, and parse errors that say which byte is wrong and where.
#include "devices/headless/key_file.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::ScratchDirectory;
using testing::WriteBytes;

TEST(ReadKeyFile, ReadsUpToTheLimitAndRefusesMore) {
  ScratchDirectory dir;
  std::string reason;
  WriteBytes(dir.Path() / "full", std::string(kKeyFileLimit, 'a'));
  const auto text = ReadKeyFile(dir.Path() / "full", reason);
  ASSERT_TRUE(text.has_value()) << reason;
  EXPECT_EQ(text->size(), kKeyFileLimit);

  WriteBytes(dir.Path() / "over", std::string(kKeyFileLimit + 1, 'a'));
  EXPECT_EQ(ReadKeyFile(dir.Path() / "over", reason), std::nullopt);
  EXPECT_EQ(reason, "larger than 1 MiB (1048576 bytes), the limit for key files");

  // An endless file is refused after the limit, not read to the end of memory.
  EXPECT_EQ(ReadKeyFile("/dev/zero", reason), std::nullopt);
  EXPECT_EQ(reason, "larger than 1 MiB (1048576 bytes), the limit for key files");
}

TEST(ReadKeyFile, GivesTheSystemsReason) {
  ScratchDirectory dir;
  std::string reason;
  EXPECT_EQ(ReadKeyFile(dir.Path(), reason), std::nullopt);
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_EQ(ReadKeyFile(dir.Path() / "absent", reason), std::nullopt);
  EXPECT_EQ(reason, "No such file or directory");
  WriteBytes(dir.Path() / "empty", "");
  EXPECT_EQ(ReadKeyFile(dir.Path() / "empty", reason), std::string());
}

struct ParseCase {
  std::string text;
  std::string error;
};

class KeyStreamError : public ::testing::TestWithParam<ParseCase> {};

TEST_P(KeyStreamError, NamesTheByteAndWhereItIs) {
  std::string error;
  EXPECT_EQ(ParseKeyStream(GetParam().text, error), std::nullopt);
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyStreamError,
    ::testing::Values(
        ParseCase{"ab\rc",
                  "1:3: byte 0x0D, a carriage return without a line feed after it, is no key"},
        ParseCase{"1\r\n\r",
                  "2:1: byte 0x0D, a carriage return without a line feed after it, is no key"},
        ParseCase{std::string("\n\n12\0", 5), "3:3: byte 0x00 (U+0000) has no PC character"},
        ParseCase{"x\x01", "1:2: byte 0x01 (U+0001) has no PC character"},
        // Columns count characters: the two-byte e-acute is one.
        ParseCase{"\xC3\xA9\xFF", "1:2: byte 0xFF is not UTF-8"},
        ParseCase{"\xC3(", "1:1: byte 0xC3 is not UTF-8"},
        ParseCase{"a\xE2\x82\xAC", "1:2: bytes 0xE2 0x82 0xAC (U+20AC) have no PC character"},
        ParseCase{"\xEF\xBF\xBD", "1:1: bytes 0xEF 0xBF 0xBD (U+FFFD) have no PC character"},
        ParseCase{"12{Left}{",
                  "1:9: byte 0x7B, a { without a } after it on its line, is no key (a literal { is "
                  "written {{)"},
        ParseCase{"{Left\n}",
                  "1:1: byte 0x7B, a { without a } after it on its line, is no key (a literal { is "
                  "written {{)"},
        ParseCase{"\n{Nope}", "2:1: unknown key name {Nope}"},
        ParseCase{"{\x01x}", "1:1: unknown key name {\\x01x}"},
        ParseCase{"{" + std::string(30, 'A') + "}",
                  "1:1: unknown key name {" + std::string(24, 'A') + "...}"}));

TEST(KeyStream, TypesWhatItHolds) {
  std::string error;
  const auto keys = ParseKeyStream("a{{\r\n{BS}\t\xC3\xA9", error);
  ASSERT_TRUE(keys.has_value()) << error;
  EXPECT_EQ(*keys,
            (std::vector<Key>{Key::Char('a'), Key::Char('{'), Key::Of(Key::Kind::Enter),
                              Key::Of(Key::Kind::Backspace), Key::Char('\t'), Key::Char(130)}));
}

}  // namespace
}  // namespace quillden
