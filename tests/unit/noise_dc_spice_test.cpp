// The noise and DC offset against ngspice on the exported deck: `.noise` finds the report's
// densities (within 1 %) and integrated noise (within 2 %), `.op` its offset (within 0.1 mV or
// 0.5 %).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/spice_deck.h"
#include "core/analysis/verification.h"
#include "core/design_request.h"
#include "support/designed.h"
#include "support/ngspice_run.h"

namespace quillden {
namespace {

using testing::Requirements;
using testing::RunNgspiceDeck;
constexpr SupplyMode kDual = SupplyMode::Dual;
constexpr SupplyMode kSingle = SupplyMode::Single;

struct NoiseDcCase {
  const char* name;
  Requirements request;
  // The op-amp's figures and the temperature, where they differ from the defaults.
  double en = kDefaultNoiseVPerRtHz, in = kDefaultNoiseAPerRtHz;
  double vos = kDefaultOffsetV, ib = kDefaultBiasA, ios = kDefaultOffsetCurrentA;
  double celsius = 25;
};
void PrintTo(const NoiseDcCase& c, std::ostream* out) {
  *out << c.name;
}

VerificationOptions Options(const NoiseDcCase& c) {
  VerificationOptions o;
  o.opAmp.enVPerRtHz = c.en, o.opAmp.inAPerRtHz = c.in;
  o.opAmp.vosV = c.vos, o.opAmp.ibA = c.ib, o.opAmp.iosA = c.ios;
  o.temperatureK = c.celsius + kZeroCelsiusK;
  o.monteCarloRuns = 0;
  return o;
}

// The design as the design command makes it (the record a bill of materials is written from).
DesignResult Designed(const Requirements& r) {
  static TableSet tables(QUILLDEN_TEST_DATA_DIR);
  const testing::Designed d = testing::Design(r);
  DesignResult result;
  result.mode = r.mode;
  result.state = d.state;
  TableError error;
  EXPECT_TRUE(ComputeDesign(result, tables, error)) << error.Text();
  return result;
}

// ngspice writes every name in lower case.
double Figure(const testing::NgspiceRun& run, std::string name) {
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const auto found = run.figures.find(name);
  EXPECT_NE(found, run.figures.end()) << name << " missing from\n" << run.output;
  return found == run.figures.end() ? NAN : found->second;
}

class NoiseAndDcAgree : public ::testing::TestWithParam<NoiseDcCase> {};

TEST_P(NoiseAndDcAgree, WithNgspice) {
  const NoiseDcCase& c = GetParam();
  const DesignResult design = Designed(c.request);
  const VerificationOptions options = Options(c);
  const VerificationReport report = Verify(design.state, design.mode, design.marks, options);
  const auto run =
      RunNgspiceDeck(SpiceDeck(design.state, design.mode, options.opAmp, options.temperatureK));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
  EXPECT_NEAR(Figure(run, "outputdensity") / report.noise.outputDensity, 1, 0.01);
  EXPECT_NEAR(Figure(run, "inputdensity") / report.noise.inputDensity, 1, 0.01);
  EXPECT_NEAR(Figure(run, "outputrms") / report.noise.outputRms, 1, 0.02);
  const double offset = Figure(run, "outputoffset");
  EXPECT_NEAR(offset, report.dc.outputOffsetV,
              std::max(0.1e-3, 0.005 * std::abs(report.dc.outputOffsetV)));
  EXPECT_LE(std::abs(offset), report.dc.worstOffsetV);
}

const NoiseDcCase kCases[] = {
    {"TracedDual", testing::kTracedDual},
    {"TracedSingle", testing::kTracedSingle},
    {.name = "DualFivePercentHot", .request = testing::kDualFivePercent, .celsius = 85},
    {.name = "SingleTenPercentQuietVoltage",
     .request = testing::kSingleTenPercent,
     .en = 4e-9,
     .in = 2e-12},
    // A gain of 1000: the band's top is the op-amp's edge, and Ib- Rf is most of the offset.
    {"GainThousand",
     {.mode = kSingle,
      .fLow = 60,
      .fHigh = 800,
      .vin = 0.005f,
      .vout = 5,
      .vcc = 12,
      .load = 10000,
      .tolerance = 5}},
    // A gain just above 1, Vos and Ios of the other sign.
    {.name = "GainNearOneNegativeOffsets",
     .request = {.mode = kDual,
                 .fLow = 60,
                 .fHigh = 5000,
                 .vin = 4,
                 .vout = 4.2f,
                 .vcc = 12,
                 .load = 10000,
                 .tolerance = 1},
     .vos = -3e-3,
     .ios = -150e-9},
    // fHigh far beyond the op-amp at a gain of 15: the noise is integrated through its roll-off.
    {"BeyondBandwidth",
     {.mode = kDual,
      .fLow = 10000,
      .fHigh = 2000000,
      .vin = 1,
      .vout = 15,
      .vcc = 12,
      .load = 600,
      .tolerance = 5}},
    // A noiseless op-amp: the resistors alone, at -40 C.
    {.name = "ResistorsOnlyCold",
     .request = {.mode = kSingle,
                 .fLow = 200,
                 .fHigh = 50000,
                 .vin = 0.5f,
                 .vout = 8,
                 .vcc = 15,
                 .load = 4700,
                 .tolerance = 1},
     .en = 0,
     .in = 0,
     .celsius = -40},
    // A 1 Mohm load: its own noise passes below C2's corner.
    {.name = "HighImpedanceLoad",
     .request = {.mode = kDual,
                 .fLow = 100,
                 .fHigh = 20000,
                 .vin = 0.1f,
                 .vout = 20,
                 .vcc = 15,
                 .load = 1e6f,
                 .tolerance = 10},
     .ib = 1e-6},
    // The dual supply at its highest rail, 10 % parts.
    {"DualTenPercent",
     {.mode = kDual,
      .fLow = 1000,
      .fHigh = 100000,
      .vin = 3,
      .vout = 40,
      .vcc = 22,
      .load = 4700,
      .tolerance = 10}},
};

INSTANTIATE_TEST_SUITE_P(Designs, NoiseAndDcAgree, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NoiseDcCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quillden
