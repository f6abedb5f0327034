// `quillden design` from its options: every check of the form with its message and status 2,
// the usage errors, the outputs, the image, and tables that can not be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/exit_status.h"
#include "core/tables/table_files.h"
#include "devices/headless/headless_device.h"
#include "screens/steps.h"
#include "support/design_run.h"
#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::RunDesign;
using testing::ScratchDirectory;

// The traced request's options, with some replaced.
std::vector<std::string> Request(const std::map<std::string, std::string>& changes = {},
                                 std::string supply = "dual") {
  std::vector<std::pair<std::string, std::string>> options = {
      {"--supply", supply}, {"--f-low", "60"}, {"--f-high", "20000"}, {"--vin", "1"},
      {"--vout", "10"},     {"--vcc", "12"},   {"--load", "10000"}};
  std::vector<std::string> arguments;
  for (auto& [name, value] : options) {
    const auto changed = changes.find(name);
    if (changed != changes.end() && changed->second.empty()) continue;  // left out
    arguments.push_back(name);
    arguments.push_back(changed != changes.end() ? changed->second : value);
  }
  for (const auto& [name, value] : changes) {
    bool known = false;
    for (auto& option : options) known = known || option.first == name;
    if (!known) {
      arguments.push_back(name);
      if (!value.empty()) arguments.push_back(value);
    }
  }
  return arguments;
}

struct Refused {
  const char* name;
  const char* supply;
  std::map<std::string, std::string> changes;
  std::string message;  // the whole line on stderr
};

void PrintTo(const Refused& r, std::ostream* os) {
  *os << r.name;
}

class DesignRefusal : public ::testing::TestWithParam<Refused> {};

// The form's message, trimmed of its padding, after the option; nothing on stdout; status 2.
TEST_P(DesignRefusal, NamesTheOptionWithTheFormsMessage) {
  const Refused& r = GetParam();
  const auto outcome = RunDesign(Request(r.changes, r.supply));
  EXPECT_EQ(outcome.status, kExitUsage);
  EXPECT_EQ(outcome.err, "quillden design: " + r.message + "\n");
  EXPECT_EQ(outcome.out, "");
}

// The texts as the entry form's tables of messages give them.
INSTANTIATE_TEST_SUITE_P(
    EveryCheck, DesignRefusal,
    ::testing::Values(
        Refused{
            "LowestNegative", "dual", {{"--f-low", "-1"}}, "--f-low: Frequency must be positive."},
        Refused{"LowestInpractical",
                "dual",
                {{"--f-low", "64000003"}, {"--f-high", "1E8"}},
                "--f-low: That frequency is inpractical for this design."},
        Refused{
            "LowestTooLarge", "dual", {{"--f-low", "1E39"}}, "--f-low: That number is too large."},
        Refused{"HighestNegative",
                "dual",
                {{"--f-high", "-5"}},
                "--f-high: Frequency must be positive."},
        Refused{"HighestBelowLowest",
                "dual",
                {{"--f-low", "1000"}, {"--f-high", "999"}},
                "--f-high: Must be greater then or equal to lowest expected frequency."},
        // An empty entry (blanks only) is 0, as at the form.
        Refused{"HighestEmpty",
                "single",
                {{"--f-high", " "}},
                "--f-high: Must be greater then or equal to lowest expected frequency."},
        // Quotes belong to a batch's fields, not to a value on the command line.
        Refused{"QuotedValue",
                "dual",
                {{"--load", "\"10k\""}},
                "--load: '\"10k\"' holds a quote, which no value can"},
        Refused{"LoneQuote",
                "dual",
                {{"--load", "\""}},
                "--load: '\"' holds a quote, which no value can"},
        // Read whole: a NUL (which only the page can pass) does not cut the value short.
        Refused{"NulInAValue",
                "dual",
                {{"--load", std::string("10k\0zz", 6)}},
                "--load: '10k\\x00zz' is not a value: a number, at most one multiplier (p n u "
                "\xC2\xB5 m k K M G meg, or in place of the point: 4k7, 1R5) and \xCE\xA9 or ohm "
                "if wanted"},
        Refused{"HighestNotAValue",
                "single",
                {{"--f-high", "abc"}},
                "--f-high: 'abc' is not a value: a number, at most one multiplier (p n u \xC2\xB5 "
                "m k K M G meg, or in place of the point: 4k7) and Hz if wanted"},
        Refused{"LoadInKilohertz",
                "dual",
                {{"--load", "10kHz"}},
                "--load: '10kHz' is in hertz, where this value is in ohms (\xCE\xA9 or ohm)"},
        Refused{"HighestInpractical",
                "dual",
                {{"--f-high", "112000005"}},
                "--f-high: That frequency is inpractical for this design."},
        Refused{"HighestTooLarge",
                "dual",
                {{"--f-high", "1E400"}},
                "--f-high: That number is too large."},
        Refused{"InputNegative",
                "dual",
                {{"--vin", "-1"}},
                "--vin: The input signal must be a positive value."},
        Refused{"InputZero", "single", {{"--vin", "0"}}, "--vin: The input signal can not be 0."},
        Refused{"InputAbove42",
                "dual",
                {{"--vin", "42.01"}},
                "--vin: Input can not be greater then 42 volts pk-pk."},
        Refused{
            "InputTooLarge", "single", {{"--vin", "-1E400"}}, "--vin: That number is too large."},
        Refused{"OutputNegative",
                "dual",
                {{"--vout", "-1"}},
                "--vout: The output signal must be a positive value."},
        Refused{
            "OutputZero", "single", {{"--vout", "0"}}, "--vout: The output signal can not be 0."},
        Refused{"OutputEqualsInput",
                "dual",
                {{"--vout", "1"}},
                "--vout: Use a voltage follower if you want a gain of 1."},
        Refused{"OutputBelowInput",
                "single",
                {{"--vin", "2"}, {"--vout", "1"}},
                "--vout: Output must be greater than input; gain can not be below 1."},
        Refused{"OutputAboveLimitDual",
                "dual",
                {{"--vout", "17.6"}, {"--f-high", "2000000"}},
                "--vout: Highest expected frequency limits output to 17.5 volts pk-pk"},
        Refused{"OutputAboveLimitSingle",
                "single",
                {{"--vout", "21.01"}},
                "--vout: Highest expected frequency limits output to 21 volts pk-pk"},
        Refused{"OutputAboveSmallLimit",
                "single",
                {{"--vin", ".1"}, {"--vout", ".2"}, {"--f-high", "112000000"}},
                "--vout: Highest expected frequency limits output to .1705 volts pk-pk"},
        Refused{"GainTooLarge",
                "dual",
                {{"--vin", "1E-45"}},
                "--vout: That gain is too large for this design."},
        Refused{"OutputTooLarge",
                "dual",
                {{"--vout", "&H1FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}},
                "--vout: That number is too large."},
        Refused{
            "SupplyNegative", "dual", {{"--vcc", "-1"}}, "--vcc: You must enter a positive value."},
        Refused{"SupplyBelowMinimumDual",
                "dual",
                {{"--vcc", "5.9"}},
                "--vcc: Supply voltage can not be less then 6 volts."},
        Refused{"SupplyBelowMinimumSingle",
                "single",
                {{"--vcc", "10.9"}},
                "--vcc: Supply voltage can not be less then 11 volts."},
        Refused{"SupplyAbove22Dual",
                "dual",
                {{"--vcc", "22.5"}},
                "--vcc: Supply voltage should not more then 22 volts."},
        Refused{"SupplyAbove22Single",
                "single",
                {{"--vcc", "22.5"}},
                "--vcc: Supply voltage can not be more then 22 volts."},
        Refused{
            "SupplyTooLarge", "single", {{"--vcc", "1E39"}}, "--vcc: That number is too large."},
        Refused{"LoadNegative",
                "dual",
                {{"--load", "-1"}},
                "--load: The load must be a positive value."},
        Refused{"LoadZero", "single", {{"--load", "0"}}, "--load: The load can't be 0."},
        Refused{"LoadTooLarge", "dual", {{"--load", "1E39"}}, "--load: That number is too large."},
        Refused{"ValueBeginningWithM",
                "dual",
                {{"--vin", "m5"}},
                "--vin: 'm5': a value can not begin with m"},
        Refused{"ValueWithAComma",
                "dual",
                {{"--load", "1,000"}},
                "--load: '1,000' holds a comma, which no value can"},
        Refused{"ToleranceBeginningWithM",
                "dual",
                {{"--tolerance", "Menu"}},
                "--tolerance: 'Menu': a value can not begin with M"},
        // The first refusal in the form's order is the one told.
        Refused{"FirstInTheFormsOrder",
                "dual",
                {{"--load", "0"}, {"--vcc", "30"}, {"--vin", "-1"}},
                "--vin: The input signal must be a positive value."}),
    [](const auto& info) { return std::string(info.param.name); });

// Every usage error of the command: status 2, the fault on the first line of stderr, where the
// help is on the next, nothing on stdout.
TEST(DesignCommand, UsageErrors) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // the first line on stderr
  };
  const auto Traced = [](std::vector<std::string> more) {
    std::vector<std::string> arguments = Request();
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  const std::vector<Case> cases = {
      {Request({{"--vout", ""}}), "quillden design: missing --vout"},
      {{"--supply", "dual"}, "quillden design: missing --f-low --f-high --vin --vout --vcc --load"},
      {Request({{"--supply", "both"}}),
       "quillden design: --supply: 'both' is neither dual nor single"},
      {Request({{"--format", "xml"}}),
       "quillden design: --format: 'xml' is none of text, json, csv, jsonl, spice, bom"},
      {Request({{"--format", "jsonl"}}),
       "quillden design: --format: jsonl is for --batch; one design is text, json, csv, spice or "
       "bom"},
      {Request({{"--colour", "red"}}), "quillden design: unknown option '--colour'"},
      {Request({{"--ca", "x"}}),
       "quillden design: ambiguous option '--ca' (--cap-tolerance, --caps, --cap-series)"},
      {{"--verify=1"}, "quillden design: option '--verify' takes no value"},
      // What was given is quoted with its control characters shown, not acted on.
      {Request({{"--\x1b[2J", "red"}}), "quillden design: unknown option '--\\x1B[2J'"},
      {Request({{"--png", std::string("a.png\0b", 7)}}),
       "quillden design: --png: 'a.png\\x00b' holds a NUL, which no file name can"},
      {Request({{"--format", "x\x1b]0;t\x07"}}),
       "quillden design: --format: 'x\\x1B]0;t\\x07' is none of text, json, csv, jsonl, spice, "
       "bom"},
      {{"--supply", "dual", "--supply", "single"}, "quillden design: --supply is given twice"},
      {{"--vin"}, "quillden design: --vin needs a value"},
      {{"--batch", "-", "--vin", "1", "--png", "x.png"},
       "quillden design: --batch reads its requests from its file; leave out --vin --png"},
      {{"--batch", "-", "--format", "text"},
       "quillden design: --format: a batch is written as csv or jsonl"},
      {Request({{"--bom", "-"}, {"--format", "json"}}),
       "quillden design: --bom - and --format both write to standard output"},
      {Request({{"--png", "-"}, {"--bom", "-"}}),
       "quillden design: --png - and --bom - both write to standard output"},
      {{"--batch", "-", "--bom", "-"},
       "quillden design: --bom - is for one design; a batch writes one bill of materials per "
       "line with --bom DIR"},
      {{"--", "--supply", "dual"}, "quillden design: unexpected argument '--supply'"},
      {{"stray"}, "quillden design: unexpected argument 'stray'"},
      // The verification's options.
      {Traced({"--opamp-a0", "0"}),
       "quillden design: --opamp-a0: '0' is not a number from 1 to 1e9, the range the op-amp model "
       "takes"},
      {Traced({"--opamp-gbw", "fast"}),
       "quillden design: --opamp-gbw: 'fast' is not a value: a number, at most one multiplier (p n "
       "u "
       "\xC2\xB5 m k K M G meg, or in place of the point: 4k7) and Hz if wanted"},
      {Traced({"--opamp-gbw", "2Mx"}),
       "quillden design: --opamp-gbw: '2Mx' is not a value: a number, at most one multiplier (p n "
       "u "
       "\xC2\xB5 m k K M G meg, or in place of the point: 4k7) and Hz if wanted"},
      {Traced({"--opamp-a0", "60kHz"}),
       "quillden design: --opamp-a0: '60kHz' is in hertz, where this value is a ratio without a "
       "unit"},
      {Traced({"--opamp-sr", "110V"}),
       "quillden design: --opamp-sr: '110V' is in volts, where this value is in volts a "
       "microsecond (V/us)"},
      {Traced({"--cap-tolerance", "10Hz"}),
       "quillden design: --cap-tolerance: '10Hz' is in hertz, where this value is in percent (%)"},
      {Traced({"--opamp-sr", "-5"}),
       "quillden design: --opamp-sr: '-5' is not a number from 0.001 to 1e6, the range the op-amp "
       "model takes"},
      {Traced({"--cap-tolerance", "100"}),
       "quillden design: --cap-tolerance: '100' is not a number above 0 and below 100"},
      {Traced({"--gain-limit", "1E400"}),
       "quillden design: --gain-limit: '1E400' is not a number above 0"},
      {Traced({"--mc-runs", "1.5"}),
       "quillden design: --mc-runs: '1.5' is not a whole number from 0 to 10000000"},
      {Traced({"--mc-runs", "-1"}),
       "quillden design: --mc-runs: '-1' is not a whole number from 0 to 10000000"},
      {Traced({"--seed", "x"}),
       "quillden design: --seed: 'x' is not a whole number from 0 to 18446744073709551615"},
      {Traced({"--caps", "down"}), "quillden design: --caps: 'down' is neither nearest nor up"},
      {Traced({"--mc-runs", "5", "--mc-runs", "6"}), "quillden design: --mc-runs is given twice"},
      {{"--batch", "-", "--mc-runs", "100"},
       "quillden design: --mc-runs needs --verify with --batch"},
      {{"--batch", "-", "--plot", "x.png"},
       "quillden design: --plot is for one design, not a batch"},
      {{"--batch", "-", "--format", "spice"},
       "quillden design: --format: a batch is written as csv or jsonl"},
      // The noise's, the DC offset's and the bill of materials' options.
      {Traced({"--opamp-en", "-1n"}),
       "quillden design: --opamp-en: '-1n' is neither 0 nor a number from 1e-12 to 0.001, the "
       "range the op-amp model takes"},
      {Traced({"--opamp-in", "-0.5p"}),
       "quillden design: --opamp-in: '-0.5p' is neither 0 nor a number from 1e-18 to 0.001, the "
       "range the op-amp model takes"},
      {Traced({"--opamp-ib", "-1u"}),
       "quillden design: --opamp-ib: '-1u' is not a number from 0 to 0.001, the range the op-amp "
       "model takes"},
      {Traced({"--opamp-vos", "1E400"}),
       "quillden design: --opamp-vos: '1E400' is not a number from -1 to 1, the range the op-amp "
       "model takes"},
      {Traced({"--opamp-ios", "-1E999"}),
       "quillden design: --opamp-ios: '-1E999' is not a number from -0.001 to 0.001, the range "
       "the op-amp model takes"},
      {Traced({"--temperature", "-273.15"}),
       "quillden design: --temperature: '-273.15' is not a temperature above -273.15 and up to "
       "1000 (degrees C)"},
      {Traced({"--temperature", "-300"}),
       "quillden design: --temperature: '-300' is not a temperature above -273.15 and up to 1000 "
       "(degrees C)"},
      {{"--batch", "-", "--opamp-en", "1n"},
       "quillden design: --opamp-en needs --verify with --batch"},
      {{"--batch", "-", "--format", "bom"},
       "quillden design: --format: bom is for one design; a batch writes one bill of materials per "
       "line with --bom DIR"},
      // The part choice's options.
      {Traced({"--parts", "best"}), "quillden design: --parts: 'best' is neither nearest nor meet"},
      {Traced({"--parts", "meet", "--caps", "up"}),
       "quillden design: --caps up and --parts meet both choose the capacitors; give one"},
      {Traced({"--corner", "worst"}),
       "quillden design: --corner: 'worst' is neither nominal nor worst-flow"},
      {Traced({"--corner", "worst-flow"}), "quillden design: --corner is for --format spice"},
      {Traced({"--parts", "meet", "--parts", "meet"}), "quillden design: --parts is given twice"},
      {{"--batch", "-", "--opamp-a0", "1000"},
       "quillden design: --opamp-a0 needs --verify with --batch"},
      {{"--batch", "-", "--parts", "meet", "--mc-runs", "5"},
       "quillden design: --mc-runs needs --verify with --batch"},
  };
  for (const Case& c : cases) {
    const auto outcome = RunDesign(c.arguments);
    EXPECT_EQ(outcome.status, kExitUsage) << c.error;
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.error);
    EXPECT_NE(outcome.err.find("Try 'quillden design --help'."), std::string::npos);
    EXPECT_EQ(outcome.out, "");
  }
}

TEST(DesignCommand, HelpFitsEightyColumnsAndListsTheStatuses) {
  const auto outcome = RunDesign({"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  std::istringstream lines(outcome.out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_GT(count, 10);
  for (const char* text :
       {"--supply", "--batch", "--png", "--format", "Exit status", "4 a batch"}) {
    EXPECT_NE(outcome.out.find(text), std::string::npos) << text;
  }
}

// --opt=value, values after "--" style: getopt_long's forms are all taken.
TEST(DesignCommand, OptionsWithEqualsSigns) {
  const auto outcome = RunDesign({"--supply=single", "--f-low=60", "--f-high=20000", "--vin=1",
                                  "--vout=10", "--vcc=12", "--load=10k", "--format=csv"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("\nsingle,10,1,60,10000,0,12,20000,21,10,"), std::string::npos)
      << outcome.out;
}

// The traced request (the stored values hand-checked: gain 10, R3 25000, R2 225000, R1 22500,
// C1 1.18e-6, C2 2.65e-7; the 1 % table's nearest 22.6 K, 226 K, 24.9 K and the capacitor
// table's 1.2 uf and .27 uf).
TEST(DesignCommand, TextTableOfTheTracedRequest) {
  const auto outcome = RunDesign(Request());
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(
      outcome.out,
      "Dual-supply capacitor-coupled noninverting amplifier, NE531N\n"
      "\n"
      "        Ideal               Standard      Table\n"
      "R1      22.5 kΩ             22.6 KΩ       1RESARY.DAT\n"
      "R2      225 kΩ              226 KΩ        1RESARY.DAT\n"
      "R3      25 kΩ               24.9 KΩ       1RESARY.DAT\n"
      "C1      1.1777777 µF        1.2 uf        CAPTRARY.DAT\n"
      "C2      264.99998 nF        .27 uf        CAPTRARY.DAT\n"
      "\n"
      "Gain    10\n"
      "Vout    10 Vpk-pk\n"
      "Vin     1 Vpk-pk\n"
      "Vcc/ee  +-12 Volts\n"
      // The figures as verification_test.cpp checks them by hand.
      "\n"
      "Verification: the circuit built from the standard values\n"
      "  Op-amp model        A0 60000, GBW 1 MHz, slew rate 110 V/µs\n"
      "  Tolerances          resistors 1 %, capacitors 10 %\n"
      "  Parts               nearest: each the nearest standard value\n"
      "  Mid-band gain       10.0746 (+0.746 % from the request)\n"
      "  Worst case          9.89494 to 10.2579 (resistors at the ends of 1 %)\n"
      "  Worst corner        -3.460 dB at fLow, -0.179 dB at fHigh (every part at either end)\n"
      "  Monte Carlo         10000 runs, seed 1: mean 10.0752, 1 % 9.91938, 99 % 10.2307\n"
      "  Yield               100 % within 5 % of the requested gain\n"
      "  High-pass corners   C1 with 22.6 kΩ: 5.869 Hz; C2 with 10 kΩ: 58.95 Hz\n"
      "  -3 dB band          59.52 Hz to 99.26 kHz\n"
      "  At fLow             -2.975 dB, +50.0 degrees\n"
      "  At fHigh            -0.173 dB, -11.2 degrees\n"
      "  Swing               10 V pk-pk; limit 42, supply headroom 22; full power to 3.5 MHz\n"
      // The noise and DC figures as noise_test.cpp and dc_offset_test.cpp check them by hand.
      "  Noise at 1 kHz      300.9 nV/√Hz at the load, 29.92 nV/√Hz at the input\n"
      "  Noise in the band   42.23 µV rms at the load over fLow to fHigh; SNR 98.5 dB\n"
      "  Noise model         25 °C; op-amp en 20 nV/√Hz, in 0.5 pA/√Hz; 4kTR in every resistor\n"
      "  DC offset           8.118 mV at the output from 0 V; worst case 34.45 mV\n"
      "  DC headroom         21.93 V pk-pk left once the worst offset is taken off\n"
      "  DC model            Vos 2 mV, Ib 400 nA, Ios 50 nA\n"
      "  Warnings            none\n");
}

// Two levels so close (vin 1E-6 of vout) that R3 falls below the table, and a load that puts C2
// beyond its top: both marked.
TEST(DesignCommand, OutsideTheTableIsMarked) {
  const auto outcome = RunDesign(Request({{"--vin", "1u"}, {"--load", "1E-4"}}));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("1 Ω*"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("1 farads*"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("* outside the standard-value table\n"), std::string::npos);
  const auto json = RunDesign(Request({{"--vin", "1u"}, {"--load", "1E-4"}, {"--format", "json"}}));
  EXPECT_NE(json.out.find("{\"name\":\"R3\",\"ideal\":0.025,\"standard\":1,\"shown\":\"1 Ω\","
                          "\"table\":\"1RESARY.DAT\",\"outside\":true}"),
            std::string::npos)
      << json.out;
}

// A gain of 1E31 leaves R1 and R3 250 kΩ / 1E31 = 2.5E-26 ohms apiece, written
// "0.000000000000025 pΩ", wider than its column: the table keeps a blank before the standard
// value all the same.
TEST(DesignCommand, AWideIdealValueKeepsItsColumnApart) {
  const auto outcome = RunDesign(Request({{"--vin", "1e-30"}}));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("\nR1      0.000000000000025 pΩ 1 Ω*          1RESARY.DAT\n"),
            std::string::npos)
      << outcome.out;
}

TEST(DesignCommand, LowestFrequencyBelow60IsStoredAs60AndSaid) {
  const auto outcome = RunDesign(Request({{"--f-low", "30"}, {"--format", "json"}}));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "quillden design: --f-low: below 60, stored as 60 (the form's default)\n");
  EXPECT_NE(outcome.out.find("\"request\":{\"fLow\":60,"), std::string::npos) << outcome.out;
}

TEST(DesignCommand, ToleranceTooLargeIsStored0) {
  const auto outcome = RunDesign(Request({{"--tolerance", "1E39"}, {"--format", "json"}}));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.err.find("--tolerance: that number is too large"), std::string::npos);
  EXPECT_NE(outcome.out.find("\"tolerancePct\":0}"), std::string::npos);
  EXPECT_NE(outcome.out.find("\"table\":\"1RESARY.DAT\""), std::string::npos);
}

TEST(DesignCommand, CsvHeaderAndRowHaveTheSameColumns) {
  const auto outcome = RunDesign(Request({{"--format", "csv"}, {"--tolerance", "5"}}));
  ASSERT_EQ(outcome.status, 0);
  const std::string header = outcome.out.substr(0, outcome.out.find('\n'));
  const std::string row = outcome.out.substr(header.size() + 1);
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), std::count(row.begin(), row.end(), ','));
  EXPECT_EQ(header.substr(0, 40), "supply,voutPkPk_V,vinPkPk_V,fLow_Hz,load");
  EXPECT_NE(header.find(",r1Std_ohm,"), std::string::npos);
  EXPECT_NE(header.find(",c1Std_F,"), std::string::npos);
  // 5 % table: 22 K, 220 K, 24 K.
  EXPECT_NE(row.find(",22000,220000,24000,0,1.2e-06,2.7e-07,0,5RESARY.DAT,CAPTRARY.DAT,22 KΩ,"
                     "220 KΩ,24 KΩ,,1.2 uf,.27 uf,,false,false,false,,false,false,,"),
            std::string::npos)
      << row;
  // The verification's columns follow the components': the model, then the figures.
  EXPECT_NE(header.find(",c3Outside,opampA0,opampGbw_Hz,opampSlew_VPerUs,resistorTolerance_pct,"
                        "capacitorTolerance_pct,midbandGain,"),
            std::string::npos)
      << header;
  EXPECT_NE(row.find(",false,false,,60000,1e+06,109.95574287564276,5,10,"), std::string::npos)
      << row;
  EXPECT_EQ(header.substr(header.size() - 9), ",warnings");
}

// The image is the result screen the headless device dumps while the panel waits for ENTER.
TEST(DesignCommand, PngIsTheHeadlessResultScreen) {
  ScratchDirectory dir;
  const auto outcome =
      RunDesign(Request({{"--png", (dir.Path() / "result.png").string()}, {"--supply", "single"}}));
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("Single-supply"), std::string::npos);

  // The same entries through the form on the headless device, dumping every screen; the last
  // wait is the panel's prompt.
  std::string error;
  auto keys = ParseKeyStream("60\n20000\n1\n10\n12\n10000\n\n\n", error);
  ASSERT_TRUE(keys) << error;
  const std::filesystem::path dumps = dir.Path() / "dumps";
  std::filesystem::create_directories(dumps);
  HeadlessDevice device(std::move(*keys), dumps);
  Console console(device);
  Session session(console);
  session.dataDirectory = QUILLDEN_TEST_DATA_DIR;
  session.menu.menuChoice = 2;
  session.mode = SupplyMode::Single;
  EnterRequirements(session);
  ComputeSingleValues(session);
  DrawSchematicSingle(session);
  ShowValuePanelSingle(session);
  ASSERT_FALSE(device.DumpFailure().has_value());
  char last[16];
  std::snprintf(last, sizeof last, "%03d.png", device.Waits());
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  const std::string dumped = read(dumps / last);
  ASSERT_FALSE(dumped.empty()) << last;
  EXPECT_TRUE(dumped == read(dir.Path() / "result.png"));
}

TEST(DesignCommand, PngThatCanNotBeWritten) {
  ScratchDirectory dir;
  const std::string path = (dir.Path() / "missing" / "result.png").string();
  const auto outcome = RunDesign(Request({{"--png", path}}));
  EXPECT_EQ(outcome.status, kExitOutputFailed);
  EXPECT_EQ(outcome.err,
            "quillden design: --png: can not write " + path + ": No such file or directory\n");
  EXPECT_EQ(outcome.out, "");
}

// No crash and no hang: a clear message naming the table and a status of its own.
TEST(DesignCommand, TablesThatCanNotBeRead) {
  ScratchDirectory dir;
  const auto missing = RunDesign(Request(), "", dir.Path());
  EXPECT_EQ(missing.status, kExitNoDataDirectory);
  EXPECT_EQ(missing.err, "quillden design: can not read the standard-value table " +
                             (dir.Path() / "1RESARY.DAT").string() + " (no such file)\n");
  EXPECT_EQ(missing.out, "");

  testing::WriteBytes(dir.Path() / "1RESARY.DAT", "short");
  const auto malformed = RunDesign(Request(), "", dir.Path());
  EXPECT_EQ(malformed.status, kExitNoDataDirectory);
  EXPECT_NE(malformed.err.find("1RESARY.DAT"), std::string::npos) << malformed.err;

  const auto noDirectory = RunDesign(Request(), "", dir.Path() / "none");
  EXPECT_EQ(noDirectory.status, kExitNoDataDirectory);
  EXPECT_NE(noDirectory.err.find((dir.Path() / "none").string()), std::string::npos);
}

}  // namespace
}  // namespace quillden
