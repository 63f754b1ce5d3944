// Turns fuzzer bytes into operands.
#pragma once

#include <Devedizu/Devedizu.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace fuzzinput {

// Splits the bytes into two arrays of raw 32-bit values, whatever they hold:
// the first byte says where the first array ends.
inline std::pair<Devedizu::integers, Devedizu::integers> RawPair(const std::uint8_t* data,
                                                                 std::size_t size) {
  Devedizu::integers a, b;
  if (size == 0) return {a, b};
  const std::size_t words = (size - 1) / 4;
  const std::size_t split = words == 0 ? 0 : data[0] % (words + 1);
  for (std::size_t i = 0; i < words; ++i) {
    std::int32_t value;
    std::memcpy(&value, data + 1 + 4 * i, 4);
    (i < split ? a : b).push_back(value);
  }
  return {a, b};
}

// Builds two valid numbers: each byte after the first adds a gap of 1 to 16
// positions (low nibble) to one of the two numbers (high bit), so that runs of
// ones and long gaps both occur and every position stays small.
inline std::pair<Devedizu::integers, Devedizu::integers> ValidPair(const std::uint8_t* data,
                                                                   std::size_t size) {
  Devedizu::integers a, b;
  std::int32_t nextA = 0, nextB = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = data[i];
    const std::int32_t gap = (byte & 0x0F) % ((byte & 0x40) ? 16 : 2) + 1;
    if (byte & 0x80) {
      nextA += gap - 1;
      a.push_back(nextA++);
    } else {
      nextB += gap - 1;
      b.push_back(nextB++);
    }
  }
  return {a, b};
}

}  // namespace fuzzinput
