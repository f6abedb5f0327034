// Timings of the lookup, the number format and parse, each result-screen step and a whole
// headless session of the traced dual-supply request.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "console/console.h"
#include "core/tables/nearest_standard_value.h"
#include "core/tables/standard_value_table.h"
#include "core/tables/table_files.h"
#include "core/text/number_format.h"
#include "core/text/numeric_value.h"
#include "devices/headless/headless_device.h"
#include "screens/steps.h"

namespace quillden {
namespace {

const std::filesystem::path kDataDirectory = QUILLDEN_BENCH_DATA_DIR;

// Answers every line read with ENTER at once and shows nothing.
class EnterDevice : public Device {
 public:
  void BeginWait(const Console&) override {}
  Key ReadKey(const Console&) override { return Key::Of(Key::Kind::Enter); }
  void Beep() override {}
  void Finish(const Console&, int) override {}
};

void OpenTable(StandardValueTable& table, const TableFile& file, benchmark::State& state) {
  const std::string reason = table.Open(kDataDirectory / file.name, file.recordLength);
  if (!reason.empty()) state.SkipWithError(reason.c_str());
}

// The scan's length grows with the target: near the start, in the middle, near the end.
void BM_NearestStandardValue(benchmark::State& state) {
  StandardValueTable table;
  OpenTable(table, kOnePercentResistors, state);
  const float target = static_cast<float>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(NearestStandardValue(table, target));
}
BENCHMARK(BM_NearestStandardValue)->Arg(12)->Arg(22500)->Arg(90000000);

// The same targets through the in-memory index the design command searches.
void BM_NearestStandardValueIndex(benchmark::State& state) {
  StandardValueTable table;
  OpenTable(table, kOnePercentResistors, state);
  const StandardValueIndex index(table);
  const float target = static_cast<float>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(NearestStandardValue(index, target));
}
BENCHMARK(BM_NearestStandardValueIndex)->Arg(12)->Arg(22500)->Arg(90000000);

void BM_NearestStandardCapacitor(benchmark::State& state) {
  StandardValueTable table;
  OpenTable(table, kCapacitors, state);
  for (auto _ : state) benchmark::DoNotOptimize(NearestStandardValue(table, 1.18e-6f));
}
BENCHMARK(BM_NearestStandardCapacitor);

void BM_FormatNumber(benchmark::State& state) {
  const float values[] = {10.0f, 4.7000003f, 0.05f, 1.0f / 30.0f, 22100000.0f, -1.5e-20f};
  for (auto _ : state) {
    for (float v : values) benchmark::DoNotOptimize(FormatNumber(v));
  }
  state.SetItemsProcessed(state.iterations() * std::size(values));
}
BENCHMARK(BM_FormatNumber);

void BM_PrintNumber(benchmark::State& state) {
  EnterDevice device;
  Console console(device);
  for (auto _ : state) {
    console.MoveCursor(12, 10);
    console.PrintNumber(4.7000003f, true);
  }
}
BENCHMARK(BM_PrintNumber);

void BM_NumericValue(benchmark::State& state) {
  const char* texts[] = {"12", "20000", " 1.5E-3", "-2.5d+2", "&H1F", "M"};
  for (auto _ : state) {
    for (const char* t : texts) benchmark::DoNotOptimize(NumericValue(t));
  }
  state.SetItemsProcessed(state.iterations() * std::size(texts));
}
BENCHMARK(BM_NumericValue);

// The standard values of the traced request, as the lookup leaves them.
void TracedValues(DesignState& s) {
  s.r1Std = 22600, s.r2Std = 226000, s.r3Std = 24900, s.r4Std = 24900;
  s.c1Std = 1.2e-6f, s.c2Std = 2.7e-7f, s.c3Std = 1e-7f;
  s.voutPkPk = 10, s.vinPkPk = 1, s.vcc = 12, s.gain = 10;
}

template <void (*Step)(Session&)>
void BM_Step(benchmark::State& state) {
  EnterDevice device;
  Console console(device);
  Session session(console);
  session.dataDirectory = kDataDirectory;
  for (auto _ : state) {
    TracedValues(session.state);
    Step(session);
  }
}
BENCHMARK(BM_Step<DrawSchematicDual>)->Name("DrawSchematicDual");
BENCHMARK(BM_Step<DrawSchematicSingle>)->Name("DrawSchematicSingle");
BENCHMARK(BM_Step<ShowValuePanelDual>)->Name("ShowValuePanelDual");
BENCHMARK(BM_Step<ShowValuePanelSingle>)->Name("ShowValuePanelSingle");

// Title, menu, the whole dual pass with its table lookups, the menu again and quitting.
void BM_HeadlessSession(benchmark::State& state) {
  std::string error;
  const std::vector<Key> keys = ParseKeyStream("\n1\n60\n20000\n1\n10\n12\n10000\n\n\n3\n", error)
                                    .value_or(std::vector<Key>{});
  for (auto _ : state) {
    HeadlessDevice device(keys, std::nullopt);
    Console console(device);
    Session session(console);
    session.dataDirectory = kDataDirectory;
    int status = -1;
    try {
      status = RunProgram(session);
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    if (status != 0) state.SkipWithError("the session did not end by quitting");
  }
}
BENCHMARK(BM_HeadlessSession);

}  // namespace
}  // namespace quillden

BENCHMARK_MAIN();
