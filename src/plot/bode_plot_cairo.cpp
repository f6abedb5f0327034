// The Bode plot drawn with cairo: magnitude above, phase below, one logarithmic frequency axis.
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/text/unit_text.h"
#include "plot/plot_module.h"

namespace quillden {
namespace {

constexpr double kWidth = 960, kHeight = 760;  // points (SVG) or pixels at scale 1
constexpr double kPngScale = 1.25;
constexpr double kLeft = 78, kRight = 28, kTop = 78, kBottom = 58, kGap = 26;
constexpr double kMagnitudeShare = 0.58;

struct Colour {
  double r, g, b, a = 1;
};
constexpr Colour kInk{0.10, 0.10, 0.12};
constexpr Colour kMuted{0.35, 0.35, 0.40};
constexpr Colour kMajorGrid{0.78, 0.79, 0.82};
constexpr Colour kMinorGrid{0.90, 0.91, 0.93};
constexpr Colour kStandard{0.09, 0.30, 0.62};
constexpr Colour kIdeal{0.85, 0.42, 0.08};
constexpr Colour kSpread{0.20, 0.45, 0.85, 0.30};
constexpr Colour kMarker{0.16, 0.50, 0.22};
constexpr Colour kMinus3{0.78, 0.16, 0.14};

void Use(cairo_t* cr, const Colour& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

enum class Align { Start, Middle, End };

// Text placed by its anchor: horizontally at its start, middle or end; vertically with its
// baseline at y (Start), its middle of the capital height at y (Middle), or its top at y (End).
void Text(cairo_t* cr, const std::string& text, double x, double y, Align h = Align::Start,
          Align v = Align::Start) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_font_extents_t f;
  cairo_font_extents(cr, &f);
  const double capital = f.ascent * 0.72;
  double dx = -e.x_bearing;
  if (h == Align::Middle) dx -= e.width / 2;
  if (h == Align::End) dx -= e.width;
  double dy = 0;
  if (v == Align::Middle) dy = capital / 2;
  if (v == Align::End) dy = capital;
  cairo_move_to(cr, x + dx, y + dy);
  cairo_show_text(cr, text.c_str());
}

// Text on a patch of the page's white, so grid and marker lines do not run through it.
void Label(cairo_t* cr, const std::string& text, double x, double y, Align h, Align v) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_font_extents_t f;
  cairo_font_extents(cr, &f);
  const double capital = f.ascent * 0.72;
  double left = x;
  if (h == Align::Middle) left -= e.width / 2;
  if (h == Align::End) left -= e.width;
  double baseline = y;
  if (v == Align::Middle) baseline += capital / 2;
  if (v == Align::End) baseline += capital;
  cairo_save(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_rectangle(cr, left - 3, baseline - capital - 3, e.width + 6, capital + 6);
  cairo_fill(cr);
  cairo_restore(cr);
  Text(cr, text, x, y, h, v);
}

void Font(cairo_t* cr, double size, bool bold = false) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// Minus signs as typeset, not hyphens.
std::string Signed(double value, const char* format = "%g") {
  const std::string text = Figure(std::abs(value) < 1e-9 ? 0 : value, format);
  return text[0] == '-' ? "\u2212" + text.substr(1) : text;
}

struct Panel {
  double x, y, w, h;          // the plotting area
  double logFrom, logTo;      // decades of the frequency axis
  double valueFrom, valueTo;  // bottom and top of the value axis
  double X(double hz) const { return x + (std::log10(hz) - logFrom) / (logTo - logFrom) * w; }
  double Y(double v) const { return y + (valueTo - v) / (valueTo - valueFrom) * h; }
  void Clip(cairo_t* cr) const {
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
  }
};

void Grid(cairo_t* cr, const Panel& p, double step, bool frequencyLabels,
          const std::string& valueLabel, const char* unitSuffix) {
  cairo_save(cr);
  cairo_set_line_width(cr, 0.6);
  Use(cr, kMinorGrid);
  for (int decade = static_cast<int>(p.logFrom); decade < static_cast<int>(p.logTo); ++decade) {
    for (int m = 2; m <= 9; ++m) {
      const double x = p.X(m * std::pow(10, decade));
      cairo_move_to(cr, x, p.y), cairo_line_to(cr, x, p.y + p.h);
    }
  }
  cairo_stroke(cr);
  Use(cr, kMajorGrid);
  cairo_set_line_width(cr, 0.9);
  for (int decade = static_cast<int>(p.logFrom); decade <= static_cast<int>(p.logTo); ++decade) {
    const double x = p.X(std::pow(10, decade));
    cairo_move_to(cr, x, p.y), cairo_line_to(cr, x, p.y + p.h);
  }
  for (double v = p.valueFrom; v <= p.valueTo + 1e-9; v += step) {
    cairo_move_to(cr, p.x, p.Y(v)), cairo_line_to(cr, p.x + p.w, p.Y(v));
  }
  cairo_stroke(cr);

  Font(cr, 11.5);
  Use(cr, kInk);
  for (double v = p.valueFrom; v <= p.valueTo + 1e-9; v += step) {
    Text(cr, Signed(v) + unitSuffix, p.x - 7, p.Y(v), Align::End, Align::Middle);
  }
  if (frequencyLabels) {
    for (int decade = static_cast<int>(p.logFrom); decade <= static_cast<int>(p.logTo); ++decade) {
      Text(cr, HertzText(std::pow(10, decade)), p.X(std::pow(10, decade)), p.y + p.h + 8,
           Align::Middle, Align::End);
    }
  }
  Font(cr, 12.5);
  cairo_save(cr);
  cairo_translate(cr, p.x - 56, p.y + p.h / 2);
  cairo_rotate(cr, -M_PI / 2);
  Text(cr, valueLabel, 0, 0, Align::Middle, Align::Middle);
  cairo_restore(cr);
  cairo_restore(cr);
}

void Frame(cairo_t* cr, const Panel& p) {
  Use(cr, kInk);
  cairo_set_line_width(cr, 1.1);
  cairo_rectangle(cr, p.x, p.y, p.w, p.h);
  cairo_stroke(cr);
}

void Curve(cairo_t* cr, const Panel& p, const std::vector<double>& hz,
           const std::vector<double>& values) {
  for (std::size_t i = 0; i < hz.size(); ++i) {
    const double y = std::clamp(p.Y(values[i]), p.y - 1e4, p.y + p.h + 1e4);
    if (i == 0) {
      cairo_move_to(cr, p.X(hz[i]), y);
    } else {
      cairo_line_to(cr, p.X(hz[i]), y);
    }
  }
}

void Band(cairo_t* cr, const Panel& p, const std::vector<double>& hz,
          const std::vector<double>& low, const std::vector<double>& high) {
  if (low.empty()) return;
  Curve(cr, p, hz, high);
  for (std::size_t i = hz.size(); i-- > 0;) {
    cairo_line_to(cr, p.X(hz[i]), std::clamp(p.Y(low[i]), p.y - 1e4, p.y + p.h + 1e4));
  }
  cairo_close_path(cr);
  Use(cr, kSpread);
  cairo_fill(cr);
}

void Curves(cairo_t* cr, const Panel& p, const BodePlotData& d, const std::vector<double>& ideal,
            const std::vector<double>& standard, const std::vector<double>& low,
            const std::vector<double>& high) {
  cairo_save(cr);
  p.Clip(cr);
  Band(cr, p, d.hz, low, high);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The ideal curve, dashed, over the standard one: where they coincide both still show.
  cairo_set_line_width(cr, 2.4);
  Curve(cr, p, d.hz, standard);
  Use(cr, kStandard);
  cairo_stroke(cr);
  const double dash[] = {7, 5};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 1.6);
  Curve(cr, p, d.hz, ideal);
  Use(cr, kIdeal);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_restore(cr);
}

void FrequencyMarker(cairo_t* cr, const Panel& top, const Panel& bottom, double hz,
                     const std::string& label, bool labelLeft) {
  const double x = top.X(hz);
  if (x < top.x || x > top.x + top.w) return;
  cairo_save(cr);
  const double dash[] = {5, 3};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 1.3);
  Use(cr, kMarker);
  cairo_move_to(cr, x, top.y), cairo_line_to(cr, x, top.y + top.h);
  cairo_move_to(cr, x, bottom.y), cairo_line_to(cr, x, bottom.y + bottom.h);
  cairo_stroke(cr);
  Font(cr, 12, true);
  Label(cr, label, labelLeft ? x - 6 : x + 6, top.y + 8, labelLeft ? Align::End : Align::Start,
        Align::End);
  cairo_restore(cr);
}

void MinusThreeDb(cairo_t* cr, const Panel& p, const BodePlotData& d) {
  const double level = d.midbandDb - 10 * std::log10(2.0);
  const double y = p.Y(level);
  cairo_save(cr);
  const double dash[] = {2, 3};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 1.3);
  Use(cr, kMinus3);
  cairo_move_to(cr, p.x, y), cairo_line_to(cr, p.x + p.w, y);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  Font(cr, 11.5, true);
  Label(cr, "\u22123 dB", p.x + p.w - 6, y - 6, Align::End, Align::Start);
  Font(cr, 11.5);
  // Each edge's frequency below the line, on the side away from the curve: right of the lower
  // edge (the curve climbs to its right), left of the upper one; outside both where the edges
  // stand too close for the two texts between them.
  bool inside = true;
  if (d.fLower3dB && d.fUpper3dB) {
    cairo_text_extents_t lower, upper;
    cairo_text_extents(cr, HertzText(*d.fLower3dB).c_str(), &lower);
    cairo_text_extents(cr, HertzText(*d.fUpper3dB).c_str(), &upper);
    inside = p.X(*d.fUpper3dB) - p.X(*d.fLower3dB) > lower.width + upper.width + 30;
  }
  for (const auto& [edge, right] :
       {std::pair{d.fLower3dB, inside}, std::pair{d.fUpper3dB, !inside}}) {
    if (!edge) continue;
    const double x = p.X(*edge);
    if (x < p.x || x > p.x + p.w) continue;
    Use(cr, kMinus3);
    cairo_arc(cr, x, y, 3.6, 0, 2 * M_PI);
    cairo_fill(cr);
    Label(cr, HertzText(*edge), right ? x + 7 : x - 7, y + 8, right ? Align::Start : Align::End,
          Align::End);
  }
  cairo_restore(cr);
}

void Legend(cairo_t* cr, const Panel& p, const BodePlotData& d) {
  struct Entry {
    std::string text;
    int kind;  // 0 standard, 1 ideal, 2 envelope, 3 marker, 4 -3 dB
  };
  std::vector<Entry> entries{{"standard values", 0}, {"ideal values", 1}};
  if (d.spreadRuns > 0) {
    entries.push_back({"Monte Carlo 1\u201399 % (" + std::to_string(d.spreadRuns) + " runs)", 2});
  }
  entries.push_back({"fLow, fHigh", 3});
  entries.push_back({"\u22123 dB below mid-band", 4});
  Font(cr, 11.5);
  double width = 0;
  for (const Entry& e : entries) {
    cairo_text_extents_t x;
    cairo_text_extents(cr, e.text.c_str(), &x);
    width = std::max(width, x.x_advance);
  }
  const double row = 18, swatch = 30, pad = 9;
  const double boxW = pad + swatch + 8 + width + pad, boxH = pad * 2 + row * entries.size() - 4;
  const double bx = p.x + (p.w - boxW) / 2, by = p.y + p.h - boxH - 10;
  cairo_save(cr);
  cairo_rectangle(cr, bx, by, boxW, boxH);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
  cairo_fill_preserve(cr);
  Use(cr, kMajorGrid);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double cy = by + pad + row * i + 6;
    const double sx = bx + pad;
    cairo_set_dash(cr, nullptr, 0, 0);
    switch (entries[i].kind) {
      case 0:
        Use(cr, kStandard), cairo_set_line_width(cr, 2.4);
        break;
      case 1: {
        const double dash[] = {7, 5};
        cairo_set_dash(cr, dash, 2, 0);
        Use(cr, kIdeal), cairo_set_line_width(cr, 1.6);
        break;
      }
      case 2:
        cairo_rectangle(cr, sx, cy - 5, swatch, 10);
        Use(cr, kSpread);
        cairo_fill(cr);
        break;
      case 3: {
        const double dash[] = {5, 3};
        cairo_set_dash(cr, dash, 2, 0);
        Use(cr, kMarker), cairo_set_line_width(cr, 1.3);
        cairo_move_to(cr, sx + swatch / 2, cy - 6), cairo_line_to(cr, sx + swatch / 2, cy + 6);
        cairo_stroke(cr);
        break;
      }
      case 4: {
        const double dash[] = {2, 3};
        cairo_set_dash(cr, dash, 2, 0);
        Use(cr, kMinus3), cairo_set_line_width(cr, 1.3);
        break;
      }
    }
    if (entries[i].kind == 0 || entries[i].kind == 1 || entries[i].kind == 4) {
      cairo_move_to(cr, sx, cy), cairo_line_to(cr, sx + swatch, cy);
      cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
    Use(cr, kInk);
    Text(cr, entries[i].text, sx + swatch + 8, cy, Align::Start, Align::Middle);
  }
  cairo_restore(cr);
}

// The range of the values drawn, widened to whole steps.
std::pair<double, double> Range(std::initializer_list<const std::vector<double>*> series,
                                double step) {
  double low = INFINITY, high = -INFINITY;
  for (const auto* s : series) {
    for (double v : *s) {
      if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
    }
  }
  if (!std::isfinite(low)) return {-step, step};
  return {std::floor(low / step - 1e-9) * step, std::ceil(high / step + 1e-9) * step};
}

void Draw(cairo_t* cr, const BodePlotData& d) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  Font(cr, 17, true);
  Use(cr, kInk);
  Text(cr, d.title, kLeft, 30);
  Font(cr, 12);
  Use(cr, kMuted);
  Text(cr, d.subtitle, kLeft, 52);

  const double logFrom = std::floor(std::log10(d.hz.front()) + 1e-9);
  const double logTo = std::ceil(std::log10(d.hz.back()) - 1e-9);
  const double plotH = kHeight - kTop - kBottom - kGap;
  Panel magnitude{kLeft, kTop, kWidth - kLeft - kRight, plotH * kMagnitudeShare, logFrom, logTo,
                  0,     0};
  Panel phase{kLeft, kTop + magnitude.h + kGap, magnitude.w, plotH - magnitude.h, logFrom, logTo, 0,
              0};

  // Magnitude: from 10 dB above the highest curve down 80 dB; the steep skirts run off the
  // bottom rather than squeeze the pass band.
  const auto [dbLow, dbHigh] = Range({&d.standardDb, &d.idealDb, &d.spreadHighDb}, 10);
  magnitude.valueTo = dbHigh + (dbHigh - d.midbandDb < 5 ? 10 : 0);
  magnitude.valueFrom = std::max(dbLow, magnitude.valueTo - 80);
  const auto [phaseLow, phaseHigh] =
      Range({&d.standardPhase, &d.idealPhase, &d.spreadLowPhase, &d.spreadHighPhase}, 45);
  phase.valueFrom = phaseLow, phase.valueTo = phaseHigh;
  const double phaseStep = phaseHigh - phaseLow > 360 ? 90 : 45;

  Grid(cr, magnitude, 10, false, "Gain (dB)", "");
  Grid(cr, phase, phaseStep, true, "Phase (\u00b0)", "\u00b0");
  Curves(cr, magnitude, d, d.idealDb, d.standardDb, d.spreadLowDb, d.spreadHighDb);
  Curves(cr, phase, d, d.idealPhase, d.standardPhase, d.spreadLowPhase, d.spreadHighPhase);
  FrequencyMarker(cr, magnitude, phase, d.fLow, "fLow " + HertzText(d.fLow), true);
  FrequencyMarker(cr, magnitude, phase, d.fHigh, "fHigh " + HertzText(d.fHigh), false);
  MinusThreeDb(cr, magnitude, d);
  Frame(cr, magnitude);
  Frame(cr, phase);
  Legend(cr, magnitude, d);

  Font(cr, 12.5);
  Use(cr, kInk);
  Text(cr, "Frequency", phase.x + phase.w / 2, kHeight - 14, Align::Middle);
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool QuilldenDrawBodePlot(
    const BodePlotData* plot, const char* file, std::string* error) {
  if (!IsPlotFileName(file)) {
    *error = kPlotFileNameRule;
    return false;
  }
  const bool svg = IsSvgFileName(file);
  if (plot->hz.size() < 2) {
    *error = "nothing to plot";
    return false;
  }
  std::FILE* out = std::fopen(file, "wb");
  if (out == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  cairo_surface_t* surface =
      svg ? cairo_svg_surface_create_for_stream(WriteToFile, out, kWidth, kHeight)
          : cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                       static_cast<int>(std::lround(kWidth * kPngScale)),
                                       static_cast<int>(std::lround(kHeight * kPngScale)));
  cairo_t* cr = cairo_create(surface);
  if (!svg) cairo_scale(cr, kPngScale, kPngScale);
  Draw(cr, *plot);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && !svg) {
    status = cairo_surface_write_to_png_stream(surface, WriteToFile, out);
  }
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  const bool closed = std::fclose(out) == 0;
  if (status != CAIRO_STATUS_SUCCESS || !closed) {
    *error = status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : std::strerror(errno);
    std::remove(file);
    return false;
  }
  return true;
}

}  // namespace quillden
