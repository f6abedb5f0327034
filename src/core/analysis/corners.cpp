#include "core/analysis/corners.h"

#include <cmath>

#include "core/analysis/portable_math.h"

namespace quillden {
namespace {

double CircuitValues::*const kPlaceValues[kComponentPlaces] = {
    &CircuitValues::r1, &CircuitValues::r2, &CircuitValues::r3, &CircuitValues::r4,
    &CircuitValues::c1, &CircuitValues::c2, &CircuitValues::c3};

// The places R1 ... C3 the supply's panel lists, resistors and capacitors apart, in place order.
struct SupplyPlaces {
  std::array<int, kComponentPlaces> resistors{}, capacitors{};
  std::size_t resistorCount = 0, capacitorCount = 0;
};

SupplyPlaces PlacesOf(SupplyMode mode) {
  SupplyPlaces p;
  for (int place = 0; place < static_cast<int>(kComponentPlaces); ++place) {
    for (const ListedPart& listed : Describe(mode).listed) {
      if (listed.place != place) continue;
      if (place < 4) {
        p.resistors[p.resistorCount++] = place;
      } else {
        p.capacitors[p.capacitorCount++] = place;
      }
      break;
    }
  }
  return p;
}

}  // namespace

LowEdgeCorners CornersOfLowEdge(const CircuitValues& nominal, double resistorTolerancePct,
                                double capacitorTolerancePct) {
  const SupplyPlaces places = PlacesOf(nominal.mode);
  const double t = resistorTolerancePct / 100, low = 1 - capacitorTolerancePct / 100;
  LowEdgeCorners corners;
  corners.count = std::size_t{1} << places.resistorCount;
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

LowestResponse LowestAt(const LowEdgeCorners& corners, const OpAmpModel& opAmp, double hz) {
  LowestResponse lowest;
  for (std::size_t k = 0; k < corners.count; ++k) {
    const double db = DbFromMidband(corners.circuits[k], opAmp, hz);
    if (k == 0 || db < lowest.db) lowest = {db, k};
  }
  return lowest;
}

std::vector<CircuitValues> EveryEndCombination(const CircuitValues& nominal,
                                               double resistorTolerancePct,
                                               double capacitorTolerancePct) {
  const SupplyPlaces places = PlacesOf(nominal.mode);
  std::array<int, kComponentPlaces> parts{};
  std::array<double, kComponentPlaces> fractions{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < places.resistorCount; ++i) {
    parts[count] = places.resistors[i], fractions[count++] = resistorTolerancePct / 100;
  }
  for (std::size_t i = 0; i < places.capacitorCount; ++i) {
    parts[count] = places.capacitors[i], fractions[count++] = capacitorTolerancePct / 100;
  }
  std::vector<CircuitValues> circuits(std::size_t{1} << count, nominal);
  for (std::size_t k = 0; k < circuits.size(); ++k) {
    for (std::size_t b = 0; b < count; ++b) {
      circuits[k].*kPlaceValues[parts[b]] *=
          (k >> b & 1) != 0 ? 1 + fractions[b] : 1 - fractions[b];
    }
  }
  return circuits;
}

}  // namespace quillden
