// `quillden design`: one design from options, or a batch of them from CSV, on the same rules as
// the form.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/design_output.h"

namespace quillden {

struct DesignStreams {
  std::FILE* in = stdin;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  std::optional<TextCharset> charset;  // the text report's; by default the locale's
};

class TableSet;

// `arguments` are those after the word "design"; `dataDirectory` is --data-dir when the main
// command line took it; `executable` places the data directory beside or above it otherwise.
// `tables`, where given, are the tables to design with, kept loaded from one run to the next by
// a caller that runs the command many times (the web page); the data directory is then not
// looked for. Returns the exit status; running out of memory is one line on `err` and status 1.
int RunDesignCommand(const std::vector<std::string>& arguments,
                     const std::optional<std::filesystem::path>& dataDirectory,
                     const std::filesystem::path& executable, DesignStreams streams = {},
                     TableSet* tables = nullptr);

}  // namespace quillden
