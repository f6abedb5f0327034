// In the page the design command's images are not files: `--png` hands the result screen's
// pixels, and `--plot` the plot's curves, to the page, which draws them itself (a canvas and an
// SVG). The web build links these in place of the PNG encoder and the plot module's loader.
#pragma once

#include <optional>

#include "console/raster.h"
#include "core/analysis/bode_plot.h"

namespace quillden {

struct PageOutputs {
  std::optional<IndexedImage> screen;  // what --png was given
  std::optional<BodePlotData> plot;    // what --plot was given
};

// The outputs of the design command's last run; the binding clears them before each run.
PageOutputs& CurrentPageOutputs();

}  // namespace quillden
