#include "app/command_line.h"

namespace quillden {

std::optional<Options> ParseCommandLine(const std::vector<std::string>& arguments,
                                        std::string& error) {
  Options options;
  bool window = false, headless = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const auto value = [&](std::optional<std::filesystem::path>& into) {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      into = arguments[++i];
      return true;
    };
    if (options.design) {
      if (a == "--data-dir") {
        if (!value(options.dataDirectory)) return std::nullopt;
      } else {
        options.designArguments.push_back(a);
      }
    } else if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--version") {
      options.version = true;
    } else if (a == "--window") {
      window = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--keys") {
      if (!value(options.keysFile)) return std::nullopt;
    } else if (a == "--dump") {
      if (!value(options.dumpDirectory)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(options.dataDirectory)) return std::nullopt;
    } else if (a == "design" && !window && !headless) {
      options.design = true;
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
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

std::string UsageText() {
  return "usage: quillden [--data-dir DIR]                 interactive, in this terminal\n"
         "       quillden --window [--data-dir DIR]        interactive, in a window\n"
         "       quillden --headless --keys FILE [--dump DIR] [--data-dir DIR]\n"
         "       quillden --help | --version\n"
         "\n"
         "Designs a capacitor-coupled non-inverting AC amplifier around an NE531N op-amp.\n"
         "  --data-dir DIR  where the standard-value tables (1RESARY.DAT ...) are\n"
         "  --keys FILE     the keys to type: characters as they stand, a newline is ENTER,\n"
         "                  {Left} {Right} {Home} {End} {Ins} {Del} {BS} {Esc} {CtrlC}, {{ is {\n"
         "  --dump DIR      write NNN.txt, NNN.attr and NNN.png at every wait for input\n"
         "Exit status: 0 quit from the menu, 130 Ctrl+C, 1 run-time error, 2 usage error,\n"
         "3 the key file ended while the program waited for a key, 6 no data directory.\n";
}

}  // namespace quillden
