#include "core/analysis/part_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "core/analysis/corners.h"
#include "core/analysis/verification.h"
#include "core/tables/nearest_standard_value.h"
#include "core/text/unit_text.h"

namespace quillden {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Where the rule can not be met: the least capacitance within this much of the best reachable.
constexpr double kReachableMarginDb = 0.01;

// A power this close to the half-power line is decided by the corners themselves
// (CornersOfLowEdge, LowestAt), as the report computes them, rather than by the sections'
// product, which agrees with them to a few units in the last place.
constexpr double kCloseCall = 1e-9;

// The most ground-leg values the pair search sifts without a division (a decade of a table of
// the largest size); a wider window is searched pair by pair.
constexpr std::size_t kMaxWindow = StandardValueTable::kMaxRecords;

// The first of the n ascending `values` that `before` no longer puts before `target` (n where
// none), by halving without a jump on each comparison, which a random target would make the
// processor guess wrong half the time.
template <typename Value, typename Before>
std::size_t FirstNotBefore(const Value* values, std::size_t n, double target, Before before) {
  const Value* base = values;
  std::size_t length = n;
  while (length > 1) {
    const std::size_t half = length / 2;
    base += static_cast<std::size_t>(before(static_cast<double>(base[half - 1]), target)) * half;
    length -= half;
  }
  if (n > 0 && before(static_cast<double>(*base), target)) ++base;
  return static_cast<std::size_t>(base - values);
}

// The first value not below `target`, and the first above it.
template <typename Value>
std::size_t FirstAtOrAbove(const Value* values, std::size_t n, double target) {
  return FirstNotBefore(values, n, target, [](double v, double t) { return v < t; });
}
template <typename Value>
std::size_t FirstAbove(const Value* values, std::size_t n, double target) {
  return FirstNotBefore(values, n, target, [](double v, double t) { return v <= t; });
}

}  // namespace

GroundLegWindow WindowAround(std::span<const float> values, float ideal) {
  const double centre = ideal;
  const double low = centre / std::sqrt(10.0), high = centre * std::sqrt(10.0);
  const std::size_t n = values.size();
  GroundLegWindow window;
  window.first = FirstAtOrAbove(values.data(), n, low);
  window.last = FirstAbove(values.data(), n, high);
  if (!(window.first < window.last)) {
    // No value within: the one nearest the ideal value, a tie to the lower.
    std::size_t nearest = FirstAtOrAbove(values.data(), n, centre);
    if (nearest == n || (nearest > 0 && centre - values[nearest - 1] <= values[nearest] - centre)) {
      nearest = nearest == 0 ? 0 : nearest - 1;
    }
    window = {nearest, nearest + 1, true};
  }
  return window;
}

GainPair ChooseGainPair(std::span<const float> values, std::span<const double> paddedLogs,
                        const GroundLegWindow& window, float ideal, double requested, double a0) {
  const std::size_t n = values.size();
  const double inverse = 1 / requested;
  // The ratio Rf / Rg of the exact gain: 1 / (1 / gain - 1 / A0) - 1; none where the op-amp
  // can not reach the gain.
  const double fraction = 1 / requested - 1 / a0;
  const double ratio = fraction > 0 ? 1 / fraction - 1 : kInfinity;

  GainPair best;
  double bestError = kInfinity, bestDistance = kInfinity;
  // The best Rf for one Rg, against the best so far: the gain rises with Rf, so the nearest is
  // the first Rf whose gain reaches the requested one or the one before it (a tie to the lower).
  const auto consider = [&](std::size_t leg, std::size_t at) {
    // `at`: where the exact Rf would stand, or near it.
    const double rg = values[leg];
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
    const double distance = std::abs(rg - static_cast<double>(ideal));
    // Rg ascends: on a tie of both, the lower Rg stays.
    if (error < bestError || (error == bestError && distance < bestDistance)) {
      bestError = error, bestDistance = distance;
      best = {takeBelow ? at - 1 : at, leg, takeBelow ? below : above, false};
    }
  };

  // Most Rg are out of the running, and a sum of logarithms tells which without a division:
  // with d = ln Rf - ln Rg - ln(ratio), the relative error grows with |d| on either side of 0,
  // at about `slope` per unit of d. Only the Rg whose nearest Rf above or below comes within
  // `margin` of the best d on that side can hold the best pair; those are searched exactly. The
  // margin is far wider than the logarithms' rounding, and wide enough that any pair left out
  // is worse by more than the rounding of the gains compared.
  const double k = (1 + ratio) / (1 + ratio + a0);
  const double slope = (1 - k) * ratio / (1 + ratio);
  const double margin = 1e-12 + 1e-14 / slope;
  const std::size_t legs = window.last - window.first;
  if (!(ratio < kInfinity && std::isfinite(margin) && paddedLogs.size() == n + 2 &&
        legs <= kMaxWindow)) {
    for (std::size_t leg = window.first; leg < window.last; ++leg) {
      consider(leg, FirstAtOrAbove(values.data(), n, ratio * values[leg]));
    }
  } else {
    const double* logs = paddedLogs.data() + 1;  // logs[-1] -infinity, logs[n] +infinity
    const double lnRatio = std::log(ratio);
    std::array<double, kMaxWindow> up, down;
    std::array<std::uint16_t, kMaxWindow> place;
    // Four stretches of the window walked side by side: in each, the first Rf at or above the
    // target moves on by a step or two from one Rg to the next, counted without a jump the
    // processor would have to guess; the four walks do not wait for each other.
    constexpr std::size_t kWalks = 4;
    std::array<std::size_t, kWalks> from{}, to{}, at{};
    std::array<double, kWalks> bestUp{}, bestDown{};
    const std::size_t walks = legs < 2 * kWalks ? 1 : kWalks;
    std::size_t steps = 0;
    for (std::size_t w = 0; w < walks; ++w) {
      from[w] = w * legs / walks, to[w] = (w + 1) * legs / walks;
      steps = std::max(steps, to[w] - from[w]);
      at[w] = FirstAtOrAbove(logs, n, logs[window.first + from[w]] + lnRatio);
      bestUp[w] = bestDown[w] = kInfinity;
    }
    const auto walk = [&](std::size_t w, std::size_t step) {
      const std::size_t i = std::min(from[w] + step, to[w] - 1);  // the last again, harmlessly
      const double target = logs[window.first + i] + lnRatio;
      std::size_t a = at[w];
      a += logs[a] < target;
      a += logs[a] < target;
      while (logs[a] < target) ++a;
      at[w] = a;
      place[i] = static_cast<std::uint16_t>(a);
      up[i] = logs[a] - target;
      down[i] = target - logs[a - 1];
      bestUp[w] = std::min(bestUp[w], up[i]);
      bestDown[w] = std::min(bestDown[w], down[i]);
    };
    if (walks == 1) {
      for (std::size_t step = 0; step < steps; ++step) walk(0, step);
    } else {
      for (std::size_t step = 0; step < steps; ++step) {
        walk(0, step), walk(1, step), walk(2, step), walk(3, step);
      }
    }
    double leastUp = kInfinity, leastDown = kInfinity;
    for (std::size_t w = 0; w < walks; ++w) {
      leastUp = std::min(leastUp, bestUp[w]), leastDown = std::min(leastDown, bestDown[w]);
    }
    for (std::size_t i = 0; i < legs; ++i) {
      if (up[i] <= leastUp + margin || down[i] <= leastDown + margin) {
        consider(window.first + i, place[i]);
      }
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
                           double resistorTolerancePct, double capacitorTolerancePct, double fLow)
    : mode_(circuit.mode) {
  const double t = resistorTolerancePct / 100;
  capacitorLow_ = 1 - capacitorTolerancePct / 100;
  omega_ = 2 * std::numbers::pi * fLow;
  // What C1 sees is least with every resistor at its low end.
  CircuitValues low = circuit;
  for (double* r : {&low.r1, &low.r2, &low.r3, &low.r4}) *r *= 1 - t;
  inputScale_ = omega_ * low.InputOhms() * capacitorLow_;
  outputScale_ = omega_ * circuit.loadOhms * capacitorLow_;
  // 1 / A(jw) = (1 + j f / pole) / A0.
  inverseA0_ = 1 / opAmp.a0;
  poleTerm_ = fLow / opAmp.PoleHz() / opAmp.a0;
  const double rf = circuit.FeedbackOhms(), rg = circuit.GroundLegOhms();
  for (std::size_t k = 0; k < 4; ++k) {
    feedback_[k] = rf * ((k & 1) != 0 ? 1 + t : 1 - t);
    groundLeg_[k] = rg * ((k & 2) != 0 ? 1 + t : 1 - t);
    midband_[k] = NetworkGain(feedback_[k], groundLeg_[k], opAmp.a0);
  }
  switch (mode_) {
    case SupplyMode::Dual:
      legHasCapacitor_ = false;
      break;
    case SupplyMode::Single:
      legHasCapacitor_ = true;
      break;
  }
}

double LowEdgeModel::AmplifierPower(double c3) const {
  // The ground leg Rg - jX; the fraction fed back F = (Rg - jX) / (Rf + Rg - jX); the closed
  // loop 1 / (1 / A + F), against its mid-band gain.
  const double x = legHasCapacitor_ ? 1 / (omega_ * c3 * capacitorLow_) : 0;
  double lowest = kInfinity;
  for (std::size_t k = 0; k < 4; ++k) {
    const double rf = feedback_[k], rg = groundLeg_[k], sum = rf + rg;
    const double d = sum * sum + x * x;
    const double re = inverseA0_ + (rg * sum + x * x) / d;
    const double im = poleTerm_ - x * rf / d;
    const double power = 1 / ((re * re + im * im) * (midband_[k] * midband_[k]));
    lowest = std::min(lowest, power);
  }
  return lowest;
}

double LowEdgeModel::AmplifierPowerBound() const {
  // As C3 goes from the largest to none, the fraction fed back F runs on the circle through
  // Rg / (Rf + Rg) and 1 centred on the real axis; |1 / A + F| is at least the distance from
  // -1 / A to that circle.
  double most = kInfinity;
  for (std::size_t k = 0; k < 4; ++k) {
    const double b = groundLeg_[k] / (feedback_[k] + groundLeg_[k]);
    const double centre = (1 + b) / 2, radius = (1 - b) / 2;
    const double distance = std::hypot(inverseA0_ + centre, poleTerm_) - radius;
    most = std::min(most, 1 / (distance * distance * midband_[k] * midband_[k]));
  }
  return most * (1 + 1e-9);  // above the rounding of AmplifierPower
}

double LowEdgeModel::LegCapacitanceNear(double power) const {
  // feedback_[1] and groundLeg_[1]: Rf at its high end, Rg at its low end.
  const double g0 = 1 + feedback_[1] / groundLeg_[1];
  const double floor = 1 / (g0 * g0);
  if (!(power > floor)) return 0;
  if (!(power < 1)) return kInfinity;
  return std::sqrt((power - floor) / (1 - power)) / (omega_ * groundLeg_[1] * capacitorLow_);
}

namespace {

// The search for the capacitors: records by slot (C1, C2, C3), each set that meets the line
// compared by its total capacitance. A set meets the line with the product of its sections'
// powers; raising any capacitor only raises it, which bounds the search: a capacitor's least
// record with the others at the table's end is the least it can have in any set.
class CapacitorSearch {
 public:
  CapacitorSearch(const CircuitValues& circuit, std::span<const float> values,
                  const OpAmpModel& opAmp, double resistorTolerancePct,
                  double capacitorTolerancePct, double fLow)
      : model_(circuit, opAmp, resistorTolerancePct, capacitorTolerancePct, fLow),
        values_(values),
        circuit_(circuit),
        opAmp_(opAmp),
        resistorTolerancePct_(resistorTolerancePct),
        capacitorTolerancePct_(capacitorTolerancePct),
        fLow_(fLow),
        slots_(model_.LegHasCapacitor() ? 3 : 2),
        halfPower_(std::pow(10.0, kHalfPowerDb / 10)) {
    ampKnown_.fill(0);
  }

  CapacitorSet Run() {
    const std::size_t n = values_.size();
    const std::size_t last = n - 1;
    Slots top{last, last, slots_ == 3 ? last : 0};
    CapacitorSet set;
    set.count = slots_;
    if (!Meets(top) && slots_ == 3) {
      // Near the op-amp's band the ground leg's power peaks at some C3 below the table's end.
      for (std::size_t m = 0; m < n; ++m) {
        if (Amplifier(m) > Amplifier(top[2])) top[2] = m;
      }
    }
    if (!Meets(top)) {
      // The best the table reaches, less a margin, is the line to meet.
      reachable_ = true;
      target_ = Power(top) * std::pow(10.0, -kReachableMarginDb / 10);
      set.met = false;
    }
    Pick best;
    if (slots_ == 2) {
      SearchPair(best, 0, {n, n});
    } else {
      // C3 in the outer loop: the ground leg's power need not rise with C3 all the way (it
      // falls a little towards the table's end near the op-amp's band), while C1's and C2's do,
      // which the pair search needs. Every set has at least the C1 and C2 that meet the line
      // with the other at the table's end and the ground leg at the most it can give.
      const double legMost = model_.AmplifierPowerBound();
      const double leastPair =
          static_cast<double>(values_[AtLeast(0, legMost)]) + values_[AtLeast(1, legMost)];
      std::size_t first = Least(2, {last, last, 0});
      if (first == n) {  // the guess lay above the C3 that meet the line: look from the start
        for (first = 0; first < n && !Meets({last, last, first}); ++first) {
        }
      }
      // The least C1 and C2 with C3 at m fall as m rises while the ground leg's power rises:
      // each the hint for the next.
      std::array<std::size_t, 2> hints{n, n};
      for (std::size_t m = first; m < n; ++m) {
        if (Beyond(values_[m] + leastPair, best)) break;
        if (m > first && Amplifier(m) < Amplifier(m - 1)) hints = {n, n};
        hints = SearchPair(best, m, hints);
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

  // Past every set that could still be better than `best` (a bound of a sum that may differ
  // from the sets' own sums in the last place only).
  static bool Beyond(double bound, const Pick& best) { return bound > best.sum * (1 + 1e-12); }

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
    std::uint64_t& word = ampKnown_[c3 / 64];
    const std::uint64_t bit = std::uint64_t{1} << (c3 % 64);
    if ((word & bit) == 0) {
      ampAt_[c3] = model_.AmplifierPower(values_[c3]);
      word |= bit;
    }
    return ampAt_[c3];
  }

  double Power(const Slots& at) {
    return model_.InputPower(values_[at[0]]) * model_.OutputPower(values_[at[1]]) *
           Amplifier(at[2]);
  }

  bool Meets(const Slots& at) {
    const double power = Power(at);
    if (reachable_) return power >= target_;
    if (power > halfPower_ * (1 + kCloseCall)) return true;
    if (power < halfPower_ * (1 - kCloseCall)) return false;
    CircuitValues c = circuit_;
    c.c1 = values_[at[0]], c.c2 = values_[at[1]];
    if (slots_ == 3) c.c3 = values_[at[2]];
    const LowEdgeCorners corners =
        CornersOfLowEdge(c, resistorTolerancePct_, capacitorTolerancePct_);
    return LowestAt(corners, opAmp_, fLow_).db >= kHalfPowerDb;
  }

  double Line() const { return reachable_ ? target_ : halfPower_; }

  // A first guess at the least record of `slot` with the others as `at`, from the power that
  // slot's section must reach.
  std::size_t Guess(std::size_t slot, const Slots& at) {
    const std::size_t n = values_.size();
    const double input = model_.InputPower(values_[at[0]]);
    const double output = model_.OutputPower(values_[at[1]]);
    const double amplifier = Amplifier(at[2]);
    const double others = slot == 0   ? output * amplifier
                          : slot == 1 ? input * amplifier
                                      : input * output;
    const double needed = Line() / others;
    if (!(needed < 1)) return n - 1;
    if (slot == 2) {
      return std::min(n - 1, FirstAtOrAbove(values_.data(), n, model_.LegCapacitanceNear(needed)));
    }
    // A high-pass of power p = x^2 / (1 + x^2) needs x = sqrt(p / (1 - p)).
    const double x = std::sqrt(needed / (1 - needed));
    const double farads = x / (slot == 0 ? model_.InputScale() : model_.OutputScale());
    return std::min(n - 1, FirstAtOrAbove(values_.data(), n, std::isnan(farads) ? 0 : farads));
  }

  // The least record of `slot` that meets the line with the others as `at`; values_.size()
  // where none does. `hint`, where below values_.size(), is a record known to meet it.
  std::size_t Least(std::size_t slot, Slots at, std::size_t hint = SIZE_MAX) {
    const std::size_t n = values_.size();
    const bool known = hint < n;
    std::size_t i = known ? hint : Guess(slot, at);
    const std::size_t start = i;
    for (; i > 0; --i) {
      at[slot] = i - 1;
      if (!Meets(at)) break;
    }
    if (i == start && !known) {
      for (; i < n; ++i) {
        at[slot] = i;
        if (Meets(at)) break;
      }
    }
    return i;
  }

  // A record below which no C1 (slot 0) or C2 (slot 1) meets the line in any set: with the
  // other at the table's end and the ground leg at no more than `legMost`.
  std::size_t AtLeast(std::size_t slot, double legMost) const {
    const std::size_t n = values_.size();
    const double other =
        slot == 0 ? model_.OutputPower(values_[n - 1]) : model_.InputPower(values_[n - 1]);
    const double needed = Line() / (other * legMost);
    if (!(needed < 1)) return n - 1;
    const double x = std::sqrt(needed / (1 - needed));
    const double farads = x / (slot == 0 ? model_.InputScale() : model_.OutputScale());
    return std::min(
        n - 1, FirstAtOrAbove(values_.data(), n, std::isnan(farads) ? 0 : farads * (1 - 1e-9)));
  }

  // The best C1 and C2 with C3 at `c3` (not read for the dual supply), against `best`. `hints`
  // are the least C1 and C2 with the other at the table's end that meet the line with the C3
  // before (or values_.size()); gives them for `c3`, or values_.size() where none meet it.
  std::array<std::size_t, 2> SearchPair(Pick& best, std::size_t c3,
                                        std::array<std::size_t, 2> hints) {
    const std::size_t n = values_.size();
    const std::size_t least1 = Least(0, {0, n - 1, c3}, hints[0]);
    const std::size_t least2 = Least(1, {n - 1, 0, c3}, hints[1]);
    if (least1 == n || least2 == n) return {n, n};
    const double third = slots_ == 3 ? static_cast<double>(values_[c3]) : 0;
    // The larger one outer: its steps end the search soonest. The inner one's least record
    // falls as the outer one rises: each the hint for the next.
    const std::size_t outer = values_[least2] >= values_[least1] ? 1 : 0, inner = 1 - outer;
    const std::size_t innerLeast = inner == 0 ? least1 : least2;
    std::size_t hint = SIZE_MAX;
    for (std::size_t o = outer == 0 ? least1 : least2; o < n; ++o) {
      if (Beyond(static_cast<double>(values_[o]) + values_[innerLeast] + third, best)) break;
      Slots at{0, 0, c3};
      at[outer] = o;
      at[inner] = Least(inner, at, hint);
      if (at[inner] == n) continue;
      hint = at[inner];
      Pick pick;
      pick.at = at;
      pick.sum = static_cast<double>(values_[at[0]]) + values_[at[1]] + third;
      pick.power = Power(at);
      if (Better(pick, best)) best = pick;
    }
    return {least1, least2};
  }

  LowEdgeModel model_;
  std::span<const float> values_;
  CircuitValues circuit_;
  OpAmpModel opAmp_;
  double resistorTolerancePct_, capacitorTolerancePct_, fLow_;
  std::size_t slots_;
  double halfPower_;
  bool reachable_ = false;
  double target_ = 0;
  double ampFixed_ = -1;
  // The amplifier's power by C3's record, where ampKnown_ has its bit.
  std::array<std::uint64_t, StandardValueTable::kMaxRecords / 64> ampKnown_;
  std::array<double, StandardValueTable::kMaxRecords> ampAt_;
};

}  // namespace

CapacitorSet ChooseCapacitorsToMeet(const CircuitValues& circuit, std::span<const float> values,
                                    const OpAmpModel& opAmp, double resistorTolerancePct,
                                    double capacitorTolerancePct, double fLow) {
  CapacitorSearch search(circuit, values, opAmp, resistorTolerancePct, capacitorTolerancePct, fLow);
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

  const std::span<const float> table = resistors.index.Values();
  const PartField& feedback = *supply.feedback;
  const PartField& leg = *supply.groundLeg;
  const float ideal = s.*leg.ideal;
  const GroundLegWindow window = WindowAround(table, ideal);
  std::vector<double> logs;  // only for a table that was not loaded by a TableSet
  if (resistors.paddedLogs.size() != table.size() + 2) logs = PaddedLogs(table);
  const GainPair pair =
      ChooseGainPair(table, logs.empty() ? std::span<const double>(resistors.paddedLogs) : logs,
                     window, ideal, s.gain, rules.opAmp.a0);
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

  const CapacitorSet set = ChooseCapacitorsToMeet(
      StandardCircuit(s, result.mode), capacitors.index.Values(), rules.opAmp,
      ResistorTolerancePct(s), rules.capacitorTolerancePct, s.fLow);
  for (std::size_t i = 0; i < supply.capacitors.size(); ++i) {
    const PartField& part = supply.capacitors[i];
    result.SetStandard(part, capacitors, set.records[i], false);
    chosen |= 1u << part.place;
  }
  result.meet.flowMet = set.met;
  for (const ListedPart& listed : supply.listed) {
    if ((chosen >> listed.place & 1) == 0 || listed.part->place != listed.place) continue;
    result.meet.parts.push_back(
        {listed.name, before[static_cast<std::size_t>(listed.place)], s.*listed.part->standard});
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
