// The noise at the load: the mid-band textbook sum, the response it passes through (against the
// complex response the band edges are found on), its integral against a brute force, and the
// report's figures from their definitions. ngspice checks the same figures in
// noise_dc_spice_test.cpp.
#include "core/analysis/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "core/analysis/verification.h"
#include "support/designed.h"

namespace quillden {
namespace {

using testing::Design;
using testing::Designed;
using testing::Requirements;
constexpr SupplyMode kDual = SupplyMode::Dual;
constexpr SupplyMode kSingle = SupplyMode::Single;
constexpr double kRoomK = 298.15;

CircuitValues Circuit(const Requirements& r) {
  const Designed d = Design(r);
  return StandardCircuit(d.state, r.mode);
}

// The traced dual request by hand, in mid-band (every capacitor a short, the op-amp's pole far
// away): R1 22.6k, Rf 226k, Rg 24.9k; 4kT at 298.15 K = 1.64656e-20 V^2/(Hz ohm).
//   G = 60000 / (1 + 60000 x 24.9k / 250.9k) = 10.074613; NG = 1 + 226/24.9 = 10.076305;
//   k = G / NG = 0.9998321
//   G en = 10.074613 x 20 nV = 201.492 nV
//   k in Rf = 0.9998321 x 0.5 pA x 226k = 112.981 nV
//   sqrt(k^2 4kT Rf NG) = sqrt(0.9996642 x 1.64656e-20 x 226k x 10.076305) = 193.607 nV
//   density = sqrt(201.492^2 + 112.981^2 + 193.607^2) = 301.409 nV/sqrt(Hz)
TEST(Noise, TracedDualInMidBandByHand) {
  OpAmpModel opAmp;
  opAmp.gbwHz = 1e12;  // the pole far above 1 MHz; A0 stays, so G is the report's mid-band gain
  const double density =
      std::sqrt(OutputNoisePower(Circuit(testing::kTracedDual), opAmp, kRoomK, 1e6));
  EXPECT_NEAR(density, 301.409e-9, 0.001e-9);
}

// The textbook sum for every kind of design: G^2 en^2 + (k in Rf)^2 + k^2 4kT Rf NG, where
// (+)'s resistors are shorted by the source through C1 and the load by the op-amp's output.
TEST(Noise, MidBandIsTheTextbookSum) {
  const Requirements designs[] = {
      testing::kTracedDual,
      testing::kTracedSingle,
      testing::kDualFivePercent,
      testing::kSingleTenPercent,
      {.mode = kSingle, .fLow = 100, .fHigh = 800, .vin = 0.005f, .vout = 5, .load = 600},
      {.mode = kDual, .fLow = 60, .fHigh = 5000, .vin = 4, .vout = 4.2f, .load = 1e6f},
  };
  struct Op {
    double en, in;
  } ops[] = {{20e-9, 0.5e-12}, {0, 0}, {3e-9, 5e-12}, {100e-9, 0}};
  for (const Requirements& r : designs) {
    const CircuitValues c = Circuit(r);
    for (const Op& op : ops) {
      for (const double kelvin : {kRoomK, 77.0, 400.0}) {
        OpAmpModel opAmp;
        opAmp.gbwHz = 1e16, opAmp.enVPerRtHz = op.en, opAmp.inAPerRtHz = op.in;
        const double rf = c.FeedbackOhms(), rg = c.GroundLegOhms();
        const double ng = 1 + rf / rg;
        const double g = opAmp.a0 / (1 + opAmp.a0 / ng);
        const double k = g / ng;
        const double fourKT = 4 * 1.380649e-23 * kelvin;
        const double textbook =
            g * g * op.en * op.en + (k * op.in * rf) * (k * op.in * rf) + k * k * fourKT * rf * ng;
        // Far above every coupling corner: 10^5 times the highest of C1's, C2's and C3's.
        double corner = 0;
        for (const HighPassCorner& h : HighPassCorners(c)) corner = std::max(corner, h.hz);
        const double power = OutputNoisePower(c, opAmp, kelvin, 1e5 * corner);
        EXPECT_NEAR(power / textbook, 1, 1e-5)
            << "gain " << g << ", en " << op.en << ", in " << op.in << ", T " << kelvin;
      }
    }
  }
}

// Where the source reaches the load, the input density is the output density over the gain:
// the gain here is the complex Response, computed apart from the noise's magnitudes.
TEST(Noise, InputDensityIsOverTheCircuitsOwnResponse) {
  for (const Requirements& r : {testing::kTracedDual, testing::kTracedSingle,
                                testing::kDualFivePercent, testing::kSingleTenPercent}) {
    const Designed d = Design(r);
    const CircuitValues c = StandardCircuit(d.state, r.mode);
    const OpAmpModel opAmp;
    const NoiseReport n =
        AnalyseNoise(c, opAmp, kRoomK, d.state.fLow, d.state.fHigh, d.state.voutPkPk);
    EXPECT_EQ(n.atHz, 1000);
    EXPECT_EQ(n.outputDensity, std::sqrt(OutputNoisePower(c, opAmp, kRoomK, 1000)));
    EXPECT_NEAR(n.inputDensity * std::abs(Response(c, opAmp, 1000)) / n.outputDensity, 1, 1e-12);
    EXPECT_NEAR(n.snrDb, 20 * std::log10(d.state.voutPkPk / (2 * std::sqrt(2.0)) / n.outputRms),
                1e-12);
    EXPECT_EQ(n.outputRms,
              std::sqrt(IntegratedOutputNoisePower(c, opAmp, kRoomK, d.state.fLow, d.state.fHigh)));
  }
}

// Thermal noise grows with the temperature; with a noiseless op-amp the power is 4kT times
// resistances and so exactly proportional to it.
TEST(Noise, ResistorsAloneScaleWithTheTemperature) {
  const CircuitValues c = Circuit(testing::kTracedSingle);
  OpAmpModel quiet;
  quiet.enVPerRtHz = 0, quiet.inAPerRtHz = 0;
  for (const double hz : {30.0, 1000.0, 2e5}) {
    EXPECT_NEAR(OutputNoisePower(c, quiet, 2 * kRoomK, hz) / OutputNoisePower(c, quiet, kRoomK, hz),
                2, 1e-12);
  }
  EXPECT_GT(OutputNoisePower(c, OpAmpModel{}, kRoomK, 1000),
            OutputNoisePower(c, quiet, kRoomK, 1000));
}

// The integral against a brute force: the trapezoid rule over 200,000 steps evenly spaced in
// log frequency, on designs of both supplies with bands from a fifth of a decade to six decades
// and gains up to 1000, whose closed-loop corner may lie anywhere in the band (a high-gain
// single supply peaks near C3's corner). The largest difference seen is about 2e-4.
TEST(Noise, IntegralAgreesWithABruteForce) {
  std::mt19937 random(20);
  std::uniform_real_distribution<double> unit(0, 1);
  int checked = 0;
  for (int i = 0; i < 60; ++i) {
    const bool dual = i % 2 == 0;
    const double fLow = 60 * std::pow(10, 2 * unit(random));
    const double fHigh = fLow * std::pow(10, 0.2 + 5.8 * unit(random));
    const double vout = 1 + 8 * unit(random);
    const Requirements r{.mode = dual ? kDual : kSingle,
                         .fLow = static_cast<float>(fLow),
                         .fHigh = static_cast<float>(std::min(fHigh, 1e8)),
                         .vin = static_cast<float>(vout * std::pow(10, -3 * unit(random))),
                         .vout = static_cast<float>(vout),
                         .vcc = 12,
                         .load = static_cast<float>(std::pow(10, 1 + 6 * unit(random))),
                         .tolerance = 1};
    const Designed d = Design(r);
    const CircuitValues c = StandardCircuit(d.state, r.mode);
    const OpAmpModel opAmp;
    const double from = d.state.fLow, to = d.state.fHigh;
    constexpr int kSteps = 200000;
    const double step = std::log(to / from) / kSteps;
    double sum = 0, previous = OutputNoisePower(c, opAmp, kRoomK, from) * from;
    for (int k = 1; k <= kSteps; ++k) {
      const double f = from * std::exp(step * k);
      const double here = OutputNoisePower(c, opAmp, kRoomK, f) * f;
      sum += (previous + here) / 2 * step;
      previous = here;
    }
    EXPECT_NEAR(IntegratedOutputNoisePower(c, opAmp, kRoomK, from, to) / sum, 1, 1e-3)
        << (dual ? "dual " : "single ") << from << " to " << to << " Hz, gain " << d.state.gain;
    ++checked;
  }
  EXPECT_EQ(checked, 60);
}

}  // namespace
}  // namespace quillden
