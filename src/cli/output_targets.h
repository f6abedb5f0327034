// The design command's outputs as a whole: no two of them on one file, and each written either
// to its file (replaced only once complete) or, named "-", to standard output.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillden {

struct OutputTarget {
  std::string option;          // "--png"
  std::filesystem::path path;  // "-": standard output
};

// The fault when two outputs would land on one file: the same name, another spelling of it
// (`./x.png`, `dir/../x.png`, a link to its directory), or another link to the same file.
// `standardOutput`, where the report goes, counts as an output too when it is a regular file.
// nullopt when every output has a file of its own.
std::optional<std::string> SharedOutput(const std::vector<OutputTarget>& targets,
                                        std::FILE* standardOutput);

// Writes `bytes` to the target: its file as WriteWholeFile writes it, or `standardOutput`.
// Empty on success, else the reason.
std::string WriteOutput(const std::filesystem::path& path, std::string_view bytes,
                        std::FILE* standardOutput);

}  // namespace quillden
