// `quillden design --format json` against the interactive pass: the same entries typed into the
// form on the headless device and run through the calculation leave, field by field and bit for
// bit, the state the command prints; the panel shows the texts the command prints as "shown".
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "screens/steps.h"
#include "support/design_run.h"
#include "support/design_state_fields.h"
#include "support/harness.h"

namespace quillden {
namespace {

using testing::Harness;
using testing::JsonNumbers;
using testing::RunDesign;

// One request: the text typed into each field of the form, and the same value as given to the
// command (which may use an SI prefix).
struct Request {
  int menuChoice;
  std::string fLow, fHigh, vin, vout, vcc, load, tolerance;
  std::string cliFLow, cliFHigh, cliVin, cliVout, cliVcc, cliLoad, cliTolerance;
};

Request Same(int menuChoice, std::vector<std::string> typed) {
  Request r{menuChoice, typed[0], typed[1], typed[2], typed[3], typed[4], typed[5], typed[6],
            typed[0],   typed[1], typed[2], typed[3], typed[4], typed[5], typed[6]};
  return r;
}

// The state an interactive pass leaves once the calculation and the lookup are done, and the
// panel's rows after it.
struct InteractivePass {
  DesignState state;
  std::string screen;
  int status;
};

InteractivePass RunInteractive(const Request& r) {
  const std::string keys = r.fLow + "\n" + r.fHigh + "\n" + r.vin + "\n" + r.vout + "\n" + r.vcc +
                           "\n" + r.load + "\n" + r.tolerance + "\n\n";
  Harness h(keys);
  h.session.menu.menuChoice = r.menuChoice;
  h.session.mode = r.menuChoice == 1 ? SupplyMode::Dual : SupplyMode::Single;
  InteractivePass pass;
  pass.status = h.Run([&](Session& s) {
    EnterRequirements(s);
    if (r.menuChoice == 1) {
      ComputeDualValues(s);
      pass.state = s.state;
      DrawSchematicDual(s);
      ShowValuePanelDual(s);
    } else {
      ComputeSingleValues(s);
      pass.state = s.state;
      DrawSchematicSingle(s);
      ShowValuePanelSingle(s);
    }
  });
  pass.screen = h.Text();
  return pass;
}

std::vector<std::string> Arguments(const Request& r) {
  std::vector<std::string> a = {"--supply", r.menuChoice == 1 ? "dual" : "single",
                                "--f-low",  r.cliFLow,
                                "--f-high", r.cliFHigh,
                                "--vin",    r.cliVin,
                                "--vout",   r.cliVout,
                                "--vcc",    r.cliVcc,
                                "--load",   r.cliLoad,
                                "--format", "json"};
  if (!r.cliTolerance.empty()) {
    a.push_back("--tolerance");
    a.push_back(r.cliTolerance);
  }
  return a;
}

// The "shown" texts of the JSON's components, in order.
std::vector<std::string> ShownTexts(const std::string& json) {
  std::vector<std::string> shown;
  for (std::size_t at = json.find("\"shown\":\""); at != std::string::npos;
       at = json.find("\"shown\":\"", at + 1)) {
    const std::size_t start = at + 9;
    shown.push_back(json.substr(start, json.find('"', start) - start));
  }
  return shown;
}

::testing::AssertionResult SameAsInteractive(const Request& r) {
  const InteractivePass pass = RunInteractive(r);
  if (pass.status != -1) {
    return ::testing::AssertionFailure() << "the interactive pass ended with " << pass.status;
  }
  const auto outcome = RunDesign(Arguments(r));
  if (outcome.status != 0) {
    return ::testing::AssertionFailure()
           << "design ended with " << outcome.status << ": " << outcome.err;
  }
  const auto state = JsonNumbers(outcome.out, "state");
  auto failure = ::testing::AssertionFailure();
  bool same = state.size() == testing::kDesignStateNumbers.size();
  if (!same) failure << "\nthe state has " << state.size() << " numbers";
  for (const testing::NamedField& n : testing::kDesignStateNumbers) {
    const auto found = state.find(n.name);
    const float expected = pass.state.*n.field;
    if (found == state.end() ||
        std::bit_cast<std::uint32_t>(found->second) != std::bit_cast<std::uint32_t>(expected)) {
      same = false;
      failure << "\n"
              << n.name << ": interactive " << expected << ", design "
              << (found == state.end() ? "missing" : std::to_string(found->second));
    }
  }
  // Each component's text stands on its panel row from column 12, after the format's blank.
  const std::vector<std::string> shown = ShownTexts(outcome.out);
  const int firstRow = r.menuChoice == 1 ? 19 : 17;
  if (shown.size() != (r.menuChoice == 1 ? 5u : 7u)) {
    same = false;
    failure << "\n" << shown.size() << " components";
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The panel has scrolled up one row after ENTER at its prompt.
    const std::string row = Harness::Line(pass.screen, firstRow + static_cast<int>(i) - 1);
    const std::size_t column12 = 11;
    if (row.compare(column12, 1 + shown[i].size(), " " + shown[i]) != 0) {
      same = false;
      failure << "\ncomponent " << i << ": panel row [" << row << "], shown [" << shown[i] << "]";
    }
  }
  return same ? ::testing::AssertionSuccess() : failure;
}

TEST(DesignStateMatch, TracedDualRequest) {
  EXPECT_TRUE(SameAsInteractive(Same(1, {"60", "20000", "1", "10", "12", "10000", ""})));
}

TEST(DesignStateMatch, TracedSingleRequest) {
  EXPECT_TRUE(SameAsInteractive(Same(2, {"60", "20000", "1", "10", "12", "10000", ""})));
}

// The SI prefix gives the number its decimal gives: 10k is 10000 typed, 4k7 is 4700, 100m .1.
TEST(DesignStateMatch, PrefixedValuesAreTheTypedNumbers) {
  Request r = Same(1, {"60", "20000", ".1", "4.7", "12", "4700", "5"});
  r.cliVin = "100m";
  r.cliLoad = "4k7";
  r.cliFHigh = "20k";
  EXPECT_TRUE(SameAsInteractive(r));
}

// A value as mantissa and exponent: typed as 1.234E3, given as 1.234k where the exponent has a
// prefix.
struct Value {
  std::string typed, given;
};

Value MakeValue(double target, std::mt19937& random) {
  const int exponent = static_cast<int>(std::floor(std::log10(target) / 3)) * 3;
  const double mantissa = target / std::pow(10.0, exponent);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 5), mantissa);
  const std::string m = text;
  const std::string typed = m + "E" + std::to_string(exponent);
  static const std::pair<int, const char*> kPrefixes[] = {{3, "k"},  {6, "M"},  {-3, "m"},
                                                          {-6, "u"}, {-9, "n"}, {-12, "p"}};
  for (const auto& [e, prefix] : kPrefixes) {
    if (e == exponent && random() % 2 == 0) return {typed, m + prefix};
  }
  return {typed, typed};
}

// A few hundred requests the form accepts, across both supplies, every tolerance, frequencies
// up to the top of the swing table and loads and levels that put parts outside the tables.
TEST(DesignStateMatch, GeneratedRequests) {
  std::mt19937 random(20261222);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  const auto logUniform = [&](double lo, double hi) {
    return std::exp(uniform(std::log(lo), std::log(hi)));
  };
  const char* tolerances[] = {"", "1", "5", "10", "2", "7.5", "0"};
  int compared = 0;
  for (int i = 0; i < 300; ++i) {
    const int menuChoice = 1 + static_cast<int>(random() % 2);
    // Below 60 the form stores 60.
    const double fLow = random() % 8 == 0 ? uniform(0, 59) : logUniform(60, 1e6);
    const bool fast = random() % 3 == 0;
    const double fHigh =
        fast ? logUniform(std::max(fLow, 5e5) * 1.01, 1.1e8) : logUniform(fLow * 1.01, 4.9e5);
    // Below every limit: 0.341 at the top of the table, halved for the single supply.
    const double maxOut = fast ? 0.17 : (menuChoice == 1 ? 42 : 21);
    const double vout = logUniform(maxOut * 1e-4, maxOut * 0.999);
    const double vin = vout * logUniform(1e-6, 0.95);
    const double vccMin =
        menuChoice == 1 ? (vout > 8 ? vout / 2 + 1 : 5) : (vout > 4 ? vout + 1 : 5);
    const double vcc = uniform(vccMin + 0.001, 22);
    const double load = random() % 6 == 0 ? logUniform(1e-4, 1) : logUniform(1, 1e13);

    Request r{};
    r.menuChoice = menuChoice;
    const Value vs[] = {MakeValue(std::max(fLow, 1.0), random),
                        MakeValue(fHigh, random),
                        MakeValue(vin, random),
                        MakeValue(vout, random),
                        MakeValue(vcc, random),
                        MakeValue(load, random)};
    std::string* typed[] = {&r.fLow, &r.fHigh, &r.vin, &r.vout, &r.vcc, &r.load};
    std::string* given[] = {&r.cliFLow, &r.cliFHigh, &r.cliVin, &r.cliVout, &r.cliVcc, &r.cliLoad};
    for (int f = 0; f < 6; ++f) *typed[f] = vs[f].typed, *given[f] = vs[f].given;
    // The mantissa's rounding may make the two levels equal or the frequencies cross: such
    // requests the form refuses, and they are not what this test compares.
    const float fLowStored = std::max(std::strtof(r.fLow.c_str(), nullptr), 60.0f);
    const float vinStored = std::strtof(r.vin.c_str(), nullptr);
    const float voutStored = std::strtof(r.vout.c_str(), nullptr);
    const float vccStored = std::strtof(r.vcc.c_str(), nullptr);
    if (std::strtof(r.fHigh.c_str(), nullptr) < fLowStored || !(vinStored < voutStored) ||
        vccStored > 22 || vccStored < vccMin + 1e-3 || voutStored > maxOut) {
      continue;
    }
    r.tolerance = r.cliTolerance = tolerances[random() % std::size(tolerances)];
    ASSERT_TRUE(SameAsInteractive(r))
        << "request " << i << ": " << r.fLow << " " << r.fHigh << " " << r.vin << " " << r.vout
        << " " << r.vcc << " " << r.load << " [" << r.tolerance << "]";
    ++compared;
  }
  EXPECT_GT(compared, 200);
}

}  // namespace
}  // namespace quillden
