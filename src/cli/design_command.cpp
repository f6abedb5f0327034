#include "cli/design_command.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "app/data_directory.h"
#include "cli/batch.h"
#include "cli/design_options.h"
#include "cli/design_output.h"
#include "cli/result_png.h"
#include "cli/stream_io.h"
#include "core/analysis/spice_deck.h"
#include "core/exit_status.h"
#include "plot/plot_module.h"

namespace quillden {
namespace {

void Say(std::FILE* err, const std::string& message) {
  std::fprintf(err, "quillden: %s\n", message.c_str());
}

int RunSingleDesign(const DesignOptions& options, TableSet& tables, const DesignStreams& io,
                    const std::filesystem::path& executable) {
  RequestTexts request;
  request.mode = *options.supply;
  for (std::size_t f = 0; f < kEntryFieldCount; ++f) {
    if (options.entries[f]) request.entries[f] = *options.entries[f];
  }
  DesignResult result;
  result.mode = request.mode;
  EntryNotes notes;
  if (const auto refusal = EnterRequest(request, result.state, notes)) {
    Say(io.err, OptionName(refusal->field) + ": " + refusal->message);
    return kExitUsage;
  }
  if (notes.lowestRaisedTo60) {
    Say(io.err, "--f-low: below 60, stored as 60 (the form's default)");
  }
  if (notes.toleranceTooLarge) {
    Say(io.err, "--tolerance: that number is too large; stored 0 (the 1 % table)");
  }
  TableError tableError;
  if (!ComputeDesign(result, tables, tableError, options.analysis.parts)) {
    Say(io.err, tableError.Text());
    return kExitNoDataDirectory;
  }
  const VerificationResult verification = VerifyDesign(result, options.analysis, true);

  // The image first: when it can not be written, nothing is printed as if all went well.
  if (options.png) {
    std::string reason;
    if (!WriteResultPng(result, *options.png, reason)) {
      Say(io.err, "--png: can not write " + options.png->string() + ": " + reason);
      return kExitOutputFailed;
    }
  }
  if (options.analysis.plot) {
    const std::string reason =
        WriteBodePlot(MakeBodePlotData(result.state, result.mode, verification.report),
                      *options.analysis.plot, executable);
    if (!reason.empty()) {
      Say(io.err, "--plot: can not write " + options.analysis.plot->string() + ": " + reason);
      return kExitOutputFailed;
    }
  }
  OutputSink out(io.out);
  switch (options.format.value_or(OutputFormat::Text)) {
    case OutputFormat::Json:
    case OutputFormat::Jsonl:
      AppendDesignJson(out.Buffer(), result, std::nullopt, &verification);
      break;
    case OutputFormat::Csv:
      AppendCsvHeader(out.Buffer(), false, true);
      AppendDesignCsv(out.Buffer(), result, std::nullopt, &verification);
      break;
    case OutputFormat::Text:
      AppendDesignText(out.Buffer(), result);
      AppendVerificationText(out.Buffer(), verification);
      break;
    case OutputFormat::Spice:
      out.Buffer() += SpiceDeck(result.state, result.mode, options.analysis.verification.opAmp);
      break;
  }
  if (!out.Flush()) {
    Say(io.err, "can not write the result: " + out.Reason());
    return kExitOutputFailed;
  }
  return kExitSuccess;
}

}  // namespace

int RunDesignCommand(const std::vector<std::string>& arguments,
                     const std::optional<std::filesystem::path>& dataDirectory,
                     const std::filesystem::path& executable, DesignStreams streams,
                     TableSet* tables) {
  std::string error;
  const auto options = ParseDesignOptions(arguments, error);
  if (!options) {
    Say(streams.err, error);
    std::fprintf(streams.err, "Try 'quillden design --help'.\n");
    return kExitUsage;
  }
  if (options->help) {
    const std::string usage = DesignUsageText();
    std::fwrite(usage.data(), 1, usage.size(), streams.out);
    return std::fflush(streams.out) == 0 ? kExitSuccess : kExitOutputFailed;
  }
  std::optional<TableSet> ownTables;
  if (tables == nullptr) {
    const auto directory = FindDataDirectory(
        options->dataDirectory ? options->dataDirectory : dataDirectory, executable, error);
    if (!directory) {
      Say(streams.err, error);
      return kExitNoDataDirectory;
    }
    tables = &ownTables.emplace(*directory);
  }
  if (options->batch) return RunBatch(*options, *tables, streams);
  return RunSingleDesign(*options, *tables, streams, executable);
}

}  // namespace quillden
