// Runs `quillden design` in the test process, with its standard streams in memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/design_command.h"
#include "core/tables/table_set.h"

namespace quillden::testing {

struct DesignOutcome {
  int status = -1;
  std::string out, err;
};

// `input` is what standard input holds. The tables come from the build's data directory unless
// `dataDirectory` names another, or from `tables` where given. The text report is in UTF-8
// unless `charset` says otherwise, whatever the locale the tests run in.
inline DesignOutcome RunDesign(const std::vector<std::string>& arguments,
                               const std::string& input = "",
                               std::optional<std::filesystem::path> dataDirectory = std::nullopt,
                               TableSet* tables = nullptr,
                               TextCharset charset = TextCharset::Utf8) {
  char* outText = nullptr;
  char* errText = nullptr;
  std::size_t outSize = 0, errSize = 0;
  std::FILE* out = open_memstream(&outText, &outSize);
  std::FILE* err = open_memstream(&errText, &errSize);
  std::string inputCopy = input;
  std::FILE* in = inputCopy.empty() ? std::fopen("/dev/null", "rb")
                                    : fmemopen(inputCopy.data(), inputCopy.size(), "rb");
  DesignOutcome outcome;
  outcome.status = RunDesignCommand(
      arguments, dataDirectory.value_or(std::filesystem::path(QUILLDEN_TEST_DATA_DIR)),
      "/nonexistent/quillden", DesignStreams{in, out, err, charset}, tables);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  outcome.out.assign(outText, outSize);
  outcome.err.assign(errText, errSize);
  std::free(outText);
  std::free(errText);
  return outcome;
}

// The traced dual request's arguments (or those of `supply`), followed by `more`.
inline std::vector<std::string> Traced(std::vector<std::string> more = {},
                                       std::string supply = "dual") {
  std::vector<std::string> arguments = {"--supply", supply,  "--f-low", "60",     "--f-high",
                                        "20000",    "--vin", "1",       "--vout", "10",
                                        "--vcc",    "12",    "--load",  "10000"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The "name":number pairs of the JSON object that follows `"key":` in `json` (no nesting
// inside it), read back as floats; a null as NaN.
inline std::map<std::string, float> JsonNumbers(const std::string& json, const std::string& key) {
  std::map<std::string, float> numbers;
  std::size_t at = json.find("\"" + key + "\":{");
  if (at == std::string::npos) return numbers;
  at = json.find('{', at) + 1;
  const std::size_t end = json.find('}', at);
  while (at < end) {
    const std::size_t nameStart = json.find('"', at) + 1;
    const std::size_t nameEnd = json.find('"', nameStart);
    const std::size_t valueStart = nameEnd + 2;
    std::size_t valueEnd = json.find_first_of(",}", valueStart);
    const std::string value = json.substr(valueStart, valueEnd - valueStart);
    numbers[json.substr(nameStart, nameEnd - nameStart)] =
        value == "null" ? __builtin_nanf("") : std::strtof(value.c_str(), nullptr);
    at = valueEnd + 1;
  }
  return numbers;
}

}  // namespace quillden::testing
