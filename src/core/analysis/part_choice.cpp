#include "core/analysis/part_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "core/analysis/corners.h"
#include "core/analysis/portable_math.h"
#include "core/analysis/verification.h"
#include "core/tables/nearest_standard_value.h"
#include "core/text/unit_text.h"

namespace quillden {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Where the rule can not be met: the least capacitance within this much of the best reachable.
constexpr double kReachableMarginDb = 0.01;

// A power this close to the half-power line is decided by the corners themselves (Corners,
// LowestAt), as the report computes them, rather than by the sections' product, which agrees
// with them to a few units in the last place.
constexpr double kCloseCall = 1e-9;

// The first of the ascending `values` not below `target`, and the first above it (0 for a NaN).
std::size_t FirstAtOrAbove(std::span<const double> values, double target) {
  return static_cast<std::size_t>(
      std::partition_point(values.begin(), values.end(), [&](double v) { return v < target; }) -
      values.begin());
}
std::size_t FirstAbove(std::span<const double> values, double target) {
  return static_cast<std::size_t>(
      std::partition_point(values.begin(), values.end(), [&](double v) { return v <= target; }) -
      values.begin());
}

// Whether both Rf, `below` and `above` the exact Rf (an end beyond the table: an infinity), give
// a pair error above `bestError`. The error of Rf against the exact Rf* is, with S = Rf + Rg and
// S* = Rf* + Rg,
//   |G(Rf) - G(Rf*)| / G(Rf*) = A0 Rg |Rf - Rf*| / ((S + A0 Rg) S*),
// compared here without a division. The best error is below 1 (the requested gain is above 1,
// Rf = Rg gives about 2, and each leg's nearest Rf does at least as well), so an absolute margin
// far above the few units in the last place either side rounds by leaves every tie to the exact
// comparison.
bool PlainlyWorse(double below, double above, double rg, double exact, double a0,
                  double bestError) {
  const double line = bestError + 1e-12;
  const double across = exact + rg;
  const auto worse = [&](double rf) {
    if (!(rf < kInfinity && rf > -kInfinity)) return true;  // no value on that side
    const double off = rf > exact ? rf - exact : exact - rf;
    return a0 * rg * off > line * ((rf + rg + a0 * rg) * across);
  };
  return worse(below) && worse(above);
}

}  // namespace

GroundLegWindow WindowAround(std::span<const double> values, double ideal) {
  const double low = ideal / std::sqrt(10.0), high = ideal * std::sqrt(10.0);
  const std::size_t n = values.size();
  GroundLegWindow window;
  window.first = FirstAtOrAbove(values, low);
  window.last = FirstAbove(values, high);
  if (!(window.first < window.last)) {
    // No value within: the one nearest the ideal value, a tie to the lower.
    std::size_t nearest = FirstAtOrAbove(values, ideal);
    if (nearest == n || (nearest > 0 && ideal - values[nearest - 1] <= values[nearest] - ideal)) {
      nearest = nearest == 0 ? 0 : nearest - 1;
    }
    window = {nearest, nearest + 1, true};
  }
  return window;
}

GainPair ChooseGainPair(std::span<const double> values, const GroundLegWindow& window, double ideal,
                        double requested, double a0) {
  const std::size_t n = values.size();
  const double inverse = 1 / requested;
  // The ratio Rf / Rg of the exact gain: 1 / (1 / gain - 1 / A0) - 1; none where the op-amp
  // can not reach the gain.
  const double fraction = 1 / requested - 1 / a0;
  const double ratio = fraction > 0 ? 1 / fraction - 1 : kInfinity;

  GainPair best;
  double bestError = kInfinity, bestDistance = kInfinity;
  // For each Rg the nearest Rf is the first whose gain reaches the requested one or the one
  // before it (a tie to the lower). The exact Rf, ratio x Rg, rises with Rg: one walk up the
  // values finds where it stands for every Rg, and the rounded gains move that a record either
  // way at most.
  std::size_t at = FirstAtOrAbove(values, ratio * values[window.first]);
  // Where the op-amp's gain is well above the requested one, the exact ratio is known to a few
  // units in the last place, and a leg whose two nearest Rf are plainly worse than the best so
  // far can be passed over without the gains' divisions.
  const bool screen = a0 >= 2 * requested;
  for (std::size_t leg = window.first; leg < window.last; ++leg) {
    const double rg = values[leg];
    const double exact = ratio * rg;
    while (at < n && values[at] < exact) ++at;
    if (screen && bestError < kInfinity &&
        PlainlyWorse(at > 0 ? values[at - 1] : -kInfinity, at < n ? values[at] : kInfinity, rg,
                     exact, a0, bestError)) {
      continue;
    }
    const auto gainOf = [&](std::size_t rf) { return NetworkGain(values[rf], rg, a0); };
    double above = at < n ? gainOf(at) : kInfinity;
    while (at < n && above < requested) {
      ++at;
      above = at < n ? gainOf(at) : kInfinity;
    }
    double below = at > 0 ? gainOf(at - 1) : -kInfinity;
    while (at > 0 && below >= requested) {
      --at, above = below;
      below = at > 0 ? gainOf(at - 1) : -kInfinity;
    }
    const double errorBelow = at > 0 ? PairError(below, requested, inverse) : kInfinity;
    const double errorAbove = at < n ? PairError(above, requested, inverse) : kInfinity;
    const bool takeBelow = errorBelow <= errorAbove;
    const double error = takeBelow ? errorBelow : errorAbove;
    const double distance = std::abs(rg - ideal);
    // Rg ascends: on a tie of both, the lower Rg stays.
    if (error < bestError || (error == bestError && distance < bestDistance)) {
      bestError = error, bestDistance = distance;
      best = {takeBelow ? at - 1 : at, leg, takeBelow ? below : above, false};
    }
  }
  // Below the chosen Rf, values whose gains are as near (the gain rounds to the same double)
  // tie with it: the lowest of them.
  const double rg = values[best.groundLeg];
  while (best.feedback > 0 && PairError(NetworkGain(values[best.feedback - 1], rg, a0), requested,
                                        inverse) == bestError) {
    --best.feedback;
  }
  const double exact = ratio * rg;
  best.feedbackOutside = !(exact >= values.front() && exact <= values.back());
  return best;
}

LowEdgeModel::LowEdgeModel(const CircuitValues& circuit, const OpAmpModel& opAmp,
                           const PartTolerances& tolerances, double fLow) {
  const auto low = [&](int place) { return 1 - tolerances[static_cast<std::size_t>(place)]; };
  const auto high = [&](int place) { return 1 + tolerances[static_cast<std::size_t>(place)]; };
  omega_ = 2 * std::numbers::pi * fLow;
  // What C1 sees is least with every resistor at its low end, and a high-pass's power least
  // with its capacitor at its low end.
  CircuitValues lowest = circuit;
  lowest.r1 *= low(kPlaceR1), lowest.r2 *= low(kPlaceR2);
  lowest.r3 *= low(kPlaceR3), lowest.r4 *= low(kPlaceR4);
  inputScale_ = omega_ * lowest.InputOhms() * low(kPlaceC1);
  outputScale_ = omega_ * circuit.loadOhms * low(kPlaceC2);
  // 1 / A(jw) = (1 + j f / pole) / A0.
  inverseA0_ = 1 / opAmp.a0;
  poleTerm_ = fLow / opAmp.PoleHz() / opAmp.a0;
  const SupplyDescriptor& supply = Describe(circuit.mode);
  const int rfPlace = supply.feedback->place, rgPlace = supply.groundLeg->place;
  const double rf = circuit.FeedbackOhms(), rg = circuit.GroundLegOhms();
  for (std::size_t k = 0; k < 4; ++k) {
    feedback_[k] = rf * ((k & 1) != 0 ? high(rfPlace) : low(rfPlace));
    groundLeg_[k] = rg * ((k & 2) != 0 ? high(rgPlace) : low(rgPlace));
    midband_[k] = NetworkGain(feedback_[k], groundLeg_[k], opAmp.a0);
  }
  switch (circuit.mode) {
    case SupplyMode::Dual:
      legHasCapacitor_ = false;
      break;
    case SupplyMode::Single:
      // Either end of C3 may give the lower power: the larger lowers the response where fLow
      // lies above the peak it makes against the op-amp's fall.
      legHasCapacitor_ = true;
      legLow_ = low(kPlaceC3), legHigh_ = high(kPlaceC3);
      break;
  }
}

double LowEdgeModel::AmplifierPower(double c3) const {
  // The ground leg Rg - jX; the fraction fed back F = (Rg - jX) / (Rf + Rg - jX); the closed
  // loop 1 / (1 / A + F), against its mid-band gain: the power 1 / (|1 / A + F| Gmid)^2.
  double largest = 0;
  for (const double end : {legLow_, legHigh_}) {
    const double x = legHasCapacitor_ ? 1 / (omega_ * c3 * end) : 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const double inverseLoop =
          InverseLoopPower(feedback_[k], groundLeg_[k], x, inverseA0_, poleTerm_);
      largest = std::max(largest, inverseLoop * (midband_[k] * midband_[k]));
    }
    if (!legHasCapacitor_) break;  // no C3: one reactance, 0
  }
  return 1 / largest;
}

LowEdgeModel::LegTurns LowEdgeModel::Turns() const {
  if (!legHasCapacitor_) return {kInfinity, kInfinity};
  // With C3 falling from the largest, F(X) = c + r e^(-2i atan(S / X)) (S = Rf + Rg, c and r
  // as in AmplifierPowerBound) comes nearest -1 / A where the angle from c has turned by
  // atan(imag / real) of c + 1 / A past the real axis: at X = S tan(that / 2). Below the least
  // such C3 over every end of the network and of C3 itself, every end's power, and so the lowest
  // of them, rises with C3; above the most, every one falls.
  double least = kInfinity, most = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const double sum = feedback_[k] + groundLeg_[k];
    const double centre = (1 + groundLeg_[k] / sum) / 2;
    // tan(atan(u) / 2) = u / (1 + sqrt(1 + u^2))
    const double u = poleTerm_ / (inverseA0_ + centre);
    const double farads = 1 / (omega_ * sum * (u / (1 + std::sqrt(1 + u * u))));
    least = std::min(least, farads / legHigh_), most = std::max(most, farads / legLow_);
  }
  return {least, most};
}

double LowEdgeModel::AmplifierPowerBound() const {
  // As C3 goes from the largest to none, the fraction fed back F runs on the circle through
  // Rg / (Rf + Rg) and 1 centred on the real axis; |1 / A + F| is at least the distance from
  // -1 / A to that circle.
  double most = kInfinity;
  for (std::size_t k = 0; k < 4; ++k) {
    const double b = groundLeg_[k] / (feedback_[k] + groundLeg_[k]);
    const double centre = (1 + b) / 2, radius = (1 - b) / 2;
    const double across = inverseA0_ + centre;  // near 1: no overflow to guard against
    const double distance = std::sqrt(across * across + poleTerm_ * poleTerm_) - radius;
    most = std::min(most, 1 / (distance * distance * midband_[k] * midband_[k]));
  }
  return most;
}

double LowEdgeModel::LegCapacitanceNear(double power) const {
  constexpr std::size_t kHighestGain = 1;  // Rf at its high end, Rg at its low end
  const double g0 = 1 + feedback_[kHighestGain] / groundLeg_[kHighestGain];
  const double floor = 1 / (g0 * g0);
  if (!(power > floor)) return 0;
  if (!(power < 1)) return kInfinity;
  return std::sqrt((power - floor) / (1 - power)) / (omega_ * groundLeg_[kHighestGain] * legLow_);
}

namespace {

// The search for the capacitors: records by slot (C1, C2, C3), each set that meets the line
// compared by its total capacitance. A set meets the line with the product of its sections'
// powers; raising any capacitor only raises it, which bounds the search: a capacitor's least
// record with the others at the table's end is the least it can have in any set.
class CapacitorSearch {
 public:
  // The slots of a set: C1's, C2's and C3's (the dual supply's leg slot holds no capacitor).
  enum Slot : std::size_t { kInput = 0, kLoad = 1, kLeg = 2 };

  CapacitorSearch(const CircuitValues& circuit, std::span<const double> capacitors,
                  const OpAmpModel& opAmp, const PartTolerances& tolerances, double fLow)
      : model_(circuit, opAmp, tolerances, fLow),
        values_(capacitors),
        circuit_(circuit),
        opAmp_(opAmp),
        tolerances_(tolerances),
        fLow_(fLow),
        slots_(model_.LegHasCapacitor() ? 3 : 2),
        halfPower_(kHalfPowerRatio) {
    ampKnown_.fill(0);
  }

  CapacitorSet Run() {
    const std::size_t n = values_.size();
    const std::size_t last = n - 1;
    Slots top{last, last, slots_ == 3 ? last : 0};
    CapacitorSet set;
    set.count = slots_;
    if (!Meets(top) && slots_ == 3) {
      // The ground leg's power peaks at the C3 that lifts the response against the op-amp's
      // own fall at fLow, below the table's end: between the C3 up to which every end's power
      // rises and the C3 from which every one falls. Below the first turn the power rises, so
      // of those records the last is the highest, and the peak may lie nearer it than the next;
      // above the second it falls, so the first record there is the highest of those.
      const LowEdgeModel::LegTurns turns = model_.Turns();
      const std::size_t from = FirstAtOrAbove(values_, turns.risesBelow);
      const std::size_t to = std::min(n - 1, FirstAtOrAbove(values_, turns.fallsAbove));
      for (std::size_t m = from > 0 ? from - 1 : 0; m <= to; ++m) {
        if (Amplifier(m) > Amplifier(top[kLeg])) top[kLeg] = m;
      }
    }
    if (!Meets(top)) {
      // The best the table reaches, less a margin, is the line to meet.
      reachable_ = true;
      target_ = Power(top) * PortableExp10(-kReachableMarginDb / 10);
      set.met = false;
    }
    Pick best;
    if (slots_ == 2) {
      SearchPair(best, kLeg, 0, {n, n});  // the dual supply's leg holds no capacitor
    } else {
      // C3 in the outer loop, C1 and C2 searched as a pair for each of its values: the pair
      // search needs sections whose power rises with their capacitor, and the ground leg's
      // does only up to some C3 (beyond it, near the op-amp's band, it falls a little). Every
      // set has at least the C1 and C2 that meet the line with the other at the table's end
      // and the leg at the most any C3 gives it.
      const double legMost = model_.AmplifierPowerBound();
      const double others = values_[AtLeast(kInput, legMost)] + values_[AtLeast(kLoad, legMost)];
      std::size_t first = Least(kLeg, {last, last, 0});
      if (first == n) {  // the guess lay above the C3 that meet the line: from the start
        for (first = 0; first < n && !Meets({last, last, first}); ++first) {
        }
      }
      // The least C1 and C2 fall as C3 rises while the leg's power rises: each the hint for
      // the next.
      std::array<std::size_t, 2> hints{n, n};
      for (std::size_t m = first; m < n; ++m) {
        if (Beyond(values_[m] + others, best)) break;
        if (m > first && Amplifier(m) < Amplifier(m - 1)) hints = {n, n};
        hints = SearchPair(best, kLeg, m, hints);
      }
    }
    if (!(best.sum < kInfinity)) best.at = top;  // not reached: the top set always meets
    for (std::size_t s = 0; s < slots_; ++s) set.records[s] = best.at[s];
    return set;
  }

 private:
  using Slots = std::array<std::size_t, 3>;
  struct Pick {
    Slots at{};
    double sum = kInfinity;
    double power = 0;
  };

  // Past every set that could still be better than `best`: `bound` sums a least value for each
  // slot in the order a set's sum takes them (C1, C2, then C3), and a rounded sum never falls
  // as a term rises, so no later set's sum comes to it.
  static bool Beyond(double bound, const Pick& best) { return bound > best.sum; }

  static bool Better(const Pick& a, const Pick& b) {
    if (a.sum != b.sum) return a.sum < b.sum;
    if (a.power != b.power) return a.power > b.power;
    return a.at < b.at;
  }

  double Amplifier(std::size_t c3) {
    if (slots_ == 2) {
      if (ampFixed_ < 0) ampFixed_ = model_.AmplifierPower(0);
      return ampFixed_;
    }
    if (c3 >= kKnownRecords) return model_.AmplifierPower(values_[c3]);
    std::uint64_t& word = ampKnown_[c3 / 64];
    const std::uint64_t bit = std::uint64_t{1} << (c3 % 64);
    if ((word & bit) == 0) {
      ampAt_[c3] = model_.AmplifierPower(values_[c3]);
      word |= bit;
    }
    return ampAt_[c3];
  }

  // Each slot's section's power with its capacitor at `record`.
  double SlotPower(std::size_t slot, std::size_t record) {
    switch (slot) {
      case kInput:
        return model_.InputPower(values_[record]);
      case kLoad:
        return model_.OutputPower(values_[record]);
      default:
        return Amplifier(record);
    }
  }

  double Power(const Slots& at) {
    return model_.InputPower(values_[at[kInput]]) * model_.OutputPower(values_[at[kLoad]]) *
           Amplifier(at[kLeg]);
  }

  // The product of the powers of every slot but `slot` (the dual supply's amplifier among
  // them).
  double Others(std::size_t slot, const Slots& at) {
    double others = 1;
    for (std::size_t s = 0; s < 3; ++s) {
      if (s != slot) others *= SlotPower(s, at[s]);
    }
    return others;
  }

  bool Meets(const Slots& at) { return MeetsWith(Power(at), at); }

  // Whether the set `at`, whose sections give `power`, meets the line.
  bool MeetsWith(double power, const Slots& at) {
    if (reachable_) return power >= target_;
    if (power > halfPower_ * (1 + kCloseCall)) return true;
    if (power < LeastAccepted()) return false;
    CircuitValues c = circuit_;
    c.c1 = values_[at[kInput]], c.c2 = values_[at[kLoad]];
    if (slots_ == 3) c.c3 = values_[at[kLeg]];
    return LowestAt(Corners(c, tolerances_), opAmp_, fLow_).db >= kHalfPowerDb;
  }

  double Line() const { return reachable_ ? target_ : halfPower_; }

  // No set whose sections' product lies below this meets the line: MeetsWith refuses it without
  // asking the corners (the reachable line it compares exactly, and this lies below it).
  double LeastAccepted() const { return Line() * (1 - kCloseCall); }

  // A first guess at the least record of `slot` with the others giving `others`, from the
  // power that slot's section must reach.
  std::size_t Guess(std::size_t slot, double others) {
    const std::size_t n = values_.size();
    const double needed = Line() / others;
    if (!(needed < 1)) return n - 1;
    if (slot == kLeg)
      return std::min(n - 1, FirstAtOrAbove(values_, model_.LegCapacitanceNear(needed)));
    // A high-pass of power p = x^2 / (1 + x^2) needs x = sqrt(p / (1 - p)).
    const double x = std::sqrt(needed / (1 - needed));
    const double farads = x / (slot == kInput ? model_.InputScale() : model_.OutputScale());
    return std::min(n - 1, FirstAtOrAbove(values_, farads));
  }

  // The least record of `slot` that meets the line with the others as `at`; values_.size()
  // where none does. `hint`, where below values_.size(), is a record known to meet it.
  std::size_t Least(std::size_t slot, Slots at, std::size_t hint = SIZE_MAX) {
    const std::size_t n = values_.size();
    const double others = Others(slot, at);
    const auto meets = [&](std::size_t record) {
      at[slot] = record;
      return MeetsWith(SlotPower(slot, record) * others, at);
    };
    const bool known = hint < n;
    std::size_t i = known ? hint : Guess(slot, others);
    const std::size_t start = i;
    while (i > 0 && meets(i - 1)) --i;
    if (i == start && !known) {
      while (i < n && !meets(i)) ++i;
    }
    return i;
  }

  // The least record of C1 or C2 (`slot`) that can meet the line in any set: with the other at
  // the table's end and the ground leg at no more than `legMost`, the section must still give
  // LeastAccepted. That lies far below the line against the few units in the last place by which
  // `legMost` and the inversion here round, so no record below it meets.
  std::size_t AtLeast(std::size_t slot, double legMost) const {
    const std::size_t n = values_.size();
    const double other =
        slot == kInput ? model_.OutputPower(values_[n - 1]) : model_.InputPower(values_[n - 1]);
    const double needed = LeastAccepted() / (other * legMost);
    if (!(needed < 1)) return n - 1;
    const double x = std::sqrt(needed / (1 - needed));
    const double farads = x / (slot == kInput ? model_.InputScale() : model_.OutputScale());
    return std::min(n - 1, FirstAtOrAbove(values_, farads));
  }

  // The best set with slot `fixed` at record `m` (for the dual supply the leg's slot, which
  // holds no capacitor), against `best`. `hints` are the least records of the other two
  // slots, in slot order, each with the other at the table's end, that meet the line with
  // `fixed` one record lower (or values_.size()); gives them for `m`, or values_.size() where
  // none meet it.
  std::array<std::size_t, 2> SearchPair(Pick& best, std::size_t fixed, std::size_t m,
                                        std::array<std::size_t, 2> hints) {
    const std::size_t n = values_.size();
    const std::size_t a = fixed == kInput ? kLoad : kInput, b = fixed == kLeg ? kLoad : kLeg;
    Slots base{};
    base[fixed] = m;
    Slots probe = base;
    probe[b] = n - 1;
    const std::size_t leastA = Least(a, probe, hints[0]);
    probe = base;
    probe[a] = n - 1;
    const std::size_t leastB = Least(b, probe, hints[1]);
    if (leastA == n || leastB == n) return {n, n};
    const double third = slots_ == 3 ? values_[m] : 0;
    // The larger one outer: its steps end the search soonest. The inner one's least record
    // falls as the outer one rises: each the hint for the next.
    const bool aOuter = values_[leastA] >= values_[leastB];
    const std::size_t outer = aOuter ? a : b, inner = aOuter ? b : a;
    const std::size_t innerLeast = aOuter ? leastB : leastA;
    std::size_t hint = SIZE_MAX;
    for (std::size_t o = aOuter ? leastA : leastB; o < n; ++o) {
      if (Beyond(values_[o] + values_[innerLeast] + third, best)) break;
      Slots at = base;
      at[outer] = o;
      at[inner] = Least(inner, at, hint);
      if (at[inner] == n) continue;
      hint = at[inner];
      Pick pick;
      pick.at = at;
      pick.sum = values_[at[kInput]] + values_[at[kLoad]] + (slots_ == 3 ? values_[at[kLeg]] : 0);
      pick.power = Power(at);
      if (Better(pick, best)) best = pick;
    }
    return {leastA, leastB};
  }

  LowEdgeModel model_;
  std::span<const double> values_;
  CircuitValues circuit_;
  OpAmpModel opAmp_;
  PartTolerances tolerances_;
  double fLow_;
  std::size_t slots_;
  double halfPower_;
  bool reachable_ = false;
  double target_ = 0;
  double ampFixed_ = -1;
  // The amplifier's power by C3's record, where ampKnown_ has its bit (for the first
  // kKnownRecords records; any beyond are computed each time).
  static constexpr std::size_t kKnownRecords = 4096;
  std::array<std::uint64_t, kKnownRecords / 64> ampKnown_;
  std::array<double, kKnownRecords> ampAt_;
};

}  // namespace

CapacitorSet ChooseCapacitorsToMeet(const CircuitValues& circuit, std::span<const double> values,
                                    const OpAmpModel& opAmp, const PartTolerances& tolerances,
                                    double fLow) {
  CapacitorSearch search(circuit, values, opAmp, tolerances, fLow);
  return search.Run();
}

void ChoosePartsToMeet(DesignResult& result, const LoadedTable& resistors,
                       const LoadedTable& capacitors) {
  DesignState& s = result.state;
  const SupplyDescriptor& supply = result.Supply();
  const PartRules& rules = result.rules;
  std::array<float, kComponentPlaces> before{};
  for (const ListedPart& listed : supply.listed) {
    before[static_cast<std::size_t>(listed.place)] = s.*listed.part->standard;
  }
  unsigned chosen = 0;  // a bit for each place the rule chose

  const PartField& feedback = *supply.feedback;
  const PartField& leg = *supply.groundLeg;
  const double ideal = s.*leg.ideal;
  const std::span<const double> table = resistors.values;
  const GroundLegWindow window = WindowAround(table, ideal);
  const GainPair pair = ChooseGainPair(table, window, ideal, s.gain, rules.opAmp.a0);
  result.SetStandard(leg, resistors, pair.groundLeg, window.outside);
  result.SetStandard(feedback, resistors, pair.feedback, pair.feedbackOutside);
  chosen |= 1u << leg.place | 1u << feedback.place;
  switch (result.mode) {
    case SupplyMode::Dual: {
      // R1 (supply.resistors[0]) the value nearest what the (-) input sees, R2 || R3.
      const double rf = s.*feedback.standard, rg = s.*leg.standard;
      const StandardValue bias =
          NearestStandardValue(resistors.index, static_cast<float>(rf * rg / (rf + rg)));
      const PartField& r1 = supply.resistors[0];
      result.SetStandard(r1, resistors, static_cast<std::size_t>(bias.record - 1),
                         bias.outsideTable);
      chosen |= 1u << r1.place;
      break;
    }
    case SupplyMode::Single:
      break;  // the divider stays R1 = R2
  }

  // A stock list's parts may differ in tolerance: the search takes the chosen resistors' own,
  // and designs for the largest of every capacitor it may choose.
  PartTolerancePercents percents = result.TolerancePercents();
  const double capacitorPct = capacitors.LargestTolerancePct(rules.capacitorTolerancePct);
  for (const PartField& part : supply.capacitors) {
    percents[static_cast<std::size_t>(part.place)] = capacitorPct;
  }
  const CapacitorSet set =
      ChooseCapacitorsToMeet(StandardCircuit(s, result.mode), capacitors.values, rules.opAmp,
                             TolerancesOf(percents), s.fLow);
  for (std::size_t i = 0; i < supply.capacitors.size(); ++i) {
    const PartField& part = supply.capacitors[i];
    result.SetStandard(part, capacitors, set.records[i], false);
    chosen |= 1u << part.place;
  }
  result.meet.flowMet = set.met;
  for (const ListedPart& listed : supply.listed) {
    if ((chosen >> listed.place & 1) == 0 || listed.part->place != listed.place) continue;
    result.meet.chosen[result.meet.count++] = {
        listed.name, before[static_cast<std::size_t>(listed.place)], s.*listed.part->standard};
  }
}

void AddPartChoiceWarnings(VerificationReport& report, const DesignResult& result) {
  switch (result.rules.parts) {
    case PartRule::Nearest:
      return;
    case PartRule::Meet:
      break;
  }
  if (result.meet.flowMet) return;
  report.warnings.push_back(
      {"cannot-meet-flow", "No capacitors of the table keep fLow (" + HertzText(result.state.fLow) +
                               ") within the band at every corner: the worst corner reaches " +
                               Figure(report.worstCaseAtFLowDb, "%.3f") + " dB, below the " +
                               Figure(kHalfPowerDb, "%.4f") + " dB line."});
}

}  // namespace quillden
