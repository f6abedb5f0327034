// The table file service: records read as little-endian doubles numbered from one, and the
// largest table there can be.

#include "core/tables/standard_value_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/snap.h"
#include "core/tables/nearest_standard_value.h"
#include "core/tables/table_set.h"
#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::ScratchDirectory;
using testing::WriteBytes;
using testing::WriteTable;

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

// Tables are found by their id: each is read once, from its own file, and a number that names no
// table is an error rather than some other table. The pair search's logarithms are made only for
// a table that asks for them.
TEST(TableSet, EachTableByItsIdAndNoOther) {
  ScratchDirectory dir;
  WriteTable(dir.Path() / "5RESARY.DAT", {10, 22, 47});
  WriteTable(dir.Path() / "CAPTRARY.DAT", {1e-9, 2.2e-9}, 12);
  TableSet tables(dir.Path());
  TableError error;
  const LoadedTable* five = tables.Get(TableId::FivePercentResistors, error);
  ASSERT_NE(five, nullptr) << error.Text();
  EXPECT_EQ(five->file->name, std::string("5RESARY.DAT"));
  EXPECT_EQ(five->index.Values(), (std::vector<float>{10, 22, 47}));
  EXPECT_EQ(five->values, (std::vector<double>{10, 22, 47}));
  EXPECT_EQ(tables.Get(TableId::FivePercentResistors, error), five);  // loaded once
  const LoadedTable* capacitors = tables.Get(TableId::Capacitors, error);
  ASSERT_NE(capacitors, nullptr) << error.Text();
  EXPECT_EQ(tables.Get(TableId::OnePercentResistors, error), nullptr);
  EXPECT_EQ(error.path, dir.Path() / "1RESARY.DAT");
  EXPECT_EQ(error.reason, "no such file");
  EXPECT_EQ(tables.Get(static_cast<TableId>(kTableCount), error), nullptr);
  EXPECT_EQ(error.reason, "table number 11 is none of the program's tables");
}

}  // namespace
}  // namespace quillden
