#include "cli/json_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/text/shortest_float.h"

namespace quillden {

void JsonWriter::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ > 0) {
    bool& first = first_[std::min(depth_, kMostDepth) - 1];
    if (!first) out_ += ',';
    first = false;
  }
}

void JsonWriter::Open() {
  if (depth_ < kMostDepth) first_[depth_] = true;
  ++depth_;
}

JsonWriter& JsonWriter::BeginObject() {
  Separate();
  out_ += '{';
  Open();
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  out_ += '}';
  --depth_;
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Separate();
  out_ += '[';
  Open();
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  out_ += ']';
  --depth_;
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  Separate();
  AppendQuoted(key);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::Number(float value) {
  if (!std::isfinite(value)) return Null();
  Separate();
  AppendShortest(out_, value);
  return *this;
}

JsonWriter& JsonWriter::Number(double value) {
  if (!std::isfinite(value)) return Null();
  Separate();
  AppendShortest(out_, value);
  return *this;
}

JsonWriter& JsonWriter::Integer(long long value) {
  Separate();
  char buffer[24];
  out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  Separate();
  AppendQuoted(text);
  return *this;
}

void JsonWriter::AppendQuoted(std::string_view text) {
  // Most texts need no escape: they go out at once.
  bool plain = true;
  for (const char c : text) {
    plain = plain && c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
  }
  if (plain) {
    const std::size_t at = out_.size();
    out_.resize(at + text.size() + 2);
    char* p = out_.data() + at;
    *p = '"';
    std::memcpy(p + 1, text.data(), text.size());
    p[text.size() + 1] = '"';
    return;
  }
  out_ += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out_ += "\\u00";
      out_ += kHex[byte >> 4];
      out_ += kHex[byte & 15];
    } else {
      out_ += c;
    }
  }
  out_ += '"';
}

JsonWriter& JsonWriter::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Separate();
  out_ += "null";
  return *this;
}

}  // namespace quillden
