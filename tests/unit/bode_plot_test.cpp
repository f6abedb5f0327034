// The frequency-response plot: its curves from the circuit model, and the files cairo writes.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "plot/plot_module.h"
#include "support/designed.h"
#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::Design;
using testing::Designed;
using testing::kTracedDual;
using testing::kTracedSingle;
using testing::ScratchDirectory;

// cairo and fontconfig keep their font caches until the program ends; the leak checker is told
// to look only after they have let them go.
class FontCaches : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};
const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

BodePlotData TracedPlot(const testing::Requirements& r) {
  const Designed d = Design(r);
  return MakeBodePlotData(d.state, r.mode, Verify(d.state, r.mode, d.outside, {}));
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Whole decades from below fLow / 100 to above fHigh x 100; the standard curve's top is the
// mid-band gain; the envelope holds the standard curve in the pass band.
TEST(BodePlot, CurvesSpanTheBandAndHoldTheStandardCurve) {
  for (const auto& r : {kTracedDual, kTracedSingle}) {
    const BodePlotData p = TracedPlot(r);
    EXPECT_DOUBLE_EQ(p.hz.front(), 0.1);  // 60 / 100 = 0.6, down to the decade
    EXPECT_NEAR(p.hz.back(), 1e7, 1e-3);  // 20000 x 100 = 2e6, up to the decade
    ASSERT_EQ(p.standardDb.size(), p.hz.size());
    ASSERT_EQ(p.spreadLowDb.size(), p.hz.size());
    EXPECT_EQ(p.spreadRuns, kPlotSpreadRuns);
    double top = -INFINITY;
    for (double db : p.standardDb) top = std::max(top, db);
    EXPECT_NEAR(top, p.midbandDb, 0.05);
    EXPECT_NEAR(p.midbandDb, 20 * std::log10(10.074613), 1e-5);
    for (std::size_t i = 0; i < p.hz.size(); ++i) {
      if (p.hz[i] < 1000 || p.hz[i] > 3000) continue;
      EXPECT_LE(p.spreadLowDb[i], p.standardDb[i]) << p.hz[i];
      EXPECT_GE(p.spreadHighDb[i], p.standardDb[i]) << p.hz[i];
      // The ideal parts give the requested gain, 10 (20 dB), less the op-amp's share.
      EXPECT_NEAR(p.idealDb[i], 20, 0.03) << p.hz[i];
    }
  }
}

TEST(BodePlot, WritesPngAndSvgByTheFileName) {
  ScratchDirectory dir;
  const BodePlotData p = TracedPlot(kTracedDual);
  std::string error;
  ASSERT_TRUE(QuilldenDrawBodePlot(&p, (dir.Path() / "plot.png").c_str(), &error)) << error;
  const std::string png = Contents(dir.Path() / "plot.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // Width and height from the header chunk: 1200 x 950.
  auto word = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(word(16), 1200);
  EXPECT_EQ(word(20), 950);

  ASSERT_TRUE(QuilldenDrawBodePlot(&p, (dir.Path() / "plot.SVG").c_str(), &error)) << error;
  const std::string svg = Contents(dir.Path() / "plot.SVG");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(BodePlot, RefusesOtherNamesAndReportsWhatCanNotBeWritten) {
  ScratchDirectory dir;
  const BodePlotData p = TracedPlot(kTracedDual);
  std::string error;
  EXPECT_FALSE(QuilldenDrawBodePlot(&p, (dir.Path() / "plot.pdf").c_str(), &error));
  EXPECT_EQ(error, kPlotFileNameRule);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "plot.pdf"));
  error.clear();
  EXPECT_FALSE(QuilldenDrawBodePlot(&p, (dir.Path() / "no" / "plot.png").c_str(), &error));
  EXPECT_EQ(error, "No such file or directory");
  // Without its module the program says so instead of writing anything.
  EXPECT_NE(WriteBodePlot(p, dir.Path() / "plot.png", dir.Path() / "quillden"), "");
  EXPECT_EQ(WriteBodePlot(p, dir.Path() / "plot.txt", dir.Path() / "quillden"), kPlotFileNameRule);
}

}  // namespace
}  // namespace quillden
