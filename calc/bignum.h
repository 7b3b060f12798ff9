// An unsigned integer of any size, deep enough for the exact conversions
// between decimal text and the calculator's binary numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

class BigNum {
 public:
  BigNum() = default;
  explicit BigNum(std::uint64_t value);

  bool IsZero() const { return limbs_.empty(); }
  int BitLength() const;
  bool TestBit(int bit) const;

  void MulAdd(std::uint32_t factor, std::uint32_t addend);  // value * factor + addend
  void ShiftLeft(int bits);
  void ShiftRight(int bits);
  void Subtract(const BigNum& other);  // requires *this >= other
  std::string ToDecimal() const;

  friend int Compare(const BigNum& a, const BigNum& b);

 private:
  void Trim();
  std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace calc
