// Heap allocations of the battery's work once the routines' kept storage has
// grown: only the arrays and texts that the routines hand to their callers.
// A program of its own, since it replaces the global allocation functions to
// count every allocation, those inside the standard containers included.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Devedizu/Devedizu.hpp"
#include "alloc_counter.hpp"

// Allocations made through operator new since the program started
// (allocation_counter.cpp).

namespace {

using Devedizu::integers;

// One pass of the battery without the printing; its eight results are the
// two drawn texts, the two operands, quotient and remainder, and the two
// texts of the result.
void Pass() {
  const std::string dividendText = Devedizu::RandomDecimal(1000);
  const std::string divisorText = Devedizu::RandomDecimal(100);
  const integers divisor = Devedizu::DecimalToBits(divisorText);
  const integers dividend = Devedizu::DecimalToBits(dividendText);
  integers quotient, remainder;
  Devedizu::DivideBits(dividend, divisor, quotient, remainder);
  const std::string remainderText = Devedizu::BitsToDecimal(remainder);
  const std::string quotientText = Devedizu::BitsToDecimal(quotient);
  ASSERT_FALSE(quotientText.empty());
}

class Allocations : public ::testing::Test {
 protected:
  void SetUp() override {
    Devedizu::RandomState = 0;
  }
  void TearDown() override {
    Devedizu::RandomState = 0;
  }
};

TEST_F(Allocations, APassAfterTheFirstMakesOnlyItsResults) {
  Pass();  // the kept storage grows here
  for (int pass = 0; pass < 5; ++pass) {
    const std::uint64_t before = alloccount::Count();
    Pass();
    EXPECT_LE(alloccount::Count() - before, 8) << "pass " << pass + 2;
  }
}

TEST_F(Allocations, EachRoutineAllocatesOnlyWhatItHandsBack) {
  Pass();
  const std::string dividendText = Devedizu::RandomDecimal(1000);
  const std::string divisorText = Devedizu::RandomDecimal(100);
  const integers dividend = Devedizu::DecimalToBits(dividendText);
  const integers divisor = Devedizu::DecimalToBits(divisorText);
  integers quotient, remainder;
  Devedizu::DivideBits(dividend, divisor, quotient, remainder);

  // Each call is made once first, so that the storage it keeps has grown to
  // its operands.
  const auto count = [](auto&& call) {
    call();
    const std::uint64_t before = alloccount::Count();
    call();
    return alloccount::Count() - before;
  };
  // The quotient and the remainder, into outputs with no room of their own.
  EXPECT_EQ(count([&] {
              integers q, r;
              Devedizu::DivideBits(dividend, divisor, q, r);
            }),
            2);
  EXPECT_EQ(count([&] { Devedizu::SubtractBits(dividend, divisor); }), 1);
  // Over runs of 1-bits: (2^(2^20) + 1)^2 + 2^5 and 2^(2^20) + 1.
  const integers sparse = {0, 5, (1 << 20) + 1, 1 << 21}, sparseDivisor = {0, 1 << 20};
  EXPECT_EQ(count([&] { Devedizu::SubtractBits(sparse, sparseDivisor); }), 1);
  EXPECT_EQ(count([&] {
              integers q, r;
              Devedizu::DivideBits(sparse, sparseDivisor, q, r);
            }),
            2);
  EXPECT_EQ(count([&] { Devedizu::AddBits(dividend, divisor); }), 1);
  EXPECT_EQ(count([&] { Devedizu::DecimalToBits(dividendText); }), 1);
  EXPECT_EQ(count([&] { Devedizu::BitsToDecimal(dividend); }), 1);
  EXPECT_EQ(count([&] { Devedizu::DoubleDecimal(dividendText, true); }), 1);
  EXPECT_EQ(count([&] { Devedizu::MultiplyBits(dividend, divisor); }), 1);
  EXPECT_EQ(count([&] { Devedizu::ShiftUpBits(dividend, 100); }), 1);
  EXPECT_EQ(count([&] { Devedizu::ShiftDownBits(dividend, 100); }), 1);
  EXPECT_EQ(count([&] { Devedizu::OrBits(dividend, divisor); }), 1);
  EXPECT_EQ(count([&] { Devedizu::AndBits(dividend, divisor); }), 1);
  EXPECT_EQ(count([&] { Devedizu::XorBits(dividend, divisor); }), 1);
  EXPECT_EQ(count([&] { Devedizu::AndNotBits(dividend, divisor); }), 1);
  EXPECT_EQ(count([&] { Devedizu::Uint64ToBits(12345); }), 1);
  EXPECT_EQ(count([&] {
              integers number;
              Devedizu::ParseDecimalBits(dividendText, number);
            }),
            1);
  const std::string hex = Devedizu::BitsToHex(dividend);
  const std::string binary = Devedizu::BitsToBinary(dividend);
  EXPECT_EQ(count([&] { Devedizu::BitsToHex(dividend); }), 1);
  EXPECT_EQ(count([&] { Devedizu::BitsToBinary(dividend); }), 1);
  EXPECT_EQ(count([&] {
              integers number;
              Devedizu::ParseHexBits(hex, number);
            }),
            1);
  EXPECT_EQ(count([&] {
              integers number;
              Devedizu::ParseBinaryBits(binary, number);
            }),
            1);
  // The result is a new array whether the bit changes or not.
  const auto top = static_cast<std::uint64_t>(dividend.back());
  EXPECT_EQ(count([&] { Devedizu::SetBit(dividend, top + 1); }), 1);
  EXPECT_EQ(count([&] { Devedizu::SetBit(dividend, top); }), 1);
  EXPECT_EQ(count([&] { Devedizu::ClearBit(dividend, top); }), 1);
  EXPECT_EQ(count([&] { Devedizu::ClearBit(dividend, top + 1); }), 1);
  // A power hands back each of its products (MultiplyBits): for 11, 1011 in
  // binary, three squarings and two more products.
  EXPECT_EQ(count([&] { Devedizu::PowerBits(divisor, 11); }), 5);
  const integers sparseBase = {0, 100000000};
  EXPECT_EQ(count([&] { Devedizu::PowerBits(sparseBase, 16); }), 4);
  EXPECT_EQ(count([&] { Devedizu::PowerBits(divisor, 1); }), 1);
  // The checks, the comparison and the counts hand back no array.
  EXPECT_EQ(count([&] {
              std::uint64_t value = 0;
              Devedizu::BitsToUint64(divisor, value);
              Devedizu::CompareBits(dividend, divisor);
              integers unchanged = divisor;
              Devedizu::ParseDecimalBits("12a4", unchanged);
              Devedizu::ParseHexBits("0x1f", unchanged);
              Devedizu::ParseBinaryBits("0b1", unchanged);
              Devedizu::TestBit(dividend, 5);
              Devedizu::BitLength(dividend);
              Devedizu::CountOnes(dividend);
            }),
            1);  // the copy of the divisor
}

TEST_F(Allocations, OutputFormsWithRoomAllocateNothing) {
  // Once the output has room for the result and the thread's storage has
  // grown to the call, the forms that write into the caller's array
  // allocate nothing, the output the same variable as an operand included.
  Pass();
  const std::string dividendText = Devedizu::RandomDecimal(1000);
  const integers dividend = Devedizu::DecimalToBits(dividendText);
  const integers divisor = Devedizu::DecimalToBits(Devedizu::RandomDecimal(100));
  const integers sparse = {0, 5, (1 << 20) + 1, 1 << 21}, sparseDivisor = {0, 1 << 20};
  const integers broken = {9, 3, 9, -1};
  const auto count = [](auto&& call) {
    call();
    const std::uint64_t before = alloccount::Count();
    call();
    return alloccount::Count() - before;
  };
  constexpr std::size_t Room = 20000;
  integers out;
  out.reserve(Room);
  const auto top = static_cast<std::uint64_t>(dividend.back());
  struct Case {
    const char* name;
    std::function<void(integers&)> call;
  };
  const Case cases[] = {
      {"AddBits", [&](integers& r) { Devedizu::AddBits(dividend, divisor, r); }},
      {"SubtractBits", [&](integers& r) { Devedizu::SubtractBits(dividend, divisor, r); }},
      {"SubtractBits over runs",
       [&](integers& r) { Devedizu::SubtractBits(sparse, sparseDivisor, r); }},
      {"MultiplyBits", [&](integers& r) { Devedizu::MultiplyBits(dividend, divisor, r); }},
      {"PowerBits", [&](integers& r) { Devedizu::PowerBits(divisor, 11, r); }},
      {"PowerBits of an array that breaks the invariant",
       [&](integers& r) { Devedizu::PowerBits(broken, 5, r); }},
      {"ShiftUpBits", [&](integers& r) { Devedizu::ShiftUpBits(dividend, 100, r); }},
      {"ShiftDownBits", [&](integers& r) { Devedizu::ShiftDownBits(dividend, 100, r); }},
      {"OrBits", [&](integers& r) { Devedizu::OrBits(dividend, divisor, r); }},
      {"AndBits", [&](integers& r) { Devedizu::AndBits(dividend, divisor, r); }},
      {"XorBits", [&](integers& r) { Devedizu::XorBits(dividend, divisor, r); }},
      {"AndNotBits", [&](integers& r) { Devedizu::AndNotBits(dividend, divisor, r); }},
      {"SetBit", [&](integers& r) { Devedizu::SetBit(dividend, top + 1, r); }},
      {"ClearBit", [&](integers& r) { Devedizu::ClearBit(dividend, top, r); }},
      {"CopyBits", [&](integers& r) { Devedizu::CopyBits(dividend, r); }},
      {"Uint64ToBits", [&](integers& r) { Devedizu::Uint64ToBits(12345, r); }},
      {"DecimalToBits", [&](integers& r) { Devedizu::DecimalToBits(dividendText, r); }},
      {"MergeBits",
       [&](integers& r) {
         integers x = dividend, y = divisor;
         const std::uint64_t before = alloccount::Count();
         Devedizu::MergeBits(x, y, r);
         EXPECT_EQ(alloccount::Count(), before) << "MergeBits";
       }},
  };
  for (const Case& c : cases)
    EXPECT_EQ(count([&] { c.call(out); }), c.name == std::string("MergeBits") ? 2 : 0) << c.name;
  // Into an output that starts empty and is kept: only the first call
  // allocates it.
  for (const Case& c : cases) {
    if (c.name == std::string("MergeBits")) continue;
    integers kept;
    EXPECT_EQ(count([&] { c.call(kept); }), 0) << c.name << " into an output kept from the first";
  }
  // Into an operand with room: x op= y.
  const auto intoOperand = [&](auto&& operation) {
    integers x = dividend;
    x.reserve(Room);
    return count([&] { operation(x); });
  };
  EXPECT_EQ(intoOperand([&](integers& x) { Devedizu::OrBits(x, divisor, x); }), 0);
  EXPECT_EQ(intoOperand([&](integers& x) { Devedizu::AndNotBits(x, divisor, x); }), 0);
  EXPECT_EQ(intoOperand([&](integers& x) { Devedizu::XorBits(divisor, x, x); }), 0);
  EXPECT_EQ(intoOperand([&](integers& x) { Devedizu::AddBits(x, divisor, x); }), 0);
  EXPECT_EQ(intoOperand([&](integers& x) { Devedizu::MultiplyBits(x, x, x); }), 0);
  EXPECT_EQ(intoOperand([&](integers& x) { Devedizu::ShiftUpBits(x, 1, x); }), 0);
  EXPECT_EQ(intoOperand([&](integers& x) { Devedizu::SetBit(x, 2, x); }), 0);
  EXPECT_EQ(intoOperand([&](integers& x) { Devedizu::ClearBit(x, 2, x); }), 0);
}

}  // namespace
