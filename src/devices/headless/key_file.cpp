#include "devices/headless/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "core/text/cp437.h"

namespace quillden {
namespace {

std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// The bytes of a key name as they can be shown on one line: anything but printable ASCII as
// \xHH, and a long name cut short.
std::string Shown(std::string_view name) {
  constexpr std::size_t kLongest = 24;
  std::string out;
  for (std::size_t i = 0; i < name.size() && i < kLongest; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  if (name.size() > kLongest) out += "...";
  return out;
}

}  // namespace

std::optional<std::string> ReadKeyFile(const std::filesystem::path& path, std::string& reason) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  // Standard input stays open: only a file opened here is closed here.
  const auto finish = [&](std::optional<std::string> text) {
    if (!standardInput) ::close(fd);
    return text;
  };
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
    return finish(std::nullopt);
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const std::size_t wanted = std::min(sizeof buffer, kKeyFileLimit + 1 - text.size());
    const ssize_t got = ::read(fd, buffer, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = std::strerror(errno);
      return finish(std::nullopt);
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kKeyFileLimit) {
      reason = "larger than 1 MiB (" + std::to_string(kKeyFileLimit) +
               " bytes), the limit for key files";
      return finish(std::nullopt);
    }
  }
  return finish(std::move(text));
}

std::optional<std::vector<Key>> ParseKeyStream(std::string_view text, std::string& error) {
  static const std::map<std::string, Key::Kind, std::less<>> kNames = {
      {"Left", Key::Kind::Left},    {"Right", Key::Kind::Right}, {"Home", Key::Kind::Home},
      {"End", Key::Kind::End},      {"Ins", Key::Kind::Insert},  {"Del", Key::Kind::Delete},
      {"BS", Key::Kind::Backspace}, {"Esc", Key::Kind::Escape},  {"CtrlC", Key::Kind::CtrlC},
      {"Up", Key::Kind::Up},        {"Down", Key::Kind::Down},   {"Enter", Key::Kind::Enter},
  };
  std::vector<Key> keys;
  std::size_t pos = 0;
  int line = 1, column = 1;
  const auto fail = [&](const std::string& what) {
    error = std::to_string(line) + ":" + std::to_string(column) + ": " + what;
    return std::nullopt;
  };
  while (pos < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (text.compare(pos, 2, "{{") == 0) {
      keys.push_back(Key::Char('{'));
      pos += 2, column += 2;
    } else if (byte == '{') {
      // A name ends at the first "}" on its line.
      const std::size_t close = text.find_first_of("}\r\n", pos + 1);
      if (close == std::string_view::npos || text[close] != '}') {
        return fail(
            "byte 0x7B, a { without a } after it on its line, is no key (a literal { is written "
            "{{)");
      }
      const std::string_view name = text.substr(pos + 1, close - pos - 1);
      const auto it = kNames.find(name);
      if (it == kNames.end()) return fail("unknown key name {" + Shown(name) + "}");
      keys.push_back(Key::Of(it->second));
      column += static_cast<int>(close + 1 - pos);
      pos = close + 1;
    } else if (byte == '\n' || (byte == '\r' && text.compare(pos, 2, "\r\n") == 0)) {
      keys.push_back(Key::Of(Key::Kind::Enter));
      pos += byte == '\r' ? 2 : 1;
      ++line, column = 1;
    } else if (byte == '\r') {
      return fail("byte 0x0D, a carriage return without a line feed after it, is no key");
    } else {
      const std::size_t start = pos;
      const char32_t ch = DecodeUtf8(text, pos);
      const std::string_view bytes = text.substr(start, pos - start);
      if (ch == 0xFFFD && bytes != "\xEF\xBF\xBD") {
        return fail("byte " + Hex(byte) + " is not UTF-8");
      }
      if (ch == '\t') {
        keys.push_back(Key::Char('\t'));
      } else if (const auto code = UnicodeToCp437(ch)) {
        keys.push_back(Key::Char(*code));
      } else {
        std::string hex;
        for (const char b : bytes)
          hex += (hex.empty() ? "" : " ") + Hex(static_cast<unsigned char>(b));
        char codePoint[16];
        std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(ch));
        return fail(bytes.size() == 1
                        ? "byte " + hex + " (" + codePoint + ") has no PC character"
                        : "bytes " + hex + " (" + codePoint + ") have no PC character");
      }
      ++column;
    }
  }
  return keys;
}

}  // namespace quillden
