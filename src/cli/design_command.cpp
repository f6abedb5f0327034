#include "cli/design_command.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>

#include "cli/batch.h"
#include "cli/design_options.h"
#include "cli/opamp_choice.h"
#include "cli/output_targets.h"
#include "cli/result_png.h"
#include "cli/stream_io.h"
#include "core/analysis/corners.h"
#include "core/analysis/spice_deck.h"
#include "core/bom.h"
#include "core/exit_status.h"
#include "core/system/data_directory.h"
#include "core/system/version_text.h"
#include "core/tables/stock_list.h"
#include "plot/plot_module.h"

namespace quillden {
namespace {

void Say(std::FILE* err, const std::string& message) {
  std::fprintf(err, "quillden design: %s\n", message.c_str());
}

// The environment's character set, as the terminal's screens take it (LC_ALL, LC_CTYPE, LANG),
// without changing the program's own locale.
TextCharset LocaleCharset() {
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return TextCharset::Ascii;  // unknown: C's
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  freelocale(locale);
  return utf8 ? TextCharset::Utf8 : TextCharset::Ascii;
}

// The help or the version on standard output: a failed write is an output that failed too.
int PrintText(const std::string& text, const char* what, const DesignStreams& io) {
  OutputSink out(io.out);
  out.Buffer() = text;
  if (out.Flush()) return kExitSuccess;
  Say(io.err, std::string("can not write the ") + what + ": " + out.Reason());
  return kExitOutputFailed;
}

std::string Where(const std::filesystem::path& path) {
  return path == "-" ? std::string("standard output") : path.string();
}

int RunSingleDesign(const DesignOptions& options, TableSet& tables, const DesignStreams& io,
                    const std::filesystem::path& executable) {
  std::vector<OutputTarget> targets;
  if (options.png) targets.push_back({"--png", *options.png});
  if (options.analysis.plot) targets.push_back({"--plot", *options.analysis.plot});
  if (options.bom) targets.push_back({"--bom", *options.bom});
  bool reportToStandardOutput = true;
  for (const OutputTarget& t : targets) reportToStandardOutput &= t.path != "-";
  if (const auto shared = SharedOutput(targets, reportToStandardOutput ? io.out : nullptr)) {
    Say(io.err, *shared);
    std::fprintf(io.err, "Try 'quillden design --help'.\n");
    return kExitUsage;
  }

  RequestTexts request;
  request.mode = *options.supply;
  request.opAmp = options.opAmpPart ? &*options.opAmpPart : nullptr;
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
  EntryNote told[kMostEntryNotes];
  for (int i = 0, count = NotesOf(notes, told); i < count; ++i) {
    Say(io.err, OptionName(told[i].field) + ": " + told[i].text);
  }
  TableError tableError;
  if (!ComputeDesign(result, tables, tableError, options.analysis.parts)) {
    Say(io.err, tableError.Text());
    return kExitNoDataDirectory;
  }
  const VerificationResult verification = VerifyDesign(result, options.analysis, true);

  // Every output is made before the first is written: a plot that can not be drawn here leaves
  // no image behind, and nothing is printed as if all went well.
  std::string png, plot, reason;
  if (options.png) {
    png = ResultPng(result, reason);
    if (png.empty()) {
      Say(io.err, "--png: can not write " + Where(*options.png) + ": " + reason);
      return kExitOutputFailed;
    }
  }
  if (options.analysis.plot) {
    const auto module = PlotModule::Load(executable, reason);
    if (!module) {
      Say(io.err, "--plot: can not draw " + Where(*options.analysis.plot) + ": " + reason);
      return kExitEnvironment;
    }
    if (!module->Draw(MakeBodePlotData(result.state, result.mode, verification.report),
                      *options.analysis.plotFormat, plot, reason)) {
      Say(io.err, "--plot: can not write " + Where(*options.analysis.plot) + ": " + reason);
      return kExitOutputFailed;
    }
  }
  const std::string bom =
      options.bom ? BillOfMaterialsCsv(result, options.analysis.verification) : std::string();
  std::string report;
  if (reportToStandardOutput) {
    switch (options.format.value_or(OutputFormat::Text)) {
      case OutputFormat::Json:
      case OutputFormat::Jsonl:
        AppendDesignJson(report, result, std::nullopt, &verification);
        break;
      case OutputFormat::Csv:
        AppendCsvHeader(report, false, true);
        AppendDesignCsv(report, result, std::nullopt, &verification);
        break;
      case OutputFormat::Text: {
        // Only the text asks for the environment's locale, which costs a start-up's worth of
        // files to read.
        const TextCharset charset = io.charset ? *io.charset : LocaleCharset();
        AppendDesignText(report, result, charset);
        AppendVerificationText(report, verification, charset);
        break;
      }
      case OutputFormat::Spice: {
        const VerificationOptions& v = options.analysis.verification;
        switch (options.analysis.deckCorner) {
          case DeckCorner::Nominal:
            report += SpiceDeck(result.state, result.mode, v.opAmp, v.temperatureK);
            break;
          case DeckCorner::WorstAtFLow: {
            const Corners corners(StandardCircuit(result.state, result.mode),
                                  TolerancesOf(verification.report.partTolerancePct));
            const LowestResponse worst = LowestAt(corners, v.opAmp, result.state.fLow);
            report += SpiceDeckAtCorner(result.state, result.mode, v.opAmp,
                                        corners.At(worst.corner), v.temperatureK);
            break;
          }
        }
        break;
      }
      case OutputFormat::Bom:
        report += BillOfMaterialsCsv(result, options.analysis.verification);
        break;
    }
  }

  const struct {
    const char* option;
    const std::optional<std::filesystem::path>* path;
    const std::string* bytes;
  } files[] = {{"--png", &options.png, &png},
               {"--plot", &options.analysis.plot, &plot},
               {"--bom", &options.bom, &bom}};
  for (const auto& [option, path, bytes] : files) {
    if (!*path) continue;
    const std::string failure = WriteOutput(**path, *bytes, io.out);
    if (!failure.empty()) {
      Say(io.err, std::string(option) + ": can not write " + Where(**path) + ": " + failure);
      return kExitOutputFailed;
    }
  }
  if (reportToStandardOutput) {
    OutputSink out(io.out);
    out.Buffer() = std::move(report);
    if (!out.Flush()) {
      Say(io.err, "can not write the result: " + out.Reason());
      return kExitOutputFailed;
    }
  }
  return kExitSuccess;
}

// A stock list is a few hundred lines at most; a larger file is no list.
constexpr std::uintmax_t kLargestStockList = 1 << 20;

// The tables of --stock, set into the part rules; false, with the message said, where the file
// can not be read or is refused, or where it names a kind whose series was given too.
bool LoadStock(DesignOptions& options, StockTables& stock, const DesignStreams& streams) {
  const std::filesystem::path& path = *options.stock;
  std::error_code fault;
  const auto status = std::filesystem::status(path, fault);
  std::string reason;
  std::string text;
  if (fault) {
    reason = fault.message();
  } else if (!std::filesystem::is_regular_file(status)) {
    reason = "not a regular file";
  } else if (std::filesystem::file_size(path, fault) > kLargestStockList) {
    reason = "larger than a stock list can be (1 MiB)";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) reason = "can not be read";
    text = bytes.str();
  }
  if (!reason.empty()) {
    Say(streams.err, "--stock: " + path.string() + ": " + reason);
    return false;
  }
  StockError error;
  auto tables = ReadStockList(text, path.filename().string(), error);
  if (!tables) {
    Say(streams.err, "--stock: " + path.string() +
                         (error.line > 0 ? " line " + std::to_string(error.line) : "") + ": " +
                         error.reason);
    return false;
  }
  stock = std::move(*tables);
  PartRules& parts = options.analysis.parts;
  if ((stock.resistors && parts.resistorSeries) || (stock.capacitors && parts.capacitorSeries)) {
    Say(streams.err,
        std::string("--stock: ") + path.string() + " lists " +
            (stock.resistors && parts.resistorSeries ? "resistors; give it or --series"
                                                     : "capacitors; give it or --cap-series") +
            ", not both");
    return false;
  }
  parts.resistorStock = stock.resistors.get();
  parts.capacitorStock = stock.capacitors.get();
  return true;
}

// The library where the options name an op-amp or add a file: --opamp list is written here, the
// chosen part kept in `options`. nullopt to go on, else the exit status.
std::optional<int> ChooseOpAmpOf(DesignOptions& options, const std::filesystem::path& directory,
                                 const DesignStreams& streams) {
  if (!options.opAmp && !options.opAmpFile) return std::nullopt;
  std::string error;
  int status = kExitSuccess;
  if (!LoadOpAmpLibrary(directory, options.opAmpFile, options.opAmpLibrary, error, status)) {
    Say(streams.err, error);
    return status;
  }
  if (options.ListsOpAmps()) {
    return PrintText(OpAmpLibraryCsv(options.opAmpLibrary), "op-amp library", streams);
  }
  const std::string name = options.opAmp.value_or(std::string(kFormOpAmpName));
  options.opAmpPart = ChooseOpAmp(options.opAmpLibrary, name, options.analysis, error);
  if (!options.opAmpPart) {
    Say(streams.err, "--opamp: " + error);
    return kExitUsage;
  }
  UseOpAmp(options.analysis, *options.opAmpPart);
  return std::nullopt;
}

int Run(const std::vector<std::string>& arguments,
        const std::optional<std::filesystem::path>& dataDirectory,
        const std::filesystem::path& executable, const DesignStreams& streams, TableSet* tables) {
  std::string error;
  auto options = ParseDesignOptions(arguments, error);
  if (!options) {
    Say(streams.err, error);
    std::fprintf(streams.err, "Try 'quillden design --help'.\n");
    return kExitUsage;
  }
  if (options->help) return PrintText(DesignUsageText(), "help", streams);
  if (options->version) return PrintText(VersionText(), "version", streams);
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
  StockTables stock;
  if (options->stock && !LoadStock(*options, stock, streams)) return kExitUsage;
  if (const auto status = ChooseOpAmpOf(*options, tables->Directory(), streams)) return *status;
  if (options->batch) return RunBatch(*options, *tables, streams);
  return RunSingleDesign(*options, *tables, streams, executable);
}

}  // namespace

int RunDesignCommand(const std::vector<std::string>& arguments,
                     const std::optional<std::filesystem::path>& dataDirectory,
                     const std::filesystem::path& executable, DesignStreams streams,
                     TableSet* tables) {
  // Running out of memory anywhere in a design is one line and its status, never an abort.
  try {
    return Run(arguments, dataDirectory, executable, streams, tables);
  } catch (const std::bad_alloc&) {
    std::fputs("quillden design: out of memory\n", streams.err);
    return kExitRunTimeError;
  }
}

}  // namespace quillden
