#include "core/analysis/corners.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/analysis/portable_math.h"

namespace quillden {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The places of the coupling capacitors, as PartField numbers them (R1 0 ... C3 6).
constexpr int kPlaceC1 = 4, kPlaceC2 = 5;

double CircuitValues::*const kPlaceValues[kComponentPlaces] = {
    &CircuitValues::r1, &CircuitValues::r2, &CircuitValues::r3, &CircuitValues::r4,
    &CircuitValues::c1, &CircuitValues::c2, &CircuitValues::c3};

// The places R1 ... C3 the supply's panel lists, resistors and capacitors apart, in place order.
struct SupplyPlaces {
  std::array<int, kComponentPlaces> resistors{}, capacitors{};
  std::size_t resistorCount = 0, capacitorCount = 0;
  std::size_t gainNetworkBits = 0;  // the bits of the corners' numbers the gain network sets
};

SupplyPlaces FindPlaces(SupplyMode mode) {
  SupplyPlaces p;
  for (int place = 0; place < static_cast<int>(kComponentPlaces); ++place) {
    for (const ListedPart& listed : Describe(mode).listed) {
      if (listed.place != place) continue;
      if (place < 4) {
        if (place == Describe(mode).feedback->place || place == Describe(mode).groundLeg->place) {
          p.gainNetworkBits |= std::size_t{1} << p.resistorCount;
        }
        p.resistors[p.resistorCount++] = place;
      } else {
        p.capacitors[p.capacitorCount++] = place;
      }
      break;
    }
  }
  return p;
}

// Found once for each supply: the corners are built for every design of a batch.
const SupplyPlaces& PlacesOf(SupplyMode mode) {
  static const SupplyPlaces dual = FindPlaces(SupplyMode::Dual);
  static const SupplyPlaces single = FindPlaces(SupplyMode::Single);
  switch (mode) {
    case SupplyMode::Dual:
      return dual;
    case SupplyMode::Single:
      return single;
  }
  return dual;  // not reached: every supply has its case above
}

}  // namespace

LowEdgeCorners CornersOfLowEdge(const CircuitValues& nominal, double resistorTolerancePct,
                                double capacitorTolerancePct) {
  const SupplyPlaces& places = PlacesOf(nominal.mode);
  const double t = resistorTolerancePct / 100, low = 1 - capacitorTolerancePct / 100;
  LowEdgeCorners corners;
  corners.count = std::size_t{1} << places.resistorCount;
  corners.gainNetworkBits = places.gainNetworkBits;
  for (std::size_t k = 0; k < corners.count; ++k) {
    CircuitValues& c = corners.circuits[k];
    c = nominal;
    for (std::size_t b = 0; b < places.resistorCount; ++b) {
      c.*kPlaceValues[places.resistors[b]] *= (k >> b & 1) != 0 ? 1 + t : 1 - t;
    }
    for (std::size_t b = 0; b < places.capacitorCount; ++b) {
      c.*kPlaceValues[places.capacitors[b]] *= low;
    }
  }
  return corners;
}

double DbFromMidband(const CircuitValues& c, const OpAmpModel& opAmp, double hz) {
  const std::complex<double> h = Response(c, opAmp, hz);
  return 20 * PortableLog10(PortableHypot(h.real(), h.imag()) / MidbandGain(c, opAmp));
}

namespace {

// A corner's response is the product of three sections on parts no other section has: the
// input's high-pass (C1 and what it sees), the closed loop over its mid-band gain (the gain
// network and C3) and the load's high-pass (C2, the same at every corner). The corner lowest in
// the product is lowest in each, so the sections alone find it, and the response itself is
// computed only where a corner comes within a hair of the lowest: ties, and the few units in
// the last place by which the sections' powers and the response's own figure differ.
constexpr double kHair = 1e-9;

// The input's high-pass: x^2 / (1 + x^2), x = w R C1. (Its power, not x: far above its corner
// every x gives 1, and the response's figures differ only in their rounding there.)
double InputPower(const CircuitValues& c, double omega) {
  const double x = omega * c.InputOhms() * c.c1, square = x * x;
  return square / (1 + square);
}

// The closed loop's power over its mid-band gain's: 1 / (|1 / A + F| Gmid)^2 (X the ground
// leg's capacitor, none for the dual supply).
double LoopPowerFromMidband(const CircuitValues& c, const OpAmpModel& opAmp, double omega,
                            double hz) {
  double x = 0;
  switch (c.mode) {
    case SupplyMode::Dual:
      break;
    case SupplyMode::Single:
      x = 1 / (omega * c.c3);
      break;
  }
  const double rf = c.FeedbackOhms(), rg = c.GroundLegOhms();
  const double midband = MidbandGain(rf, rg, opAmp.a0);
  return 1 / (InverseLoopPower(rf, rg, x, 1 / opAmp.a0, hz / opAmp.PoleHz() / opAmp.a0) *
              (midband * midband));
}

}  // namespace

LowestResponse LowestAt(const LowEdgeCorners& corners, const OpAmpModel& opAmp, double hz) {
  const double omega = 2 * std::numbers::pi * hz;
  // The loop's power depends only on the gain network's bits of a corner's number, the
  // input's only on the others: each is found at the corners that leave the other's bits 0.
  const std::size_t loopBits = corners.gainNetworkBits;
  const std::size_t inputBits = (corners.count - 1) & ~loopBits;
  std::array<double, kMaxLowEdgeCorners> input{}, loop{};
  double leastInput = kInfinity, leastLoop = kInfinity;
  for (std::size_t k = 0; k < corners.count; ++k) {
    if ((k & loopBits) == 0) {
      input[k] = InputPower(corners.circuits[k], omega);
      leastInput = std::min(leastInput, input[k]);
    }
    if ((k & inputBits) == 0) {
      loop[k] = LoopPowerFromMidband(corners.circuits[k], opAmp, omega, hz);
      leastLoop = std::min(leastLoop, loop[k]);
    }
  }
  // A NaN is never ruled out, so a corner whose sections can not be ordered is computed in full.
  const double inputLine = leastInput * (1 + kHair), loopLine = leastLoop * (1 + kHair);
  LowestResponse lowest;
  bool found = false;
  for (std::size_t k = 0; k < corners.count; ++k) {
    if (input[k & inputBits] > inputLine || loop[k & loopBits] > loopLine) continue;
    const double db = DbFromMidband(corners.circuits[k], opAmp, hz);
    if (!found || db < lowest.db) lowest = {db, k};
    found = true;
  }
  return lowest;
}

EndCombinations EveryEndCombination(const CircuitValues& nominal, double resistorTolerancePct,
                                    double capacitorTolerancePct) {
  const SupplyPlaces& places = PlacesOf(nominal.mode);
  std::array<int, kComponentPlaces> parts{};
  std::array<double, kComponentPlaces> fractions{};
  EndCombinations ends;
  std::size_t count = 0;
  for (std::size_t i = 0; i < places.resistorCount; ++i) {
    const std::size_t bit = std::size_t{1} << count;
    ((places.gainNetworkBits >> i & 1) != 0 ? ends.loopBits : ends.inputBits) |= bit;
    parts[count] = places.resistors[i], fractions[count++] = resistorTolerancePct / 100;
  }
  for (std::size_t i = 0; i < places.capacitorCount; ++i) {
    // C1 couples the input, C2 the load; C3 stands in the gain network's ground leg.
    const std::size_t bit = std::size_t{1} << count;
    switch (places.capacitors[i]) {
      case kPlaceC1:
        ends.inputBits |= bit;
        break;
      case kPlaceC2:
        ends.loadBits |= bit;
        break;
      default:
        ends.loopBits |= bit;
        break;
    }
    parts[count] = places.capacitors[i], fractions[count++] = capacitorTolerancePct / 100;
  }
  ends.circuits.assign(std::size_t{1} << count, nominal);
  for (std::size_t k = 0; k < ends.circuits.size(); ++k) {
    for (std::size_t b = 0; b < count; ++b) {
      ends.circuits[k].*kPlaceValues[parts[b]] *=
          (k >> b & 1) != 0 ? 1 + fractions[b] : 1 - fractions[b];
    }
  }
  return ends;
}

namespace {

// The envelope at `hz` from the whole response at every combination: where a section can not
// be ordered.
CornerEnvelope EnvelopeOfEveryCombination(const EndCombinations& ends, const OpAmpModel& opAmp,
                                          double hz) {
  CornerEnvelope e;
  for (const CircuitValues& c : ends.circuits) {
    const ResponseWithPhase at = ResponseAndPhase(c, opAmp, hz);
    const double db = Decibels(at.response);
    e.lowDb = std::min(e.lowDb, db), e.highDb = std::max(e.highDb, db);
    e.lowPhase = std::min(e.lowPhase, at.phaseDegrees);
    e.highPhase = std::max(e.highPhase, at.phaseDegrees);
  }
  return e;
}

}  // namespace

CornerEnvelope CornerEnvelopeAt(const EndCombinations& ends, const OpAmpModel& opAmp, double hz) {
  // Each section is found at the combinations that vary only its parts (the others' bits 0).
  // The phase is the sum of the sections' phases, and a rounded sum never falls as a term
  // rises: its least and most are the sums of each section's, to the bit. The response's
  // magnitude is their product to a few units in the last place: the combinations whose
  // sections all come within a hair of their least (most) give the least (most) decibels,
  // computed in full at those alone.
  const std::size_t n = ends.circuits.size();
  const std::size_t bits[3] = {ends.inputBits, ends.loopBits, ends.loadBits};
  std::array<std::array<double, kMaxEndCombinations>, 3> size{}, phase{};
  double least[3], most[3], leastPhase[3], mostPhase[3];
  for (int s = 0; s < 3; ++s) {
    least[s] = leastPhase[s] = kInfinity, most[s] = mostPhase[s] = -kInfinity;
  }
  for (std::size_t k = 0; k < n; ++k) {
    const bool at[3] = {(k & ~bits[0]) == 0, (k & ~bits[1]) == 0, (k & ~bits[2]) == 0};
    if (!at[0] && !at[1] && !at[2]) continue;
    const ResponseSections sections = SectionsAt(ends.circuits[k], opAmp, hz);
    const Phasor values[3] = {sections.input, sections.amplifier, sections.load};
    for (int s = 0; s < 3; ++s) {
      if (!at[s]) continue;
      const double m = Magnitude(values[s]), p = SectionDegrees(values[s]);
      // A section that can not be ordered leaves the envelope to every combination.
      if (!(m == m && p == p)) return EnvelopeOfEveryCombination(ends, opAmp, hz);
      size[s][k] = m, phase[s][k] = p;
      least[s] = std::min(least[s], m), most[s] = std::max(most[s], m);
      leastPhase[s] = std::min(leastPhase[s], p), mostPhase[s] = std::max(mostPhase[s], p);
    }
  }
  CornerEnvelope e;
  e.lowPhase = leastPhase[0] + leastPhase[1] + leastPhase[2];
  e.highPhase = mostPhase[0] + mostPhase[1] + mostPhase[2];
  for (std::size_t k = 0; k < n; ++k) {
    bool nearLeast = true, nearMost = true;
    for (int s = 0; s < 3; ++s) {
      const double m = size[s][k & bits[s]];
      nearLeast = nearLeast && !(m > least[s] * (1 + kHair));
      nearMost = nearMost && !(m < most[s] * (1 - kHair));
    }
    if (!nearLeast && !nearMost) continue;
    const double db = Decibels(Response(ends.circuits[k], opAmp, hz));
    if (nearLeast) e.lowDb = std::min(e.lowDb, db);
    if (nearMost) e.highDb = std::max(e.highDb, db);
  }
  return e;
}

}  // namespace quillden
