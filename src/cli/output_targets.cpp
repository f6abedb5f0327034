#include "cli/output_targets.h"

#include <sys/stat.h>

#include "cli/stream_io.h"
#include "console/output_file.h"

namespace quillden {
namespace {

bool IsStandardOutput(const std::filesystem::path& path) {
  return path == "-";
}

// Two names are one output's place when they name one entry of one directory: the same
// spelling after `.`, `..` and the directories' links are resolved, or the same name in
// directories that are one (a bind mount). Outputs replace the entry, so two hard links to one
// file are two places, and a link standing at a name is that name's own entry.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (IsStandardOutput(a) || IsStandardOutput(b)) {
    return IsStandardOutput(a) && IsStandardOutput(b);
  }
  std::error_code error;
  const std::filesystem::path first = std::filesystem::absolute(a, error);
  const std::filesystem::path second = std::filesystem::absolute(b, error);
  if (error) return a.lexically_normal() == b.lexically_normal();
  if (first.filename() != second.filename()) return false;
  const auto directory = [](const std::filesystem::path& p) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(p.parent_path(), ignored);
  };
  if (directory(first) == directory(second)) return true;
  struct stat one {
  }, other{};
  return ::stat(first.parent_path().c_str(), &one) == 0 &&
         ::stat(second.parent_path().c_str(), &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

}  // namespace

std::optional<std::string> SharedOutput(const std::vector<OutputTarget>& targets,
                                        std::FILE* standardOutput) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      if (SameFile(targets[i].path, targets[j].path)) {
        return targets[i].option + " and " + targets[j].option + " both write to " +
               (IsStandardOutput(targets[i].path) ? std::string("standard output")
                                                  : targets[j].path.string());
      }
    }
  }
  // Standard output redirected to a file that an output would replace: the report would go to
  // the file the output's rename takes away.
  struct stat out {};
  const int fd = standardOutput != nullptr ? ::fileno(standardOutput) : -1;
  if (fd >= 0 && ::fstat(fd, &out) == 0 && S_ISREG(out.st_mode)) {
    for (const OutputTarget& t : targets) {
      struct stat file {};
      if (!IsStandardOutput(t.path) && ::lstat(t.path.c_str(), &file) == 0 &&
          file.st_dev == out.st_dev && file.st_ino == out.st_ino) {
        return t.option + " " + t.path.string() + " is the file standard output writes to";
      }
    }
  }
  return std::nullopt;
}

std::string WriteOutput(const std::filesystem::path& path, std::string_view bytes,
                        std::FILE* standardOutput) {
  if (!IsStandardOutput(path)) return WriteWholeFile(path, bytes);
  OutputSink out(standardOutput);
  out.Buffer().assign(bytes);
  return out.Flush() ? "" : out.Reason();
}

}  // namespace quillden
