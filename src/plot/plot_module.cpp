#include "plot/plot_module.h"

#include "devices/module_loader.h"

namespace quillden {

std::string WriteBodePlot(const BodePlotData& plot, const std::filesystem::path& file,
                          const std::filesystem::path& executable) {
  if (!IsPlotFileName(file)) return kPlotFileNameRule;
  std::string reasons;
  using Draw = bool (*)(const BodePlotData*, const char*, std::string*);
  auto draw = reinterpret_cast<Draw>(FindModuleSymbol(
      executable, "quillden-plot.so", "QuilldenDrawBodePlot", "the plot module", reasons));
  if (draw) {
    std::string error;
    draw(&plot, file.c_str(), &error);
    return error;
  }
  return "this installation has no plot module (quillden-plot.so)" + reasons;
}

}  // namespace quillden
