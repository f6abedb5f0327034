// Where the Bode plot puts its parts: the two panels with their axes, the labels, the legend.
// The drawing lays the plot out with this before it draws; the tests read it to check that
// the legend hides no curve.
#pragma once

#include <cmath>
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

struct BodePlotLayout {
  PlotAxes magnitude, phase;
  std::vector<PlotBox> labels;  // the texts on the magnitude panel (markers, -3 dB)
  PlotBox legend;               // on the magnitude panel
  bool legendClear = false;     // it covers no curve, no envelope, no label, no -3 dB line
  double headroomDb = 0;        // added above the curves to make room for the legend
};

// The page's layout for `plot`, measured with the fonts the drawing uses.
BodePlotLayout LayOutBodePlot(const BodePlotData& plot);

}  // namespace quillden
