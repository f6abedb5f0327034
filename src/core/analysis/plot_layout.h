// Where the Bode plot puts its parts, one layout for each of its renderers (the plot module's
// cairo drawing and the page's SVG): the panels' axes, the ranges they take from the curves, and
// the legend's first clear place. What only a renderer can measure (the sizes of its texts) it
// hands in.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/bode_plot.h"

namespace quillden {

struct PlotBox {
  double x = 0, y = 0, w = 0, h = 0;
  bool Meets(const PlotBox& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

// A panel: its plotting area on the page, a logarithmic frequency axis and a linear value axis.
struct PlotAxes {
  double x = 0, y = 0, w = 0, h = 0;  // the plotting area
  double logFrom = 0, logTo = 1;      // decades of the frequency axis
  double valueFrom = 0, valueTo = 1;  // bottom and top of the value axis
  double X(double hz) const { return x + (std::log10(hz) - logFrom) / (logTo - logFrom) * w; }
  double Y(double v) const { return y + (valueTo - v) / (valueTo - valueFrom) * h; }
  PlotBox Area() const { return {x, y, w, h}; }
};

// The axes' ranges: the whole decades the frequencies span; the magnitude from the highest curve
// rounded up to a whole 10 dB (10 dB more where that leaves less than 5 dB above the mid-band
// gain, and `headroomDb` more) down at most 80 dB, the steep skirts running off the bottom
// rather than squeezing the pass band; the phase in whole steps of 45 degrees, its grid at 45 or,
// past a full turn, 90.
struct PlotRanges {
  double logFrom = 0, logTo = 1;
  double dbFrom = 0, dbTo = 1;
  double phaseFrom = 0, phaseTo = 1, phaseStep = 45;
  double dbStep = 10;
};
PlotRanges BodePlotRanges(const BodePlotData& plot, double headroomDb);

// A value axis's tick label: the value as %g writes it, its minus sign as typeset, not a hyphen.
std::string PlotTickText(double value);

// The plot's words, which every renderer writes as they stand here: the axes' labels, and the
// legend's entries from top to bottom, each with the look of its swatch.
inline constexpr const char* kPlotGainLabel = "Gain (dB)";
inline constexpr const char* kPlotPhaseLabel = "Phase (\u00b0)";
inline constexpr const char* kPlotFrequencyLabel = "Frequency";
enum class LegendSwatch { Standard, Ideal, Envelope, Markers, MinusThreeDb, Corners };
struct PlotLegendEntry {
  std::string text;
  LegendSwatch swatch;
};
// The standard and the ideal curve, the Monte Carlo envelope where there is one, the corners'
// envelope where there is one, the fLow and fHigh markers, the -3 dB line.
std::vector<PlotLegendEntry> PlotLegendEntries(const BodePlotData& plot);

// Where the -3 dB line lies, in dB.
double MinusThreeDbLevel(const BodePlotData& plot);

// The headroom tried in turn above the curves until the legend finds a clear place.
inline constexpr double kPlotHeadroomStepDb = 10, kPlotHeadroomMostDb = 100;

// The first place, in the order of preference, where a legend of w x h on the magnitude panel
// hides nothing it shows (a curve, an envelope, one of `labels`, the -3 dB line, with a few
// points of room around each): low in the panel before high, the middle before the sides.
// nullopt where there is none.
std::optional<PlotBox> LegendPlace(const PlotAxes& magnitude, const BodePlotData& plot,
                                   const std::vector<PlotBox>& labels, double w, double h);

}  // namespace quillden
