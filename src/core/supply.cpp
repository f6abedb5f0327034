#include "core/supply.h"

#include "core/calculations.h"

namespace quillden {
namespace {

using S = DesignState;
using M = OutsideTableMarks;

constexpr PartField kR1{"R1", &S::r1Ideal, &S::r1Std, &M::r1, 0};
constexpr PartField kR2{"R2", &S::r2Ideal, &S::r2Std, &M::r2, 1};
constexpr PartField kR3{"R3", &S::r3Ideal, &S::r3Std, &M::r3, 2};
constexpr PartField kR4{"R4", &S::r4Ideal, &S::r4Std, &M::r4, 3};
constexpr PartField kC1{"C1", &S::c1Ideal, &S::c1Std, &M::c1, 4};
constexpr PartField kC2{"C2", &S::c2Ideal, &S::c2Std, &M::c2, 5};
constexpr PartField kC3{"C3", &S::c3Ideal, &S::c3Std, &M::c3, 6};

constexpr ListedPart Listed(const PartField& part) {
  return {part.name, &part, part.ideal, part.place};
}

// Dual: Vin - C1 - (+), R1 from there to ground; R2 from the output to (-), R3 from (-) to
// ground; the output through C2 into the load.
constexpr PartField kDualResistors[] = {kR1, kR2, kR3};
constexpr PartField kDualCapacitors[] = {kC1, kC2};
constexpr ListedPart kDualListed[] = {Listed(kR1), Listed(kR2), Listed(kR3), Listed(kC1),
                                      Listed(kC2)};
constexpr NetlistElement kDualNetlist[] = {
    {"C1", "vin", "inp", &S::c1Std},
    {"R1", "inp", "0", &S::r1Std},
    {"XIC1", "", "", nullptr},
    {"R2", "out", "inn", &S::r2Std},
    {"R3", "inn", "0", &S::r3Std},
    {"C2", "out", "vout", &S::c2Std},
    {"RLOAD", "vout", "0", &S::loadOhms},
};

// Single: Vin - C1 - (+), held at Vcc/2 by R1 (to Vcc) and R2 (to ground, equal to R1); R3 from
// the output to (-), R4 and C3 in series from (-) to ground; the output through C2 into the load.
constexpr PartField kSingleResistors[] = {kR1, kR3, kR4};
constexpr PartField kSingleCapacitors[] = {kC1, kC2, kC3};
constexpr ListedPart kSingleListed[] = {
    Listed(kR1), {"R2", &kR1, &S::r2Ideal, 1}, Listed(kR3), Listed(kR4), Listed(kC1), Listed(kC2),
    Listed(kC3)};
constexpr NetlistElement kSingleNetlist[] = {
    {"C1", "vin", "inp", &S::c1Std},      {"R1", "vcc", "inp", &S::r1Std},
    {"R2", "inp", "0", &S::r1Std},        {"XIC1", "", "", nullptr},
    {"R3", "out", "inn", &S::r3Std},      {"R4", "inn", "leg", &S::r4Std},
    {"C3", "leg", "0", &S::c3Std},        {"C2", "out", "vout", &S::c2Std},
    {"RLOAD", "vout", "0", &S::loadOhms},
};

constexpr SupplyDescriptor kDual{
    .mode = SupplyMode::Dual,
    .name = "dual",
    .title = "Dual",
    .calculate = CalculateDualValues,
    .resistors = kDualResistors,
    .capacitors = kDualCapacitors,
    .listed = kDualListed,
    .feedback = &kDualResistors[1],
    .groundLeg = &kDualResistors[2],
    .supplySources = "VCC vcc 0 DC {vcc}\nVEE vee 0 DC {vee}\n",
    .netlist = kDualNetlist,
    .opAmpPins = "inp inn out vcc vee",
    .supplyLabel = "Vcc/ee",
    .supplyPrefix = "+-",
};

constexpr SupplyDescriptor kSingle{
    .mode = SupplyMode::Single,
    .name = "single",
    .title = "Single",
    .calculate = CalculateSingleValues,
    .resistors = kSingleResistors,
    .capacitors = kSingleCapacitors,
    .listed = kSingleListed,
    .feedback = &kSingleResistors[1],
    .groundLeg = &kSingleResistors[2],
    .supplySources = "VCC vcc 0 DC {vcc}\n",
    .netlist = kSingleNetlist,
    .opAmpPins = "inp inn out vcc 0",
    .supplyLabel = "Vcc",
    .supplyPrefix = "",
};

}  // namespace

const SupplyDescriptor& Describe(SupplyMode mode) {
  switch (mode) {
    case SupplyMode::Dual:
      return kDual;
    case SupplyMode::Single:
      return kSingle;
  }
  return kDual;  // not reached: every supply has its case above
}

std::optional<SupplyMode> SupplyNamed(std::string_view name) {
  for (const SupplyMode mode : kSupplyModes) {
    if (Describe(mode).name == name) return mode;
  }
  return std::nullopt;
}

}  // namespace quillden
