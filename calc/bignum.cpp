/*
 * Does arithmetic on whole numbers of zero or more, kept as 32-bit limbs with the lowest first.
 * Zero is the empty list, and otherwise the top limb is not zero; BitLength and Compare rely on
 * this, so an operation that can clear the top limb ends with Trim. The arithmetic changes the
 * number in place, while ToDecimal works on a copy.
 */
#include "calc/bignum.h"

#include <algorithm>

namespace calc {

BigNum::BigNum(std::uint64_t value) {
  limbs_ = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  Trim();
}

void BigNum::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int BigNum::BitLength() const {
  if (limbs_.empty()) return 0;
  int bits = static_cast<int>(limbs_.size() - 1) * 32;
  for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
  return bits;
}

bool BigNum::TestBit(int bit) const {
  if (bit < 0) return false;
  const auto limb = static_cast<std::size_t>(bit / 32);
  return limb < limbs_.size() && ((limbs_[limb] >> (bit % 32)) & 1u) != 0;
}

void BigNum::MulAdd(std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::uint32_t& limb : limbs_) {
    // The largest product plus carry is (2^32 - 1) * 2^32, which still fits in 64 bits.
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  Trim();
}

void BigNum::ShiftLeft(int bits) {
  if (limbs_.empty() || bits <= 0) return;
  const auto whole = static_cast<std::size_t>(bits / 32);
  const int part = bits % 32;
  std::vector<std::uint32_t> shifted(whole, 0);
  std::uint32_t carry = 0;
  for (std::uint32_t limb : limbs_) {
    // A shift by whole limbs is handled apart, since shifting a 32-bit limb by 32 - 0 bits is
    // undefined. No Trim is needed: the top limb's bits end up in the new top limb or in the
    // carry.
    shifted.push_back(part == 0 ? limb : (limb << part) | carry);
    carry = part == 0 ? 0 : limb >> (32 - part);
  }
  if (carry != 0) shifted.push_back(carry);
  limbs_ = std::move(shifted);
}

void BigNum::ShiftRight(int bits) {
  if (bits <= 0) return;
  const auto whole = static_cast<std::size_t>(bits / 32);
  const int part = bits % 32;
  if (whole >= limbs_.size()) {
    limbs_.clear();
    return;
  }
  limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
  if (part != 0) {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
      limbs_[i] = (limbs_[i] >> part) | (next << (32 - part));
    }
  }
  Trim();
}

// Needs a number no smaller than other, as a borrow left after the top limb is dropped.
void BigNum::Subtract(const BigNum& other) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t diff = std::int64_t{limbs_[i]} - borrow -
                        (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
    borrow = diff < 0 ? 1 : 0;
    if (diff < 0) diff += std::int64_t{1} << 32;
    limbs_[i] = static_cast<std::uint32_t>(diff);
  }
  Trim();
}

std::string BigNum::ToDecimal() const {
  if (limbs_.empty()) return "0";
  std::vector<std::uint32_t> rest = limbs_;
  std::string digits;
  while (!rest.empty()) {
    std::uint64_t remainder = 0;
    for (std::size_t i = rest.size(); i-- > 0;) {
      // Long division by 10 from the top limb down, each remainder becoming the upper half of the
      // next step. 123 yields 3, then 2, then 1, hence the reversal at the end.
      const std::uint64_t part = (remainder << 32) | rest[i];
      rest[i] = static_cast<std::uint32_t>(part / 10);
      remainder = part % 10;
    }
    while (!rest.empty() && rest.back() == 0) rest.pop_back();
    digits.push_back(static_cast<char>('0' + remainder));
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

int Compare(const BigNum& a, const BigNum& b) {
  // More limbs mean a larger number only because neither side has a zero limb on top.
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace calc
