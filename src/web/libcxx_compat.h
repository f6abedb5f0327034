// What the web build's standard library (emscripten 3.1.6's libc++) lacks of C++20, from the
// compiler's own built-ins. Included before every source of the web build.
#pragma once

#include <bit>
#include <version>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
