// The verification through `quillden design`: its options and their errors, the report in each
// output, the deck, the capacitors chosen up, and the batch with --verify.
#include "cli/design_verification.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/analysis/spice_deck.h"
#include "core/exit_status.h"
#include "core/text/shortest_float.h"
#include "support/design_run.h"
#include "support/designed.h"
#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::RunDesign;
using testing::ScratchDirectory;
using testing::Traced;

// The keys of the "verification" object, in the order the layout fixes, with the traced dual's
// figures (checked by hand in verification_test.cpp) in their shortest round-trip form.
TEST(DesignVerification, JsonObjectInItsFixedLayout) {
  const auto outcome = RunDesign(Traced({"--format", "json"}));
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::size_t at = outcome.out.find(",\"verification\":{");
  ASSERT_NE(at, std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.find("\"components\":"), outcome.out.rfind("\"components\":"));
  const std::string v = outcome.out.substr(at);
  EXPECT_EQ(v.substr(0, 221),
            ",\"verification\":{\"model\":{\"opamp\":\"NE531N\",\"a0\":60000,\"gbwHz\":1e+06,"
            "\"slewVPerUs\":109.95574287564276,\"resistorTolerancePct\":1,"
            "\"capacitorTolerancePct\":10,\"caps\":\"nearest\",\"parts\":\"nearest\"},"
            "\"midbandGain\":10.074613306239268,");
  const char* keys[] = {"\"gainErrorPct\":",
                        "\"worstCase\":{\"low\":",
                        ",\"high\":",
                        ",\"atFLowDb\":-3.4",
                        ",\"atFHighDb\":-0.17",
                        "\"monteCarlo\":{\"runs\":10000,\"seed\":1,\"mean\":",
                        ",\"p1\":",
                        ",\"p99\":",
                        ",\"yieldPct\":100}",
                        "\"corners\":[{\"part\":\"C1\",\"withOhms\":22600,\"hz\":5.86854",
                        "{\"part\":\"C2\",\"withOhms\":10000,\"hz\":58.9462",
                        "\"fLower3dB\":59.522",
                        "\"fUpper3dB\":99259.3",
                        "\"atFLow\":{\"db\":-2.9753",
                        ",\"phaseDeg\":50.044",
                        "\"atFHigh\":{\"db\":-0.17287",
                        ",\"phaseDeg\":-11.206",
                        "\"swing\":{\"requestedPkPk\":10,\"limitPkPk\":42,\"headroomPkPk\":22,"
                        "\"fullPowerHz\":3500000}",
                        "\"warnings\":[]}}\n"};
  std::size_t from = 0;
  for (const char* key : keys) {
    const std::size_t found = v.find(key, from);
    EXPECT_NE(found, std::string::npos) << key << " after " << v.substr(from, 60);
    if (found != std::string::npos) from = found;
  }
}

// The options change the model and the spread; the report follows them.
TEST(DesignVerification, OptionsReachTheReport) {
  // Twice the gain-bandwidth: the upper edge 1 MHz / 60000 x 5955.56 doubles to 198519 Hz.
  const auto faster = RunDesign(Traced({"--format", "json", "--opamp-gbw", "2M"}));
  EXPECT_NE(faster.out.find("\"gbwHz\":2e+06"), std::string::npos) << faster.out;
  EXPECT_NE(faster.out.find("\"fUpper3dB\":198518."), std::string::npos) << faster.out;
  // A0 1000: the mid-band gain 1000 / (1 + 1000 x 0.0992427) = 9.97579.
  const auto lowGain = RunDesign(Traced({"--format", "json", "--opamp-a0", "1k"}));
  EXPECT_NE(lowGain.out.find("\"midbandGain\":9.97578"), std::string::npos) << lowGain.out;
  // 20 V/us: full power for 10 V pk-pk up to 20e6 / (pi 10) = 636620 Hz.
  const auto slow = RunDesign(Traced({"--format", "json", "--opamp-sr", "20"}));
  EXPECT_NE(slow.out.find("\"fullPowerHz\":636619.7"), std::string::npos) << slow.out;
  const auto none = RunDesign(Traced({"--format", "json", "--mc-runs", "0"}));
  EXPECT_NE(none.out.find("\"monteCarlo\":null"), std::string::npos) << none.out;
  const auto seeded = RunDesign(Traced({"--format", "json", "--mc-runs", "500", "--seed", "7"}));
  EXPECT_NE(seeded.out.find("\"monteCarlo\":{\"runs\":500,\"seed\":7,"), std::string::npos);
  const auto narrow = RunDesign(Traced({"--format", "json", "--gain-limit", "0.5"}));
  EXPECT_NE(narrow.out.find("{\"code\":\"gain-error\",\"message\":"), std::string::npos)
      << narrow.out;
  const auto caps = RunDesign(Traced({"--format", "json", "--cap-tolerance", "20"}));
  EXPECT_NE(caps.out.find("\"capacitorTolerancePct\":20,"), std::string::npos);
  // Their values may carry their units.
  const auto units = RunDesign(Traced({"--format", "json", "--opamp-gbw", "2MHz", "--opamp-sr",
                                       "20V/us", "--cap-tolerance", "20%", "--gain-limit", "5%"}));
  EXPECT_NE(units.out.find(
                "\"model\":{\"opamp\":\"NE531N\",\"a0\":60000,\"gbwHz\":2e+06,\"slewVPerUs\":20,"
                "\"resistorTolerancePct\":1,\"capacitorTolerancePct\":20,"),
            std::string::npos)
      << units.out;
}

// A band a few percent wide near 6 kHz is found; with half the gain-bandwidth the response
// never reaches the line, which the report says in words, naming no edge.
TEST(DesignVerification, NarrowBandAndNoBand) {
  const std::vector<std::string> narrow = {"--supply", "single",    "--f-low",     "3.575e+04",
                                           "--f-high", "5.854e+05", "--vin",       "0.0188",
                                           "--vout",   "17.8",      "--vcc",       "20.7",
                                           "--load",   "25.9",      "--tolerance", "2.5"};
  const auto found = RunDesign(narrow);
  ASSERT_EQ(found.status, 0) << found.err;
  EXPECT_NE(found.out.find("  -3 dB band          5.931 kHz to 6.122 kHz\n"), std::string::npos)
      << found.out;
  std::vector<std::string> slower = narrow;
  slower.insert(slower.end(), {"--opamp-gbw", "500k"});
  const auto none = RunDesign(slower);
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_NE(none.out.find("  -3 dB band          none: the response never comes within 3 dB of "
                          "the mid-band gain\n"),
            std::string::npos)
      << none.out;
  EXPECT_NE(none.out.find("fhigh-above-bandwidth: No -3 dB band: the response never comes within "
                          "3 dB of the mid-band gain, at fHigh (585.4 kHz) or anywhere else.\n"),
            std::string::npos)
      << none.out;
  EXPECT_EQ(none.out.find("upper -3 dB frequency"), std::string::npos) << none.out;
  slower.insert(slower.end(), {"--format", "json"});
  const auto json = RunDesign(slower);
  EXPECT_NE(json.out.find("\"fLower3dB\":null,\"fUpper3dB\":null,"), std::string::npos) << json.out;
}

// Counts take the values' grammar: --mc-runs 1e3 and --seed 2k run the Monte Carlo that 1000
// and 2000 run.
TEST(DesignVerification, CountsInTheValuesGrammar) {
  const auto digits =
      RunDesign(Traced({"--format", "json", "--mc-runs", "1000", "--seed", "2000"}));
  ASSERT_EQ(digits.status, 0) << digits.err;
  EXPECT_NE(digits.out.find("\"runs\":1000,\"seed\":2000"), std::string::npos) << digits.out;
  for (const auto& [runs, seed] :
       {std::pair{"1e3", "2k"}, std::pair{"1k", "2e3"}, std::pair{"1.0k", "&H7D0"}}) {
    const auto given = RunDesign(Traced({"--format", "json", "--mc-runs", runs, "--seed", seed}));
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.out, digits.out) << runs << " " << seed;
  }
}

// The deck is the one the library writes for the same design (and which ngspice checks).
TEST(DesignVerification, SpiceFormatIsTheDeckOfTheDesign) {
  for (const char* supply : {"dual", "single"}) {
    const auto outcome = RunDesign(Traced({"--format", "spice", "--opamp-a0", "100k"}, supply));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    testing::Requirements r;
    r.mode = std::string(supply) == "dual" ? SupplyMode::Dual : SupplyMode::Single;
    OpAmpModel opAmp;
    opAmp.a0 = 100000;
    EXPECT_EQ(outcome.out, SpiceDeck(testing::Design(r).state, r.mode, opAmp));
    EXPECT_EQ(outcome.out.substr(outcome.out.size() - 18), "quit 0\n.endc\n.end\n");
  }
}

// --caps up: the components, the state and the report show the capacitors at or above their
// ideal values (C1 390 nF for 353 nF, C3 120 nF for 106 nF), and what the lookup chose instead.
TEST(DesignVerification, CapacitorsUpThroughTheCommand) {
  const auto outcome = RunDesign(Traced({"--format", "json", "--caps", "up"}, "single"));
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("\"c1Std\":3.9e-07,"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("{\"name\":\"C1\",\"ideal\":3.5333332e-07,\"standard\":3.9e-07,"
                             "\"shown\":\".39 uf\","),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("\"caps\":\"up\""), std::string::npos);
  EXPECT_NE(outcome.out.find("\"capacitorsUp\":[{\"part\":\"C1\",\"nearest\":3.3e-07,"
                             "\"chosen\":3.9e-07},{\"part\":\"C2\",\"nearest\":2.7e-06,"
                             "\"chosen\":2.7e-06},{\"part\":\"C3\",\"nearest\":1e-07,"
                             "\"chosen\":1.2e-07}]"),
            std::string::npos)
      << outcome.out;
  const auto text = RunDesign(Traced({"--caps", "up"}, "single"));
  EXPECT_NE(text.out.find("C3      105.999995 nF       .12 uf        CAPTRARY.DAT\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  Capacitors up       C1 330 nF -> 390 nF, C2 2.7 µF -> 2.7 µF, "
                          "C3 100 nF -> 120 nF\n"),
            std::string::npos)
      << text.out;
  // The nearest rule is the form's: the same as no --caps at all.
  EXPECT_EQ(RunDesign(Traced({"--caps", "nearest"})).out, RunDesign(Traced()).out);
}

// A batch carries the report only with --verify, and its Monte Carlo only with --mc-runs; the
// records are then the single design's.
TEST(DesignVerification, BatchWithVerify) {
  const std::string input =
      "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n"
      "single,60,20000,1,10,12,10000\n";
  const auto plain = RunDesign({"--batch", "-", "--format", "jsonl"}, input);
  EXPECT_EQ(plain.out.find("verification"), std::string::npos);
  const auto verified = RunDesign({"--batch", "-", "--format", "jsonl", "--verify"}, input);
  ASSERT_EQ(verified.status, 0) << verified.err;
  EXPECT_NE(verified.out.find("\"monteCarlo\":null"), std::string::npos) << verified.out;
  EXPECT_NE(verified.out.find("{\"code\":\"flow-below-3db\""), std::string::npos);
  const auto full =
      RunDesign({"--batch", "-", "--format", "jsonl", "--verify", "--mc-runs", "10000"}, input);
  const auto single = RunDesign(Traced({"--format", "json"}, "single"));
  const std::string fromBatch = full.out.substr(full.out.find(",\"supply\""));
  // The batch's record adds its notes (none here) at the end.
  std::string expected = single.out.substr(single.out.find(",\"supply\""));
  expected.insert(expected.size() - 2, ",\"notes\":[]");
  EXPECT_EQ(fromBatch, expected);
}

// The CSV columns keep the texts that repeat from row to row: every row must still hold the
// text its own values give, whichever runs of repeats and changes come. A new thread starts
// with nothing kept, so it writes each row afresh.
TEST(DesignVerification, CsvColumnsAsTheirOwnValuesRowAfterRow) {
  const std::vector<double> runs = {0.1,  0.1,   0.1, 0.25, 0.1,  0.1,  0.25, 0.25,
                                    0.25, 60000, 0.1, 0.1,  1e-3, 0.25, 0.25};
  for (std::size_t row = 0; row < runs.size(); ++row) {
    VerificationResult result;
    // One column takes the runs as they stand, one shifted by a row, one constant.
    result.report.midbandGain = runs[row];
    result.report.gainErrorPct = runs[(row + 1) % runs.size()];
    result.report.options.opAmp.gbwHz = 109.95574287564276;
    std::string written, afresh;
    AppendVerificationCsv(written, result);
    std::thread([&] { AppendVerificationCsv(afresh, result); }).join();
    EXPECT_EQ(written, afresh) << "row " << row;
  }
}

// Without its module (the test's program path has none) the plot can not be drawn here: the
// environment's failure, and nothing else is written. A name that is neither .svg nor .png is
// refused before anything is designed.
TEST(DesignVerification, PlotErrors) {
  ScratchDirectory dir;
  const auto image = dir.Path() / "result.png";
  const auto plot = dir.Path() / "plot.png";
  const auto missing = RunDesign(Traced({"--plot", plot.string(), "--png", image.string()}));
  EXPECT_EQ(missing.status, kExitEnvironment);
  EXPECT_EQ(missing.err, "quillden design: --plot: can not draw " + plot.string() +
                             ": this installation has no plot module (quillden-plot.so)\n");
  EXPECT_EQ(missing.out, "");
  EXPECT_FALSE(std::filesystem::exists(image));
  EXPECT_FALSE(std::filesystem::exists(plot));
  const auto named = RunDesign(Traced({"--plot", "plot.pdf"}));
  EXPECT_EQ(named.status, kExitUsage);
  EXPECT_EQ(named.err.substr(0, named.err.find('\n')),
            "quillden design: --plot: the plot's file name must end in .svg or .png, or be - for "
            "standard output");
}

}  // namespace
}  // namespace quillden
