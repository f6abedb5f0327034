// The JSON writer's numbers, texts and nesting.
#include "cli/json_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "core/text/shortest_float.h"
#include "core/text/value_text.h"

namespace quillden {
namespace {

TEST(JsonWriter, NumbersTextsAndNesting) {
  std::string out;
  JsonWriter json(out);
  json.BeginObject()
      .Field("a", 22600.0f)
      .Field("b", 0.1f)
      .Field("c", 0.1)
      .Field("inf", std::numeric_limits<float>::infinity())
      .Field("nan", std::numeric_limits<double>::quiet_NaN())
      .Field("text", "22.6 KΩ \"x\"\\\n")
      .Key("list")
      .BeginArray()
      .Integer(1)
      .Bool(false)
      .BeginObject()
      .EndObject()
      .Null()
      .EndArray()
      .EndObject();
  EXPECT_EQ(out,
            "{\"a\":22600,\"b\":0.1,\"c\":0.1,\"inf\":null,\"nan\":null,"
            "\"text\":\"22.6 KΩ \\\"x\\\"\\\\\\u000a\",\"list\":[1,false,{},null]}");
}

// Every float written reads back to itself.
TEST(JsonWriter, ShortestFloatsReadBack) {
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    std::string out;
    JsonWriter(out).Number(value);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(out.c_str(), nullptr)),
              std::bit_cast<std::uint32_t>(value))
        << out;
  }
}

}  // namespace
}  // namespace quillden
