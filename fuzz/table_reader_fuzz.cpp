// Any bytes as a table file: the reader either refuses them with a reason or gives a table whose
// values are ascending positive normal single-precision numbers, and on such a table the scan and
// the binary search give the same answer for every target.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/tables/nearest_standard_value.h"
#include "core/tables/standard_value_table.h"

namespace {

// One file in memory for every run, rewritten each time: a regular file with a path.
int TableFile() {
  static const int fd = memfd_create("table", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  return fd;
}

bool Same(const quillden::StandardValue& a, const quillden::StandardValue& b) {
  const bool bothNaN = std::isnan(a.value) && std::isnan(b.value);
  return (a.value == b.value || bothNaN) && a.outsideTable == b.outsideTable &&
         a.record == b.record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillden;
  if (size == 0) return 0;
  // The first byte chooses the record length; the rest is the file.
  const int recordLength = (data[0] & 1) != 0 ? 12 : 8;
  const int fd = TableFile();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1))
    std::abort();
  StandardValueTable table;
  const std::string reason = table.Open("/proc/self/fd/" + std::to_string(fd), recordLength);
  if (!reason.empty()) {
    if (table.IsOpen()) std::abort();
    return 0;
  }
  const long count = table.RecordCount();
  if (count < 2 || count > StandardValueTable::kMaxRecords ||
      count * recordLength != static_cast<long>(size - 1)) {
    std::abort();
  }
  std::vector<float> targets{0, -1, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::denorm_min()};
  for (long n = 1; n <= count; ++n) {
    const double value = table.Value(n);
    if (!(value > 0) || !std::isnormal(static_cast<float>(value))) std::abort();
    if (n > 1 && !(value > table.Value(n - 1))) std::abort();
    if (targets.size() < 64) {
      const float rounded = static_cast<float>(value);
      targets.push_back(rounded);
      targets.push_back(std::nextafter(rounded, 0.0f));
      targets.push_back(std::nextafter(rounded, std::numeric_limits<float>::infinity()));
      if (n > 1) targets.push_back(static_cast<float>((value + table.Value(n - 1)) / 2));
    }
  }
  const StandardValueIndex index(table);
  for (float target : targets) {
    const StandardValue scanned = NearestStandardValue(table, target);
    const StandardValue halved = NearestStandardValue(index, target);
    if (!Same(scanned, halved)) std::abort();
    if (scanned.record < 1 || scanned.record > count) std::abort();
    if (scanned.value != static_cast<float>(table.Value(scanned.record))) std::abort();
  }
  return 0;
}
