// `--parts meet` against brute forces that share none of its searching: the gain pair against
// every pair of its window, the capacitors against the corners of the tolerances themselves
// (each corner's circuit through Response), over thousands of random requests.
#include "core/analysis/part_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/analysis/corners.h"
#include "core/analysis/verification.h"
#include "core/tables/nearest_standard_value.h"
#include "support/random_requests.h"

namespace quillden {
namespace {

using testing::DesignOf;
using testing::RandomRequests;

constexpr double kLine = -3.0103;

PartRules Meet(const OpAmpModel& opAmp = {}, double capacitorTolerancePct = 10) {
  PartRules rules;
  rules.parts = PartRule::Meet;
  rules.opAmp = opAmp;
  rules.capacitorTolerancePct = capacitorTolerancePct;
  return rules;
}

const Component& At(const DesignResult& d, const PartField& part) {
  return *d.byPlace[static_cast<std::size_t>(part.place)];
}

// ---- The gain pair ----

// The mid-band gain the search compares is MidbandGain's to the last bit.
TEST(GainPair, NetworkGainIsTheMidbandGain) {
  RandomRequests random(3);
  for (int i = 0; i < 100000; ++i) {
    const double rf = random.Log(1, 1e8), rg = random.Log(1, 1e8), a0 = random.Log(1, 1e9);
    ASSERT_EQ(NetworkGain(rf, rg, a0), MidbandGain(rf, rg, a0)) << rf << " " << rg << " " << a0;
  }
}

struct PairPick {
  std::size_t feedback = 0, groundLeg = 0;
};

// Every Rg of the window against every Rf of the table, in order: the smallest relative error
// |G - gain| / gain, then the Rg nearest its ideal value, then the lower Rg, then the lower Rf.
// Where no value lies within the window (an ideal value decades beyond the table), the value
// nearest the ideal one (a tie to the lower) is the window. True where the window was empty.
template <typename Value>
bool BruteForcePair(const std::vector<Value>& values, double ideal, double gain, double a0,
                    PairPick& pick) {
  const double centre = ideal;
  const double low = centre / std::sqrt(10.0), high = centre * std::sqrt(10.0);
  std::vector<std::size_t> window;
  for (std::size_t g = 0; g < values.size(); ++g) {
    if (values[g] >= low && values[g] <= high) window.push_back(g);
  }
  const bool empty = window.empty();
  if (empty) {
    std::size_t nearest = 0;
    for (std::size_t g = 1; g < values.size(); ++g) {
      if (std::abs(values[g] - centre) < std::abs(values[nearest] - centre)) nearest = g;
    }
    window.push_back(nearest);
  }
  using Key = std::tuple<double, double, std::size_t, std::size_t>;
  Key best{INFINITY, INFINITY, 0, 0};
  for (const std::size_t g : window) {
    const double rg = values[g];
    const double distance = std::abs(rg - centre);
    for (std::size_t f = 0; f < values.size(); ++f) {
      // The relative error as the rule rounds it: times 1 / gain.
      const double error = std::abs(MidbandGain(values[f], rg, a0) - gain) * (1 / gain);
      const Key key{error, distance, g, f};
      if (key < best) best = key;
    }
  }
  pick = {std::get<3>(best), std::get<2>(best)};
  return empty;
}

struct PairCase {
  const char* name;
  const char* tolerance;
  int requests;
  std::uint64_t seed;
  bool randomA0;
};
void PrintTo(const PairCase& c, std::ostream* out) {
  *out << c.name;
}

class GainPairSearch : public ::testing::TestWithParam<PairCase> {};

// The pair the meet rule chose is the brute force's, request by request: 0 differences. The
// E96 table's 10,000 requests are shared out over eight cases, which run side by side.
TEST_P(GainPairSearch, EqualsTheBruteForceOverTheWindow) {
  const PairCase& c = GetParam();
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests random(c.seed);
  int designed = 0, differences = 0, emptyWindows = 0;
  DesignResult d;
  while (designed < c.requests) {
    OpAmpModel opAmp;
    if (c.randomA0) opAmp.a0 = random.Log(100, 1e7);
    if (!DesignOf(random.Next(c.tolerance), tables, Meet(opAmp), d)) continue;
    ++designed;
    const SupplyDescriptor& supply = d.Supply();
    const Component& rf = At(d, *supply.feedback);
    const Component& rg = At(d, *supply.groundLeg);
    PairPick pick;
    emptyWindows += BruteForcePair(rf.table->index.Values(), d.state.*supply.groundLeg->ideal,
                                   d.state.gain, opAmp.a0, pick);
    if (pick.feedback != rf.record || pick.groundLeg != rg.record) {
      if (++differences <= 5) {
        ADD_FAILURE() << supply.name << " gain " << d.state.gain << " ideal Rg "
                      << d.state.*supply.groundLeg->ideal << ": chose Rf " << rf.Standard()
                      << " Rg " << rg.Standard() << ", brute force Rf "
                      << rf.table->index.Values()[pick.feedback] << " Rg "
                      << rg.table->index.Values()[pick.groundLeg];
      }
    }
  }
  EXPECT_EQ(differences, 0);
  // A few requests ask for a ground leg far below the table's first value (tiny inputs).
  EXPECT_LT(emptyWindows, c.requests / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, GainPairSearch,
    ::testing::Values(
        PairCase{"E96_1", "1", 1250, 101, false}, PairCase{"E96_2", "1", 1250, 102, false},
        PairCase{"E96_3", "1", 1250, 103, false}, PairCase{"E96_4", "1", 1250, 104, false},
        PairCase{"E96_5", "1", 1250, 109, false}, PairCase{"E96_6", "1", 1250, 110, false},
        PairCase{"E96_7", "1", 1250, 111, false}, PairCase{"E96_8", "1", 1250, 112, false},
        PairCase{"E24", "5", 10000, 105, false}, PairCase{"E12", "10", 10000, 106, false},
        // The op-amp's gain makes up part of the pair: other A0, other pairs.
        PairCase{"E96OtherA0", "1", 1000, 107, true},
        PairCase{"E12OtherA0", "10", 5000, 108, true}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// Over any ascending list of values, the search gives the brute force's pair: every shipped
// series, and random lists of 5 to 200 values (spaced at random, so with no decade repeating),
// over random ideal values (some decades beyond the list: an empty window), gains and A0.
TEST(GainPair, AnyListEqualsTheBruteForce) {
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests random(9);
  std::vector<std::vector<double>> lists;
  for (const TableId id : {TableId::OnePercentResistors, TableId::FivePercentResistors,
                           TableId::TenPercentResistors, TableId::Capacitors}) {
    TableError error;
    const LoadedTable* table = tables.Get(id, error);
    ASSERT_NE(table, nullptr) << error.Text();
    lists.push_back(table->values);
  }
  for (int l = 0; l < 200; ++l) {
    const std::size_t size = 5 + static_cast<std::size_t>(random.Unit() * 196);
    std::vector<double> values;
    double v = random.Log(0.5, 1e4);
    for (std::size_t i = 0; i < size; ++i) values.push_back(v *= 1 + random.Log(1e-3, 3));
    lists.push_back(values);
  }
  int compared = 0, empty = 0;
  for (const std::vector<double>& values : lists) {
    const int tries = values.size() > 200 ? 2000 : 100;
    for (int i = 0; i < tries; ++i) {
      const double ideal =
          static_cast<float>(random.Log(values.front() / 100, values.back() * 100));
      const double gain = static_cast<float>(random.Log(1.001, 5000));
      const double a0 = random.Unit() < 0.5 ? 60000 : random.Log(1e3, 1e8);
      PairPick expected;
      empty += BruteForcePair(values, ideal, gain, a0, expected);
      const GroundLegWindow window = WindowAround(values, ideal);
      const GainPair pair = ChooseGainPair(values, window, ideal, gain, a0);
      ASSERT_EQ(pair.feedback, expected.feedback) << values.size() << " " << ideal << " " << gain;
      ASSERT_EQ(pair.groundLeg, expected.groundLeg) << values.size() << " " << ideal << " " << gain;
      ++compared;
    }
  }
  EXPECT_GT(empty, compared / 20);  // the empty window is tried too
}

// The traced dual request, by hand. The exact ratio Rf / Rg for a gain of 10 with A0 60000 is
// 1 / (1/10 - 1/60000) - 1 = 9.00150; Rg may lie in [25000 / sqrt 10, 25000 x sqrt 10] =
// [7906, 79057]. R2 102k over R3 11.3k: b = 11300 / 113300 = 0.0997352, gain 60000 / (1 + 60000
// b) = 60000 / 5985.11 = 10.02488, +0.249 %, where the lookup's 226k over 24.9k gives 10.0746,
// +0.746 %. (An error this large is the E96 series' at this ratio: the brute force agrees.) R1
// is then the value nearest 102k || 11.3k = 10173 ohms: 10.2k.
TEST(GainPair, TracedDualByHand) {
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests::Texts texts{SupplyMode::Dual, {"60", "20000", "1", "10", "12", "10000", ""}};
  DesignResult d;
  ASSERT_TRUE(DesignOf(texts, tables, Meet(), d));
  EXPECT_EQ(d.state.r2Std, 102000);
  EXPECT_EQ(d.state.r3Std, 11300);
  EXPECT_EQ(d.state.r1Std, 10200);
  const VerificationReport r = Verify(d.state, SupplyMode::Dual, d.marks, {});
  EXPECT_NEAR(r.midbandGain, 10.02488, 1e-5);
  // The components show the chosen values, with their texts.
  EXPECT_EQ(d.byPlace[1]->Standard(), 102000);
  EXPECT_EQ(d.byPlace[1]->Shown(), "102 K\u03a9");
  EXPECT_FALSE(d.marks.r1 || d.marks.r2 || d.marks.r3);
}

// The single supply's divider keeps the lookup's R1 = R2; its pair is R3 and R4.
TEST(GainPair, SingleSupplyKeepsItsDivider) {
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests::Texts texts{SupplyMode::Single, {"60", "20000", "1", "10", "12", "10000", ""}};
  DesignResult nearest, meet;
  ASSERT_TRUE(DesignOf(texts, tables, {}, nearest));
  ASSERT_TRUE(DesignOf(texts, tables, Meet(), meet));
  EXPECT_EQ(meet.state.r1Std, nearest.state.r1Std);
  EXPECT_EQ(meet.byPlace[1]->Standard(), nearest.state.r1Std);  // R2 shows R1's value
  EXPECT_EQ(meet.state.r3Std, 102000);
  EXPECT_EQ(meet.state.r4Std, 11300);
  // What the rule chose, in the panel's order, with the lookup's value beside each.
  std::vector<std::string> parts;
  for (const PartChange& c : meet.meet.Parts()) parts.push_back(c.part);
  EXPECT_EQ(parts, (std::vector<std::string>{"R3", "R4", "C1", "C2", "C3"}));
  EXPECT_EQ(meet.meet.Parts()[0].nearest, 226000);
  EXPECT_EQ(meet.meet.Parts()[0].chosen, 102000);
}

// The dual supply's R1 is the value nearest R2 || R3 of the chosen pair, over many requests.
TEST(GainPair, DualBiasResistorBalancesTheInputs) {
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests random(21);
  DesignResult d;
  int checked = 0;
  while (checked < 2000) {
    RandomRequests::Texts texts = random.Next("5");
    texts.mode = SupplyMode::Dual;
    if (!DesignOf(texts, tables, Meet(), d)) continue;
    ++checked;
    const double r2 = d.state.r2Std, r3 = d.state.r3Std;
    const StandardValue nearest =
        NearestStandardValue(d.byPlace[0]->table->index, static_cast<float>(r2 * r3 / (r2 + r3)));
    ASSERT_EQ(d.state.r1Std, nearest.value) << r2 << " " << r3;
  }
}

// A ground-leg ideal value so far beyond the table that no value lies within its decade: the
// nearest value alone, marked outside the table as the lookup marks it.
TEST(GainPair, EmptyWindowTakesTheNearestValue) {
  const std::vector<double> values = {1, 2, 5, 10};
  const GroundLegWindow above = WindowAround(values, 1000);
  EXPECT_EQ(above.first, 3u);
  EXPECT_EQ(above.last, 4u);
  EXPECT_TRUE(above.outside);
  const GroundLegWindow below = WindowAround(values, 0.01);
  EXPECT_EQ(below.first, 0u);
  EXPECT_TRUE(below.outside);
  // [5 / sqrt 10, 5 x sqrt 10] = [1.58, 15.8]: 2, 5 and 10.
  const GroundLegWindow within = WindowAround(values, 5);
  EXPECT_EQ(within.first, 1u);
  EXPECT_EQ(within.last, 4u);
  EXPECT_FALSE(within.outside);
}

// ---- The corners ----

TEST(WorstCorner, HalfPowerRatioIsTheLine) {
  EXPECT_EQ(kHalfPowerRatio, std::pow(10.0, kHalfPowerDb / 10));
}

// The traced dual request's parts (the lookup's), by hand, at their worst corner:
//   C2 270 nF 10 % low with the 10k load: 1 / (2 pi 10k 243n) = 65.50 Hz, at 60 Hz
//     -10 log(1 + (65.50 / 60)^2) = -3.4078 dB
//   C1 1.2 uF 10 % low with R1 22.6k 1 % low: 1 / (2 pi 22374 1.08u) = 6.5866 Hz, -0.0520 dB
//   the gain network at its highest gain (R2 1 % high, R3 1 % low): b = 24651 / 252911 =
//     0.097469, band 1 MHz / 60000 x (1 + 60000 b) = 97485 Hz, at 60 Hz -0.0000 dB
//   at fLow -3.4598 dB; at 20 kHz -10 log(1 + (20000 / 97485)^2) = -0.1791 dB (the couplings
//   -0.00005 more)
TEST(WorstCorner, TracedDualByHand) {
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests::Texts texts{SupplyMode::Dual, {"60", "20000", "1", "10", "12", "10000", ""}};
  DesignResult d;
  ASSERT_TRUE(DesignOf(texts, tables, {}, d));
  VerificationOptions options;
  options.monteCarloRuns = 0;
  const VerificationReport r = Verify(d.state, SupplyMode::Dual, d.marks, options);
  EXPECT_NEAR(r.worstCaseAtFLowDb, -3.4598, 2e-4);
  EXPECT_NEAR(r.worstCaseAtFHighDb, -0.1791, 2e-4);
  // Worse than the parts at their values, which the report gives as at fLow.
  EXPECT_LT(r.worstCaseAtFLowDb, r.atFLow.db);
  // The corners: every end of R1, R2, R3, C1 and C2, numbered in that order; the first has
  // every one low.
  const Corners corners(StandardCircuit(d.state, d.mode), UniformTolerances(1, 10));
  ASSERT_EQ(corners.Count(), 32u);
  EXPECT_DOUBLE_EQ(corners.At(0).r1, 22600 * 0.99);
  EXPECT_DOUBLE_EQ(corners.At(7).r3, 24900 * 1.01);
  EXPECT_DOUBLE_EQ(corners.At(7).c2, 2.7e-7f * 0.9);
  EXPECT_DOUBLE_EQ(corners.At(16).c2, 2.7e-7f * 1.1);
  EXPECT_DOUBLE_EQ(corners.At(8).c1, 1.2e-6f * 1.1);
  EXPECT_EQ(corners.At(5).loadOhms, 10000);
}

// ---- The capacitors ----

// The lowest response at `hz` over every combination of the supply's parts at either end (each
// resistor at `resistorPct`, each capacitor at `capacitorPct`): dB from each corner's mid-band
// gain.
double WorstDb(const CircuitValues& c, double resistorPct, double capacitorPct,
               const OpAmpModel& opAmp, double hz) {
  static double CircuitValues::*const kParts[] = {
      &CircuitValues::r1, &CircuitValues::r2, &CircuitValues::r3, &CircuitValues::r4,
      &CircuitValues::c1, &CircuitValues::c2, &CircuitValues::c3};
  std::vector<std::pair<double CircuitValues::*, double>> parts;
  for (const ListedPart& listed : Describe(c.mode).listed) {
    parts.push_back(
        {kParts[listed.place], (IsResistorPlace(listed.place) ? resistorPct : capacitorPct) / 100});
  }
  double worst = INFINITY;
  for (unsigned k = 0; k < (1u << parts.size()); ++k) {
    CircuitValues corner = c;
    for (std::size_t b = 0; b < parts.size(); ++b) {
      corner.*parts[b].first *= (k >> b & 1) != 0 ? 1 + parts[b].second : 1 - parts[b].second;
    }
    worst = std::min(
        worst, 20 * std::log10(std::abs(Response(corner, opAmp, hz)) / MidbandGain(corner, opAmp)));
  }
  return worst;
}

double CircuitValues::*const kCapacitorFields[] = {&CircuitValues::c1, &CircuitValues::c2,
                                                   &CircuitValues::c3};

struct CapacitorCase {
  const char* name;
  int requests;
  std::uint64_t seed;
  double capacitorPct;
  bool randomModel;
};
void PrintTo(const CapacitorCase& c, std::ostream* out) {
  *out << c.name;
}

class CapacitorChoiceRule : public ::testing::TestWithParam<CapacitorCase> {};

// With every part at either end of its tolerance, the response at fLow is at least -3.0103 dB
// from that corner's mid-band gain, and so it is with the parts at their values; each capacitor
// one step smaller, the others as chosen, it is not. Where the rule reports it can not be met
// while the parts at their values keep the line, no capacitors of the table meet it.
TEST_P(CapacitorChoiceRule, MeetsTheLineAndNoCapacitorCanBeOneStepSmaller) {
  const CapacitorCase& c = GetParam();
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests random(c.seed);
  const char* tolerances[] = {"1", "5", "10", "", "2"};
  int designed = 0, met = 0, failures = 0;
  DesignResult d;
  while (designed < c.requests) {
    OpAmpModel opAmp;
    if (c.randomModel) opAmp.a0 = random.Log(1000, 1e6), opAmp.gbwHz = random.Log(1e5, 1e8);
    const char* tolerance = tolerances[static_cast<int>(random.Unit() * 5)];
    if (!DesignOf(random.Next(tolerance), tables, Meet(opAmp, c.capacitorPct), d)) continue;
    ++designed;
    const double rPct = ResistorTolerancePct(d.state);
    const CircuitValues circuit = StandardCircuit(d.state, d.mode);
    const std::vector<double>& values = d.byPlace[4]->table->values;
    const auto fail = [&](const std::string& what) {
      if (++failures <= 5)
        ADD_FAILURE() << d.Supply().name << " fLow " << d.state.fLow << ": " << what;
    };
    const double nominal = DbFromMidband(circuit, opAmp, d.state.fLow);
    if (d.meet.flowMet) {
      ++met;
      if (!(nominal >= kLine)) fail("met, at its values " + std::to_string(nominal));
      const double worst = WorstDb(circuit, rPct, c.capacitorPct, opAmp, d.state.fLow);
      if (!(worst >= kLine)) fail("the worst corner gives " + std::to_string(worst));
      for (const PartField& part : d.Supply().capacitors) {
        const std::size_t record = d.byPlace[static_cast<std::size_t>(part.place)]->record;
        if (record == 0) continue;
        CircuitValues smaller = circuit;
        smaller.*kCapacitorFields[part.place - 4] = values[record - 1];
        const double db = WorstDb(smaller, rPct, c.capacitorPct, opAmp, d.state.fLow);
        if (!(db < kLine))
          fail(std::string(part.name) + " one step smaller still gives " + std::to_string(db));
      }
    } else if (nominal >= kLine) {
      // Every capacitor at the table's end, the ground leg's at each value in turn.
      CircuitValues top = circuit;
      top.c1 = top.c2 = values.back();
      const std::size_t legValues = d.Supply().capacitors.size() == 3 ? values.size() : 1;
      for (std::size_t m = 0; m < legValues; ++m) {
        if (legValues > 1) top.c3 = values[m];
        const double db = WorstDb(top, rPct, c.capacitorPct, opAmp, d.state.fLow);
        if (db >= kLine)
          fail("can be met: " + std::to_string(db) + " at C3 record " + std::to_string(m));
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GE(met, c.requests * 8 / 10);
}

INSTANTIATE_TEST_SUITE_P(Requests, CapacitorChoiceRule,
                         ::testing::Values(CapacitorCase{"Default", 10000, 201, 10, false},
                                           CapacitorCase{"FivePercent", 3000, 202, 5, false},
                                           CapacitorCase{"TwentyPercent", 3000, 203, 20, false},
                                           CapacitorCase{"OtherOpAmps", 3000, 204, 10, true}),
                         [](const ::testing::TestParamInfo<CapacitorCase>& info) {
                           return std::string(info.param.name);
                         });

// Near the line the corners themselves decide, as the report computes them, not the sections'
// product, which differs from them in the last places there: over a list of values a unit in
// the last place apart about the C1 that brings the worst corner to the line (and one value, a
// farad, for C2), the chosen C1 keeps the report's worst corner within the line and the value
// below it does not.
TEST(CapacitorChoice, TheCornersDecideAtTheLine) {
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests random(61);
  const OpAmpModel opAmp;
  DesignResult d;
  int checked = 0, failures = 0;
  while (checked < 40) {
    RandomRequests::Texts texts = random.Next("1");
    texts.mode = SupplyMode::Dual;
    if (!DesignOf(texts, tables, {}, d)) continue;
    const CircuitValues circuit = StandardCircuit(d.state, d.mode);
    const PartTolerances tolerances = UniformTolerances(ResistorTolerancePct(d.state), 10);
    const LowEdgeModel model(circuit, opAmp, tolerances, d.state.fLow);
    const double others = model.OutputPower(1) * model.AmplifierPower(0);
    if (!(others > kHalfPowerRatio * 1.01)) continue;
    ++checked;
    double low = 1e-15, high = 1;
    for (int i = 0; i < 200; ++i) {
      const double middle = std::sqrt(low * high);
      (model.InputPower(middle) * others < kHalfPowerRatio ? low : high) = middle;
    }
    std::vector<double> values;
    double v = high;
    for (int i = 0; i < 60; ++i) v = std::nextafter(v, 0.0);
    for (int i = 0; i < 120; ++i, v = std::nextafter(v, 1.0)) values.push_back(v);
    values.push_back(1);
    const CapacitorSet set =
        ChooseCapacitorsToMeet(circuit, values, opAmp, tolerances, d.state.fLow);
    const auto worst = [&](std::size_t c1) {
      CircuitValues c = circuit;
      c.c1 = values[c1], c.c2 = values[set.records[1]];
      return LowestAt(Corners(c, tolerances), opAmp, d.state.fLow).db;
    };
    const std::size_t c1 = set.records[0];
    if (!set.met || !(worst(c1) >= kHalfPowerDb) || (c1 > 0 && worst(c1 - 1) >= kHalfPowerDb)) {
      if (++failures <= 5) {
        ADD_FAILURE() << "fLow " << d.state.fLow << ": C1 record " << c1 << " of " << values.size()
                      << " gives " << worst(c1) << " dB, the one below "
                      << (c1 > 0 ? worst(c1 - 1) : 0);
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Of the sets that meet the line, the chosen one has the least total capacitance (a tie to the
// higher worst response, then to the lower C1, C2, C3), against every set whose capacitors sum
// to no more: C1 and C2 each raise the response (their sections pass more), so for each C1
// (and C3) the least C2 that meets the line is found by halving; C3 is tried at every value.
using SetKey = std::tuple<double, double, std::size_t, std::size_t, std::size_t>;
SetKey LeastSet(const DesignResult& d, const std::vector<double>& v, const OpAmpModel& opAmp,
                double capacitorPct, double bound) {
  const double rPct = ResistorTolerancePct(d.state);
  const CircuitValues circuit = StandardCircuit(d.state, d.mode);
  const std::size_t n = v.size();
  const bool leg = d.Supply().capacitors.size() == 3;
  std::tuple<double, double, std::size_t, std::size_t, std::size_t> best{INFINITY, 0, 0, 0, 0};
  const auto worst = [&](std::size_t i1, std::size_t i2, std::size_t i3) {
    CircuitValues c = circuit;
    c.c1 = v[i1], c.c2 = v[i2];
    if (leg) c.c3 = v[i3];
    return WorstDb(c, rPct, capacitorPct, opAmp, d.state.fLow);
  };
  for (std::size_t i3 = 0; i3 < (leg ? n : 1); ++i3) {
    const double third = leg ? static_cast<double>(v[i3]) : 0;
    if (third > bound) break;
    for (std::size_t i1 = 0; i1 < n && v[i1] + third <= bound; ++i1) {
      if (worst(i1, n - 1, i3) < kLine) continue;
      std::size_t low = 0, high = n - 1;  // the least C2 lies in [low, high]
      while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (worst(i1, middle, i3) >= kLine) {
          high = middle;
        } else {
          low = middle + 1;
        }
      }
      const double sum = static_cast<double>(v[i1]) + v[low] + third;
      const auto key = std::make_tuple(sum, -worst(i1, low, i3), i1, low, leg ? i3 : 0);
      if (key < best) best = key;
    }
  }
  return best;
}

struct LeastCase {
  const char* name;
  SupplyMode mode;
  int requests;
  std::uint64_t seed;
};
void PrintTo(const LeastCase& c, std::ostream* out) {
  *out << c.name;
}

class CapacitorTotal : public ::testing::TestWithParam<LeastCase> {};

TEST_P(CapacitorTotal, IsTheLeastOfEverySetThatMeetsTheLine) {
  const LeastCase& c = GetParam();
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests random(c.seed);
  const char* tolerances[] = {"1", "5", "10"};
  int compared = 0, differences = 0;
  DesignResult d;
  while (compared < c.requests) {
    RandomRequests::Texts texts = random.Next(tolerances[static_cast<int>(random.Unit() * 3)]);
    texts.mode = c.mode;
    if (!DesignOf(texts, tables, Meet(), d) || !d.meet.flowMet) continue;
    ++compared;
    const std::vector<double>& v = d.byPlace[4]->table->values;
    double chosen = 0;
    for (const PartField& part : d.Supply().capacitors) chosen += d.state.*part.standard;
    const auto least = LeastSet(d, v, {}, 10, chosen * (1 + 1e-9));
    std::size_t records[3] = {d.byPlace[4]->record, d.byPlace[5]->record,
                              d.Supply().capacitors.size() == 3 ? d.byPlace[6]->record : 0};
    if (std::get<2>(least) != records[0] || std::get<3>(least) != records[1] ||
        std::get<4>(least) != records[2]) {
      if (++differences <= 5) {
        ADD_FAILURE() << "fLow " << d.state.fLow << " load " << d.state.loadOhms << ": chose "
                      << v[records[0]] << " " << v[records[1]] << " " << v[records[2]] << " (sum "
                      << chosen << "), least " << v[std::get<2>(least)] << " "
                      << v[std::get<3>(least)] << " " << v[std::get<4>(least)] << " (sum "
                      << std::get<0>(least) << ")";
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// The same over lists of values spaced at random (5 to 40 of them, from 1 nF up), for the
// designs' resistors: the chosen set is the least of those that meet the line, or none meets.
TEST(CapacitorTotal, AnyListIsTheLeastOfEverySetThatMeetsTheLine) {
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests random(307);
  int compared = 0, met = 0, differences = 0;
  DesignResult d;
  while (compared < 60) {
    RandomRequests::Texts texts = random.Next("5");
    if (compared % 6 != 0) texts.mode = SupplyMode::Dual;  // the single supply costs 4 x more
    if (!DesignOf(texts, tables, {}, d)) continue;
    ++compared;
    const std::size_t size = 5 + static_cast<std::size_t>(random.Unit() * 36);
    std::vector<double> v;
    double value = random.Log(1e-10, 1e-8);
    for (std::size_t i = 0; i < size; ++i) v.push_back(value *= 1 + random.Log(0.05, 4));
    const CircuitValues circuit = StandardCircuit(d.state, d.mode);
    const PartTolerances tolerances = UniformTolerances(ResistorTolerancePct(d.state), 10);
    const CapacitorSet set = ChooseCapacitorsToMeet(circuit, v, {}, tolerances, d.state.fLow);
    const bool leg = set.count == 3;
    const auto least = LeastSet(d, v, {}, 10, INFINITY);
    if (!set.met) {
      if (std::get<0>(least) < INFINITY && ++differences <= 5) {
        ADD_FAILURE() << "not met, yet " << std::get<0>(least) << " F in all meets the line";
      }
      continue;
    }
    ++met;
    if (std::get<2>(least) != set.records[0] || std::get<3>(least) != set.records[1] ||
        std::get<4>(least) != (leg ? set.records[2] : 0)) {
      if (++differences <= 5) {
        ADD_FAILURE() << d.Supply().name << " fLow " << d.state.fLow << ": chose records "
                      << set.records[0] << " " << set.records[1] << " " << set.records[2]
                      << ", least " << std::get<2>(least) << " " << std::get<3>(least) << " "
                      << std::get<4>(least);
      }
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(met, compared / 3);
}

// The ground leg's power peaks against the op-amp's fall at fLow, at a C3 somewhere above the
// least of its ends' turns. Where a table has one value just below that turn and the next far
// above the peak, the one below is the nearer the peak, and no set may leave it out: with a
// slow op-amp (A0 1000, 10 kHz) the leg passes more than half the power there and about a third
// with the largest value, so only C3 at the lower value meets the line (the brute force, over the
// corners themselves, says which set).
TEST(CapacitorTotal, TheLegsPeakBetweenTwoValues) {
  TableSet tables(QUILLDEN_TEST_DATA_DIR);
  RandomRequests random(311);
  OpAmpModel slow;
  slow.a0 = 1e3, slow.gbwHz = 1e4;
  int compared = 0;
  DesignResult d;
  for (int tries = 0; tries < 5000 && compared < 6; ++tries) {
    RandomRequests::Texts texts = random.Next("5");
    texts.mode = SupplyMode::Single;
    if (!DesignOf(texts, tables, {}, d)) continue;
    const CircuitValues circuit = StandardCircuit(d.state, d.mode);
    const PartTolerances tolerances = UniformTolerances(ResistorTolerancePct(d.state), 10);
    const LowEdgeModel model(circuit, slow, tolerances, d.state.fLow);
    const double below = std::nextafter(model.Turns().risesBelow, 0.0), far = 1;
    if (!(model.AmplifierPower(below) > 0.6 && model.AmplifierPower(far) < 0.4)) continue;
    ++compared;
    const std::vector<double> v{below, far};
    const CapacitorSet set = ChooseCapacitorsToMeet(circuit, v, slow, tolerances, d.state.fLow);
    const auto least = LeastSet(d, v, slow, 10, INFINITY);
    ASSERT_LT(std::get<0>(least), INFINITY) << "fLow " << d.state.fLow << ": no set meets";
    EXPECT_TRUE(set.met) << "fLow " << d.state.fLow;
    EXPECT_EQ(std::make_tuple(set.records[0], set.records[1], set.records[2]),
              std::make_tuple(std::get<2>(least), std::get<3>(least), std::get<4>(least)))
        << "fLow " << d.state.fLow;
  }
  EXPECT_EQ(compared, 6);
}

INSTANTIATE_TEST_SUITE_P(Requests, CapacitorTotal,
                         ::testing::Values(LeastCase{"Dual", SupplyMode::Dual, 1000, 301},
                                           LeastCase{"Single1", SupplyMode::Single, 15, 302},
                                           LeastCase{"Single2", SupplyMode::Single, 15, 303},
                                           LeastCase{"Single3", SupplyMode::Single, 15, 304},
                                           LeastCase{"Single4", SupplyMode::Single, 15, 305}),
                         [](const ::testing::TestParamInfo<LeastCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quillden
