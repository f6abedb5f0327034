// The corners of the tolerances: the lowest response over the low edge's corners and the plot's
// envelope over every combination of the parts' ends, each found from the response's sections,
// against the brute force that computes the whole response at every corner. They must agree to
// the bit: the report and the meet rule both decide on these figures.
#include "core/analysis/corners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/analysis/portable_math.h"
#include "core/analysis/verification.h"
#include "support/random_requests.h"

namespace quillden {
namespace {

using testing::RandomRequests;

PartRules Rules(PartRule parts) {
  PartRules rules;
  rules.parts = parts;
  return rules;
}

// Frequencies around the request's band and across the op-amp's: the low edge, the pass band
// and the high roll-off all come into it.
std::vector<double> Frequencies(const DesignState& s) {
  std::vector<double> hz = {s.fLow, s.fHigh};
  for (double f = s.fLow / 100; f < s.fHigh * 1000; f *= 3.7) hz.push_back(f);
  return hz;
}

struct Case {
  const char* tolerance;  // "" for the table's own
  PartRule parts;
  double opAmpA0;
  std::uint64_t seed;
};

class CornersAgainstEveryCorner : public ::testing::TestWithParam<Case> {};

TEST_P(CornersAgainstEveryCorner, LowestAndEnvelopeToTheBit) {
  const Case& c = GetParam();
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests random(c.seed);
  OpAmpModel opAmp;
  opAmp.a0 = c.opAmpA0;
  int designed = 0, lowestDiffer = 0, envelopeDiffer = 0;
  DesignResult d;
  while (designed < 300) {
    if (!DesignOf(random.Next(c.tolerance), tables, Rules(c.parts), d)) continue;
    ++designed;
    const CircuitValues nominal = StandardCircuit(d.state, d.mode);
    const double resistorTolerance = ResistorTolerancePct(d.state);
    const LowEdgeCorners corners = CornersOfLowEdge(nominal, resistorTolerance, 10);
    const EndCombinations ends = EveryEndCombination(nominal, resistorTolerance, 10);
    ASSERT_EQ(corners.count, d.mode == SupplyMode::Dual ? 8u : 16u);
    ASSERT_EQ(ends.circuits.size(), d.mode == SupplyMode::Dual ? 32u : 128u);
    for (double hz : Frequencies(d.state)) {
      // The first corner whose whole response is the least.
      LowestResponse expected;
      for (std::size_t k = 0; k < corners.count; ++k) {
        const double db = DbFromMidband(corners.circuits[k], opAmp, hz);
        if (k == 0 || db < expected.db) expected = {db, k};
      }
      const LowestResponse lowest = LowestAt(corners, opAmp, hz);
      if (lowest.db != expected.db || lowest.corner != expected.corner) {
        if (++lowestDiffer <= 5) {
          ADD_FAILURE() << "lowest at " << hz << " Hz: " << lowest.db << " at corner "
                        << lowest.corner << ", every corner gives " << expected.db << " at "
                        << expected.corner;
        }
      }

      CornerEnvelope all;
      for (const CircuitValues& circuit : ends.circuits) {
        const ResponseWithPhase at = ResponseAndPhase(circuit, opAmp, hz);
        const double db = 20 * PortableLog10(PortableHypot(at.response.real(), at.response.imag()));
        all.lowDb = std::min(all.lowDb, db), all.highDb = std::max(all.highDb, db);
        all.lowPhase = std::min(all.lowPhase, at.phaseDegrees);
        all.highPhase = std::max(all.highPhase, at.phaseDegrees);
      }
      const CornerEnvelope e = CornerEnvelopeAt(ends, opAmp, hz);
      if (e.lowDb != all.lowDb || e.highDb != all.highDb || e.lowPhase != all.lowPhase ||
          e.highPhase != all.highPhase) {
        if (++envelopeDiffer <= 5) {
          ADD_FAILURE() << "envelope at " << hz << " Hz: dB " << e.lowDb << " to " << e.highDb
                        << ", phase " << e.lowPhase << " to " << e.highPhase
                        << "; every combination: dB " << all.lowDb << " to " << all.highDb
                        << ", phase " << all.lowPhase << " to " << all.highPhase;
        }
      }
    }
  }
  EXPECT_EQ(lowestDiffer, 0);
  EXPECT_EQ(envelopeDiffer, 0);
}

INSTANTIATE_TEST_SUITE_P(RandomRequests, CornersAgainstEveryCorner,
                         ::testing::Values(Case{"", PartRule::Nearest, 60000, 31},
                                           Case{"5", PartRule::Nearest, 60000, 32},
                                           Case{"10", PartRule::Meet, 60000, 33},
                                           Case{"1", PartRule::Meet, 300, 34}));

}  // namespace
}  // namespace quillden
