// Writing the frequency-response plot: the drawing (cairo) lives in a module loaded only when a
// plot is written, so the program does not load cairo and its libraries at every start.
#pragma once

#include <filesystem>
#include <string>

#include "core/analysis/bode_plot.h"
namespace quillden {

// SVG or PNG by the file name's ending. Gives the reason the plot could not be written, or an
// empty text. `executable` is the program's own path, next to which the module is looked for.
std::string WriteBodePlot(const BodePlotData& plot, const std::filesystem::path& file,
                          const std::filesystem::path& executable);

// The drawing itself, in the plot module (and linked directly into the tests).
extern "C" bool QuilldenDrawBodePlot(const BodePlotData* plot, const char* file,
                                     std::string* error);

}  // namespace quillden
