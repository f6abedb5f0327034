// The page's one way into the design: the design command itself, run on the arguments the form's
// texts make, so the page answers exactly as `quillden design` answers. What the command writes
// on standard output and standard error, and the images it is asked for, wait here for the
// page's script to read.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/design_command.h"
#include "console/palette.h"
#include "core/analysis/plot_layout.h"
#include "core/tables/table_set.h"
#include "core/text/unit_text.h"
#include "web/page_outputs.h"

namespace quillden {
namespace {

// Where the tables are embedded: data/ beside the program, as in the build tree.
constexpr const char* kExecutable = "/quillden/quillden";
constexpr const char* kDataDirectory = "/quillden/data";

// Loaded once for every design the page asks for: the tables' panel texts cost more than a
// design.
TableSet& Tables() {
  static TableSet tables(kDataDirectory);
  return tables;
}

struct LastRun {
  std::string out, err;
  std::vector<double> plot;  // see PackPlot
  std::string plotTexts;     // see PlotTexts
};

LastRun& Last() {
  static LastRun run;
  return run;
}

// Everything written to a memory stream, once it is closed.
struct MemoryStream {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&data, &size);

  std::string Close() {
    if (file != nullptr) std::fclose(file);
    std::string text(data != nullptr ? data : "", size);
    std::free(data);
    return text;
  }
};

// [count, fLow, fHigh, midbandDb, fLower3dB, fUpper3dB (NaN where none), spreadRuns], then
// count values of each series: hz, standardDb, idealDb, spreadLowDb, spreadHighDb, standardPhase,
// idealPhase, spreadLowPhase, spreadHighPhase (the spread ones NaN where there is no envelope),
// cornerLowDb, cornerHighDb, cornerLowPhase, cornerHighPhase (NaN where there are no corners).
void PackPlot(const BodePlotData& p, std::vector<double>& packed) {
  const std::size_t n = p.hz.size();
  packed = {static_cast<double>(n),
            p.fLow,
            p.fHigh,
            p.midbandDb,
            p.fLower3dB.value_or(NAN),
            p.fUpper3dB.value_or(NAN),
            static_cast<double>(p.spreadRuns)};
  for (const std::vector<double>* series :
       {&p.hz, &p.standardDb, &p.idealDb, &p.spreadLowDb, &p.spreadHighDb, &p.standardPhase,
        &p.idealPhase, &p.spreadLowPhase, &p.spreadHighPhase, &p.cornerLowDb, &p.cornerHighDb,
        &p.cornerLowPhase, &p.cornerHighPhase}) {
    for (std::size_t i = 0; i < n; ++i) packed.push_back(i < series->size() ? (*series)[i] : NAN);
  }
}

// The plot's texts, one a line, as the plot module writes them: the title, the subtitle, the
// fLow and fHigh markers, the lower and upper -3 dB edges (empty where none), then the frequency
// axis's label at each whole decade from the first frequency's to the last one's. (The legend's
// entries are the plot's words: QuilldenPlotWords.)
std::string PlotTexts(const BodePlotData& p) {
  std::string texts = p.title + "\n" + p.subtitle + "\nfLow " + HertzText(p.fLow) + "\nfHigh " +
                      HertzText(p.fHigh) + "\n" + (p.fLower3dB ? HertzText(*p.fLower3dB) : "") +
                      "\n" + (p.fUpper3dB ? HertzText(*p.fUpper3dB) : "");
  if (p.hz.empty()) return texts;
  const int first = static_cast<int>(std::floor(std::log10(p.hz.front()) + 1e-9));
  const int last = static_cast<int>(std::ceil(std::log10(p.hz.back()) - 1e-9));
  for (int decade = first; decade <= last; ++decade) {
    texts += "\n" + HertzText(std::pow(10, decade));
  }
  return texts;
}

}  // namespace
}  // namespace quillden

using quillden::Last;

extern "C" {

// Runs `quillden design` with the arguments packed at `packed`: each a 4-byte little-endian
// length, then its bytes. Returns the exit status.
EMSCRIPTEN_KEEPALIVE int QuilldenDesign(const unsigned char* packed, int size) {
  std::vector<std::string> arguments;
  for (int at = 0; at + 4 <= size;) {
    const std::uint32_t length = packed[at] | packed[at + 1] << 8 | packed[at + 2] << 16 |
                                 static_cast<std::uint32_t>(packed[at + 3]) << 24;
    at += 4;
    if (length > static_cast<std::uint32_t>(size - at)) break;
    // Whole, a NUL too (an address's %00): the command reads every argument whole.
    arguments.emplace_back(reinterpret_cast<const char*>(packed + at), length);
    at += static_cast<int>(length);
  }
  quillden::PageOutputs& outputs = quillden::CurrentPageOutputs();
  outputs = {};
  quillden::MemoryStream out, err;
  std::FILE* in = std::fopen("/dev/null", "r");
  const int status = quillden::RunDesignCommand(
      arguments, std::nullopt, quillden::kExecutable,
      {in, out.file, err.file, quillden::TextCharset::Utf8}, &quillden::Tables());
  if (in != nullptr) std::fclose(in);
  Last().out = out.Close();
  Last().err = err.Close();
  Last().plot.clear();
  Last().plotTexts.clear();
  if (outputs.plot) {
    quillden::PackPlot(*outputs.plot, Last().plot);
    Last().plotTexts = quillden::PlotTexts(*outputs.plot);
  }
  return status;
}

// Writes `size` bytes at `data` to the file `path` of the module's memory file system, for an
// option that reads a file (--stock, --opamp-file): the page's text goes in as a file would.
// Returns 0, or -1 where the file could not be written.
EMSCRIPTEN_KEEPALIVE int QuilldenWriteFile(const char* path, const char* data, int size) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return -1;
  const bool written =
      std::fwrite(data, 1, static_cast<std::size_t>(size), file) == static_cast<std::size_t>(size);
  return std::fclose(file) == 0 && written ? 0 : -1;
}

// What the last run wrote on standard output and standard error (UTF-8, not terminated).
EMSCRIPTEN_KEEPALIVE const char* QuilldenOutput() {
  return Last().out.data();
}
EMSCRIPTEN_KEEPALIVE int QuilldenOutputSize() {
  return static_cast<int>(Last().out.size());
}
EMSCRIPTEN_KEEPALIVE const char* QuilldenErrors() {
  return Last().err.data();
}
EMSCRIPTEN_KEEPALIVE int QuilldenErrorsSize() {
  return static_cast<int>(Last().err.size());
}

// The result screen of the last run that was given --png: 640 x 480 colour numbers, row by row;
// nullptr where there is none.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* QuilldenScreen() {
  const auto& screen = quillden::CurrentPageOutputs().screen;
  return screen ? screen->pixels.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int QuilldenScreenWidth() {
  const auto& screen = quillden::CurrentPageOutputs().screen;
  return screen ? screen->width : 0;
}
EMSCRIPTEN_KEEPALIVE int QuilldenScreenHeight() {
  const auto& screen = quillden::CurrentPageOutputs().screen;
  return screen ? screen->height : 0;
}
// The 16 colours as red, green and blue bytes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* QuilldenPalette() {
  static_assert(sizeof(quillden::Rgb) == 3);
  return &quillden::kVgaPalette[0].r;
}

// The plot of the last run that was given --plot FILE.svg, packed as PackPlot says; nullptr
// where there is none.
EMSCRIPTEN_KEEPALIVE const double* QuilldenPlotData() {
  return Last().plot.empty() ? nullptr : Last().plot.data();
}
EMSCRIPTEN_KEEPALIVE const char* QuilldenPlotTexts() {
  return Last().plotTexts.data();
}
EMSCRIPTEN_KEEPALIVE int QuilldenPlotTextsSize() {
  return static_cast<int>(Last().plotTexts.size());
}

// The plot's layout, for the last run given --plot, as the plot module lays its own out: the
// axes' ranges with `headroomDb` above the curves ([logFrom, logTo, dbFrom, dbTo, phaseFrom,
// phaseTo, phaseStep, dbStep, the headroom's step, its most, the -3 dB line's level]); nullptr
// where there is no plot.
EMSCRIPTEN_KEEPALIVE const double* QuilldenPlotRanges(double headroomDb) {
  static double out[11];
  const auto& plot = quillden::CurrentPageOutputs().plot;
  if (!plot || plot->hz.size() < 2) return nullptr;
  const quillden::PlotRanges r = quillden::BodePlotRanges(*plot, headroomDb);
  const double values[] = {r.logFrom,
                           r.logTo,
                           r.dbFrom,
                           r.dbTo,
                           r.phaseFrom,
                           r.phaseTo,
                           r.phaseStep,
                           r.dbStep,
                           quillden::kPlotHeadroomStepDb,
                           quillden::kPlotHeadroomMostDb,
                           quillden::MinusThreeDbLevel(*plot)};
  std::copy(std::begin(values), std::end(values), out);
  return out;
}

// The legend's first clear place on the magnitude panel: `in` holds the panel (x, y, w, h,
// valueFrom, valueTo, logFrom, logTo), the legend's width and height, the number of labels and
// each label's box (x, y, w, h), as the page measured them. Returns [found, x, y].
EMSCRIPTEN_KEEPALIVE const double* QuilldenLegendPlace(const double* in) {
  static double out[3];
  const auto& plot = quillden::CurrentPageOutputs().plot;
  out[0] = 0;
  if (!plot) return out;
  const quillden::PlotAxes panel{in[0], in[1], in[2], in[3], in[6], in[7], in[4], in[5]};
  std::vector<quillden::PlotBox> labels;
  for (int i = 0; i < static_cast<int>(in[10]); ++i) {
    const double* b = in + 11 + 4 * i;
    labels.push_back({b[0], b[1], b[2], b[3]});
  }
  if (const auto place = quillden::LegendPlace(panel, *plot, labels, in[8], in[9])) {
    out[0] = 1, out[1] = place->x, out[2] = place->y;
  }
  return out;
}

// The plot's words for the last run given --plot, as the plot module writes them, one a line:
// the gain, the phase and the frequency axis's labels, then each entry of the legend from the
// top, its swatch's number (see LegendSwatch), a tab and its words. Empty where there is no plot.
EMSCRIPTEN_KEEPALIVE const char* QuilldenPlotWords() {
  static std::string text;
  text.clear();
  const auto& plot = quillden::CurrentPageOutputs().plot;
  if (!plot) return text.c_str();
  text = std::string(quillden::kPlotGainLabel) + "\n" + quillden::kPlotPhaseLabel + "\n" +
         quillden::kPlotFrequencyLabel;
  for (const quillden::PlotLegendEntry& entry : quillden::PlotLegendEntries(*plot)) {
    text += "\n" + std::to_string(static_cast<int>(entry.swatch)) + "\t" + entry.text;
  }
  return text.c_str();
}

// A value axis's tick label, as the plot module writes it.
EMSCRIPTEN_KEEPALIVE const char* QuilldenPlotTickText(double value) {
  static std::string text;
  text = quillden::PlotTickText(value);
  return text.c_str();
}

// A component's ideal value as the page's parts table shows it: in the text report's units, to
// four significant digits ("1.178 µF"; the JSON keeps every digit). `value` is the JSON's number.
EMSCRIPTEN_KEEPALIVE const char* QuilldenIdealText(double value, int resistor) {
  static std::string text;
  text = quillden::EngineeringText(value, resistor ? "\u03a9" : "F", "%.4g");
  return text.c_str();
}

// The stem of the downloads' names: the supply, the gain and the band, as the report writes
// them, without their blanks ("quillden-dual-g10-60Hz-20kHz").
EMSCRIPTEN_KEEPALIVE const char* QuilldenFileStem(int single, double gain, double fLow,
                                                  double fHigh) {
  static std::string text;
  const auto packed = [](std::string t) {
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    return t;
  };
  text = std::string("quillden-") + (single ? "single" : "dual") + "-g" +
         packed(quillden::Figure(gain, "%.4g")) + "-" + packed(quillden::HertzText(fLow)) + "-" +
         packed(quillden::HertzText(fHigh));
  return text.c_str();
}

}  // extern "C"
