#include "app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <utility>

#include "core/exit_status.h"
#include "core/text/utf8_text.h"

namespace quillden {

namespace {

// getopt_long's answers for the options without a short form.
enum : int { kWindow = 256, kHeadless, kKeys, kDump, kDataDir };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"window", no_argument, nullptr, kWindow},
    {"headless", no_argument, nullptr, kHeadless},
    {"keys", required_argument, nullptr, kKeys},
    {"dump", required_argument, nullptr, kDump},
    {"data-dir", required_argument, nullptr, kDataDir},
    {nullptr, 0, nullptr, 0},
};

// What the value of an option that takes one is, for the shell completions; a value option not
// named here is a plain word.
constexpr std::pair<int, OptionValue> kValueKinds[] = {{kKeys, OptionValue::File},
                                                       {kDump, OptionValue::Directory},
                                                       {kDataDir, OptionValue::Directory}};

std::string NameOf(int value) {
  for (const option& o : kOptions) {
    if (o.name != nullptr && o.val == value) return std::string("--") + o.name;
  }
  return std::string("-") + static_cast<char>(value);
}

// The design command's words, less `--data-dir`, which the program resolves for every mode.
bool TakeDesignArguments(const std::vector<std::string>& words, Options& options,
                         std::string& error) {
  bool dataDirectory = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") {
      options.designArguments.insert(options.designArguments.end(), words.begin() + i, words.end());
      break;
    }
    if (word == "--data-dir" || word.rfind("--data-dir=", 0) == 0) {
      std::string value;
      if (word == "--data-dir") {
        if (i + 1 < words.size()) value = words[++i];
      } else {
        value = word.substr(std::string("--data-dir=").size());
      }
      if (value.empty()) {
        error = "option '--data-dir' needs a value";
        return false;
      }
      if (dataDirectory) {
        error = "--data-dir is given twice";
        return false;
      }
      dataDirectory = true;
      options.dataDirectory = value;
      continue;
    }
    options.designArguments.push_back(word);
  }
  return true;
}

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& arguments,
                                        std::string& error) {
  Options options;
  bool window = false, headless = false;
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  static char programName[] = "quillden";
  argv.push_back(programName);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size()) - 1;

  // "+": options end at the first word (`design`); ":": a missing value is told apart.
  optind = 0;  // glibc: start afresh, whatever an earlier parse left
  opterr = 0;
  std::vector<int> seen;
  for (;;) {
    const int c = getopt_long(argc, argv.data(), "+:hV", kOptions, nullptr);
    if (c == -1) break;
    // An option given twice is refused, as the design command refuses it: neither is taken.
    if (c != ':' && c != '?' && std::find(seen.begin(), seen.end(), c) != seen.end()) {
      error = NameOf(c) + " is given twice";
      return std::nullopt;
    }
    seen.push_back(c);
    const auto value = [&](std::optional<std::filesystem::path>& into) {
      if (optarg == nullptr || *optarg == '\0') {
        error = "option '" + NameOf(c) + "' needs a value";
        return false;
      }
      into = optarg;
      return true;
    };
    switch (c) {
      case 'h':
        options.help = true;
        break;
      case 'V':
        options.version = true;
        break;
      case kWindow:
        window = true;
        break;
      case kHeadless:
        headless = true;
        break;
      case kKeys:
        if (!value(options.keysFile)) return std::nullopt;
        break;
      case kDump:
        if (!value(options.dumpDirectory)) return std::nullopt;
        break;
      case kDataDir:
        if (!value(options.dataDirectory)) return std::nullopt;
        break;
      case ':':
        error = "option '" + NameOf(optopt) + "' needs a value";
        return std::nullopt;
      default:
        error = RefusedOptionText(optopt, argv[optind - 1], optopt != 0 ? NameOf(optopt) : "",
                                  ProgramOptionTable());
        return std::nullopt;
    }
  }
  const std::vector<std::string> rest(arguments.begin() + (optind - 1), arguments.end());
  if (!rest.empty()) {
    if (rest.front() != "design") {
      error = "unexpected argument " + QuotedText(rest.front());
      return std::nullopt;
    }
    if (!options.help && !options.version) {
      if (window || headless || options.keysFile || options.dumpDirectory) {
        error = "design takes none of --window, --headless, --keys, --dump";
        return std::nullopt;
      }
      options.design = true;
      if (!TakeDesignArguments({rest.begin() + 1, rest.end()}, options, error)) {
        return std::nullopt;
      }
    }
  }
  if (options.help || options.version) return options;
  if (window && headless) {
    error = "--window and --headless exclude each other";
    return std::nullopt;
  }
  if (headless && !options.keysFile) {
    error = "--headless needs --keys FILE";
    return std::nullopt;
  }
  if (!headless && (options.keysFile || options.dumpDirectory)) {
    error = "--keys and --dump belong to --headless";
    return std::nullopt;
  }
  if (window) options.device = Options::DeviceKind::Window;
  if (headless) options.device = Options::DeviceKind::Headless;
  return options;
}

std::vector<OptionDescription> ProgramOptionTable() {
  std::vector<OptionDescription> options;
  for (const option& o : kOptions) {
    if (o.name == nullptr) continue;
    OptionDescription option;
    option.name = o.name;
    if (o.val < 256) option.shortName = static_cast<char>(o.val);
    if (o.has_arg != no_argument) {
      option.value = OptionValue::Text;
      for (const auto& [val, kind] : kValueKinds) {
        if (val == o.val) option.value = kind;
      }
    }
    options.push_back(option);
  }
  return options;
}

std::string HelpText() {
  struct Status {
    ExitStatus status;
    const char* meaning;
  };
  static constexpr Status kStatuses[] = {
      {kExitSuccess, "quit from the menu, or a design printed"},
      {kExitRunTimeError, "a run-time error was reported, or memory ran out"},
      {kExitUsage, "a usage error, or a design request the entry checks reject"},
      {kExitKeysEnded, "the key file ended while the program waited for a key"},
      {kExitBatchRejected, "a design batch had rejected lines"},
      {kExitEnvironment, "no usable terminal or display, no window or plot module"},
      {kExitNoDataDirectory, "no data directory that can be searched, or a table unreadable"},
      {kExitOutputFailed, "a dump or output file could not be written"},
      {kExitDeviceLost, "the terminal hung up or the display went away"},
      {kExitBreak, "ended by Ctrl+C"},
  };
  std::string text =
      "Usage: quillden [--data-dir DIR]              interactive, in this terminal\n"
      "       quillden --window [--data-dir DIR]     interactive, in an SDL2 window\n"
      "       quillden --headless --keys FILE|- [--dump DIR] [--data-dir DIR]\n"
      "       quillden design OPTION...              one design from the command line\n"
      "       quillden --help | --version\n"
      "\n"
      "Designs a capacitor-coupled non-inverting AC amplifier around an NE531N op-amp.\n"
      "The design command designs around the others of its op-amp library too.\n"
      "\n"
      "Options:\n"
      "  --window        show the program in a window instead of this terminal\n"
      "  --headless      no screen: type the keys of --keys FILE, dump the screens\n"
      "  --keys FILE     the keys to type (- for standard input): a newline is ENTER,\n"
      "                  {Esc} {BS} ... keys\n"
      "  --dump DIR      write each screen waited on as DIR/NNN.txt, NNN.attr, NNN.png\n"
      "  --data-dir DIR  where the standard-value tables (1RESARY.DAT ...) are\n"
      "  -h, --help      show this help and exit\n"
      "  -V, --version   show the version and the licence and exit\n"
      "'quillden design --help' lists the options of the design command.\n"
      "\n"
      "Exit status:\n";
  for (const Status& s : kStatuses) {
    const std::string number = std::to_string(s.status);
    text += "  " + number + std::string(number.size() < 4 ? 5 - number.size() : 1, ' ') +
            s.meaning + "\n";
  }
  text += "  128+N ended by signal N, after the terminal was given back as it was\n";
  text += "\nThe full manual: man quillden\n";
  return text;
}

std::string UsageErrorText(const std::string& error) {
  return "quillden: " + error + "\nTry 'quillden --help'.\n";
}

}  // namespace quillden
