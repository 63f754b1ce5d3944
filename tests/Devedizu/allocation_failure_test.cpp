// What a routine does when memory runs out: every allocation that a call
// makes is made to fail in turn, with the thread's kept storage given back
// first (so that the call must grow it) and with it grown by other numbers.
// Each time the call must throw std::bad_alloc, leave its operands and
// outputs as they were and the thread's kept storage within the limit, which
// is what a call that ends by an exception leaves, and the next calls must
// give the right answers.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "alloc_counter.hpp"
#include "operands.hpp"

namespace {

using Devedizu::integers;
using testoperands::AllPositions;

// What a call gives: one or two numbers, or a text.
struct Results {
  integers x, y;
  std::string text;
  bool operator==(const Results&) const = default;
};

void PrintTo(const Results& r, std::ostream* out) {
  *out << ::testing::PrintToString(r.x) << ", " << ::testing::PrintToString(r.y) << ", \"" << r.text
       << '"';
}

// One call whose allocations are made to fail. It takes its operands as
// numbers and as a text, and writes its results into `results`, whose
// numbers hold something beforehand; moving a result there allocates nothing.
struct Case {
  const char* name;
  integers a, b;
  std::string digits;
  std::function<void(const integers&, const integers&, const std::string&, Results&)> call;
};

void Add(const integers& a, const integers& b, const std::string&, Results& results) {
  results.x = Devedizu::AddBits(a, b);
}
void Subtract(const integers& a, const integers& b, const std::string&, Results& results) {
  results.x = Devedizu::SubtractBits(a, b);
}
void Divide(const integers& a, const integers& b, const std::string&, Results& results) {
  Devedizu::DivideBits(a, b, results.x, results.y);
}
void Multiply(const integers& a, const integers& b, const std::string&, Results& results) {
  results.x = Devedizu::MultiplyBits(a, b);
}
void ShiftUp(const integers& a, const integers&, const std::string&, Results& results) {
  results.x = Devedizu::ShiftUpBits(a, 1000);
}
void ShiftDown(const integers& a, const integers&, const std::string&, Results& results) {
  results.x = Devedizu::ShiftDownBits(a, 1000);
}
void Bitwise(const integers& a, const integers& b, const std::string&, Results& results) {
  results.x = Devedizu::XorBits(Devedizu::OrBits(a, b), Devedizu::AndBits(a, b));
}
void AndNot(const integers& a, const integers& b, const std::string&, Results& results) {
  results.x = Devedizu::AndNotBits(a, b);
}
void FromUint64(const integers&, const integers&, const std::string&, Results& results) {
  results.x = Devedizu::Uint64ToBits(0x8000'0000'0000'0001u);
}
void Parse(const integers&, const integers&, const std::string& digits, Results& results) {
  Devedizu::ParseDecimalBits(digits, results.x);
}
void ToBits(const integers&, const integers&, const std::string& digits, Results& results) {
  results.x = Devedizu::DecimalToBits(digits);
}
void ToDecimal(const integers& a, const integers&, const std::string&, Results& results) {
  results.text = Devedizu::BitsToDecimal(a);
}
void ToHex(const integers& a, const integers&, const std::string&, Results& results) {
  results.text = Devedizu::BitsToHex(a);
}
void ToBinary(const integers& a, const integers&, const std::string&, Results& results) {
  results.text = Devedizu::BitsToBinary(a);
}
void ParseHex(const integers&, const integers&, const std::string& digits, Results& results) {
  Devedizu::ParseHexBits(digits, results.x);
}
void ParseBinary(const integers&, const integers&, const std::string& digits, Results& results) {
  Devedizu::ParseBinaryBits(digits, results.x);
}
// The bit above the highest, which is clear, and the highest.
void Set(const integers& a, const integers&, const std::string&, Results& results) {
  results.x = Devedizu::SetBit(a, static_cast<std::uint64_t>(a.back()) + 1);
}
void Clear(const integers& a, const integers&, const std::string&, Results& results) {
  results.x = Devedizu::ClearBit(a, static_cast<std::uint64_t>(a.back()));
}
void Power(const integers&, const integers& b, const std::string&, Results& results) {
  results.x = Devedizu::PowerBits(b, 11);
}

// The forms that write into the caller's array, whose output holds three
// entries before the call and must grow.
void AddIntoOutput(const integers& a, const integers& b, const std::string&, Results& results) {
  Devedizu::AddBits(a, b, results.x);
}
void SubtractIntoOutput(const integers& a, const integers& b, const std::string&,
                        Results& results) {
  Devedizu::SubtractBits(a, b, results.x);
}
void MultiplyIntoOutput(const integers& a, const integers& b, const std::string&,
                        Results& results) {
  Devedizu::MultiplyBits(a, b, results.x);
}
void PowerIntoOutput(const integers&, const integers& b, const std::string&, Results& results) {
  Devedizu::PowerBits(b, 11, results.x);
}
void ShiftIntoOutput(const integers& a, const integers&, const std::string&, Results& results) {
  Devedizu::ShiftUpBits(a, 1000, results.x);
}
void BitwiseIntoOutput(const integers& a, const integers& b, const std::string&, Results& results) {
  Devedizu::XorBits(a, b, results.x);
}
// The output is an operand too: x | b into x.
void OrIntoOperand(const integers&, const integers& b, const std::string&, Results& results) {
  Devedizu::OrBits(results.x, b, results.x);
}
void AddIntoOperand(const integers&, const integers& b, const std::string&, Results& results) {
  Devedizu::AddBits(b, results.x, results.x);
}
void SetIntoOutput(const integers& a, const integers&, const std::string&, Results& results) {
  Devedizu::SetBit(a, static_cast<std::uint64_t>(a.back()) + 1, results.x);
}
void ToBitsIntoOutput(const integers&, const integers&, const std::string& digits,
                      Results& results) {
  Devedizu::DecimalToBits(digits, results.x);
}
void FromUint64IntoOutput(const integers&, const integers&, const std::string&, Results& results) {
  Devedizu::Uint64ToBits(0xf000'0000'0000'0001u, results.x);
}
void MergeIntoOutput(const integers& a, const integers& b, const std::string&, Results& results) {
  integers x = a, y = b;
  Devedizu::MergeBits(x, y, results.x);
  results.y.swap(y);
}

std::vector<Case> Cases() {
  Devedizu::RandomState = 0;
  const std::string big = Devedizu::RandomDecimal(1000);
  const std::string small = Devedizu::RandomDecimal(100);
  Devedizu::RandomState = 0;
  const integers dividend = Devedizu::DecimalToBits(big);
  const integers divisor = Devedizu::DecimalToBits(small);
  // Spans whose working arrays need more than the kept-storage limit: the
  // thread must give them back after a failure as after a success.
  const integers power = {std::int32_t{1} << 22};
  const integers ones = AllPositions(0, std::int32_t{1} << 21);
  // (2^(2^20) + 1)^2 + 2^3 + 2^(2^19): sparse, divided and subtracted over
  // the runs of 1-bits.
  const integers sparse = {0, 3, 1 << 19, (1 << 20) + 1, 1 << 21};
  // Copies that never meet: their sum holds every position below 2^19.
  integers spaced;
  for (std::int32_t p = 0; p < (1 << 19); p += 512)
    spaced.push_back(p);
  // The same four times as long: with a factor too short to split, the
  // tree's stack of sums grows beyond the limit.
  integers spacedLonger;
  for (std::int32_t p = 0; p < (1 << 21); p += 512)
    spacedLonger.push_back(p);
  return {
      {"AddBits", dividend, divisor, "", Add},
      {"AddBits of long operands", ones, {0}, "", Add},
      {"SubtractBits", dividend, divisor, "", Subtract},
      {"SubtractBits over a wide span", power, {0}, "", Subtract},
      {"DivideBits", dividend, divisor, "", Divide},
      {"DivideBits over a wide span", power, {0}, "", Divide},
      {"SubtractBits over runs", sparse, {0, 1 << 20}, "", Subtract},
      {"DivideBits over runs", sparse, {0, 1 << 20}, "", Divide},
      {"DivideBits with a smaller dividend", divisor, dividend, "", Divide},
      {"MultiplyBits", dividend, divisor, "", Multiply},
      {"MultiplyBits with sums beyond the limit", spaced, AllPositions(0, 512), "", Multiply},
      // Dense factors of like spans split in halves, and a factor that
      // spans far less than the other meets it in windows.
      {"MultiplyBits by the tree with sums beyond the limit", spacedLonger, AllPositions(0, 255),
       "", Multiply},
      {"MultiplyBits split in halves", dividend, dividend, "", Multiply},
      {"MultiplyBits cut into windows", dividend, AllPositions(0, 300), "", Multiply},
      {"ShiftUpBits", dividend, {}, "", ShiftUp},
      {"ShiftDownBits", dividend, {}, "", ShiftDown},
      {"OrBits, AndBits and XorBits", dividend, divisor, "", Bitwise},
      {"AndNotBits", dividend, divisor, "", AndNot},
      {"Uint64ToBits", {}, {}, "", FromUint64},
      {"ParseDecimalBits", {}, {}, big, Parse},
      {"DecimalToBits", {}, {}, big, ToBits},
      {"BitsToDecimal", dividend, {}, "", ToDecimal},
      {"BitsToHex", dividend, {}, "", ToHex},
      {"BitsToBinary", dividend, {}, "", ToBinary},
      {"ParseHexBits", {}, {}, Devedizu::BitsToHex(dividend), ParseHex},
      {"ParseBinaryBits", {}, {}, Devedizu::BitsToBinary(dividend), ParseBinary},
      {"SetBit", dividend, {}, "", Set},
      {"ClearBit", dividend, {}, "", Clear},
      {"PowerBits", {}, divisor, "", Power},
      {"AddBits into an output", dividend, divisor, "", AddIntoOutput},
      {"AddBits of long operands into an output", ones, {0}, "", AddIntoOutput},
      {"SubtractBits into an output", dividend, divisor, "", SubtractIntoOutput},
      {"SubtractBits over runs into an output", sparse, {0, 1 << 20}, "", SubtractIntoOutput},
      {"MultiplyBits into an output", dividend, divisor, "", MultiplyIntoOutput},
      {"MultiplyBits split in halves into an output", dividend, dividend, "", MultiplyIntoOutput},
      {"PowerBits into an output", {}, divisor, "", PowerIntoOutput},
      {"ShiftUpBits into an output", dividend, {}, "", ShiftIntoOutput},
      {"XorBits into an output", dividend, divisor, "", BitwiseIntoOutput},
      {"OrBits into its operand", {}, dividend, "", OrIntoOperand},
      {"AddBits into its operand", {}, dividend, "", AddIntoOperand},
      {"SetBit into an output", dividend, {}, "", SetIntoOutput},
      {"DecimalToBits into an output", {}, {}, big, ToBitsIntoOutput},
      {"Uint64ToBits into an output", {}, {}, "", FromUint64IntoOutput},
      {"MergeBits into an output", dividend, divisor, "", MergeIntoOutput},
  };
}

TEST(AllocationFailure, EveryFailedAllocationLeavesOperandsAndStorageSound) {
  const integers warmA = AllPositions(0, 3000), warmB = AllPositions(0, 300);
  for (const Case& c : Cases()) {
    const auto fresh = [] { return Results{{1, 2, 3}, {4, 5}, ""}; };
    Results expected = fresh();
    c.call(c.a, c.b, c.digits, expected);
    for (const bool warm : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (warm ? ", storage grown before" : ", no storage kept"));
      std::uint64_t failures = 0;
      for (std::uint64_t k = 1;; ++k) {
        Devedizu::GiveBackStorage();
        if (warm) {
          integers q, r;
          Devedizu::DivideBits(warmA, warmB, q, r);
        }
        const integers a = c.a, b = c.b;
        const std::string digits = c.digits;
        Results got = fresh();
        bool threw = false;
        alloccount::FailAt(k);
        try {
          c.call(a, b, digits, got);
        } catch (const std::bad_alloc&) {
          threw = true;
        }
        alloccount::FailAt(0);
        if (!threw) {
          // Past the call's last allocation: it ran to the end.
          EXPECT_EQ(got, expected);
          break;
        }
        ++failures;
        SCOPED_TRACE("allocation " + std::to_string(k) + " failed");
        ASSERT_EQ(a, c.a) << "an operand changed";
        ASSERT_EQ(b, c.b) << "an operand changed";
        ASSERT_EQ(digits, c.digits) << "the text changed";
        ASSERT_EQ(got, fresh()) << "an output changed although the call failed";
        ASSERT_LE(Devedizu::KeptStorage(), Devedizu::KeptStorageLimit)
            << "the storage of the failed call was kept";
        Results again = fresh();
        c.call(a, b, digits, again);
        ASSERT_EQ(again, expected) << "the next call went wrong";
      }
      EXPECT_GT(failures, 0u) << "no allocation was made to fail";
    }
  }
}

}  // namespace
