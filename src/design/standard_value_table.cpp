#include "design/standard_value_table.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace quillden {

double RecordValue(const RecordBuffer& buffer) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | buffer[static_cast<std::size_t>(i)];
  return std::bit_cast<double>(bits);
}

std::string StandardValueTable::Open(const std::filesystem::path& path, int recordLength) {
  Close();
  std::error_code error;
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  if (!std::filesystem::is_directory(directory, error)) return "no such directory";
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "no such file";
  if (!std::filesystem::is_regular_file(status)) return "not a file";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::system_category().message(errno);
  bytes_.clear();
  std::uint8_t chunk[8192];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes_.insert(bytes_.end(), chunk, chunk + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return "can not be read";
  open_ = true;
  recordLength_ = recordLength;
  std::string reason = Check();
  if (!reason.empty()) Close();
  return reason;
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
    if (!std::isfinite(value)) return "record " + std::to_string(n) + " is not a finite number";
    if (n > 1 && !(value > previous)) {
      return "record " + std::to_string(n) + " is not above record " + std::to_string(n - 1);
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
