// The -3 dB edges found exactly, against the complex response itself: the squared magnitude's
// polynomials against Response, the roots against polynomials built from known roots, and the
// edges against a dense search on random circuits, random requests and narrow bands.
#include "core/analysis/band_edges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "support/designed.h"

namespace quillden {
namespace {

using testing::Design;
using testing::Requirements;
constexpr double kTwoPi = 2 * std::numbers::pi;

double LogUniform(std::mt19937_64& random, double lo, double hi) {
  std::uniform_real_distribution<double> u(std::log(lo), std::log(hi));
  return std::exp(u(random));
}

// Parts over every decade the tables and the options allow.
CircuitValues RandomCircuit(std::mt19937_64& random) {
  CircuitValues c;
  c.mode = random() % 2 ? SupplyMode::Dual : SupplyMode::Single;
  c.r1 = LogUniform(random, 1, 1e8), c.r2 = LogUniform(random, 1, 1e8);
  c.r3 = LogUniform(random, 1, 1e8), c.r4 = LogUniform(random, 1, 1e8);
  c.c1 = LogUniform(random, 1e-12, 1), c.c2 = LogUniform(random, 1e-12, 1);
  c.c3 = LogUniform(random, 1e-12, 1);
  c.loadOhms = LogUniform(random, 1, 1e7);
  return c;
}

OpAmpModel RandomOpAmp(std::mt19937_64& random) {
  OpAmpModel m;
  m.a0 = LogUniform(random, 10, 1e7);
  m.gbwHz = LogUniform(random, 1e4, 1e9);
  return m;
}

TEST(BandEdges, SquaredMagnitudeIsTheResponsesSquared) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 2000; ++i) {
    const CircuitValues c = RandomCircuit(random);
    const OpAmpModel m = RandomOpAmp(random);
    const SquaredMagnitude squared = SquaredMagnitudeOf(c, m);
    for (int j = 0; j < 10; ++j) {
      const double hz = LogUniform(random, 1e-4, 1e10);
      const double x = std::pow(kTwoPi * hz, 2);
      EXPECT_NEAR(squared(x) / std::norm(Response(c, m, hz)), 1, 1e-9) << i << " at " << hz;
    }
  }
}

// Polynomials made from their roots: every simple root in the interval is found, however close
// to the next, and nothing else.
TEST(BandEdges, RootsOfPolynomialsMadeFromTheirRoots) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 5000; ++i) {
    const int degree = 1 + static_cast<int>(random() % 6);
    std::vector<double> made;
    bool closeBefore = false;
    Polynomial p;
    p.c[0] = (random() % 2 ? 1 : -1) * LogUniform(random, 1e-3, 1e3), p.degree = 0;
    for (int k = 0; k < degree; ++k) {
      double root = LogUniform(random, 1e-6, 1e12);
      // Some roots a hair from the one before (pairs, not clusters: a cluster of three within
      // a part in a million is beyond what the coefficients of double precision define).
      const bool close = !made.empty() && !closeBefore && random() % 3 == 0;
      if (close) root = made.back() * (1 + LogUniform(random, 1e-6, 1e-2));
      closeBefore = close;
      // Some negative, which are not looked for.
      if (random() % 5 == 0) root = -root;
      made.push_back(root);
      Polynomial factor;
      factor.c[0] = -root, factor.c[1] = 1, factor.degree = 1;
      p = p * factor;
    }
    std::vector<double> expected;
    for (double r : made) {
      if (r > 1e-7 && r < 1e13) expected.push_back(r);
    }
    std::sort(expected.begin(), expected.end());
    double roots[kMaxPolynomialDegree];
    const int n = RootsWithin(p, 1e-7, 1e13, roots);
    std::string madeText;
    for (double r : made) madeText += std::to_string(r) + " ";
    ASSERT_EQ(n, static_cast<int>(expected.size())) << "case " << i << ": " << madeText;
    for (int k = 0; k < n; ++k) {
      // The coefficients of double precision define a root to about 1e-16 over the product of
      // its relative distances to the others (those nearer than a factor of two).
      const double root = expected[static_cast<std::size_t>(k)];
      double closeness = 1;
      for (double other : made) {
        if (other != root) closeness *= std::min(1.0, std::abs(other / root - 1));
      }
      EXPECT_NEAR(roots[k] / root, 1, std::max(1e-12, 1e-14 / closeness))
          << "case " << i << ": " << madeText;
    }
    const RootBounds bounds = RootModulusBounds(p);
    for (double r : made) {
      EXPECT_LE(bounds.lower, std::abs(r) * (1 + 1e-12));
      EXPECT_GE(bounds.upper, std::abs(r) * (1 - 1e-12));
    }
  }
}

// The independent search: the response on a grid of `perDecade` points a decade over every
// corner of the circuit with six decades on either side, each crossing of the line bracketed by
// two grid points and bisected in the complex response; the band around the grid's peak.
struct Searched {
  std::optional<double> lower, upper;
};
Searched DenseSearch(const CircuitValues& c, const OpAmpModel& m, int perDecade) {
  const double target = MidbandGain(c, m) / std::sqrt(2.0);
  double lowest = m.PoleHz(), highest = m.gbwHz;
  for (const HighPassCorner& corner : HighPassCorners(c)) {
    lowest = std::min(lowest, corner.hz), highest = std::max(highest, corner.hz);
  }
  const double first = std::log10(lowest) - 6, last = std::log10(highest) + 6;
  const auto at = [&](double logHz) { return std::abs(Response(c, m, std::pow(10, logHz))); };
  const int steps = static_cast<int>((last - first) * perDecade);
  std::vector<double> grid(static_cast<std::size_t>(steps) + 1);
  std::size_t peak = 0;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    grid[i] = at(first + static_cast<double>(i) / perDecade);
    if (grid[i] > grid[peak]) peak = i;
  }
  Searched s;
  if (grid[peak] < target) return s;
  const auto bisect = [&](double below, double above) {
    for (int i = 0; i < 100; ++i) {
      const double middle = (below + above) / 2;
      (at(middle) < target ? below : above) = middle;
    }
    return std::pow(10, (below + above) / 2);
  };
  const auto logAt = [&](std::size_t i) { return first + static_cast<double>(i) / perDecade; };
  for (std::size_t i = peak; i > 0; --i) {
    if (grid[i - 1] < target) {
      s.lower = bisect(logAt(i - 1), logAt(i));
      break;
    }
  }
  for (std::size_t i = peak; i + 1 < grid.size(); ++i) {
    if (grid[i + 1] < target) {
      s.upper = bisect(logAt(i + 1), logAt(i));
      break;
    }
  }
  return s;
}

// A band the search may have stepped over must still be a band: the response on the line at
// both edges and above it between them.
void ExpectBandOnTheLine(const CircuitValues& c, const OpAmpModel& m, const BandEdges& edges) {
  const double target = MidbandGain(c, m) / std::sqrt(2.0);
  ASSERT_TRUE(edges.lowerHz && edges.upperHz);
  EXPECT_LT(*edges.lowerHz, *edges.upperHz);
  for (double hz : {*edges.lowerHz, *edges.upperHz}) {
    EXPECT_NEAR(std::abs(Response(c, m, hz)) / target, 1, 1e-9) << hz;
  }
  EXPECT_GT(std::abs(Response(c, m, std::sqrt(*edges.lowerHz * *edges.upperHz))), target);
}

void ExpectAsSearched(const CircuitValues& c, const OpAmpModel& m, int perDecade,
                      const char* where) {
  const BandEdges edges = MinusThreeDbEdges(c, m);
  const Searched s = DenseSearch(c, m, perDecade);
  if (s.lower && s.upper) {
    ASSERT_TRUE(edges.lowerHz && edges.upperHz)
        << where << ": the search found " << *s.lower << " to " << *s.upper;
    EXPECT_NEAR(*edges.lowerHz / *s.lower, 1, 1e-9) << where;
    EXPECT_NEAR(*edges.upperHz / *s.upper, 1, 1e-9) << where;
  } else if (edges.lowerHz || edges.upperHz) {
    // Narrower than the grid's step: it is checked on its own.
    ExpectBandOnTheLine(c, m, edges);
    EXPECT_LT(std::log10(*edges.upperHz / *edges.lowerHz), 2.0 / perDecade) << where;
  }
}

TEST(BandEdges, AsADenseSearchFindsThemOnRandomCircuits) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 300; ++i) {
    const CircuitValues c = RandomCircuit(random);
    const OpAmpModel m = i % 2 ? RandomOpAmp(random) : OpAmpModel{};
    ExpectAsSearched(c, m, 400, ("circuit " + std::to_string(i)).c_str());
  }
}

// Requests as make_requests.awk draws them, designed as the form designs them.
TEST(BandEdges, AsADenseSearchFindsThemOnRandomRequests) {
  std::mt19937_64 random(9);
  int bands = 0;
  for (int i = 0; i < 300; ++i) {
    Requirements r;
    r.mode = random() % 2 ? SupplyMode::Dual : SupplyMode::Single;
    r.fLow = static_cast<float>(LogUniform(random, 60, 20000));
    r.fHigh = static_cast<float>(random() % 5 ? LogUniform(random, r.fLow * 1.01, 480000)
                                              : LogUniform(random, 6e5, 1.1e8));
    const double top = r.fHigh <= 480000 ? (r.mode == SupplyMode::Dual ? 42 : 21) : 0.17;
    r.vout = static_cast<float>(LogUniform(random, top * 1e-3, top * 0.99));
    r.vin = static_cast<float>(r.vout * LogUniform(random, 1e-3, 0.9));
    r.vcc = 22, r.load = static_cast<float>(LogUniform(random, 10, 1e7));
    r.tolerance = static_cast<float>((random() % 3) * 5);
    const testing::Designed d = Design(r);
    const CircuitValues c = StandardCircuit(d.state, r.mode);
    ExpectAsSearched(c, OpAmpModel{}, 400, ("request " + std::to_string(i)).c_str());
    bands += MinusThreeDbEdges(c, OpAmpModel{}).lowerHz.has_value();
  }
  EXPECT_GT(bands, 150);
}

// The request whose band the grid of 24 points a decade stepped over: its response peaks at
// -2.90 dB near 6 kHz (its SPICE deck measures 5937 Hz to 6109 Hz on 100 points a decade).
const Requirements kNarrowBand{.mode = SupplyMode::Single,
                               .fLow = 3.575e+04f,
                               .fHigh = 5.854e+05f,
                               .vin = 0.0188f,
                               .vout = 17.8f,
                               .vcc = 20.7f,
                               .load = 25.9f,
                               .tolerance = 2.5f};

TEST(BandEdges, ANarrowBandIsFound) {
  const testing::Designed d = Design(kNarrowBand);
  const CircuitValues c = StandardCircuit(d.state, SupplyMode::Single);
  const BandEdges edges = MinusThreeDbEdges(c, OpAmpModel{});
  ExpectBandOnTheLine(c, OpAmpModel{}, edges);
  EXPECT_NEAR(*edges.lowerHz, 5931, 1);
  EXPECT_NEAR(*edges.upperHz, 6122, 1);
  ExpectAsSearched(c, OpAmpModel{}, 2000, "narrow band");
}

// The same circuit with its op-amp's gain-bandwidth lowered until the peak stands a hair above
// the line (1e-8 of the gain-bandwidth above where the band closes): a band of a few parts in
// ten thousand, which no grid would meet, is still found; as far below, there is none.
TEST(BandEdges, ABandAHairWideIsFound) {
  const testing::Designed d = Design(kNarrowBand);
  const CircuitValues c = StandardCircuit(d.state, SupplyMode::Single);
  // The band narrows as the gain-bandwidth falls: bisect for where it closes.
  double open = 1e6, closed = 1e5;
  ASSERT_FALSE(MinusThreeDbEdges(c, OpAmpModel{.gbwHz = closed}).lowerHz);
  for (int i = 0; i < 60; ++i) {
    const double middle = (open + closed) / 2;
    (MinusThreeDbEdges(c, OpAmpModel{.gbwHz = middle}).lowerHz ? open : closed) = middle;
  }
  const OpAmpModel m{.gbwHz = open * (1 + 1e-8)};
  const BandEdges edges = MinusThreeDbEdges(c, m);
  ExpectBandOnTheLine(c, m, edges);
  EXPECT_LT(*edges.upperHz / *edges.lowerHz - 1, 1e-3);
  const Searched hair = DenseSearch(c, m, 400);
  EXPECT_FALSE(hair.lower || hair.upper);  // what a grid of 400 points a decade misses
  // Below, no point of the response reaches the line.
  const OpAmpModel below{.gbwHz = closed * (1 - 1e-8)};
  EXPECT_FALSE(MinusThreeDbEdges(c, below).lowerHz);
  const Searched s = DenseSearch(c, below, 2000);
  EXPECT_FALSE(s.lower || s.upper);
}

// Two resonances, x / (((x - 1)^2 + 0.01) ((x - 100)^2 + w)): peaks of about 1 / 98 near 1 and
// 0.0102 / w near 100, far below either between them. Both stand above 0.003: two intervals,
// each as a dense search of m finds it, and the higher peak is the second where w < 1 and the
// first where w > 1.
TEST(BandEdges, TwoIntervalsAndTheHigherPeak) {
  for (const double w : {0.5, 2.0}) {
    SquaredMagnitude m;
    m.numerator.c[1] = 1, m.numerator.degree = 1;
    Polynomial first, second;
    first.c = {1.01, -2, 1}, first.degree = 2;
    second.c = {1e4 + w, -200, 1}, second.degree = 2;
    m.denominator = first * second;
    const double level = 0.003;
    Interval intervals[kMaxPolynomialDegree];
    ASSERT_EQ(IntervalsAbove(m, level, intervals), 2) << w;
    // The dense search: where m crosses the level on a grid of 10^5 points a decade.
    std::vector<double> crossings;
    double before = m(1e-3) - level;
    for (int i = 1; i <= 600000; ++i) {
      const double x = std::pow(10, -3 + i / 1e5);
      const double now = m(x) - level;
      if ((before < 0) != (now < 0)) crossings.push_back(x);
      before = now;
    }
    ASSERT_EQ(crossings.size(), 4u) << w;
    for (int k = 0; k < 4; ++k) {
      const double found = k % 2 ? intervals[k / 2].hi : intervals[k / 2].lo;
      EXPECT_NEAR(found / crossings[static_cast<std::size_t>(k)], 1, 3e-5) << w << " " << k;
      EXPECT_NEAR(m(found) / level, 1, 1e-9) << w << " " << k;
    }
    EXPECT_EQ(HighestInterval(m, intervals, 2), w < 1 ? 1 : 0) << w;
  }
}

}  // namespace
}  // namespace quillden
