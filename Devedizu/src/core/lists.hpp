// What a list handed between the library's routines promises, as types: the slack after its end
// (padded, working, bare), its runs of 1-bits (run), and whether its entries keep the invariant
// (form).
//
// A working array has Slack entries past its end that a routine may read and write whatever they
// hold: the merge reads ahead into them, and the loops that run in whole blocks end in them. A
// caller's array has none. Which of the two a routine is handed used to be a sentence of its
// contract; here it is the type, so that an array without the slack cannot reach a routine that
// reads past its end, and a routine that needs none says so by taking a bare list. A view is
// the storage's address and its length, nothing more: passed by value as a pointer and a
// count are, in two registers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>
#include <type_traits>

#include "Devedizu/integers.hpp"
#include "core/require.hpp"

namespace Devedizu::positions {

// The loops that run in whole blocks of Block entries (the fills, the shifted copies, the runs
// of the complement walk), and the merge's reads ahead, go past the end of an array into the
// Slack entries after it, which every working array has.
inline constexpr std::size_t Block = 8;
inline constexpr std::size_t Slack = 8;
static_assert(Slack >= Block, "a block loop that starts on the last entry ends in the slack");

// entries[0..length) of a list of positions, and after them Spare more entries that a routine
// may read, and write where E is not const, whatever they hold. Constructing one from an address
// and a length is the promise that the storage reaches that far; every other way of making one
// keeps a promise already made: a view converts to one that promises less (const, or less
// slack), and a list's first entries or its last ones have at least its slack after them. A
// std::span takes one as it takes any contiguous range, its entries without the slack.
template <typename E, std::size_t Spare>
struct slackview {
  static_assert(std::is_same_v<std::remove_const_t<E>, std::int32_t>);
  static constexpr std::size_t slack = Spare;

  E* entries = nullptr;
  std::size_t length = 0;

  constexpr slackview() = default;
  constexpr explicit slackview(E* at, std::size_t n) : entries(at), length(n) {}
  // Any list has a slack of none.
  constexpr slackview(std::span<E> list) requires(Spare == 0)
      : entries(list.data()), length(list.size()) {}
  slackview(const integers& list) requires(Spare == 0 && std::is_const_v<E>)
      : entries(list.data()), length(list.size()) {}
  template <typename F, std::size_t More>
  constexpr slackview(slackview<F, More> other) requires(More >= Spare &&
                                                         std::is_convertible_v<F (*)[], E (*)[]>)
      : entries(other.entries), length(other.length) {}

  constexpr E* data() const {
    return entries;
  }
  constexpr std::size_t size() const {
    return length;
  }
  constexpr bool empty() const {
    return length == 0;
  }
  constexpr E* begin() const {
    return entries;
  }
  constexpr E* end() const {
    return entries + length;
  }
  // An entry, or one of the slack after them.
  constexpr E& operator[](std::size_t i) const {
    DEVEDIZU_REQUIRE(i < length + Spare);
    return entries[i];
  }
  constexpr E& front() const {
    DEVEDIZU_REQUIRE(length > 0);
    return entries[0];
  }
  constexpr E& back() const {
    DEVEDIZU_REQUIRE(length > 0);
    return entries[length - 1];
  }
  // The first k entries: the rest lies after them, so their slack is at least as long.
  constexpr slackview first(std::size_t k) const {
    DEVEDIZU_REQUIRE(k <= length);
    return slackview(entries, k);
  }
  // The entries from i on, with the same slack after the same end.
  constexpr slackview from(std::size_t i) const {
    DEVEDIZU_REQUIRE(i <= length);
    return slackview(entries + i, length - i);
  }
};

}  // namespace Devedizu::positions

// A view's entries live in storage it does not own, so that a span taken from a view that is
// itself a temporary stays valid.
template <typename E, std::size_t Spare>
inline constexpr bool std::ranges::enable_borrowed_range<Devedizu::positions::slackview<E, Spare>> =
    true;

namespace Devedizu::positions {

// A list with the slack after it, read only: what the kernels of the addition read ahead in.
using padded = slackview<const std::int32_t, Slack>;
// A working array: its entries and the slack after them, all writable. An output is one too:
// its length is the room a routine may fill, and the slack after it may be written as well.
using working = slackview<std::int32_t, Slack>;
// A list read within its entries alone: a caller's array, or any list where nothing is read past
// its end.
using bare = slackview<const std::int32_t, 0>;

// A run of consecutive 1-bits: the positions first to last, first <= last. In a list of runs they
// ascend and none touches the next (the one's last lies at least two below the other's first), so
// that a 0-bit stands between any two and every number has exactly one list of runs.
struct run {
  std::int32_t first;
  std::int32_t last;
  friend bool operator==(run, run) = default;
};

// What a routine's operands are known to be, which chooses its path: canonical (ascending, no
// repeats, from 0 to MaxPosition), so that every working array made from them is canonical too
// and the additions take the kernels; or arrays of any kind, on the general path, whose every
// loop is bounded by its arrays (positions.hpp).
enum class form { canonical, any };

}  // namespace Devedizu::positions
