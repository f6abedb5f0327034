#include "cli/design_options.h"

#include <getopt.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/analysis/bode_plot.h"
#include "core/analysis/model_ranges.h"
#include "core/analysis/noise.h"
#include "core/text/shortest_float.h"
#include "core/text/utf8_text.h"
#include "core/text/value_text.h"

namespace quillden {
namespace {

enum OptionId : int {
  kSupply = 256,
  kFLow,
  kFHigh,
  kVin,
  kVout,
  kVcc,
  kLoad,
  kTolerance,
  kFormat,
  kPng,
  kBatch,
  kDataDir,
  kOpAmpA0,
  kOpAmpGbw,
  kOpAmpSr,
  kCapTolerance,
  kMcRuns,
  kSeed,
  kGainLimit,
  kCaps,
  kParts,
  kCorner,
  kVerify,
  kPlot,
  kHelp,
  kVersion,
  kPlotFormat,
  kOpAmpEn,
  kOpAmpIn,
  kTemperature,
  kOpAmpVos,
  kOpAmpIb,
  kOpAmpIos,
  kBom,
  kSeries,
  kCapSeries,
  kStock,
  kOpAmp,
  kOpAmpFile,
};

struct OptionRow {
  const char* name;
  OptionId id;
  bool takesValue;
  // For the shell completions: what the value is, and a choice's words, space-separated.
  OptionValue value = OptionValue::Text;
  const char* choices = nullptr;
};

// Every option of the command. A new option needs a row here, a field in DesignOptions, a case
// in Store and a line in DesignUsageText; a new choice of an option, its word in the row too.
constexpr OptionRow kOptions[] = {
    {"supply", kSupply, true, OptionValue::Choice, "dual single"},
    {kEntryFields[0].option, kFLow, true},
    {kEntryFields[1].option, kFHigh, true},
    {kEntryFields[2].option, kVin, true},
    {kEntryFields[3].option, kVout, true},
    {kEntryFields[4].option, kVcc, true},
    {kEntryFields[5].option, kLoad, true},
    {kEntryFields[6].option, kTolerance, true},
    {"format", kFormat, true, OptionValue::Choice, "text json csv jsonl spice bom"},
    {"png", kPng, true, OptionValue::File},
    {"batch", kBatch, true, OptionValue::File},
    {"data-dir", kDataDir, true, OptionValue::Directory},
    {"opamp-a0", kOpAmpA0, true},
    {"opamp-gbw", kOpAmpGbw, true},
    {"opamp-sr", kOpAmpSr, true},
    {"cap-tolerance", kCapTolerance, true},
    {"mc-runs", kMcRuns, true},
    {"seed", kSeed, true},
    {"gain-limit", kGainLimit, true},
    {"caps", kCaps, true, OptionValue::Choice, "nearest up"},
    {"parts", kParts, true, OptionValue::Choice, "nearest meet"},
    {"corner", kCorner, true, OptionValue::Choice, "nominal worst-flow"},
    {"verify", kVerify, false},
    {"plot", kPlot, true, OptionValue::File},
    {"help", kHelp, false},
    {"version", kVersion, false},
    {"plot-format", kPlotFormat, true, OptionValue::Choice, "svg png"},
    {"opamp-en", kOpAmpEn, true},
    {"opamp-in", kOpAmpIn, true},
    {"temperature", kTemperature, true},
    {"opamp-vos", kOpAmpVos, true},
    {"opamp-ib", kOpAmpIb, true},
    {"opamp-ios", kOpAmpIos, true},
    {"bom", kBom, true, OptionValue::File},
    {"series", kSeries, true, OptionValue::Choice, "E3 E6 E12 E24 E48 E96 E192"},
    {"cap-series", kCapSeries, true, OptionValue::Choice, "E3 E6 E12 E24"},
    {"stock", kStock, true, OptionValue::File},
    {"opamp", kOpAmp, true},
    {"opamp-file", kOpAmpFile, true, OptionValue::File},
};

std::string Dashed(int id);

// The verification's figures: a value as an entry is read (multipliers and the quantity's unit
// too), within bounds.
bool StoreFigure(double& figure, int id, const std::string& value, Quantity quantity, double below,
                 std::string& error) {
  std::string why;
  const auto number = ReadEntryValue(value, quantity, why);
  if (!number) {
    error = Dashed(id) + ": " + why;
    return false;
  }
  if (!number->overflow && number->value > 0 && number->value < below &&
      std::isfinite(number->value)) {
    figure = number->value;
    return true;
  }
  error = Dashed(id) + ": " + QuotedText(value) + " is not a number above 0" +
          (std::isinf(below) ? std::string() : " and below " + std::to_string(int(below)));
  return false;
}

// A figure of the op-amp model: a value as an entry is read, within the range the model can use.
bool StoreInRange(double& figure, int id, const std::string& value, Quantity quantity,
                  const FigureRange& range, std::string& error) {
  std::string why;
  const auto number = ReadEntryValue(value, quantity, why);
  if (!number) {
    error = Dashed(id) + ": " + why;
    return false;
  }
  if (!number->overflow && range.Holds(number->value)) {
    figure = number->value;
    return true;
  }
  error = Dashed(id) + ": " + OutOfRangeText(value, range);
  return false;
}

// Degrees Celsius, stored in kelvins: above absolute zero.
bool StoreTemperature(double& kelvins, int id, const std::string& value, std::string& error) {
  std::string why;
  const auto number = ReadEntryValue(value, Quantity::Celsius, why);
  if (!number) {
    error = Dashed(id) + ": " + why;
    return false;
  }
  if (!number->overflow && number->value > -kZeroCelsiusK && number->value <= kHottestCelsius) {
    kelvins = number->value + kZeroCelsiusK;
    return true;
  }
  error = Dashed(id) + ": " + QuotedText(value) + " is not a temperature above -273.15 and up to " +
          BoundText(kHottestCelsius) + " (degrees C)";
  return false;
}

// A count in the values' grammar (10k, 1e3): a whole number from 0 to `most`.
template <typename Integer>
bool StoreInteger(Integer& integer, int id, const std::string& value, Integer most,
                  std::string& error) {
  if (const auto count = ReadCount(value, static_cast<std::uint64_t>(most))) {
    integer = static_cast<Integer>(*count);
    return true;
  }
  error = Dashed(id) + ": " + QuotedText(value) + " is not a whole number from 0 to " +
          std::to_string(most);
  return false;
}

// Stores a verification option's value; false, with `error` set, for a value out of bounds.
bool StoreAnalysis(AnalysisOptions& a, int id, const std::string& value, std::string& error) {
  VerificationOptions& v = a.verification;
  constexpr double kNoBound = INFINITY;
  switch (id) {
    case kOpAmpA0:
      return StoreInRange(v.opAmp.a0, id, value, Quantity::Ratio, kOpenLoopGainRange, error);
    case kOpAmpGbw:
      return StoreInRange(v.opAmp.gbwHz, id, value, Quantity::Hertz, kGainBandwidthRangeHz, error);
    case kOpAmpSr:
      return StoreInRange(v.opAmp.slewVPerUs, id, value, Quantity::VoltsPerMicrosecond,
                          kSlewRateRangeVPerUs, error);
    case kCapTolerance:
      return StoreFigure(v.capacitorTolerancePct, id, value, Quantity::Percent, 100, error);
    case kGainLimit:
      return StoreFigure(v.gainLimitPct, id, value, Quantity::Percent, kNoBound, error);
    case kOpAmpEn:
      return StoreInRange(v.opAmp.enVPerRtHz, id, value, Quantity::VoltsPerRootHertz,
                          kVoltageNoiseRangeVPerRtHz, error);
    case kOpAmpIn:
      return StoreInRange(v.opAmp.inAPerRtHz, id, value, Quantity::AmperesPerRootHertz,
                          kCurrentNoiseRangeAPerRtHz, error);
    case kTemperature:
      return StoreTemperature(v.temperatureK, id, value, error);
    case kOpAmpVos:
      return StoreInRange(v.opAmp.vosV, id, value, Quantity::Volts, kOffsetVoltageRangeV, error);
    case kOpAmpIb:
      return StoreInRange(v.opAmp.ibA, id, value, Quantity::Amperes, kBiasCurrentRangeA, error);
    case kOpAmpIos:
      return StoreInRange(v.opAmp.iosA, id, value, Quantity::Amperes, kOffsetCurrentRangeA, error);
    case kMcRuns:
      a.monteCarloGiven = true;
      return StoreInteger(v.monteCarloRuns, id, value, 10000000, error);
    case kSeed:
      return StoreInteger(v.seed, id, value, std::uint64_t{UINT64_MAX}, error);
    case kCaps:
      if (std::string_view(value) == "nearest" || std::string_view(value) == "up") {
        a.parts.caps = std::string_view(value) == "up" ? CapacitorRule::Up : CapacitorRule::Nearest;
        return true;
      }
      error = "--caps: " + QuotedText(value) + " is neither nearest nor up";
      return false;
    case kParts:
      if (std::string_view(value) == "nearest" || std::string_view(value) == "meet") {
        a.parts.parts = std::string_view(value) == "meet" ? PartRule::Meet : PartRule::Nearest;
        return true;
      }
      error = "--parts: " + QuotedText(value) + " is neither nearest nor meet";
      return false;
    case kCorner:
      if (std::string_view(value) == "nominal" || std::string_view(value) == "worst-flow") {
        a.deckCorner =
            std::string_view(value) == "worst-flow" ? DeckCorner::WorstAtFLow : DeckCorner::Nominal;
        return true;
      }
      error = "--corner: " + QuotedText(value) + " is neither nominal nor worst-flow";
      return false;
    case kVerify:
      a.verify = true;
      return true;
    case kPlot:
      // "-" is standard output, whose format --plot-format gives.
      if (std::string_view(value) != "-") {
        a.plotFormat = PlotFormatOfName(value);
        if (!a.plotFormat) {
          error = std::string("--plot: ") + kPlotFileNameRule + ", or be - for standard output";
          return false;
        }
      }
      a.plot = value;
      return true;
    default:
      return true;
  }
}

// The options that give the entries, in the order of kEntryFields.
constexpr OptionId EntryOption(std::size_t field) {
  return static_cast<OptionId>(kFLow + static_cast<int>(field));
}
static_assert(EntryOption(kEntryFieldCount - 1) == kTolerance);

const OptionRow& Row(int id) {
  for (const OptionRow& row : kOptions) {
    if (row.id == id) return row;
  }
  return kOptions[0];
}

std::string Dashed(int id) {
  return std::string("--") + Row(id).name;
}

std::optional<OutputFormat> FormatNamed(std::string_view name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "json") return OutputFormat::Json;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "jsonl") return OutputFormat::Jsonl;
  if (name == "spice") return OutputFormat::Spice;
  if (name == "bom") return OutputFormat::Bom;
  return std::nullopt;
}

// Stores one option's value; false, with `error` set, for a value out of its choices.
bool Store(DesignOptions& options, int id, const std::string& value, std::string& error) {
  for (std::size_t f = 0; f < kEntryFieldCount; ++f) {
    if (EntryOption(f) == id) {
      options.entries[f] = value;
      return true;
    }
  }
  switch (id) {
    case kSupply:
      options.supply = SupplyNamed(value);
      if (!options.supply) {
        error = "--supply: " + QuotedText(value) + " is neither dual nor single";
        return false;
      }
      return true;
    case kFormat:
      options.format = FormatNamed(value);
      if (!options.format) {
        error = "--format: " + QuotedText(value) + " is none of text, json, csv, jsonl, spice, bom";
        return false;
      }
      return true;
    case kPng:
      options.png = value;
      return true;
    case kBatch:
      options.batch = value;
      return true;
    case kDataDir:
      options.dataDirectory = value;
      return true;
    case kBom:
      options.bom = value;
      return true;
    case kSeries:
    case kCapSeries: {
      const bool capacitors = id == kCapSeries;
      const auto table = SeriesTable(value, capacitors);
      if (!table) {
        error = Dashed(id) + ": " + QuotedText(value) + " is none of " + Row(id).choices;
        return false;
      }
      (capacitors ? options.analysis.parts.capacitorSeries
                  : options.analysis.parts.resistorSeries) = table;
      return true;
    }
    case kStock:
      options.stock = value;
      return true;
    case kOpAmp:
      options.opAmp = value;
      return true;
    case kOpAmpFile:
      options.opAmpFile = value;
      return true;
    case kHelp:
      options.help = true;
      return true;
    case kVersion:
      options.version = true;
      return true;
    case kPlotFormat:
      if (std::string_view(value) == "svg" || std::string_view(value) == "png") {
        options.plotFormat = std::string_view(value) == "svg" ? PlotFormat::Svg : PlotFormat::Png;
        return true;
      }
      error = "--plot-format: " + QuotedText(value) + " is neither svg nor png";
      return false;
    default:
      if (id != kVerify && id != kCaps && id != kParts && id != kCorner) {
        options.analysis.given.push_back(Dashed(id));
      }
      return StoreAnalysis(options.analysis, id, value, error);
  }
}

// Standard output carries one thing: the report, or the image or plot named "-" (the plot's
// format then given by --plot-format), never two of them.
bool CheckStandardOutput(DesignOptions& options, std::string& error) {
  const bool pngOut = options.png && *options.png == "-";
  const bool plotOut = options.analysis.plot && *options.analysis.plot == "-";
  if (plotOut) {
    if (!options.plotFormat) {
      error = "--plot -: give the plot's format with --plot-format svg|png";
      return false;
    }
    options.analysis.plotFormat = options.plotFormat;
  } else if (options.plotFormat) {
    error = options.analysis.plot
                ? "--plot-format is for --plot - (a file's format is its name's ending)"
                : "--plot-format needs --plot -";
    return false;
  }
  // The report goes to standard output unless an output takes it, and one output at most may.
  std::vector<const char*> taking;
  if (pngOut) taking.push_back("--png -");
  if (plotOut) taking.push_back("--plot -");
  if (options.bom && *options.bom == "-") taking.push_back("--bom -");
  if (taking.size() > 1 || (taking.size() == 1 && options.format)) {
    error = std::string(taking[0]) + " and " + (taking.size() > 1 ? taking[1] : "--format") +
            " both write to standard output";
    return false;
  }
  return true;
}

// The combinations: a single design needs the supply and every entry but the tolerance; a batch
// takes its entries from its file.
// The op-amp and the capacitors' tolerance choose the parts of the meet rule, so a batch takes
// them without --verify too.
bool ChoosesParts(const std::string& option) {
  return option == "--opamp-a0" || option == "--opamp-gbw" || option == "--cap-tolerance";
}

bool CheckCombination(DesignOptions& options, std::string& error) {
  const PartRules& parts = options.analysis.parts;
  if (parts.parts == PartRule::Meet && parts.caps == CapacitorRule::Up) {
    error = "--caps up and --parts meet both choose the capacitors; give one";
    return false;
  }
  if (options.analysis.deckCorner != DeckCorner::Nominal && options.format != OutputFormat::Spice) {
    error = "--corner is for --format spice";
    return false;
  }
  if (options.batch) {
    std::string single;
    if (options.supply) single += " --supply";
    for (std::size_t f = 0; f < kEntryFieldCount; ++f) {
      if (options.entries[f]) single += " " + Dashed(EntryOption(f));
    }
    if (options.png) single += " --png";
    if (!single.empty()) {
      error = "--batch reads its requests from its file; leave out" + single;
      return false;
    }
    if (options.bom && *options.bom == "-") {
      error =
          "--bom - is for one design; a batch writes one bill of materials per line with "
          "--bom DIR";
      return false;
    }
    if (options.format == OutputFormat::Bom) {
      error =
          "--format: bom is for one design; a batch writes one bill of materials per line "
          "with --bom DIR";
      return false;
    }
    if (options.format && *options.format != OutputFormat::Csv &&
        *options.format != OutputFormat::Jsonl) {
      error = "--format: a batch is written as csv or jsonl";
      return false;
    }
    if (options.analysis.plot || options.plotFormat) {
      error = std::string(options.analysis.plot ? "--plot" : "--plot-format") +
              " is for one design, not a batch";
      return false;
    }
    if (!options.analysis.verify) {
      for (const std::string& given : options.analysis.given) {
        if (parts.parts == PartRule::Meet && ChoosesParts(given)) continue;
        error = given + " needs --verify with --batch";
        return false;
      }
    }
    return true;
  }
  if (options.format == OutputFormat::Jsonl) {
    error = "--format: jsonl is for --batch; one design is text, json, csv, spice or bom";
    return false;
  }
  if (!CheckStandardOutput(options, error)) return false;
  std::string missing;
  if (!options.supply) missing += " --supply";
  for (std::size_t f = 0; f < kEntryFieldCount; ++f) {
    if (EntryOption(f) != kTolerance && !options.entries[f]) {
      missing += " " + Dashed(EntryOption(f));
    }
  }
  if (!missing.empty()) {
    error = "missing" + missing;
    return false;
  }
  return true;
}

}  // namespace

std::string OptionName(EntryField field) {
  return std::string("--") + RuleOf(field).option;
}

std::string_view SeriesChoices(bool capacitors) {
  return Row(capacitors ? kCapSeries : kSeries).choices;
}

std::vector<OptionDescription> DesignOptionTable() {
  std::vector<OptionDescription> options;
  for (const OptionRow& row : kOptions) {
    OptionDescription option;
    option.name = row.name;
    option.value = row.takesValue ? row.value : OptionValue::None;
    for (std::string_view words = row.choices ? row.choices : ""; !words.empty();) {
      const std::size_t end = std::min(words.find(' '), words.size());
      if (end > 0) option.choices.emplace_back(words.substr(0, end));
      words.remove_prefix(std::min(end + 1, words.size()));
    }
    options.push_back(option);
  }
  return options;
}

std::optional<DesignOptions> ParseDesignOptions(const std::vector<std::string>& arguments,
                                                std::string& error) {
  std::vector<option> table;
  for (const OptionRow& row : kOptions) {
    table.push_back({row.name, row.takesValue ? required_argument : no_argument, nullptr, row.id});
  }
  table.push_back({nullptr, 0, nullptr, 0});
  std::vector<std::string> storage = arguments;
  storage.insert(storage.begin(), "quillden design");
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  // getopt_long's value is a pointer into one of the words, read up to a NUL; the value is the
  // rest of that word, a NUL in it too (the page's arguments may hold one, a shell's never do),
  // so that it is read whole and refused rather than cut short.
  const auto wholeValue = [&storage](const char* value) -> std::string {
    if (value == nullptr) return {};
    for (const std::string& word : storage) {
      if (value >= word.data() && value <= word.data() + word.size()) {
        return word.substr(static_cast<std::size_t>(value - word.data()));
      }
    }
    return value;  // not reached: the value lies in a word
  };

  DesignOptions options;
  std::vector<int> seen;
  opterr = 0;
  optind = 0;  // GNU: start afresh, whatever an earlier parse left
  const int argc = static_cast<int>(argv.size()) - 1;
  for (;;) {
    int index = -1;
    // "+": stop at the first word that is no option; ":": tell a missing value apart; -h and
    // -V as at the top level.
    int id = getopt_long(argc, argv.data(), "+:hV", table.data(), &index);
    if (id == -1) break;
    const std::string given = argv[optind - 1];
    if (id == '?') {
      error =
          RefusedOptionText(optopt, given, optopt != 0 ? Dashed(optopt) : "", DesignOptionTable());
      return std::nullopt;
    }
    if (id == 'h') id = kHelp;
    if (id == 'V') id = kVersion;
    if (id == ':') {
      error = given + " needs a value";
      return std::nullopt;
    }
    for (int earlier : seen) {
      if (earlier == id) {
        error = Dashed(id) + " is given twice";
        return std::nullopt;
      }
    }
    seen.push_back(id);
    const std::string value = wholeValue(optarg);
    const OptionValue kind = Row(id).value;
    if ((kind == OptionValue::File || kind == OptionValue::Directory) &&
        value.find('\0') != std::string::npos) {
      error = Dashed(id) + ": " + QuotedText(value) + " holds a NUL, which no file name can";
      return std::nullopt;
    }
    if (!Store(options, id, value, error)) return std::nullopt;
  }
  if (optind < argc) {
    error = "unexpected argument " + QuotedText(argv[optind]);
    return std::nullopt;
  }
  if (options.help || options.version || options.ListsOpAmps()) return options;
  if (!CheckCombination(options, error)) return std::nullopt;
  // The meet rule designs for the model the verification reports with.
  options.analysis.parts.opAmp = options.analysis.verification.opAmp;
  options.analysis.parts.capacitorTolerancePct =
      options.analysis.verification.capacitorTolerancePct;
  return options;
}

std::string DesignUsageText() {
  return "Usage: quillden design --supply dual|single --f-low HZ --f-high HZ --vin VPP\n"
         "                       --vout VPP --vcc V --load OHMS [--tolerance PCT]\n"
         "                       [--parts nearest|meet] [--format text|json|csv|spice|bom]\n"
         "                       [--series E3..E192] [--cap-series E3..E24] [--stock FILE]\n"
         "                       [--corner nominal|worst-flow] [--png FILE|-]\n"
         "                       [--plot FILE.svg|FILE.png|- [--plot-format svg|png]]\n"
         "                       [--bom FILE|-] [--opamp NAME] [--opamp-file FILE]\n"
         "                       [verification options] [--data-dir DIR]\n"
         "       quillden design --batch FILE|- [--format csv|jsonl]\n"
         "                       [--parts nearest|meet] [--series ...] [--cap-series ...]\n"
         "                       [--stock FILE] [--verify [verification options]]\n"
         "                       [--bom DIR] [--opamp NAME] [--opamp-file FILE]\n"
         "                       [--data-dir DIR]\n"
         "       quillden design --opamp list [--opamp-file FILE] [--data-dir DIR]\n"
         "       quillden design -h | --help | -V | --version\n"
         "\n"
         "Designs the amplifier without the form. Each entry is checked as the form checks\n"
         "it, in the form's order; the first one refused is told on stderr.\n"
         "  --supply dual|single  a dual rail (+Vcc and -Vee) or a single rail (Vcc)\n"
         "  --f-low HZ            lowest expected frequency (below 60 is stored as 60)\n"
         "  --f-high HZ           highest expected frequency\n"
         "  --vin VPP             largest input signal, volts peak-to-peak\n"
         "  --vout VPP            desired output signal, volts peak-to-peak\n"
         "  --vcc V               positive supply rail, volts\n"
         "  --load OHMS           load resistance\n"
         "  --tolerance PCT       resistor tolerance: 5 or 10; anything else (or left out)\n"
         "                        chooses the 1 % table. With --series or --stock it is\n"
         "                        the resistors' tolerance whatever their series\n"
         "  --series SERIES       the resistors from E3, E6, E12, E24, E48, E96 or E192\n"
         "                        (1 ohm to 100 Mohm) instead of the table --tolerance\n"
         "                        chooses\n"
         "  --cap-series SERIES   the capacitors from E3, E6, E12 or E24 (1 pF to 1 F)\n"
         "  --stock FILE          the parts you hold: CSV with the header\n"
         "                        kind,value,tolerancePct, one part a line (R or C, the\n"
         "                        value as 4k7 or 100n, its tolerance or empty for the\n"
         "                        request's, --cap-tolerance for a capacitor). A kind it\n"
         "                        lists replaces that kind's table (not with --series or\n"
         "                        --cap-series for the same kind)\n"
         "  --format FORMAT       text (a table), json (one object), csv (header and row),\n"
         "                        spice (an ngspice deck of the circuit: ngspice -b FILE),\n"
         "                        bom (the bill of materials: CSV, one row per part)\n"
         "  --png FILE|-          also write the result screen as a PNG image\n"
         "  --plot FILE|-         also write the frequency response (Bode plot) as SVG or\n"
         "                        PNG, by the file name's ending\n"
         "  --plot-format FORMAT  svg or png: the format of --plot -\n"
         "  --bom FILE|-          also write the bill of materials to FILE; with --batch,\n"
         "                        one file per line designed in the directory DIR, named\n"
         "                        by the line's number (DIR/2.csv, DIR/3.csv, ...)\n"
         "                        A FILE of - is standard output, which then carries that\n"
         "                        file alone. Each output needs a name of its own; a file\n"
         "                        is replaced only once complete, never through a link.\n"
         "  --batch FILE|-        one design per CSV line of FILE (- for standard input);\n"
         "                        its header names the columns supply,fLow,fHigh,vinPkPk,\n"
         "                        voutPkPk,vcc,loadOhms[,tolerancePct][,opamp] in any\n"
         "                        order (an empty opamp is --opamp's, or NE531N); one\n"
         "                        record out per line in, csv (default) or jsonl; the\n"
         "                        columns series and capSeries, where given, choose a\n"
         "                        line's series as --series and --cap-series do\n"
         "  --parts nearest|meet  nearest: each part the nearest standard value (the\n"
         "                        form's answer, the default). meet: the parts chosen to\n"
         "                        meet the request: the gain network the pair of table\n"
         "                        values whose gain with the op-amp's A0 is nearest the\n"
         "                        request; the capacitors the set of least total value\n"
         "                        that keeps fLow within -3.0103 dB at every corner of\n"
         "                        the tolerances (every part at either end of its\n"
         "                        tolerance)\n"
         "  --corner nominal|worst-flow\n"
         "                        with --format spice: the deck's parts at their values\n"
         "                        (the default), or at the corner of the tolerances with\n"
         "                        the lowest response at fLow\n"
         "  --opamp NAME          design for the op-amp NAME of the library (opamps.csv in\n"
         "                        the data directory; letter case aside): its figures for\n"
         "                        the verification and the meet rule, its name in every\n"
         "                        output, and limits from its figures: the swing at fHigh\n"
         "                        min(SR / (pi fHigh), supplyMax - 2 x output headroom),\n"
         "                        the supply within its range (a dual rail half of it)\n"
         "                        and the swing plus its headroom, a single supply's\n"
         "                        input within its input range. NE531N (the default)\n"
         "                        keeps the form's swing table and supply rules.\n"
         "                        --opamp list writes the library as CSV\n"
         "  --opamp-file FILE     a file of the library's columns adding op-amps (a name\n"
         "                        of the library's is replaced by the file's row)\n"
         "  --data-dir DIR        where the standard-value tables are\n"
         "Values are read whole or refused: a number, at most one multiplier\n"
         "(p n u m k K M G meg, u also as the micro sign; K kilo, M mega, m milli)\n"
         "after it or in place of its point (4k7, 2M2, 1R5), then its unit if wanted\n"
         "(10kohm or the ohm sign, 20kHz, 1V, 5%). A batch line may be 65536 bytes\n"
         "long; a quoted field keeps its commas; on a pipe each record is written as\n"
         "soon as its line is read.\n"
         "\n"
         "Verification: one design always reports how the circuit built from its\n"
         "standard parts behaves (mid-band gain and error, worst case and Monte Carlo\n"
         "spread, corners, -3 dB band, response at fLow and fHigh, swing, noise and SNR,\n"
         "DC offset, warnings); a batch adds it with --verify, and its Monte Carlo only\n"
         "with --mc-runs.\n"
         "The op-amp's figures are --opamp's; each option below replaces one of them.\n"
         "  --opamp-a0 GAIN       open-loop gain (default 60000, a typical NE531 figure)\n"
         "  --opamp-gbw HZ        gain-bandwidth product (default 1M, typical NE531)\n"
         "  --opamp-sr V/US       slew rate (default 110: the output swing table's rows\n"
         "                        from 1 MHz up follow Vpp = SR / (pi f) = 35 V MHz / f)\n"
         "  --opamp-en V          voltage noise in series with (+), V/sqrt(Hz) (default\n"
         "                        20n, assumed: typical of a bipolar op-amp of its class)\n"
         "  --opamp-in A          current noise into each input, A/sqrt(Hz) (default 0.5p,\n"
         "                        assumed likewise)\n"
         "  --temperature C       the resistors' temperature for their 4kTR noise, degrees\n"
         "                        Celsius (default 25)\n"
         "  --opamp-vos V         input offset voltage, in series with (+) (default 2m,\n"
         "                        assumed: a typical NE531-class figure)\n"
         "  --opamp-ib A          bias current into each input (default 400n, assumed)\n"
         "  --opamp-ios A         offset current, Ib+ minus Ib- (default 50n, assumed)\n"
         "  --cap-tolerance PCT   capacitor tolerance (default 10); resistors take the\n"
         "                        request's tolerance, 1 % where it is 0\n"
         "  --mc-runs N           Monte Carlo runs, each part uniform within its\n"
         "                        tolerance (default 10000; 0 for none)\n"
         "  --seed N              the Monte Carlo's seed (default 1)\n"
         "  --gain-limit PCT      gain error allowed, for the yield and a warning (5)\n"
         "  --caps nearest|up     nearest standard capacitor (the form's, default) or the\n"
         "                        next one at or above the ideal value (not with --parts\n"
         "                        meet, which chooses the capacitors itself)\n"
         "  --verify              a batch carries the verification too\n"
         "  -h, --help            show this help and exit\n"
         "  -V, --version         show the version and the licence and exit\n"
         "Each op-amp figure and the temperature is refused outside the range the model\n"
         "takes (the message names it), far beyond any real part's.\n"
         "--parts meet designs for --opamp-a0, --opamp-gbw and --cap-tolerance (a batch\n"
         "takes these three without --verify then).\n"
         "\n"
         "Exit status: 0 designed; 1 out of memory; 2 a usage error or an entry the form\n"
         "refuses; 4 a batch had refused lines; 5 no plot module for --plot; 6 no data\n"
         "directory or a table that can not be read; 7 an output (--png, --plot, --bom,\n"
         "standard output) could not be written.\n";
}

}  // namespace quillden
