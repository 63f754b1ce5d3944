// The forms that write into the caller's array, held to the forms that give a
// new one: every routine on dense, sparse, skewed and broken operands, with
// the output fresh, with room, too small, and the same variable as an
// operand; its room reused where it had enough; and the output and the
// operands as they were after a throw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "operands.hpp"

namespace {

using Devedizu::integers;
using Devedizu::MaxPosition;

// A routine in both forms, on two operands (the second gives the one-bit
// routines their position, and is not read by those of one operand).
struct twoforms {
  const char* name;
  std::function<integers(const integers&, const integers&)> returned;
  std::function<void(const integers&, const integers&, integers&)> into;
};

// The position that the one-bit routines set or clear: one of b's, or one
// past a's top when b is empty.
std::uint64_t PositionFrom(const integers& a, const integers& b) {
  if (!b.empty()) return static_cast<std::uint64_t>(std::max(b[b.size() / 2], 0));
  return a.empty() ? 3 : static_cast<std::uint64_t>(std::max(a.back(), 0)) + 1;
}

const std::vector<twoforms>& BothForms() {
  using D = const integers&;
  static const std::vector<twoforms> forms = {
      {"AddBits", [](D a, D b) { return Devedizu::AddBits(a, b); },
       [](D a, D b, integers& r) { Devedizu::AddBits(a, b, r); }},
      {"SubtractBits", [](D a, D b) { return Devedizu::SubtractBits(a, b); },
       [](D a, D b, integers& r) { Devedizu::SubtractBits(a, b, r); }},
      {"MultiplyBits", [](D a, D b) { return Devedizu::MultiplyBits(a, b); },
       [](D a, D b, integers& r) { Devedizu::MultiplyBits(a, b, r); }},
      {"OrBits", [](D a, D b) { return Devedizu::OrBits(a, b); },
       [](D a, D b, integers& r) { Devedizu::OrBits(a, b, r); }},
      {"AndBits", [](D a, D b) { return Devedizu::AndBits(a, b); },
       [](D a, D b, integers& r) { Devedizu::AndBits(a, b, r); }},
      {"XorBits", [](D a, D b) { return Devedizu::XorBits(a, b); },
       [](D a, D b, integers& r) { Devedizu::XorBits(a, b, r); }},
      {"AndNotBits", [](D a, D b) { return Devedizu::AndNotBits(a, b); },
       [](D a, D b, integers& r) { Devedizu::AndNotBits(a, b, r); }},
      {"PowerBits to the 3rd", [](D a, D) { return Devedizu::PowerBits(a, 3); },
       [](D a, D, integers& r) { Devedizu::PowerBits(a, 3, r); }},
      {"PowerBits to the 0th", [](D a, D) { return Devedizu::PowerBits(a, 0); },
       [](D a, D, integers& r) { Devedizu::PowerBits(a, 0, r); }},
      {"PowerBits to the 1st", [](D a, D) { return Devedizu::PowerBits(a, 1); },
       [](D a, D, integers& r) { Devedizu::PowerBits(a, 1, r); }},
      {"ShiftUpBits", [](D a, D) { return Devedizu::ShiftUpBits(a, 37); },
       [](D a, D, integers& r) { Devedizu::ShiftUpBits(a, 37, r); }},
      {"ShiftDownBits", [](D a, D) { return Devedizu::ShiftDownBits(a, 37); },
       [](D a, D, integers& r) { Devedizu::ShiftDownBits(a, 37, r); }},
      {"ShiftDownBits past every entry",
       [](D a, D) { return Devedizu::ShiftDownBits(a, 1u << 31); },
       [](D a, D, integers& r) { Devedizu::ShiftDownBits(a, 1u << 31, r); }},
      {"SetBit", [](D a, D b) { return Devedizu::SetBit(a, PositionFrom(a, b)); },
       [](D a, D b, integers& r) { Devedizu::SetBit(a, PositionFrom(a, b), r); }},
      {"ClearBit", [](D a, D b) { return Devedizu::ClearBit(a, PositionFrom(a, b)); },
       [](D a, D b, integers& r) { Devedizu::ClearBit(a, PositionFrom(a, b), r); }},
      {"ClearBit above MaxPosition",
       [](D a, D) { return Devedizu::ClearBit(a, std::uint64_t{1} << 40); },
       [](D a, D, integers& r) { Devedizu::ClearBit(a, std::uint64_t{1} << 40, r); }},
      {"CopyBits", [](D a, D) { return Devedizu::CopyBits(a); },
       [](D a, D, integers& r) { Devedizu::CopyBits(a, r); }},
  };
  return forms;
}

// Operands of every kind: dense, sparse over a wide span, lists of very
// different lengths (which gallop), zero, one entry, and arrays that break
// the invariant.
std::vector<integers> FormOperands() {
  std::mt19937_64 random(41);
  std::vector<integers> operands = {
      testoperands::CoinTosses(random, 700),
      testoperands::CoinTosses(random, 300),
      testoperands::Runs(random, 500),
  };
  // Sparse enough that the subtraction takes the runs of 1-bits; an array
  // that breaks the invariant, which lists the span, meets it over 2^20
  // positions.
  integers sparse;
  for (std::int32_t p = 11; p < (1 << 20); p += 1 + static_cast<std::int32_t>(random() % (1 << 16)))
    sparse.push_back(p);
  operands.push_back(sparse);
  operands.push_back(testoperands::AllPositions(0, 3000));
  operands.push_back({});
  operands.push_back({250});
  operands.push_back({5, 3});
  operands.push_back({2, 2, 9});
  operands.push_back({-1, 40});
  operands.push_back({30, 20, 10, 0});
  return operands;
}

// What an output holds before the call: nothing, room for the result and
// no more, some room more, room for whatever the operation may write (both
// operands' entries and more), or less than the result needs.
enum class before { fresh, exactRoom, room, roomForAll, tooSmall };
constexpr before AllBefore[] = {before::fresh, before::exactRoom, before::room, before::roomForAll,
                                before::tooSmall};

integers OutputBefore(before kind, std::size_t result, std::size_t operands = 0) {
  integers out;
  if (kind == before::exactRoom) out.reserve(std::max<std::size_t>(result, 3));
  if (kind == before::room) out.reserve(result + 100);
  if (kind == before::roomForAll) out.reserve(result + operands + 100);
  if (kind != before::fresh) out.assign({7, 7, 7});
  if (kind == before::tooSmall) out.shrink_to_fit();
  return out;
}

const char* NameOf(before kind) {
  constexpr const char* names[] = {"fresh", "with room for the result alone", "with room",
                                   "with room for both operands", "too small"};
  return names[static_cast<std::size_t>(kind)];
}

TEST(OutputForms, GiveWhatTheReturnedFormsGiveIntoAnyOutput) {
  const std::vector<integers> operands = FormOperands();
  for (const twoforms& form : BothForms())
    for (std::size_t i = 0; i < operands.size(); ++i)
      for (std::size_t j = 0; j < operands.size(); ++j) {
        const integers& a = operands[i];
        const integers& b = operands[j];
        SCOPED_TRACE(std::string(form.name) + " on operands " + std::to_string(i) + " and " +
                     std::to_string(j));
        const integers expected = form.returned(a, b);
        for (const before kind : AllBefore) {
          integers out = OutputBefore(kind, expected.size(), a.size() + b.size());
          const std::int32_t* const room = out.data();
          const std::size_t capacity = out.capacity();
          form.into(a, b, out);
          EXPECT_EQ(out, expected) << "into an output " << NameOf(kind);
          if (kind != before::fresh && kind != before::tooSmall) {
            EXPECT_EQ(out.data(), room) << "the output's room was not reused";
            EXPECT_EQ(out.capacity(), capacity);
          }
        }
        EXPECT_EQ(a, operands[i]) << "an operand changed";
        EXPECT_EQ(b, operands[j]) << "an operand changed";

        // The output the same variable as either operand, or as both.
        integers first = a;
        form.into(first, b, first);
        EXPECT_EQ(first, expected) << "into the first operand";
        integers second = b;
        form.into(a, second, second);
        EXPECT_EQ(second, expected) << "into the second operand";
        if (i == j) {
          integers both = a;
          form.into(both, both, both);
          EXPECT_EQ(both, expected) << "into the operand given twice";
        }
      }
}

TEST(OutputForms, IntoAnOperandWithRoomKeepItsRoom) {
  // x = x op y where x has room for the result: the result lands in x's own
  // storage, as `x |= y` in a loop needs.
  std::mt19937_64 random(43);
  const integers x = testoperands::CoinTosses(random, 2000);
  const integers y = testoperands::CoinTosses(random, 2100);
  for (const twoforms& form : BothForms()) {
    const integers expected = form.returned(x, y);
    integers out = x;
    out.reserve(x.size() + y.size() + expected.size() + 64);
    const std::int32_t* const room = out.data();
    form.into(out, y, out);
    EXPECT_EQ(out, expected) << form.name;
    EXPECT_EQ(out.data(), room) << form.name << " did not write into the operand's own room";
  }
}

TEST(OutputForms, TheConversionsIntoAnyOutput) {
  std::mt19937_64 random(47);
  for (int round = 0; round < 40; ++round) {
    const std::string text = testoperands::RandomText(random);
    const std::uint64_t draw = random();
    const std::uint64_t value = draw >> (random() % 64);
    for (const before kind : AllBefore) {
      integers bits = OutputBefore(kind, 4 * text.size());
      Devedizu::DecimalToBits(text, bits);
      EXPECT_EQ(bits, Devedizu::DecimalToBits(text)) << text << " into " << NameOf(kind);
      integers number = OutputBefore(kind, 64);
      Devedizu::Uint64ToBits(value, number);
      EXPECT_EQ(number, Devedizu::Uint64ToBits(value)) << value << " into " << NameOf(kind);
    }
  }
}

TEST(OutputForms, MergeUsesUpTheInputsThatAreNotTheOutput) {
  const integers a = {1, 4, 9, 12}, b = {0, 4, 5, 20};
  integers x = a, y = b;
  const integers merged = Devedizu::MergeBits(x, y);
  const integers usedUp = x;
  ASSERT_EQ(y, usedUp);
  {
    integers p = a, q = b, out = {7, 7};
    Devedizu::MergeBits(p, q, out);
    EXPECT_EQ(out, merged);
    EXPECT_EQ(p, usedUp);
    EXPECT_EQ(q, usedUp);
  }
  {
    integers p = a, q = b;
    Devedizu::MergeBits(p, q, p);
    EXPECT_EQ(p, merged) << "into the first input";
    EXPECT_EQ(q, usedUp);
  }
  {
    integers p = a, q = b;
    Devedizu::MergeBits(p, q, q);
    EXPECT_EQ(q, merged) << "into the second input";
    EXPECT_EQ(p, usedUp);
  }
  {
    integers p = a, p2 = a;
    const integers withItself = Devedizu::MergeBits(p2, p2);
    Devedizu::MergeBits(p, p, p);
    EXPECT_EQ(p, withItself) << "one variable as both inputs and the output";
  }
  {
    // With an input empty, neither is touched.
    integers p = a, none, out = {7};
    Devedizu::MergeBits(p, none, out);
    EXPECT_EQ(out, a);
    EXPECT_EQ(p, a);
    Devedizu::MergeBits(none, p, none);
    EXPECT_EQ(none, a);
    EXPECT_EQ(p, a);
  }
}

TEST(OutputForms, LeaveTheOutputAndTheOperandsAsTheyWereAfterAThrow) {
  // A product, a power (at once, and from its last product), a shift and a
  // bit above the highest position: each throws std::overflow_error.
  const integers top = {MaxPosition};
  const integers one = {1};
  const integers wide = {(1 << 20)};
  // Its square needs MaxPosition + 1, which only the product finds.
  const integers nearHalf = {(1 << 30) - 2, (1 << 30) - 1};
  struct thrower {
    const char* name;
    integers operand;
    std::function<void(const integers&, integers&)> call;
  };
  const thrower throwers[] = {
      {"MultiplyBits", top,
       [&](const integers& a, integers& r) { Devedizu::MultiplyBits(a, one, r); }},
      {"PowerBits at once", wide,
       [](const integers& a, integers& r) { Devedizu::PowerBits(a, 1 << 12, r); }},
      {"PowerBits from the last product", nearHalf,
       [](const integers& a, integers& r) { Devedizu::PowerBits(a, 2, r); }},
      {"ShiftUpBits", top, [](const integers& a, integers& r) { Devedizu::ShiftUpBits(a, 1, r); }},
      {"SetBit", one,
       [](const integers& a, integers& r) {
         Devedizu::SetBit(a, std::uint64_t{MaxPosition} + 1, r);
       }},
  };
  for (const thrower& t : throwers) {
    SCOPED_TRACE(t.name);
    for (const before kind : AllBefore) {
      integers out = OutputBefore(kind, 10, 10);
      const integers was = out;
      const integers operand = t.operand;
      EXPECT_THROW(t.call(operand, out), std::overflow_error);
      EXPECT_EQ(out, was);
      EXPECT_EQ(operand, t.operand);
    }
    integers same = t.operand;
    EXPECT_THROW(t.call(same, same), std::overflow_error);
    EXPECT_EQ(same, t.operand) << "into the operand";
  }
}

}  // namespace
