// The search of a table for the nearest standard value: neighbours, ties, single-precision
// rounding and the ends of the table.

#include "core/tables/nearest_standard_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/snap.h"
#include "core/tables/standard_value_table.h"
#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::ScratchDirectory;
using testing::WriteTable;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct LookupCase {
  const char* name;
  float target;
  float expected;
  bool outside;
};

class NearestValue : public ::testing::TestWithParam<LookupCase> {};

TEST_P(NearestValue, IsTheNearerNeighbour) {
  const LookupCase& c = GetParam();
  ScratchDirectory dir;
  WriteTable(dir.Path() / "T.DAT", {100, 470, 560, 1000});
  StandardValueTable table;
  ASSERT_EQ(table.Open(dir.Path() / "T.DAT", 8), "");
  const StandardValue found = NearestStandardValue(table, c.target);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(found.value), std::bit_cast<std::uint32_t>(c.expected))
      << found.value;
  EXPECT_EQ(found.outsideTable, c.outside);
}

INSTANTIATE_TEST_SUITE_P(Table, NearestValue,
                         ::testing::Values(
                             // Between 470 and 560: 514 is nearer 470, 515 is 45 from both (a tie
                             // goes down), 516 is nearer 560.
                             LookupCase{"Below_the_middle", 514, 470, false},
                             LookupCase{"The_middle_goes_down", 515, 470, false},
                             LookupCase{"Above_the_middle", 516, 560, false},
                             LookupCase{"Equal_to_a_value", 470, 470, false},
                             LookupCase{"Equal_to_the_next_value", 560, 560, false},
                             LookupCase{"Equal_to_the_first_value", 100, 100, false},
                             LookupCase{"Equal_to_the_last_value", 1000, 1000, false},
                             LookupCase{"Just_inside_the_last_gap", 999.99994f, 1000, false},
                             // Outside the table: the nearer end, marked.
                             LookupCase{"Below_the_first", 99.99999f, 100, true},
                             LookupCase{"Far_below_the_first", 1e-30f, 100, true},
                             LookupCase{"Negative", -470, 100, true},
                             LookupCase{"Zero", 0, 100, true},
                             LookupCase{"Above_the_last", 1000.0001f, 1000, true},
                             LookupCase{"Far_above_the_last", 3e38f, 1000, true},
                             LookupCase{"Infinite", kInf, 1000, true},
                             LookupCase{"Negative_infinite", -kInf, 100, true},
                             LookupCase{"Not_a_number", kNaN, 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Table values that single precision does not hold exactly: 1e-12, 2.2e-12 and 1e-11 all round
// down, so the double of the first lies above the target float(1e-12) while its float does not.
TEST(NearestValueRounding, ATargetEqualToARoundedValueYieldsThatValue) {
  ScratchDirectory dir;
  WriteTable(dir.Path() / "C.DAT", {1e-12, 2.2e-12, 4.7e-12, 1e-11}, 12);
  StandardValueTable table;
  ASSERT_EQ(table.Open(dir.Path() / "C.DAT", 12), "");
  for (double value : {1e-12, 2.2e-12, 4.7e-12, 1e-11}) {
    const float target = static_cast<float>(value);
    ASSERT_LT(static_cast<double>(target), value);
    const StandardValue found = NearestStandardValue(table, target);
    EXPECT_EQ(found.value, target) << value;
    EXPECT_FALSE(found.outsideTable) << value;
  }
}

// Neighbours 7 * 2^-26 and 2 - 2^-23 around the target 1: upward 1 - 2^-23, downward
// 1 - 2^-23 + 2^-26. In double precision the upper one is nearer; rounded to single precision
// both distances are 1 - 2^-23, a tie, which goes to the lower value.
TEST(NearestValueRounding, DistancesAreComparedInSinglePrecision) {
  const double lower = std::ldexp(7.0, -26);
  const double upper = 2.0 - std::ldexp(1.0, -23);
  ASSERT_LT(upper - 1.0, 1.0 - lower);
  ScratchDirectory dir;
  WriteTable(dir.Path() / "T.DAT", {lower, upper, 4.0});
  StandardValueTable table;
  ASSERT_EQ(table.Open(dir.Path() / "T.DAT", 8), "");
  EXPECT_EQ(NearestStandardValue(table, 1.0f).value, static_cast<float>(lower));
}

// Bytes 8 to 11 of a capacitor record are never read.
TEST(NearestValueRecords, CapacitorRecordTailsDoNotMatter) {
  const std::vector<double> values{1e-9, 1.5e-9, 2.2e-9, 3.3e-9, 4.7e-9};
  const std::vector<float> targets{1e-9f, 1.2e-9f, 1.26e-9f, 2e-9f, 4e-9f, 4.7e-9f, 5e-9f, 0};
  std::vector<std::vector<float>> results;
  for (char filler : {'\0', '\xFF', '\x7F', '\xA5'}) {
    ScratchDirectory dir;
    WriteTable(dir.Path() / "CAPTRARY.DAT", values, 12, filler);
    StandardValueTable table;
    ASSERT_EQ(table.Open(dir.Path() / "CAPTRARY.DAT", 12), "") << int(filler);
    std::vector<float> found;
    for (float target : targets) found.push_back(NearestStandardValue(table, target).value);
    results.push_back(found);
  }
  for (const auto& found : results) EXPECT_EQ(found, results.front());
  EXPECT_EQ(results.front()[1], 1e-9f);
  EXPECT_EQ(results.front()[2], 1.5e-9f);
}

}  // namespace
}  // namespace quillden
