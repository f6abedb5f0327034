// Compares ShortestFloatText with std::to_chars over every float bit pattern, on every core.
// Prints the number of patterns compared and of those that differ (with the first few), and ends
// with 0 only when none differs.
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/number_text.h"

int main() {
  constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
  constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
  std::atomic<std::uint64_t> next{0}, differing{0};
  std::mutex printing;
  const auto work = [&] {
    for (;;) {
      const std::uint64_t first = next.fetch_add(kChunk);
      if (first >= kPatterns) return;
      for (std::uint64_t pattern = first; pattern < first + kChunk; ++pattern) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
        char fast[quillden::kShortestTextMax], reference[quillden::kShortestTextMax];
        const char* fastEnd = quillden::ShortestFloatText(fast, value);
        const char* referenceEnd =
            std::to_chars(reference, reference + sizeof reference, value).ptr;
        if (fastEnd - fast == referenceEnd - reference &&
            std::memcmp(fast, reference, static_cast<std::size_t>(fastEnd - fast)) == 0) {
          continue;
        }
        if (differing.fetch_add(1) < 20) {
          const std::lock_guard<std::mutex> lock(printing);
          std::printf("0x%08llx: %.*s, std::to_chars %.*s\n",
                      static_cast<unsigned long long>(pattern), static_cast<int>(fastEnd - fast),
                      fast, static_cast<int>(referenceEnd - reference), reference);
        }
      }
    }
  };
  std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
  for (std::thread& thread : threads) thread = std::thread(work);
  for (std::thread& thread : threads) thread.join();
  std::printf("compared: %llu\ndiffering: %llu\n", static_cast<unsigned long long>(kPatterns),
              static_cast<unsigned long long>(differing.load()));
  return differing.load() == 0 ? 0 : 1;
}
