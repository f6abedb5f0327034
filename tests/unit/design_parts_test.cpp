// `quillden design --parts nearest|meet` and `--corner`: the options and their errors, the rule
// in every output, the parts it changed, the warning where it can not keep fLow in the band,
// the deck at the worst corner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exit_status.h"
#include "support/design_run.h"

namespace quillden {
namespace {

using testing::RunDesign;
using testing::Traced;

// The default is the form's answer: --parts nearest gives every output as without it.
TEST(DesignParts, NearestIsTheDefault) {
  for (const char* format : {"text", "json", "csv", "spice"}) {
    const auto plain = RunDesign(Traced({"--format", format}));
    const auto nearest = RunDesign(Traced({"--format", format, "--parts", "nearest"}));
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, nearest.out) << format;
  }
  const std::string batch =
      "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\ndual,60,20000,1,10,12,10000\n";
  EXPECT_EQ(RunDesign({"--batch", "-"}, batch).out,
            RunDesign({"--batch", "-", "--parts", "nearest"}, batch).out);
}

// The traced dual request with the meet rule (the pair checked by hand in part_choice_test.cpp):
// the rule in the model and in the text, each part it chose beside the lookup's, and the worst
// corner within the line.
TEST(DesignParts, MeetInEveryOutput) {
  const auto json = RunDesign(Traced({"--format", "json", "--parts", "meet", "--mc-runs", "0"}));
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"caps\":\"nearest\",\"parts\":\"meet\"}"), std::string::npos);
  EXPECT_NE(json.out.find("\"partsMeet\":[{\"part\":\"R1\",\"nearest\":22600,\"chosen\":10200},"
                          "{\"part\":\"R2\",\"nearest\":226000,\"chosen\":102000},"
                          "{\"part\":\"R3\",\"nearest\":24900,\"chosen\":11300},"
                          "{\"part\":\"C1\",\"nearest\":1.2e-06,"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"midbandGain\":10.0248"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"warnings\":[]"), std::string::npos) << json.out;
  const auto text = RunDesign(Traced({"--parts", "meet", "--mc-runs", "0"}));
  EXPECT_NE(text.out.find("  Parts               meet: chosen together to meet the request\n"
                          "  Changed             R1 22.6 k\u03a9 -> 10.2 k\u03a9\n"
                          "                      R2 226 k\u03a9 -> 102 k\u03a9\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("R2      225 k\u03a9              102 K\u03a9"), std::string::npos);
  const auto csv = RunDesign(Traced({"--format", "csv", "--parts", "meet", "--mc-runs", "0"}));
  EXPECT_NE(csv.out.find(",worstCaseAtFLow_dB,worstCaseAtFHigh_dB,"), std::string::npos);
}

// Gain 1000 with fLow at 5 kHz: the op-amp's band ends near 1 MHz / 1000 = 1 kHz, so no
// capacitors keep fLow in the band; the report says so with the figure the parts reach.
TEST(DesignParts, CannotMeetIsWarnedWithTheFigureReached) {
  const std::vector<std::string> request = {
      "--supply", "dual",   "--f-low",   "5000",  "--f-high", "8000",   "--vin",
      "0.01",     "--vout", "10",        "--vcc", "12",       "--load", "4700",
      "--parts",  "meet",   "--mc-runs", "0",     "--format", "json"};
  const auto outcome = RunDesign(request);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::size_t at = outcome.out.find("\"atFLowDb\":");
  ASSERT_NE(at, std::string::npos);
  const double reached = std::stod(outcome.out.substr(at + 11));
  EXPECT_LT(reached, -3.0103);
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.3f", reached);
  EXPECT_NE(outcome.out.find("{\"code\":\"cannot-meet-flow\",\"message\":\"No capacitors of the "
                             "table keep fLow (5 kHz) within the band at every corner: the worst "
                             "corner reaches " +
                             std::string(figure) + " dB, below the -3.0103 dB line.\"}"),
            std::string::npos)
      << outcome.out;
  // The nearest rule gives no such warning: it promises nothing.
  std::vector<std::string> nearest(request.begin(), request.end());
  nearest[15] = "nearest";
  EXPECT_EQ(RunDesign(nearest).out.find("cannot-meet-flow"), std::string::npos);
}

// A batch takes the rule, and the model it designs for without --verify.
TEST(DesignParts, BatchWithTheMeetRule) {
  const std::string lines =
      "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n"
      "dual,60,20000,1,10,12,10000\nsingle,60,20000,1,10,12,10000\n";
  const auto batch = RunDesign({"--batch", "-", "--parts", "meet"}, lines);
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_NE(batch.out.find("\n2,dual,10,1,60,10000,0,12,20000,42,10,25000,250000,225000,22500,"
                           "1.1777777e-06,2.6499998e-07,0,0,0,10200,102000,11300,0,"),
            std::string::npos)
      << batch.out;
  // The op-amp's gain changes the pair: with A0 1000 the exact ratio is 1 / (0.1 - 0.001) - 1
  // = 9.101.
  const auto lowGain = RunDesign({"--batch", "-", "--parts", "meet", "--opamp-a0", "1000"}, lines);
  EXPECT_EQ(lowGain.status, 0) << lowGain.err;
  EXPECT_NE(lowGain.out, batch.out);
  const auto verified = RunDesign({"--batch", "-", "--parts", "meet", "--verify"}, lines);
  EXPECT_NE(verified.out.find(",worstCaseAtFLow_dB,"), std::string::npos);
}

// The deck at the worst corner: each part at its end, said in the deck's heading, and the
// response at fLow itself measured.
TEST(DesignParts, DeckAtTheWorstCorner) {
  const auto deck =
      RunDesign(Traced({"--format", "spice", "--parts", "meet", "--corner", "worst-flow"}));
  ASSERT_EQ(deck.status, 0) << deck.err;
  EXPECT_NE(deck.out.find("; parts at a corner of their tolerances: R1 -1 %, R2 +1 %, R3 -1 %, "
                          "C1 -10 %, C2 -10 %\n"),
            std::string::npos)
      << deck.out;
  EXPECT_NE(deck.out.find("\nR2 out inn 103020\n"), std::string::npos) << deck.out;
  EXPECT_NE(deck.out.find("let cornerflowdb = db(v(vout)) - ac1.midbanddb\n"), std::string::npos);
  const auto nominal =
      RunDesign(Traced({"--format", "spice", "--parts", "meet", "--corner", "nominal"}));
  EXPECT_EQ(nominal.out, RunDesign(Traced({"--format", "spice", "--parts", "meet"})).out);
  EXPECT_EQ(nominal.out.find("cornerflowdb"), std::string::npos);
}

}  // namespace
}  // namespace quillden
