// The command line: which device, where the tables are, and the one-shot answers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillden {

struct Options {
  enum class DeviceKind { Terminal, Window, Headless } device = DeviceKind::Terminal;
  std::optional<std::filesystem::path> keysFile;
  std::optional<std::filesystem::path> dumpDirectory;
  std::optional<std::filesystem::path> dataDirectory;
  bool help = false;
  bool version = false;
  std::vector<std::string> designArguments;  // after the word "design"
  bool design = false;
};

// nullopt with `error` set for a usage error.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& arguments,
                                        std::string& error);
std::string UsageText();

}  // namespace quillden
