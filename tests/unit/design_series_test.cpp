// The design command with a series apart from the tolerance, and with a designer's stock list:
// the parts come from that table, every output names it, and each part keeps its tolerance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exit_status.h"
#include "support/design_run.h"
#include "table_fixtures.h"

namespace quillden {
namespace {

using testing::RunDesign;
using testing::ScratchDirectory;
using testing::Traced;
using testing::WriteBytes;

// The traced dual request: ideal R1 22.5 k, R2 225 k, R3 25 k, C1 1.178 uF, C2 265 nF.
// By hand: E24 gives 22 k, 220 k, 24 k (25 lies 1 from 24, 2 from 27); E3 gives C1 1 uF
// (1.178 is 0.18 from 1, 1.02 from 2.2) and C2 220 nF (265 is 45 from 220, 205 from 470).
TEST(DesignSeries, PartsFromTheSeriesAndOutputsNameIt) {
  const auto json = RunDesign(Traced({"--series", "E24", "--tolerance", "1", "--cap-series", "E3",
                                      "--format", "json", "--mc-runs", "0"}));
  ASSERT_EQ(json.status, kExitSuccess) << json.err;
  for (const char* part : {"\"name\":\"R1\",\"ideal\":22500,\"standard\":22000,\"shown\":\"22 "
                           "KΩ\",\"table\":\"E24 1 %\"",
                           "\"name\":\"R3\",\"ideal\":25000,\"standard\":24000,\"shown\":\"24 "
                           "KΩ\",\"table\":\"E24 1 %\"",
                           "\"standard\":1e-06,\"shown\":\"1 uf\",\"table\":\"E3 10 %\"",
                           "\"standard\":2.2e-07,\"shown\":\".22 uf\",\"table\":\"E3 10 %\"",
                           "\"resistorTolerancePct\":1,"}) {
    EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
  }
  // The same values as the 5 % file, at 1 %: the text names the series and the tolerance.
  const auto text = RunDesign(Traced({"--series", "E24", "--tolerance", "1"}));
  EXPECT_NE(text.out.find("R2      225 kΩ              220 KΩ        E24 1 %\n"), std::string::npos)
      << text.out;
  const auto bom = RunDesign(Traced({"--series", "E24", "--tolerance", "2", "--format", "bom"}));
  EXPECT_NE(bom.out.find("R1,resistor,22000,22 KΩ,E24,2,"), std::string::npos) << bom.out;
  EXPECT_NE(bom.out.find("C1,capacitor,1.2e-06,1.2 uf,E12,10,"), std::string::npos) << bom.out;
  const auto csv = RunDesign(Traced({"--cap-series", "E6", "--format", "csv", "--mc-runs", "0"}));
  EXPECT_NE(csv.out.find(",1RESARY.DAT,E6 10 %,22.6 KΩ,"), std::string::npos) << csv.out;
}

TEST(DesignSeries, BatchLinesChooseTheirSeries) {
  // E6 by hand: R1 22 k, R2 220 k, R3 22 k (25 lies 3 from 22, 8 from 33).
  const auto run = RunDesign({"--batch", "-"},
                             "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms,series,capSeries\n"
                             "dual,60,20000,1,10,12,10k,E6,\n"
                             "dual,60,20000,1,10,12,10k,,\n"
                             "dual,60,20000,1,10,12,10k,E7,\n"
                             "dual,60,20000,1,10,12,10k,,E48\n");
  EXPECT_EQ(run.status, kExitBatchRejected);
  EXPECT_NE(run.out.find("\n2,dual,10,1,60,10000,0,12,20000,42,10,25000,250000,225000,22500,"),
            std::string::npos);
  EXPECT_NE(run.out.find(",22000,220000,22000,0,1.2e-06,2.7e-07,0,E6 1 %,CAPTRARY.DAT,"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(",22600,226000,24900,0,1.2e-06,2.7e-07,0,1RESARY.DAT,CAPTRARY.DAT,"),
            std::string::npos);
  EXPECT_NE(run.out.find("\"series: 'E7' is none of E3, E6, E12, E24, E48, E96, E192\"\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("\"capSeries: 'E48' is none of E3, E6, E12, E24\"\n"), std::string::npos);
}

TEST(DesignStock, PartsFromTheListEachWithItsTolerance) {
  ScratchDirectory dir;
  const std::string list = (dir.Path() / "kit.csv").string();
  // By hand: R1 22.5 k -> 22 k (0.5 from 22 k, 4.5 from 27 k), R2 225 k -> 220 k, R3 25 k ->
  // 27 k (2 from 27, 3 from 22); C1 1.178 u -> 1 u, C2 265 n -> 220 n.
  WriteBytes(list,
             "kind,value,tolerancePct\nR,22k,1\nR,27k,5\nR,220k,\nC,1u,20\nC,220n,5\nC,47n\n");
  const auto bom = RunDesign(Traced({"--stock", list, "--tolerance", "2", "--format", "bom"}));
  ASSERT_EQ(bom.status, kExitSuccess) << bom.err;
  for (const char* row : {"R1,resistor,22000,22 KΩ,stock,1,", "R2,resistor,220000,220 KΩ,stock,2,",
                          "R3,resistor,27000,27 KΩ,stock,5,", "C1,capacitor,1e-06,1 uf,stock,20,",
                          "C2,capacitor,2.2e-07,.22 uf,stock,5,"}) {
    EXPECT_NE(bom.out.find(row), std::string::npos) << row << "\n" << bom.out;
  }
  // JSON's model names each kind's largest tolerance among the parts, 5 % and 20 %; each part
  // carries its own (R2 the request's 1 %).
  const auto json = RunDesign(Traced({"--stock", list, "--format", "json", "--mc-runs", "0"}));
  for (const char* part :
       {"\"resistorTolerancePct\":5,\"capacitorTolerancePct\":20,",
        "\"standard\":220000,\"shown\":\"220 KΩ\",\"table\":\"kit.csv\",\"tolerancePct\":1,",
        "\"standard\":27000,\"shown\":\"27 KΩ\",\"table\":\"kit.csv\",\"tolerancePct\":5,",
        "\"standard\":1e-06,\"shown\":\"1 uf\",\"table\":\"kit.csv\",\"tolerancePct\":20,"}) {
    EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
  }
  // The text gives each kind's range, and the gain network's own ends.
  const auto text = RunDesign(Traced({"--stock", list, "--mc-runs", "0"}));
  for (const char* row :
       {"  Tolerances          resistors 1 to 5 %, capacitors 5 to 20 %; each part at its own\n",
        " (R2 at the ends of 1 %, R3 of 5 %)\n"}) {
    EXPECT_NE(text.out.find(row), std::string::npos) << row << "\n" << text.out;
  }
}

// The meet rule designs for the largest tolerance a list gives its parts: with electrolytics of
// 20 % the worst corner (every capacitor 20 % low) still keeps fLow within the band.
TEST(DesignStock, MeetRuleDesignsForTheListsTolerances) {
  ScratchDirectory dir;
  const std::string list = (dir.Path() / "kit.csv").string();
  std::string text = "kind,value,tolerancePct\n";
  for (const char* m : {"1", "1.5", "2.2", "3.3", "4.7", "6.8"}) {
    for (const char* decade : {"e1", "e2", "e3", "e4", "e5"}) {
      text += std::string("R,") + m + decade + ",1\nC," + m + decade + "n,20\n";
    }
  }
  WriteBytes(list, text);
  const auto run =
      RunDesign(Traced({"--stock", list, "--parts", "meet", "--format", "json", "--mc-runs", "0"}));
  ASSERT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_NE(run.out.find("\"capacitorTolerancePct\":20,"), std::string::npos) << run.out;
  const auto worst = testing::JsonNumbers(run.out, "worstCase");
  ASSERT_TRUE(worst.count("atFLowDb")) << run.out;
  EXPECT_GE(worst.at("atFLowDb"), -3.0103f) << run.out;
  EXPECT_EQ(run.out.find("cannot-meet-flow"), std::string::npos);
}

TEST(DesignStock, RefusalsNameTheFileAndLine) {
  ScratchDirectory dir;
  const std::string bad = (dir.Path() / "bad.csv").string();
  WriteBytes(bad, "kind,value,tolerancePct\nR,10k,1\nX,1k,\n");
  const std::string resistors = (dir.Path() / "r.csv").string();
  WriteBytes(resistors, "kind,value,tolerancePct\nR,10k,1\n");
  const struct {
    std::vector<std::string> more;
    std::string message;
  } cases[] = {
      {{"--stock", bad},
       "quillden design: --stock: " + bad + " line 3: kind: 'X' is neither R nor C\n"},
      {{"--stock", dir.Path().string()},
       "quillden design: --stock: " + dir.Path().string() + ": not a regular file\n"},
      {{"--stock", resistors, "--series", "E24"},
       "quillden design: --stock: " + resistors +
           " lists resistors; give it or --series, not both\n"},
      {{"--series", "E5"},
       "quillden design: --series: 'E5' is none of E3 E6 E12 E24 E48 E96 E192\n"
       "Try 'quillden design --help'.\n"},
      {{"--cap-series", "E96"},
       "quillden design: --cap-series: 'E96' is none of E3 E6 E12 E24\n"
       "Try 'quillden design --help'.\n"},
  };
  for (const auto& c : cases) {
    const auto run = RunDesign(Traced(c.more));
    EXPECT_EQ(run.status, kExitUsage) << c.message;
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
  // A list of resistors beside a series for the capacitors is no conflict.
  EXPECT_EQ(RunDesign(Traced({"--stock", resistors, "--cap-series", "E6"})).status, kExitSuccess);
}

}  // namespace
}  // namespace quillden
