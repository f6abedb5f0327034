// `quillden design`: one design from options, or a batch of them from CSV, on the same rules as
// the form.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillden {

struct DesignStreams {
  std::FILE* in = stdin;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// `arguments` are those after the word "design"; `dataDirectory` is --data-dir when the main
// command line took it; `executable` places the data directory beside or above it otherwise.
// Returns the exit status.
int RunDesignCommand(const std::vector<std::string>& arguments,
                     const std::optional<std::filesystem::path>& dataDirectory,
                     const std::filesystem::path& executable, DesignStreams streams = {});

}  // namespace quillden
