#include "core/analysis/noise.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "core/analysis/portable_math.h"

namespace quillden {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The circuit reduced to what the magnitudes of its noise paths need, so that a density is a
// few products and one division, with no complex arithmetic.
class NoiseModel {
 public:
  NoiseModel(const CircuitValues& c, const OpAmpModel& opAmp, double temperatureK) {
    const double fourKT = 4 * kBoltzmannJPerK * temperatureK;
    const double in2 = opAmp.inAPerRtHz * opAmp.inAPerRtHz;
    const double rin = c.InputOhms();
    const double rf = c.FeedbackOhms();
    const double rg = c.GroundLegOhms();
    en2_ = opAmp.enVPerRtHz * opAmp.enVPerRtHz;
    // The input resistors in parallel as one: their currents add as their conductances do.
    plus2_ = (in2 + fourKT / rin) * rin * rin;
    minus2_ = (in2 + fourKT / rf) * rf * rf;
    leg2_ = fourKT * rg;
    load2_ = fourKT * c.loadOhms;
    tauIn_ = rin * c.c1;
    tauLoad_ = c.loadOhms * c.c2;
    invA0_ = 1 / opAmp.a0;
    invGbw_ = 1 / (kTwoPi * opAmp.gbwHz);
    // The feedback fraction beta = scale (1 + j w legZero) / (1 + j w legPole).
    switch (c.mode) {
      case SupplyMode::Dual:
        scale_ = rg / (rf + rg), legZero_ = 0, legPole_ = 0;
        break;
      case SupplyMode::Single:  // R4 and C3 in series: Zg / (Rf + Zg)
        scale_ = 1, legZero_ = rg * c.c3, legPole_ = (rf + rg) * c.c3;
        break;
    }
  }

  // V^2/Hz at the load, and the source-to-load gain squared, at `w` radians per second.
  //
  // With x1 = w tauIn and x2 = w tauLoad, C1's section passes x1^2 / D1 of the power and
  // shorts (+)'s currents down to 1 / D1 of their resistance squared, C2's passes x2^2 / D2 and
  // leaves the load's own noise 1 / D2 (D = 1 + x^2). With a = w legZero, b = w legPole and
  // Db = 1 + b^2, beta = scale (1 + ab + j (a - b)) / Db, and 1 / H = 1 / A0 + beta + j w /
  // (2 pi GBW) is (Re + j Im) / Db. So |H|^2 = Db^2 / Q with Q = Re^2 + Im^2, |beta|^2 =
  // scale^2 (1 + a^2) / Db and |1 - beta|^2 = L / Db^2 with L = (Db - scale (1 + ab))^2 +
  // scale^2 (a - b)^2; everything over the one denominator D1 D2 Q.
  void At(double w, double& power, double& gain2) const {
    const double x1 = w * tauIn_, x2 = w * tauLoad_;
    const double d1 = 1 + x1 * x1, d2 = 1 + x2 * x2;
    const double a = w * legZero_, b = w * legPole_;
    const double db = 1 + b * b;
    const double scaledReal = scale_ * (1 + a * b), scaledImag = scale_ * (a - b);
    const double re = invA0_ * db + scaledReal, im = scaledImag + w * invGbw_ * db;
    const double q = re * re + im * im;
    const double leg = (db - scaledReal) * (db - scaledReal) + scaledImag * scaledImag;
    // |H|^2 (en^2 + (+)'s / D1 + (-)'s |beta|^2 + the leg's |1 - beta|^2), times D1 Q.
    const double atOutput =
        d1 * (db * db * en2_ + minus2_ * scale_ * scale_ * (1 + a * a) * db + leg2_ * leg) +
        plus2_ * db * db;
    const double over = 1 / (d1 * d2 * q);
    power = (x2 * x2 * atOutput + load2_ * d1 * q) * over;
    gain2 = x1 * x1 * x2 * x2 * db * db * over;
  }

 private:
  double en2_, plus2_, minus2_, leg2_, load2_;
  double tauIn_, tauLoad_;
  double invA0_, invGbw_;
  double scale_ = 0, legZero_ = 0, legPole_ = 0;
};

// Gauss-Legendre on [-1, 1], six nodes: on a decade (ln 10 wide) a first-order corner's poles
// lie pi/2 off the axis; four nodes leave up to 0.3 % there, six 2e-4.
constexpr double kNodes[] = {-0.9324695142031521, -0.6612093864662645, -0.2386191860831969,
                             0.2386191860831969,  0.6612093864662645,  0.9324695142031521};
constexpr double kWeights[] = {0.1713244923791704, 0.3607615730481386, 0.4679139345726910,
                               0.4679139345726910, 0.3607615730481386, 0.1713244923791704};
constexpr int kOrder = std::size(kNodes);

double Integrate(const NoiseModel& model, double fromHz, double toHz) {
  if (!(toHz > fromHz)) return 0;
  const double span = PortableLog(toHz / fromHz);
  const double pieces = std::max(1.0, std::ceil(span / std::numbers::ln10));
  const double width = span / pieces;
  // Each node's frequency is the piece's start times a fixed ratio: ln f = ln start + width / 2
  // (1 + node), and df = f du. The nodes pair off as -x and x: their ratios are the piece's
  // middle divided and multiplied by one factor.
  const double middle = PortableExp(width / 2);
  double ratio[kOrder];
  for (int i = kOrder / 2; i < kOrder; ++i) {
    const double factor = PortableExp(width / 2 * kNodes[i]);
    ratio[i] = middle * factor, ratio[kOrder - 1 - i] = middle / factor;
  }
  const double step = middle * middle;
  double sum = 0, start = fromHz;
  for (int piece = 0; piece < static_cast<int>(pieces); ++piece, start *= step) {
    for (int i = 0; i < kOrder; ++i) {
      const double f = start * ratio[i];
      double power, gain2;
      model.At(kTwoPi * f, power, gain2);
      sum += kWeights[i] * power * f;
    }
  }
  return sum * width / 2;
}

}  // namespace

double OutputNoisePower(const CircuitValues& c, const OpAmpModel& opAmp, double temperatureK,
                        double hz) {
  double power, gain2;
  NoiseModel(c, opAmp, temperatureK).At(kTwoPi * hz, power, gain2);
  return power;
}

double IntegratedOutputNoisePower(const CircuitValues& c, const OpAmpModel& opAmp,
                                  double temperatureK, double fromHz, double toHz) {
  return Integrate(NoiseModel(c, opAmp, temperatureK), fromHz, toHz);
}

NoiseReport AnalyseNoise(const CircuitValues& c, const OpAmpModel& opAmp, double temperatureK,
                         double fLow, double fHigh, double voutPkPk) {
  const NoiseModel model(c, opAmp, temperatureK);
  NoiseReport r;
  r.temperatureK = temperatureK;
  r.enVPerRtHz = opAmp.enVPerRtHz, r.inAPerRtHz = opAmp.inAPerRtHz;
  r.atHz = kNoiseSpotHz;
  double power, gain2;
  model.At(kTwoPi * r.atHz, power, gain2);
  r.outputDensity = std::sqrt(power);
  r.inputDensity = r.outputDensity / std::sqrt(gain2);
  r.outputRms = std::sqrt(Integrate(model, fLow, fHigh));
  r.snrDb = 20 * PortableLog10(voutPkPk / (2 * std::numbers::sqrt2) / r.outputRms);
  return r;
}

}  // namespace quillden
