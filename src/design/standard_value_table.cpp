#include "design/standard_value_table.h"

#include <bit>
#include <cerrno>
#include <cmath>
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
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return std::system_category().message(errno);
  recordLength_ = recordLength;
  std::string reason = Check();
  if (!reason.empty()) Close();
  return reason;
}

std::string StandardValueTable::Check() {
  if (std::fseek(file_, 0, SEEK_END) != 0) return "can not be read";
  const long size = std::ftell(file_);
  if (size < 0) return "can not be read";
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
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  recordCount_ = 0;
}

RecordBuffer StandardValueTable::ReadRecord(long n) const {
  RecordBuffer buffer{};
  if (file_ == nullptr || n < 1) return buffer;
  if (std::fseek(file_, (n - 1) * recordLength_, SEEK_SET) == 0) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file_);
    if (got < buffer.size()) std::clearerr(file_);
  }
  return buffer;
}

}  // namespace quillden
