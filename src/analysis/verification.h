// How the circuit built from the chosen standard parts behaves: the figures every output of the
// design command reports under "verification", computed in one place.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/circuit.h"
#include "analysis/opamp_model.h"

namespace quillden {

struct VerificationOptions {
  OpAmpModel opAmp;
  double capacitorTolerancePct = 10;
  int monteCarloRuns = 10000;  // 0: no Monte Carlo
  std::uint64_t seed = 1;
  double gainLimitPct = 5;
};

// The resistors' tolerance: the request's when it is above 0, else that of the 1 % table.
double ResistorTolerancePct(const DesignState& state);

// Every part of a circuit drawn uniformly within its tolerance, in a fixed order (R1, R2, R3,
// R4, C1, C2, C3, the parts the supply lacks included), from a generator seeded once: the same
// seed gives the same circuits on every machine.
class MonteCarloSampler {
 public:
  MonteCarloSampler(const CircuitValues& nominal, double resistorTolerancePct,
                    double capacitorTolerancePct, std::uint64_t seed);
  CircuitValues Next();

 private:
  double Within(double value, double fraction);
  CircuitValues nominal_;
  double resistorFraction_, capacitorFraction_;
  std::mt19937_64 generator_;
};

struct MonteCarloGain {
  int runs = 0;
  std::uint64_t seed = 0;
  double mean = 0, p1 = 0, p99 = 0;
  double yieldPct = 0;  // runs whose gain is within the gain limit of the requested gain
};

struct ResponsePoint {
  double db = 0;  // relative to the mid-band gain
  double phaseDeg = 0;
};

struct Warning {
  std::string code;  // stable; scripts may test it
  std::string message;
};

struct VerificationReport {
  VerificationOptions options;
  double resistorTolerancePct = 0;
  double midbandGain = 0;
  double gainErrorPct = 0;  // of the mid-band gain against the requested gain
  double worstCaseLow = 0, worstCaseHigh = 0;
  std::optional<MonteCarloGain> monteCarlo;
  std::vector<HighPassCorner> corners;
  std::optional<double> fLower3dB, fUpper3dB;
  ResponsePoint atFLow, atFHigh;
  double requestedPkPk = 0, limitPkPk = 0, headroomPkPk = 0, fullPowerHz = 0;
  std::vector<Warning> warnings;
};

VerificationReport Verify(const DesignState& state, SupplyMode mode,
                          const OutsideTableMarks& outside, const VerificationOptions& options);

// The largest output swing the supply leaves room for, by the form's supply rule: a dual supply
// needs 1 V beyond each output peak (vcc >= vout / 2 + 1), a single supply 1 V beyond the whole
// swing (vcc >= vout + 1).
double HeadroomPkPk(float vcc, SupplyMode mode);

// The mid-band gain at every corner of the resistors' tolerance: the lowest and the highest.
std::pair<double, double> WorstCaseGain(const CircuitValues& nominal, double resistorTolerancePct,
                                        double a0);

}  // namespace quillden
