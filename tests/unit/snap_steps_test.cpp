// The snap steps of a pass: which parts each table gives, the outside-table marks, and nothing
// opened when the pass is being left for the menu.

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
#include "core/tables/standard_value_table.h"
#include "screens/compute_values.h"
#include "screens/steps.h"
#include "support/harness.h"
#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::Harness;
using testing::ScratchDirectory;
using testing::WriteTable;

struct SnapFixture {
  SnapFixture() {
    WriteTable(dir.Path() / "1RESARY.DAT", {100, 470, 560, 1000});
    WriteTable(dir.Path() / "CAPTRARY.DAT", {1e-9, 2.2e-9, 4.7e-9}, 12, '\x5A');
    h.session.dataDirectory = dir.Path();
    h.session.openedTables = &opened;
  }
  ScratchDirectory dir;
  Harness h;
  std::vector<std::string> opened;
};

TEST(SnapSteps, DualSetsR1R2R3AndC1C2AndMarksWhatLiesOutside) {
  SnapFixture f;
  DesignState& s = f.h.session.state;
  s.r1Ideal = 50, s.r2Ideal = 515, s.r3Ideal = 2000;
  s.c1Ideal = 3e-9f, s.c2Ideal = 4.7e-9f;
  SnapResistorValues(f.h.session, kOnePercentResistors, SupplyMode::Dual);
  SnapCapacitorValues(f.h.session, SupplyMode::Dual);
  EXPECT_EQ(s.r1Std, 100);
  EXPECT_EQ(s.r2Std, 470);
  EXPECT_EQ(s.r3Std, 1000);
  EXPECT_EQ(s.c1Std, 2.2e-9f);
  EXPECT_EQ(s.c2Std, 4.7e-9f);
  const OutsideTableMarks& m = f.h.session.outsideTable;
  EXPECT_TRUE(m.r1);
  EXPECT_FALSE(m.r2);
  EXPECT_TRUE(m.r3);
  EXPECT_FALSE(m.c1);
  EXPECT_FALSE(m.c2);  // equal to the last value
  EXPECT_EQ(f.opened, (std::vector<std::string>{"1RESARY.DAT", "CAPTRARY.DAT"}));
}

TEST(SnapSteps, SingleSetsR1R3R4AndC1C2C3AndLeavesR2Alone) {
  SnapFixture f;
  DesignState& s = f.h.session.state;
  s.r1Ideal = 600, s.r2Ideal = 600, s.r3Ideal = 0, s.r4Ideal = 516;
  s.c1Ideal = 1e-12f, s.c2Ideal = 2.2e-9f, s.c3Ideal = 5e-9f;
  s.r2Std = 123;
  SnapResistorValues(f.h.session, kOnePercentResistors, SupplyMode::Single);
  SnapCapacitorValues(f.h.session, SupplyMode::Single);
  EXPECT_EQ(s.r1Std, 560);
  EXPECT_EQ(s.r2Std, 123);
  EXPECT_EQ(s.r3Std, 100);
  EXPECT_EQ(s.r4Std, 560);
  EXPECT_EQ(s.c1Std, 1e-9f);
  EXPECT_EQ(s.c2Std, 2.2e-9f);
  EXPECT_EQ(s.c3Std, 4.7e-9f);
  const OutsideTableMarks& m = f.h.session.outsideTable;
  EXPECT_FALSE(m.r1);
  EXPECT_FALSE(m.r2);
  EXPECT_TRUE(m.r3);
  EXPECT_FALSE(m.r4);
  EXPECT_TRUE(m.c1);
  EXPECT_FALSE(m.c2);
  EXPECT_TRUE(m.c3);
}

TEST(SnapSteps, ReturningToTheMenuOpensNothing) {
  SnapFixture f;
  DesignState& s = f.h.session.state;
  f.h.session.menu.SetReturnToMenu();
  s.r1Ideal = s.r2Ideal = s.r3Ideal = 515;
  s.c1Ideal = s.c2Ideal = 2.2e-9f;
  SnapResistorValues(f.h.session, kOnePercentResistors, SupplyMode::Dual);
  SnapCapacitorValues(f.h.session, SupplyMode::Dual);
  EXPECT_TRUE(f.opened.empty());
  EXPECT_EQ(s.r1Std + s.r2Std + s.r3Std + s.c1Std + s.c2Std, 0);
}

}  // namespace
}  // namespace quillden
