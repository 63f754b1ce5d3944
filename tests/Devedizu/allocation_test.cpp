// Heap allocations of the battery's work once the routines' kept storage has
// grown: only the arrays and texts that the routines hand to their callers.
// A program of its own, since it replaces the global allocation functions to
// count every allocation, those inside the standard containers included.
#include <gtest/gtest.h>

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
  // The checks and the comparison hand back no array.
  EXPECT_EQ(count([&] {
              std::uint64_t value = 0;
              Devedizu::BitsToUint64(divisor, value);
              Devedizu::CompareBits(dividend, divisor);
              integers unchanged = divisor;
              Devedizu::ParseDecimalBits("12a4", unchanged);
            }),
            1);  // the copy of the divisor
}

}  // namespace
