#include "web/page_outputs.h"

#include "plot/plot_module.h"

namespace quillden {

PageOutputs& CurrentPageOutputs() {
  static PageOutputs outputs;
  return outputs;
}

// The result screen, as the headless device renders it, for the page's canvas.
bool WritePng(const IndexedImage& image, const std::filesystem::path&, std::string* reason) {
  CurrentPageOutputs().screen = image;
  if (reason != nullptr) reason->clear();
  return true;
}

// The plot's curves for the page's SVG; the page draws no PNG.
std::string WriteBodePlot(const BodePlotData& plot, const std::filesystem::path& file,
                          const std::filesystem::path&) {
  if (!IsSvgFileName(file)) return "the page draws the plot as SVG";
  CurrentPageOutputs().plot = plot;
  return "";
}

}  // namespace quillden
