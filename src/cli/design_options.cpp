#include "cli/design_options.h"

#include <getopt.h>

#include <string_view>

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
  kHelp,
};

struct OptionSpec {
  const char* name;
  OptionId id;
  bool takesValue;
};

// Every option of the command. A new option needs a row here, a field in DesignOptions, a case
// in Store and a line in DesignUsageText.
constexpr OptionSpec kOptions[] = {
    {"supply", kSupply, true}, {"f-low", kFLow, true},          {"f-high", kFHigh, true},
    {"vin", kVin, true},       {"vout", kVout, true},           {"vcc", kVcc, true},
    {"load", kLoad, true},     {"tolerance", kTolerance, true}, {"format", kFormat, true},
    {"png", kPng, true},       {"batch", kBatch, true},         {"data-dir", kDataDir, true},
    {"help", kHelp, false},
};

// The options that give the entries, by RequestField.
constexpr OptionId kEntryOptions[kRequestFieldCount] = {kFLow, kFHigh, kVin,      kVout,
                                                        kVcc,  kLoad,  kTolerance};
constexpr const char* kColumnNames[kRequestFieldCount] = {
    "fLow", "fHigh", "vinPkPk", "voutPkPk", "vcc", "loadOhms", "tolerancePct"};

const OptionSpec& Spec(int id) {
  for (const OptionSpec& spec : kOptions) {
    if (spec.id == id) return spec;
  }
  return kOptions[0];
}

std::string Dashed(int id) {
  return std::string("--") + Spec(id).name;
}

std::optional<OutputFormat> FormatNamed(std::string_view name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "json") return OutputFormat::Json;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "jsonl") return OutputFormat::Jsonl;
  return std::nullopt;
}

// Stores one option's value; false, with `error` set, for a value out of its choices.
bool Store(DesignOptions& options, int id, const char* value, std::string& error) {
  for (std::size_t f = 0; f < kRequestFieldCount; ++f) {
    if (kEntryOptions[f] == id) {
      options.entries[f] = value;
      return true;
    }
  }
  switch (id) {
    case kSupply:
      if (std::string_view(value) == "dual") {
        options.supply = SupplyMode::Dual;
      } else if (std::string_view(value) == "single") {
        options.supply = SupplyMode::Single;
      } else {
        error = "--supply: '" + std::string(value) + "' is neither dual nor single";
        return false;
      }
      return true;
    case kFormat:
      options.format = FormatNamed(value);
      if (!options.format) {
        error = "--format: '" + std::string(value) + "' is none of text, json, csv, jsonl";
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
    case kHelp:
      options.help = true;
      return true;
    default:
      return true;
  }
}

// The combinations: a single design needs the supply and every entry but the tolerance; a batch
// takes its entries from its file.
bool CheckCombination(const DesignOptions& options, std::string& error) {
  if (options.batch) {
    std::string single;
    if (options.supply) single += " --supply";
    for (std::size_t f = 0; f < kRequestFieldCount; ++f) {
      if (options.entries[f]) single += " " + Dashed(kEntryOptions[f]);
    }
    if (options.png) single += " --png";
    if (!single.empty()) {
      error = "--batch reads its requests from its file; leave out" + single;
      return false;
    }
    if (options.format && *options.format != OutputFormat::Csv &&
        *options.format != OutputFormat::Jsonl) {
      error = "--format: a batch is written as csv or jsonl";
      return false;
    }
    return true;
  }
  if (options.format == OutputFormat::Jsonl) {
    error = "--format: jsonl is for --batch; one design is text, json or csv";
    return false;
  }
  std::string missing;
  if (!options.supply) missing += " --supply";
  for (std::size_t f = 0; f < kRequestFieldCount; ++f) {
    if (kEntryOptions[f] != kTolerance && !options.entries[f]) {
      missing += " " + Dashed(kEntryOptions[f]);
    }
  }
  if (!missing.empty()) {
    error = "missing" + missing;
    return false;
  }
  return true;
}

}  // namespace

const char* OptionName(RequestField field) {
  static std::string names[kRequestFieldCount];
  std::string& name = names[static_cast<std::size_t>(field)];
  if (name.empty()) name = Dashed(kEntryOptions[static_cast<std::size_t>(field)]);
  return name.c_str();
}

const char* ColumnName(RequestField field) {
  return kColumnNames[static_cast<std::size_t>(field)];
}

std::optional<DesignOptions> ParseDesignOptions(const std::vector<std::string>& arguments,
                                                std::string& error) {
  std::vector<option> table;
  for (const OptionSpec& spec : kOptions) {
    table.push_back(
        {spec.name, spec.takesValue ? required_argument : no_argument, nullptr, spec.id});
  }
  table.push_back({nullptr, 0, nullptr, 0});
  std::vector<std::string> storage = arguments;
  storage.insert(storage.begin(), "quillden design");
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);

  DesignOptions options;
  std::vector<int> seen;
  opterr = 0;
  optind = 0;  // GNU: start afresh, whatever an earlier parse left
  const int argc = static_cast<int>(argv.size()) - 1;
  for (;;) {
    int index = -1;
    // "+": stop at the first word that is no option; ":": tell a missing value apart.
    const int id = getopt_long(argc, argv.data(), "+:", table.data(), &index);
    if (id == -1) break;
    const std::string given = argv[optind - 1];
    if (id == '?') {
      error = "unknown option '" + given + "'";
      return std::nullopt;
    }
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
    if (!Store(options, id, optarg, error)) return std::nullopt;
  }
  if (optind < argc) {
    error = "unexpected argument '" + std::string(argv[optind]) + "'";
    return std::nullopt;
  }
  if (options.help) return options;
  if (!CheckCombination(options, error)) return std::nullopt;
  return options;
}

std::string DesignUsageText() {
  return "usage: quillden design --supply dual|single --f-low HZ --f-high HZ --vin VPP\n"
         "                       --vout VPP --vcc V --load OHMS [--tolerance PCT]\n"
         "                       [--format text|json|csv] [--png FILE] [--data-dir DIR]\n"
         "       quillden design --batch FILE|- [--format csv|jsonl] [--data-dir DIR]\n"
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
         "                        chooses the 1 % table\n"
         "  --format FORMAT       text (a table), json (one object), csv (header and row)\n"
         "  --png FILE            also write the result screen as a PNG image\n"
         "  --batch FILE|-        one design per CSV line of FILE (- for standard input);\n"
         "                        its header names the columns supply,fLow,fHigh,vinPkPk,\n"
         "                        voutPkPk,vcc,loadOhms[,tolerancePct] in any order; one\n"
         "                        record out per line in, csv (default) or jsonl\n"
         "  --data-dir DIR        where the standard-value tables are\n"
         "Values are read as the form reads them, and may end in an SI prefix:\n"
         "20k, 4k7 (4700), 2.2M, 100m, 47u, 10n, 22p.\n"
         "\n"
         "Exit status: 0 designed; 2 a usage error or an entry the form refuses; 4 a batch\n"
         "had refused lines; 6 no data directory or a table that can not be read; 7 an\n"
         "output (--png, standard output) could not be written.\n";
}

}  // namespace quillden
