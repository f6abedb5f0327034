// The design command's outputs as a whole: two of them on one place are told, however the
// place is spelt; standard output counts as one of them.
#include "cli/output_targets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::ScratchDirectory;
using testing::WriteBytes;

TEST(OutputTargets, TwoOutputsOnOnePlaceAreTold) {
  ScratchDirectory dir;
  const auto d = dir.Path();
  std::filesystem::create_directory(d / "sub");
  std::filesystem::create_directory_symlink(d / "sub", d / "link-to-sub");
  WriteBytes(d / "a.png", "a");
  std::filesystem::create_hard_link(d / "a.png", d / "hard.png");
  struct Case {
    std::filesystem::path first, second;
    bool shared;
  };
  const Case cases[] = {
      {d / "same.png", d / "same.png", true},
      {d / "same.png", d / "." / "same.png", true},
      {d / "same.png", d / "sub" / ".." / "same.png", true},
      {d / "sub" / "x.png", d / "link-to-sub" / "x.png", true},
      {"-", "-", true},
      {d / "a.png", d / "b.png", false},
      {d / "sub" / "a.png", d / "a.png", false},
      // Each output replaces its own name: two hard links to one file are two places.
      {d / "a.png", d / "hard.png", false},
      {"-", d / "a.png", false},
  };
  for (const Case& c : cases) {
    const auto fault = SharedOutput({{"--png", c.first}, {"--plot", c.second}}, nullptr);
    EXPECT_EQ(fault.has_value(), c.shared) << c.first << " " << c.second;
    if (fault && c.first != "-") {
      EXPECT_EQ(*fault, "--png and --plot both write to " + c.second.string());
    }
  }
  EXPECT_EQ(*SharedOutput({{"--png", "-"}, {"--plot", "-"}}, nullptr),
            "--png and --plot both write to standard output");

  // Standard output redirected to the file an output would replace.
  std::FILE* out = std::fopen((d / "report.txt").c_str(), "w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(*SharedOutput({{"--png", d / "report.txt"}}, out),
            "--png " + (d / "report.txt").string() + " is the file standard output writes to");
  EXPECT_FALSE(SharedOutput({{"--png", d / "a.png"}}, out));
  std::fclose(out);
}

}  // namespace
}  // namespace quillden
