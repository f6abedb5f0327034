// The table file service: records read as little-endian doubles numbered from one, and the
// largest table there can be.

#include "core/tables/standard_value_table.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/snap.h"
#include "core/tables/nearest_standard_value.h"
#include "screens/compute_values.h"
#include "screens/steps.h"
#include "support/harness.h"
#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::Harness;
using testing::SameScreen;
using testing::ScratchDirectory;
using testing::ScreenBuilder;
using testing::WriteBytes;
using testing::WriteTable;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(StandardValueTableFile, RecordsAreLittleEndianDoublesNumberedFromOne) {
  ScratchDirectory dir;
  // 1.0 is 0x3FF0000000000000 and 2.5 is 0x4004000000000000; the record length is 12.
  std::string bytes(
      "\0\0\0\0\0\0\xF0\x3F"
      "abcd"
      "\0\0\0\0\0\0\x04\x40"
      "efgh",
      24);
  WriteBytes(dir.Path() / "T.DAT", bytes);
  StandardValueTable table;
  ASSERT_EQ(table.Open(dir.Path() / "T.DAT", 12), "");
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(table.Value(1), 1.0);
  EXPECT_EQ(table.Value(2), 2.5);
  // Past the end of the file a record reads as zero bytes; there is no record 0.
  EXPECT_EQ(table.ReadRecord(3), RecordBuffer{});
  EXPECT_EQ(table.ReadRecord(0), RecordBuffer{});
  table.Close();
  EXPECT_FALSE(table.IsOpen());
}

// The largest table there can be is read whole.
TEST(StandardValueTableFile, TheLargestTableOpens) {
  ScratchDirectory dir;
  std::vector<double> values;
  for (int i = 1; i <= 4096; ++i) values.push_back(i);
  WriteTable(dir.Path() / "T.DAT", values, 12);
  StandardValueTable table;
  ASSERT_EQ(table.Open(dir.Path() / "T.DAT", 12), "");
  EXPECT_EQ(table.RecordCount(), 4096);
  EXPECT_EQ(table.Value(4096), 4096);
}

}  // namespace
}  // namespace quillden
