#include "devices/headless/headless_device.h"

#include <cstdio>
#include <fstream>
#include <map>

#include "console/cp437.h"
#include "console/raster.h"

namespace quillden {

std::optional<std::vector<Key>> ParseKeyStream(std::string_view text, std::string& error) {
  static const std::map<std::string, Key::Kind, std::less<>> kNames = {
      {"Left", Key::Kind::Left},    {"Right", Key::Kind::Right}, {"Home", Key::Kind::Home},
      {"End", Key::Kind::End},      {"Ins", Key::Kind::Insert},  {"Del", Key::Kind::Delete},
      {"BS", Key::Kind::Backspace}, {"Esc", Key::Kind::Escape},  {"CtrlC", Key::Kind::CtrlC},
      {"Up", Key::Kind::Up},        {"Down", Key::Kind::Down},   {"Enter", Key::Kind::Enter},
  };
  std::vector<Key> keys;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, 2, "{{") == 0) {
      keys.push_back(Key::Char('{'));
      pos += 2;
      continue;
    }
    if (text[pos] == '{') {
      const std::size_t close = text.find('}', pos);
      const std::string_view name = close == std::string_view::npos
                                        ? text.substr(pos)
                                        : text.substr(pos + 1, close - pos - 1);
      const auto it = kNames.find(name);
      if (close == std::string_view::npos || it == kNames.end()) {
        error = "unknown key name {" + std::string(name) + "}";
        return std::nullopt;
      }
      keys.push_back(Key::Of(it->second));
      pos = close + 1;
      continue;
    }
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
      ++pos;
      continue;
    }
    if (text[pos] == '\n') {
      keys.push_back(Key::Of(Key::Kind::Enter));
      ++pos;
      continue;
    }
    const char32_t ch = DecodeUtf8(text, pos);
    if (ch == '\t') {
      keys.push_back(Key::Char('\t'));
    } else if (auto code = UnicodeToCp437(ch)) {
      keys.push_back(Key::Char(*code));
    } else {
      error = "a character of the key file has no PC code";
      return std::nullopt;
    }
  }
  return keys;
}

std::string ScreenText(const Console& console) {
  std::string out;
  for (int row = 1; row <= console.Rows(); ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = console.CellAt(row, column);
      AppendUtf8(out, cell.hasText ? Cp437ToUnicode(cell.code) : U' ');
    }
    out += '\n';
  }
  return out;
}

std::string ScreenAttributes(const Console& console) {
  std::string out;
  char item[8];
  for (int row = 1; row <= console.Rows(); ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = console.CellAt(row, column);
      if (cell.hasText) {
        std::snprintf(item, sizeof item, "%x%x ", cell.foreground, cell.background);
        out += item;
      } else {
        out += "-- ";
      }
    }
    out += '\n';
  }
  return out;
}

HeadlessDevice::HeadlessDevice(std::vector<Key> keys,
                               std::optional<std::filesystem::path> dumpDirectory)
    : keys_(std::move(keys)), dumpDirectory_(std::move(dumpDirectory)) {}

void HeadlessDevice::Dump(const Console& console, const std::string& name) {
  if (!dumpDirectory_) return;
  const std::filesystem::path base = *dumpDirectory_ / name;
  std::ofstream(base.string() + ".txt", std::ios::binary) << ScreenText(console);
  std::ofstream(base.string() + ".attr", std::ios::binary) << ScreenAttributes(console);
  if (!WritePng(RenderScreen(console), base.string() + ".png")) dumpsOk_ = false;
}

void HeadlessDevice::BeginWait(const Console& console) {
  ++waits_;
  char name[16];
  std::snprintf(name, sizeof name, "%03d", waits_);
  Dump(console, name);
}

Key HeadlessDevice::ReadKey(const Console&) {
  if (next_ >= keys_.size()) throw ProgramExit{3};
  return keys_[next_++];
}

void HeadlessDevice::Finish(const Console& console, int) {
  Dump(console, "end");
}

}  // namespace quillden
