// The in-memory search against the record-by-record scan: for every table the program ships and
// a few made to be awkward, targets at, between, just around and outside every value.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/tables/nearest_standard_value.h"
#include "core/tables/standard_value_table.h"
#include "core/tables/table_files.h"
#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::ScratchDirectory;
using testing::WriteTable;

constexpr float kInf = std::numeric_limits<float>::infinity();

// The targets around one table: each value, a few units in the last place either side of it,
// the midpoint to the next value (where the distances tie) and the floats just around that, and
// everything outside.
std::vector<float> TargetsFor(const StandardValueTable& table) {
  std::vector<float> targets = {0.0f,
                                -0.0f,
                                -1.0f,
                                kInf,
                                -kInf,
                                std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::min(),
                                std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max()};
  const auto around = [&](float x) {
    float down = x, up = x;
    targets.push_back(x);
    for (int i = 0; i < 3; ++i) {
      down = std::nextafter(down, -kInf);
      up = std::nextafter(up, kInf);
      targets.push_back(down);
      targets.push_back(up);
    }
  };
  for (long n = 1; n <= table.RecordCount(); ++n) {
    const double v = table.Value(n);
    around(static_cast<float>(v));
    targets.push_back(static_cast<float>(v * 0.5));
    targets.push_back(static_cast<float>(v * 2));
    if (n < table.RecordCount()) {
      const float lower = static_cast<float>(v), upper = static_cast<float>(table.Value(n + 1));
      around(static_cast<float>((static_cast<double>(lower) + upper) / 2));
      around(static_cast<float>(lower + (static_cast<double>(upper) - lower) / 3));
    }
  }
  return targets;
}

void ExpectSameAnswers(const StandardValueTable& table, const char* name) {
  const StandardValueIndex index(table);
  ASSERT_EQ(index.RecordCount(), table.RecordCount());
  int compared = 0;
  for (float target : TargetsFor(table)) {
    const StandardValue scanned = NearestStandardValue(table, target);
    const StandardValue searched = NearestStandardValue(index, target);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(searched.value),
              std::bit_cast<std::uint32_t>(scanned.value))
        << name << " target " << target;
    ASSERT_EQ(searched.outsideTable, scanned.outsideTable) << name << " target " << target;
    ASSERT_EQ(searched.record, scanned.record) << name << " target " << target;
    ++compared;
  }
  EXPECT_GT(compared, 10 * table.RecordCount()) << name;
}

TEST(StandardValueIndex, GivesTheScansAnswerOverEveryShippedTable) {
  for (const TableFile& file : kTableFiles) {
    StandardValueTable table;
    ASSERT_EQ(
        table.Open(std::filesystem::path(QUILLDEN_TEST_DATA_DIR) / file.name, file.recordLength),
        "")
        << file.name;
    ExpectSameAnswers(table, file.name);
  }
}

// Tables whose values crowd together: neighbours that round to the same float, a tie that is
// exact in single precision, values a unit in the last place apart, the smallest and largest
// floats, and a value beyond the float range.
TEST(StandardValueIndex, GivesTheScansAnswerOverAwkwardTables) {
  const double one = 1.0;
  const std::vector<std::vector<double>> tables = {
      {470, 560},
      {100, 470, 515, 560, 1000},
      {1, std::nextafter(one, 2.0), 1.0000001, 1.0000002, 2},
      {static_cast<double>(std::numeric_limits<float>::denorm_min()), 1e-30, 1, 3.4e38, 1e39},
      {0.5, 0.75, 0.875, 0.9375, 1.5},
  };
  ScratchDirectory dir;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    WriteTable(dir.Path() / "T.DAT", tables[i]);
    StandardValueTable table;
    if (!table.Open(dir.Path() / "T.DAT", 8).empty()) continue;  // a check refuses it: fine
    ExpectSameAnswers(table, ("table " + std::to_string(i)).c_str());
  }
}

// A bucket (an eighth of an octave: [1, 1.125) here) holding as many values as are counted, and
// one more, which the search then halves; both ends of a table in such a bucket.
TEST(StandardValueIndex, CrowdedBucketsAreCountedOrHalved) {
  const auto crowded = [](int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(1.0 + 0.01 * i);
    return values;
  };
  struct Case {
    std::vector<double> values;
    bool counted;
  };
  std::vector<Case> cases = {{crowded(8), true}, {crowded(9), false}};
  cases.push_back({crowded(8), true});
  cases.back().values.insert(cases.back().values.begin(), 0.5);
  cases.push_back({crowded(9), false});
  cases.back().values.push_back(4.0);
  ScratchDirectory dir;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    WriteTable(dir.Path() / "T.DAT", cases[i].values);
    StandardValueTable table;
    ASSERT_EQ(table.Open(dir.Path() / "T.DAT", 8), "") << i;
    EXPECT_EQ(StandardValueIndex(table).ShortBuckets(), cases[i].counted) << i;
    ExpectSameAnswers(table, ("crowded table " + std::to_string(i)).c_str());
  }
}

}  // namespace
}  // namespace quillden
