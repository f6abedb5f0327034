#include "plot/plot_module.h"

#include <new>

#include "devices/module_loader.h"

namespace quillden {

std::optional<PlotModule> PlotModule::Load(const std::filesystem::path& executable,
                                           std::string& reason) {
  std::string reasons;
  auto draw = reinterpret_cast<DrawFunction>(FindModuleSymbol(
      executable, "quillden-plot.so", "QuilldenDrawBodePlot", "the plot module", reasons));
  if (draw == nullptr) {
    // No candidate at all, or candidates that would not load (what each said follows).
    reason = reasons.empty() ? "this installation has no plot module (quillden-plot.so)"
                             : "the plot module (quillden-plot.so) can not be loaded" + reasons;
    return std::nullopt;
  }
  return PlotModule(draw);
}

bool PlotModule::Draw(const BodePlotData& plot, PlotFormat format, std::string& bytes,
                      std::string& reason) const {
  switch (draw_(&plot, static_cast<int>(format), &bytes, &reason)) {
    case kPlotDrawn:
      return true;
    case kPlotOutOfMemory:
      throw std::bad_alloc();
    default:
      return false;
  }
}

}  // namespace quillden
