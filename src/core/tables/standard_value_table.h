// A table file of standard values: fixed-length records numbered from 1, each starting with an
// IEEE 754 double, least significant byte first; no header and no terminator.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillden {

using RecordBuffer = std::array<std::uint8_t, 8>;

// The double held in the first 8 bytes of a record.
double RecordValue(const RecordBuffer& buffer);

class StandardValueTable {
 public:
  // Far more than any series over any range of decades needs (E192 over twelve decades is 2,305).
  static constexpr long kMaxRecords = 4096;

  StandardValueTable() = default;
  StandardValueTable(const StandardValueTable&) = delete;
  StandardValueTable& operator=(const StandardValueTable&) = delete;
  ~StandardValueTable() { Close(); }

  // Opens `path` for reading by record (closing any file this table had open) and checks that it
  // can serve as a table: a regular file of at most kMaxRecords whole records, at least two, every
  // value a positive normal single-precision number above the one before it. Gives the reason it
  // can not, or an empty text when the table is open.
  std::string Open(const std::filesystem::path& path, int recordLength);
  void Close();
  bool IsOpen() const { return open_; }

  // Record `n` (from 1) into an 8-byte buffer; what lies past the end of the file reads as zero
  // bytes, and so does a record number below 1.
  RecordBuffer ReadRecord(long n) const;
  double Value(long n) const { return RecordValue(ReadRecord(n)); }
  long RecordCount() const { return recordCount_; }

 private:
  std::string ReadWhole(int fd, int recordLength);
  std::string Check();

  // The whole file, read when it is opened: a scan reads every record, and a read from the
  // file for each would cost a system call apiece.
  std::vector<std::uint8_t> bytes_;
  bool open_ = false;
  int recordLength_ = 8;
  long recordCount_ = 0;
};

}  // namespace quillden
