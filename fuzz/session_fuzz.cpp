// Any key stream through a whole program session: it must end (the keys run out, the user
// quits or breaks) without a crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/main_loop.h"
#include "devices/headless/headless_device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillden;
  std::vector<Key> keys;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    // Mostly digits, signs, points, exponents, M and ENTER, so the forms get far.
    static const char kTyped[] = "0123456789.-+EeDdMm ,\"&H";
    if (b < 0x60) {
      keys.push_back(Key::Char(static_cast<std::uint8_t>(kTyped[b % (sizeof kTyped - 1)])));
    } else if (b < 0xC0) {
      keys.push_back(Key::Of(Key::Kind::Enter));
    } else if (b < 0xF8) {
      keys.push_back(Key::Of(static_cast<Key::Kind>(1 + b % 11)));  // editing keys, not Ctrl+C
    } else {
      keys.push_back(Key::Char(b));
    }
  }
  HeadlessDevice device(std::move(keys), std::nullopt);
  Console console(device);
  Session session(console);
  session.dataDirectory = QUILLDEN_FUZZ_DATA_DIR;
  int status = 0;
  try {
    status = RunProgram(session);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  if (status != 0 && status != 3 && status != 130) std::abort();
  return 0;
}
