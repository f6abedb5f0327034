#include "web/page_outputs.h"

#include "plot/plot_module.h"

namespace quillden {
namespace {

// The plot's curves for the page's SVG, which the page draws itself; the page draws no PNG.
int HandToThePage(const BodePlotData* plot, int format, std::string* bytes, std::string* error) {
  if (static_cast<PlotFormat>(format) != PlotFormat::Svg) {
    *error = "the page draws the plot as SVG";
    return kPlotFailed;
  }
  CurrentPageOutputs().plot = *plot;
  bytes->clear();
  return kPlotDrawn;
}

}  // namespace

PageOutputs& CurrentPageOutputs() {
  static PageOutputs outputs;
  return outputs;
}

// The result screen, as the headless device renders it, for the page's canvas. The file the
// command writes with it, in the page's own memory, holds only this note.
std::string EncodePng(const IndexedImage& image) {
  CurrentPageOutputs().screen = image;
  return "the result screen is on the page's canvas\n";
}

// In place of the plot module: the page is the plot's module.
std::optional<PlotModule> PlotModule::Load(const std::filesystem::path&, std::string&) {
  return PlotModule(&HandToThePage);
}

}  // namespace quillden
