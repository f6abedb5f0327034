// The batch's writers against the plain ones they stand for (the fast JSON line, and the CSV
// row with the batch's texts made once): the same bytes for designs of both supplies, every
// tolerance and both capacitor rules, entries written every way (typed decimals, multipliers,
// exponents), with and without notes and the verification.
#include "cli/batch_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "cli/design_output.h"
#include "core/tables/table_set.h"

namespace quillden {
namespace {

double LogUniform(std::mt19937_64& random, double lo, double hi) {
  std::uniform_real_distribution<double> u(std::log(lo), std::log(hi));
  return std::exp(u(random));
}

// A value's text in one of the ways a request may write it.
std::string Written(std::mt19937_64& random, double value) {
  char buffer[64];
  switch (random() % 5) {
    case 0:
      std::snprintf(buffer, sizeof buffer, "%.4g", value);
      break;
    case 1:
      std::snprintf(buffer, sizeof buffer, "%.9g", value);
      break;
    case 2:
      std::snprintf(buffer, sizeof buffer, "%.3e", value);
      break;
    case 3:
      std::snprintf(buffer, sizeof buffer, "%.3gk", value / 1000);
      break;
    default:
      std::snprintf(buffer, sizeof buffer, "%.2f", value);
      break;
  }
  return buffer;
}

TEST(BatchJson, TheSameBytesAsThePlainWriter) {
  TableSet tables{std::filesystem::path(QUILLDEN_TEST_DATA_DIR)};
  std::mt19937_64 random(13);
  DesignJsonLines lines;  // one for every line, as a batch keeps it
  DesignCsvRows rows;
  int designed = 0, noted = 0;
  for (int i = 0; i < 4000; ++i) {
    const bool dual = random() % 2 == 0;
    const double fLow = LogUniform(random, 10, 20000);
    const double fHigh =
        random() % 5 ? LogUniform(random, fLow * 1.01, 480000) : LogUniform(random, 6e5, 1.1e8);
    const double top = fHigh <= 480000 ? (dual ? 42 : 21) : 0.17;
    const double vout = LogUniform(random, top * 1e-3, top * 0.99);
    const double vin = vout * LogUniform(random, 1e-6, 0.9);
    const char* tolerances[] = {"", "1", "5", "10", "2", "1E39"};
    std::string texts[kEntryFieldCount] = {Written(random, fLow),
                                           Written(random, fHigh),
                                           Written(random, vin),
                                           Written(random, vout),
                                           "22",
                                           Written(random, LogUniform(random, 1e-3, 1e8)),
                                           tolerances[random() % 6]};
    RequestTexts request;
    request.mode = dual ? SupplyMode::Dual : SupplyMode::Single;
    for (std::size_t f = 0; f < kEntryFieldCount; ++f) request.entries[f] = texts[f];
    DesignResult result;
    result.mode = request.mode;
    EntryNotes notes;
    if (EnterRequest(request, result.state, notes)) continue;
    TableError error;
    PartRules rules;
    rules.caps = random() % 2 ? CapacitorRule::Up : CapacitorRule::Nearest;
    // Series apart from the tolerance too, named by their series and the line's tolerance.
    const std::optional<TableId> resistors[] = {std::nullopt, TableId::FivePercentResistors,
                                                TableId::E192Resistors};
    rules.resistorSeries = resistors[random() % 3];
    if (random() % 3 == 0) rules.capacitorSeries = TableId::E6Capacitors;
    ASSERT_TRUE(ComputeDesign(result, tables, error, rules)) << error.Text();
    ++designed;
    noted += notes.lowestRaisedTo60 || notes.toleranceTooLarge;
    AnalysisOptions analysis;
    analysis.verification.monteCarloRuns = static_cast<int>(random() % 3) * 50;
    const VerificationResult verification = VerifyDesign(result, analysis, true);
    for (const VerificationResult* verified :
         {static_cast<const VerificationResult*>(nullptr), &verification}) {
      std::string fast, plain;
      lines.Append(fast, result, i + 2, verified, notes);
      AppendDesignJson(plain, result, i + 2, verified, &notes);
      ASSERT_EQ(fast, plain) << "request " << i;
      std::string fastRow, plainRow;
      rows.Append(fastRow, result, i + 2, verified, notes);
      AppendDesignCsv(plainRow, result, i + 2, verified, &notes);
      ASSERT_EQ(fastRow, plainRow) << "request " << i;
    }
  }
  EXPECT_GT(designed, 2000);
  EXPECT_GT(noted, 200);
}

// Where a number is not finite, both write null: an ideal capacitor beyond the float range.
TEST(BatchJson, NumbersThatAreNotFinite) {
  TableSet tables{std::filesystem::path(QUILLDEN_TEST_DATA_DIR)};
  RequestTexts request;
  request.mode = SupplyMode::Dual;
  const char* texts[] = {"60", "20000", "1", "10", "12", "1e-45", ""};
  for (std::size_t f = 0; f < kEntryFieldCount; ++f) request.entries[f] = texts[f];
  DesignResult result;
  result.mode = request.mode;
  EntryNotes notes;
  ASSERT_FALSE(EnterRequest(request, result.state, notes));
  TableError error;
  ASSERT_TRUE(ComputeDesign(result, tables, error));
  std::string fast, plain;
  DesignJsonLines lines;
  lines.Append(fast, result, 2, nullptr, notes);
  AppendDesignJson(plain, result, 2, nullptr, &notes);
  EXPECT_NE(plain.find("null"), std::string::npos) << plain;
  EXPECT_EQ(fast, plain);
}

}  // namespace
}  // namespace quillden
