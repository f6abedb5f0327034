// `quillden design` run many times over tables kept loaded, as the web page runs it: every
// answer the same as a run that loads the tables itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exit_status.h"
#include "core/tables/table_set.h"
#include "support/design_run.h"

namespace quillden {
namespace {

using testing::RunDesign;

TEST(DesignCommandTables, KeptTablesGiveTheSameAnswers) {
  // Both supplies, every table, both capacitor rules, a refusal, every format of one design.
  const std::vector<std::vector<std::string>> requests = {
      {"--supply", "dual", "--f-low", "60", "--f-high", "20000", "--vin", "1", "--vout", "10",
       "--vcc", "12", "--load", "10k", "--format", "json", "--mc-runs", "0"},
      {"--supply", "single", "--f-low", "100", "--f-high", "5k", "--vin", "0.1", "--vout", "4",
       "--vcc", "9", "--load", "2k2", "--tolerance", "5", "--format", "json"},
      {"--supply",    "dual",   "--f-low", "20",    "--f-high", "100k",   "--vin",
       "0.5",         "--vout", "8",       "--vcc", "15",       "--load", "600",
       "--tolerance", "10",     "--caps",  "up",    "--format", "csv"},
      {"--supply", "single", "--f-low", "60", "--f-high", "20000", "--vin", "1", "--vout", "1",
       "--vcc", "12", "--load", "10k"},
      {"--supply", "dual", "--f-low", "60", "--f-high", "20000", "--vin", "1", "--vout", "10",
       "--vcc", "12", "--load", "10k", "--format", "spice"},
      {"--supply", "dual", "--f-low", "60", "--f-high", "20000", "--vin", "1", "--vout", "10",
       "--vcc", "12", "--load", "10k", "--tolerance", "5"},
  };
  TableSet kept(QUILLDEN_TEST_DATA_DIR);
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& arguments : requests) {
      const auto alone = RunDesign(arguments);
      // A data directory that does not exist: the kept tables are used, not looked for.
      const auto withKept = RunDesign(arguments, "", "/nonexistent", &kept);
      EXPECT_EQ(withKept.status, alone.status) << arguments[1] << " " << arguments.back();
      EXPECT_EQ(withKept.out, alone.out) << arguments[1] << " " << arguments.back();
      EXPECT_EQ(withKept.err, alone.err) << arguments[1] << " " << arguments.back();
    }
  }
  EXPECT_EQ(RunDesign(requests[0], "", "/nonexistent").status, kExitNoDataDirectory);
}

}  // namespace
}  // namespace quillden
