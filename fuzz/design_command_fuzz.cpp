// Any input to the design command: as its arguments (split at NUL bytes) or as a CSV batch on
// standard input. Options either parse or give a usage error; a design from them and a batch
// each end with one of the statuses the command documents, never with a crash or a sanitizer
// report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/design_command.h"
#include "cli/design_options.h"
#include "core/exit_status.h"

namespace {

std::FILE* Discard() {
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  if (sink == nullptr) std::abort();
  return sink;
}

void Arguments(const std::uint8_t* data, std::size_t size) {
  using namespace quillden;
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[i]);
    }
  }
  std::string error;
  const auto options = ParseDesignOptions(arguments, error);
  if (!options) {
    if (error.empty()) std::abort();
    return;
  }
  // Only a design from options and the tables of the build: no file is read or written, and no
  // module is loaded.
  if (options->help || options->version || options->batch || options->png ||
      options->analysis.plot || options->bom || options->dataDirectory) {
    return;
  }
  DesignStreams streams{nullptr, Discard(), Discard()};
  const int status = RunDesignCommand(arguments, QUILLDEN_FUZZ_DATA_DIR, "", streams);
  if (status != kExitSuccess && status != kExitUsage) std::abort();
}

void Batch(bool jsonl, const std::uint8_t* data, std::size_t size) {
  using namespace quillden;
  static TableSet tables(QUILLDEN_FUZZ_DATA_DIR);
  std::string text(reinterpret_cast<const char*>(data), size);
  std::FILE* in = text.empty() ? std::fopen("/dev/null", "r") : fmemopen(text.data(), size, "r");
  if (in == nullptr) std::abort();
  DesignOptions options;
  options.batch = "-";
  options.format = jsonl ? OutputFormat::Jsonl : OutputFormat::Csv;
  const int status = RunBatch(options, tables, DesignStreams{in, Discard(), Discard()});
  std::fclose(in);
  if (status != kExitSuccess && status != kExitUsage && status != kExitBatchRejected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses: options, or a batch as CSV or JSON lines.
  switch (data[0] % 3) {
    case 0:
      Arguments(data + 1, size - 1);
      break;
    case 1:
      Batch(false, data + 1, size - 1);
      break;
    default:
      Batch(true, data + 1, size - 1);
      break;
  }
  return 0;
}
