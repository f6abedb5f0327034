// Drawing the frequency-response plot: the drawing (cairo) lives in a module loaded only when a
// plot is wanted, so the program does not load cairo and its libraries at every start.
#pragma once

#include <filesystem>
#include <new>
#include <optional>
#include <string>

#include "core/analysis/bode_plot.h"
namespace quillden {

// What the module's drawing answers.
enum PlotDrawStatus : int { kPlotDrawn = 0, kPlotFailed = 1, kPlotOutOfMemory = 2 };

// The drawing itself, in the plot module (and linked directly into the tests): the plot as the
// bytes of an SVG or PNG file in `bytes`. Any other answer sets `error`; the module writes no
// file, so that the caller writes it as every other output.
extern "C" int QuilldenDrawBodePlot(const BodePlotData* plot, int format, std::string* bytes,
                                    std::string* error);

// Loaded only where a plot is wanted; the web page's build has a Load of its own, which hands
// the plot's curves to the page.
class PlotModule {
 public:
  // The module beside the executable, where an installation puts it, or in the directory
  // compiled in. nullopt, with `reason` set, when this installation has none: the program can
  // not draw here, which is the environment's failure, not the output's.
  static std::optional<PlotModule> Load(const std::filesystem::path& executable,
                                        std::string& reason);

  // The plot's file in `bytes`; false with `reason` set when cairo could not draw it. Throws
  // std::bad_alloc when memory ran out, as any other allocation would.
  bool Draw(const BodePlotData& plot, PlotFormat format, std::string& bytes,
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

 private:
  using DrawFunction = int (*)(const BodePlotData*, int, std::string*, std::string*);
  explicit PlotModule(DrawFunction draw) : draw_(draw) {}
  DrawFunction draw_;
};

}  // namespace quillden
