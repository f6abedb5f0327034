// Any text as a key file: the parser either refuses it with a message or gives keys that, written
// back as a key file, parse to the same keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/cp437.h"
#include "devices/headless/headless_device.h"

namespace {

using quillden::Key;

// A key file that types `keys`.
std::string KeyFileOf(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& key : keys) {
    switch (key.kind) {
      case Key::Kind::Character:
        if (key.code == '{') {
          out += "{{";
        } else if (key.code == '\t') {
          out += '\t';
        } else {
          quillden::AppendUtf8(out, quillden::Cp437ToUnicode(key.code));
        }
        break;
      case Key::Kind::Enter:
        out += '\n';
        break;
      case Key::Kind::Backspace:
        out += "{BS}";
        break;
      case Key::Kind::Delete:
        out += "{Del}";
        break;
      case Key::Kind::Insert:
        out += "{Ins}";
        break;
      case Key::Kind::Home:
        out += "{Home}";
        break;
      case Key::Kind::End:
        out += "{End}";
        break;
      case Key::Kind::Left:
        out += "{Left}";
        break;
      case Key::Kind::Right:
        out += "{Right}";
        break;
      case Key::Kind::Up:
        out += "{Up}";
        break;
      case Key::Kind::Down:
        out += "{Down}";
        break;
      case Key::Kind::Escape:
        out += "{Esc}";
        break;
      case Key::Kind::CtrlC:
        out += "{CtrlC}";
        break;
      case Key::Kind::Closed:
      case Key::Kind::Lost:
        std::abort();  // no key file names these
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto keys = quillden::ParseKeyStream(text, error);
  if (!keys) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (keys->size() > size) std::abort();
  std::string again;
  const auto reparsed = quillden::ParseKeyStream(KeyFileOf(*keys), again);
  if (!reparsed || *reparsed != *keys) std::abort();
  return 0;
}
