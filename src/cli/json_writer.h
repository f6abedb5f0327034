// A JSON writer for the design command's records: keys in the order they are written, numbers
// as their shortest round-trip decimal, one object on one line. Other outputs of the command
// (verification results, ...) write their objects with it too.
#pragma once

#include <string>
#include <string_view>

namespace quillden {

class JsonWriter {
 public:
  // Appends to `out`, which the caller owns and empties.
  explicit JsonWriter(std::string& out) : out_(out) {}

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The key of the next value in the current object.
  JsonWriter& Key(std::string_view key);

  // Shortest decimal that reads back to the same float (or double). JSON has no infinity or
  // NaN: those are written as null.
  JsonWriter& Number(float value);
  JsonWriter& Number(double value);
  JsonWriter& Integer(long long value);
  // UTF-8 text, escaped as JSON needs.
  JsonWriter& String(std::string_view text);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  // A key and its value in one call.
  template <typename Value>
  JsonWriter& Field(std::string_view key, const Value& value) {
    Key(key);
    return Write(value);
  }

 private:
  JsonWriter& Write(float v) { return Number(v); }
  JsonWriter& Write(double v) { return Number(v); }
  JsonWriter& Write(int v) { return Integer(v); }
  JsonWriter& Write(long v) { return Integer(v); }
  JsonWriter& Write(long long v) { return Integer(v); }
  JsonWriter& Write(bool v) { return Bool(v); }
  JsonWriter& Write(std::string_view v) { return String(v); }
  JsonWriter& Write(const std::string& v) { return String(v); }
  JsonWriter& Write(const char* v) { return String(v); }

  // A comma before every value of an array or key of an object but the first.
  void Separate();
  void Open();
  void AppendQuoted(std::string_view text);

  std::string& out_;
  // For each open object or array, whether nothing has been written in it yet (nesting deeper
  // than kMostDepth shares the last flag; no record comes near it).
  static constexpr int kMostDepth = 32;
  bool first_[kMostDepth] = {};
  int depth_ = 0;
  bool afterKey_ = false;
};

}  // namespace quillden
