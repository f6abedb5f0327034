// The noise, DC offset and bill of materials through `quillden design`: their options and
// errors, the report's objects and columns, --format bom, --bom FILE and a batch's --bom DIR.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/spice_deck.h"
#include "core/exit_status.h"
#include "support/design_run.h"
#include "support/designed.h"
#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::JsonNumbers;
using testing::RunDesign;
using testing::ScratchDirectory;
using testing::Traced;

// The defaults are the model's stated assumptions; each option reaches its figure (the
// temperature given in degrees Celsius, kept in kelvins).
TEST(DesignNoiseDc, OptionsReachTheReport) {
  const auto defaults = RunDesign(Traced({"--format", "json"}));
  ASSERT_EQ(defaults.status, 0) << defaults.err;
  auto noise = JsonNumbers(defaults.out, "noise");
  EXPECT_EQ(noise["temperatureK"], 298.15f);
  EXPECT_EQ(noise["enVPerRtHz"], 20e-9f);
  EXPECT_EQ(noise["inAPerRtHz"], 0.5e-12f);
  EXPECT_EQ(noise["atHz"], 1000);
  auto dc = JsonNumbers(defaults.out, "dc");
  EXPECT_EQ(dc["vosV"], 2e-3f);
  EXPECT_EQ(dc["ibA"], 400e-9f);
  EXPECT_EQ(dc["iosA"], 50e-9f);
  EXPECT_EQ(dc["referenceV"], 0);

  const auto given =
      RunDesign(Traced({"--format", "json", "--temperature", "85", "--opamp-en", "5n", "--opamp-in",
                        "0", "--opamp-vos", "-1m", "--opamp-ib", "0", "--opamp-ios", "0"},
                       "single"));
  ASSERT_EQ(given.status, 0) << given.err;
  noise = JsonNumbers(given.out, "noise");
  EXPECT_EQ(noise["temperatureK"], 358.15f);
  EXPECT_EQ(noise["enVPerRtHz"], 5e-9f);
  EXPECT_EQ(noise["inAPerRtHz"], 0);
  dc = JsonNumbers(given.out, "dc");
  // No bias currents: the follower's output is Vcc/2 - 1 mV, times 60000/60001.
  //   0.9999833 x 5.999 V - 6 V = -1.0999817 mV
  EXPECT_NEAR(dc["outputOffsetV"], -1.0999817e-3f, 1e-9f);
  EXPECT_EQ(dc["referenceV"], 6);
}

// The CSV's noise and DC columns hold the JSON's figures.
TEST(DesignNoiseDc, CsvColumnsHoldTheJsonFigures) {
  const auto csv = RunDesign(Traced({"--format", "csv"}, "single"));
  const auto json = RunDesign(Traced({"--format", "json"}, "single"));
  ASSERT_EQ(csv.status, 0);
  std::istringstream lines(csv.out);
  std::string header, row;
  std::getline(lines, header);
  std::getline(lines, row);
  std::vector<std::string> names, values;
  for (std::istringstream h(header); std::getline(h, names.emplace_back(), ',');) {
  }
  for (std::istringstream r(row); std::getline(r, values.emplace_back(), ',');) {
  }
  auto column = [&](const std::string& name) {
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
      if (names[i] == name) return std::stof(values[i]);
    }
    ADD_FAILURE() << name << " missing from " << header;
    return 0.0f;
  };
  auto noise = JsonNumbers(json.out, "noise");
  auto dc = JsonNumbers(json.out, "dc");
  EXPECT_EQ(column("noiseOutputDensity_VPerRtHz"), noise["outputDensity"]);
  EXPECT_EQ(column("noiseOutputRms_V"), noise["outputRms"]);
  EXPECT_EQ(column("snr_dB"), noise["snrDb"]);
  EXPECT_EQ(column("dcWorstOffset_V"), dc["worstOffsetV"]);
  EXPECT_EQ(column("dcHeadroomLeft_V"), dc["headroomLeftPkPk"]);
}

// The deck carries the op-amp's noise and DC figures and the temperature.
TEST(DesignNoiseDc, DeckCarriesTheOptions) {
  const auto outcome = RunDesign(Traced(
      {"--format", "spice", "--temperature", "50", "--opamp-vos", "3m", "--opamp-en", "10n"}));
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  OpAmpModel opAmp;
  opAmp.vosV = 3e-3, opAmp.enVPerRtHz = 10e-9;
  EXPECT_EQ(outcome.out,
            SpiceDeck(testing::Design({}).state, SupplyMode::Dual, opAmp, 50 + kZeroCelsiusK));
  EXPECT_NE(outcome.out.find("\nVOS inpo inp DC 0.003\n"), std::string::npos);
  EXPECT_NE(outcome.out.find("\n.temp 50\n"), std::string::npos);
}

// --format bom writes the bill of materials alone; --bom FILE writes it beside the text, the
// same bytes; a file that can not be written stops the command before anything is printed.
TEST(DesignNoiseDc, BillOfMaterialsAsFormatAndFile) {
  const auto bom = RunDesign(Traced({"--format", "bom"}, "single"));
  ASSERT_EQ(bom.status, 0) << bom.err;
  EXPECT_EQ(bom.out.substr(0, bom.out.find('\n')),
            "reference,part,value,shown,series,tolerancePct,ratingV,ratingW,polarized,notes");
  EXPECT_EQ(std::count(bom.out.begin(), bom.out.end(), '\n'), 9);  // header, 7 parts, IC1
  EXPECT_NE(bom.out.find("\nR1,resistor,150000,150 KΩ,E96,1,,0.0625,,"), std::string::npos)
      << bom.out;
  EXPECT_NE(bom.out.find("\nIC1,op-amp,,NE531N,,,,,,\"single supply, Vcc 12 V\"\n"),
            std::string::npos);

  ScratchDirectory dir;
  const auto path = dir.Path() / "parts.csv";
  const auto text = RunDesign(Traced({"--bom", path.string()}, "single"));
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, RunDesign(Traced({}, "single")).out);
  EXPECT_EQ(testing::ReadBytes(path), bom.out);

  const auto failed = RunDesign(Traced({"--bom", (dir.Path() / "none" / "x.csv").string()}));
  EXPECT_EQ(failed.status, kExitOutputFailed);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("--bom: can not write " + (dir.Path() / "none" / "x.csv").string() +
                            ": No such file or directory"),
            std::string::npos)
      << failed.err;
}

// A batch with --bom DIR writes one file per line designed, named by the line's number, each
// the single design's bill of materials; a refused line has none. DIR must be a directory.
TEST(DesignNoiseDc, BatchWritesOneBillPerLine) {
  ScratchDirectory dir;
  const std::string input =
      "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n"
      "dual,60,20000,1,10,12,10000\n"
      "single,60,20000,1,0.5,12,10000\n"
      "single,60,20000,1,10,12,10000\n";
  const auto outcome = RunDesign({"--batch", "-", "--bom", dir.Path().string()}, input);
  EXPECT_EQ(outcome.status, kExitBatchRejected) << outcome.err;
  EXPECT_EQ(testing::ReadBytes(dir.Path() / "2.csv"), RunDesign(Traced({"--format", "bom"})).out);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "3.csv"));
  EXPECT_EQ(testing::ReadBytes(dir.Path() / "4.csv"),
            RunDesign(Traced({"--format", "bom"}, "single")).out);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            2);

  const auto notDirectory =
      RunDesign({"--batch", "-", "--bom", (dir.Path() / "2.csv").string()}, input);
  EXPECT_EQ(notDirectory.status, kExitOutputFailed);
  EXPECT_EQ(notDirectory.out, "");
  EXPECT_EQ(notDirectory.err,
            "quillden design: --bom: " + (dir.Path() / "2.csv").string() + " is not a directory\n");
}

}  // namespace
}  // namespace quillden
