// The frequency-response plot's data: `--plot FILE.svg|FILE.png`. The curves are computed here
// from the circuit model; the drawing (cairo) lives in the plot module.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/verification.h"

namespace quillden {

struct BodePlotData {
  std::string title;       // the circuit and its gain
  std::string subtitle;    // the request and the model
  std::vector<double> hz;  // ascending, logarithmically spaced, fLow / 100 to fHigh x 100
  // Gain in dB and phase in degrees at each frequency: the standard parts, the ideal parts, and
  // the 1st and 99th percentile of the Monte Carlo circuits.
  std::vector<double> standardDb, idealDb, spreadLowDb, spreadHighDb;
  std::vector<double> standardPhase, idealPhase, spreadLowPhase, spreadHighPhase;
  int spreadRuns = 0;       // the circuits of the envelope; 0: no envelope
  int monteCarloRuns = 0;   // the report's Monte Carlo runs, which spreadRuns follows up to its cap
  std::string spreadLabel;  // the envelope's entry in the legend; empty without an envelope
  // The lowest and the highest over every combination of the parts' ends (each resistor and
  // each capacitor at either end of its tolerance): the corners' envelope.
  std::vector<double> cornerLowDb, cornerHighDb, cornerLowPhase, cornerHighPhase;
  double fLow = 0, fHigh = 0;
  double midbandDb = 0;  // the -3 dB line lies 3.01 dB below it
  std::optional<double> fLower3dB, fUpper3dB;
};

// The envelope takes as many circuits as the report's Monte Carlo has runs, with its seed, but
// at most this many: each costs the whole response at every frequency of the plot.
inline constexpr int kPlotSpreadRuns = 10000;

BodePlotData MakeBodePlotData(const DesignState& state, SupplyMode mode,
                              const VerificationReport& report, int pointsPerDecade = 40);

enum class PlotFormat { Svg, Png };

// A plot is SVG or PNG by its file name's ending, in either case; nullopt for any other name.
inline constexpr const char* kPlotFileNameRule = "the plot's file name must end in .svg or .png";
std::optional<PlotFormat> PlotFormatOfName(const std::filesystem::path& file);

}  // namespace quillden
