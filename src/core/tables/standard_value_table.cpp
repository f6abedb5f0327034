#include "core/tables/standard_value_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

namespace quillden {

double RecordValue(const RecordBuffer& buffer) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | buffer[static_cast<std::size_t>(i)];
  return std::bit_cast<double>(bits);
}

std::string StandardValueTable::Open(const std::filesystem::path& path, int recordLength) {
  Close();
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOTDIR) return "no such directory";
    if (error == ENOENT) {
      std::error_code ignored;
      const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
      return std::filesystem::is_directory(directory, ignored) ? "no such file"
                                                               : "no such directory";
    }
    return std::system_category().message(error);
  }
  std::string reason = ReadWhole(fd, recordLength);
  ::close(fd);
  if (reason.empty()) {
    open_ = true;
    recordLength_ = recordLength;
    reason = Check();
  }
  if (!reason.empty()) Close();
  return reason;
}

// The size comes first, so that neither a huge file nor one that never ends (a device) is read.
std::string StandardValueTable::ReadWhole(int fd, int recordLength) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::system_category().message(errno);
  if (!S_ISREG(info.st_mode)) return "not a file";
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  const auto largest =
      static_cast<std::uintmax_t>(kMaxRecords) * static_cast<std::uintmax_t>(recordLength);
  if (size > largest) {
    return "size " + std::to_string(size) + " is more than the " + std::to_string(kMaxRecords) +
           " records a table can hold";
  }
  bytes_.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes_.size()) {
    const ssize_t n = ::read(fd, bytes_.data() + got, bytes_.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::system_category().message(errno);
    if (n == 0) break;  // the file shrank since fstat: what is there is the table
    got += static_cast<std::size_t>(n);
  }
  bytes_.resize(got);
  return "";
}

std::string StandardValueTable::Check() {
  const long size = static_cast<long>(bytes_.size());
  if (size % recordLength_ != 0) {
    return "size " + std::to_string(size) + " is not a whole number of " +
           std::to_string(recordLength_) + "-byte records";
  }
  recordCount_ = size / recordLength_;
  if (recordCount_ < 2) return "fewer than two records";
  double previous = 0;
  for (long n = 1; n <= recordCount_; ++n) {
    const double value = Value(n);
    // Named only where it is refused: a table is read at every start.
    const auto record = [n] { return "record " + std::to_string(n); };
    if (!std::isfinite(value)) return record() + " is not a finite number";
    if (!(value > 0)) return record() + " is not positive";
    // Every value becomes a single-precision component value: beyond that range it would be
    // infinite, below its normal range it would lose its precision or become 0.
    if (value > std::numeric_limits<float>::max() || !std::isnormal(static_cast<float>(value))) {
      return record() + " is not a normal single-precision number";
    }
    if (n > 1 && !(value > previous)) {
      return record() + " is not above record " + std::to_string(n - 1);
    }
    previous = value;
  }
  return "";
}

void StandardValueTable::Close() {
  bytes_.clear();
  open_ = false;
  recordCount_ = 0;
}

RecordBuffer StandardValueTable::ReadRecord(long n) const {
  RecordBuffer buffer{};
  if (!open_ || n < 1) return buffer;
  const std::size_t start =
      static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(recordLength_);
  for (std::size_t i = 0; i < buffer.size() && start + i < bytes_.size(); ++i) {
    buffer[i] = bytes_[start + i];
  }
  return buffer;
}

}  // namespace quillden
