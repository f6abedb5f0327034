#include "console/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace quillden {
namespace {

// Every byte to `fd`; empty, or the system's reason.
std::string WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return std::strerror(errno);
    done += static_cast<std::size_t>(wrote);
  }
  return "";
}

// A device or a pipe: written as it stands, as the shell's ">" would.
std::string WriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::strerror(errno);
  std::string reason = WriteAll(fd, bytes);
  if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
  return reason;
}

// A name for the new file beside `path` that no other file has; `fd` is open on it. The name
// is the target's, hidden and shortened to leave room for the suffix within NAME_MAX.
std::string CreateBeside(const std::filesystem::path& path, std::filesystem::path& created,
                         int& fd) {
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  const std::string name = path.filename().string().substr(0, 200);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned long long stamp =
        static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<unsigned long long>(::getpid()) << 32) ^ (++counter * 2654435761u);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%06llx", stamp & 0xFFFFFF);
    created = directory / ("." + name + suffix);
    // 0666 as any new file: the umask gives the file the permissions the user chose.
    fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return "";
    if (errno != EEXIST) return std::strerror(errno);
  }
  return std::strerror(EEXIST);
}

}  // namespace

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  struct stat standing {};
  if (::lstat(path.c_str(), &standing) == 0) {
    if (S_ISLNK(standing.st_mode)) {
      return "it is a symbolic link, and an output is never written through one";
    }
    if (S_ISDIR(standing.st_mode)) return std::strerror(EISDIR);
    if (S_ISCHR(standing.st_mode) || S_ISFIFO(standing.st_mode)) {
      return WriteInPlace(path, bytes);
    }
    if (!S_ISREG(standing.st_mode)) {
      return "it is neither a file nor a character device nor a pipe";
    }
  } else if (errno != ENOENT) {
    return std::strerror(errno);
  }
  std::filesystem::path created;
  int fd = -1;
  if (std::string reason = CreateBeside(path, created, fd); !reason.empty()) return reason;
  std::string reason = WriteAll(fd, bytes);
  // A full disk may show only at the close (NFS, some FUSE file systems).
  if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
  if (reason.empty() && ::rename(created.c_str(), path.c_str()) != 0) {
    reason = std::strerror(errno);
  }
  if (!reason.empty()) ::unlink(created.c_str());
  return reason;
}

}  // namespace quillden
