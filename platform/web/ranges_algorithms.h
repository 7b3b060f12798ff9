// The range algorithms of C++20 that the browser build's standard library
// (libc++ of emscripten 3.1) lacks, over the classic ones, as far as this
// tree uses them. Included into every file of the browser build.
#pragma once

#include <version>

#if !defined(__cpp_lib_ranges)

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace std::ranges {

// Takes the range as a forwarding reference, as the functions below do, so named containers,
// arrays and temporaries all bind. True for an empty range.
template <class R, class Pred>
bool all_of(R&& r, Pred pred) {
  return std::all_of(std::begin(r), std::end(r), pred);
}

template <class R, class Pred>
bool any_of(R&& r, Pred pred) {
  return std::any_of(std::begin(r), std::end(r), pred);
}

// Returns an iterator into r, or its end when nothing matches, so r must outlive the result.
template <class R, class T>
auto find(R&& r, const T& value) {
  return std::find(std::begin(r), std::end(r), value);
}

template <class R, class Pred>
auto find_if(R&& r, Pred pred) {
  return std::find_if(std::begin(r), std::end(r), pred);
}

// Passing both ends makes ranges of different lengths unequal instead of reading past the shorter
// one.
template <class R1, class R2, class Pred = std::equal_to<>>
bool equal(R1&& a, R2&& b, Pred pred = {}) {
  return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b), pred);
}

// Stops at the end of the shorter range; the pair holds the position reached in each.
template <class R1, class R2>
auto mismatch(R1&& a, R2&& b) {
  return std::mismatch(std::begin(a), std::end(a), std::begin(b), std::end(b));
}

template <class R, class Comp = std::less<>>
void sort(R&& r, Comp comp = {}) {
  std::sort(std::begin(r), std::end(r), comp);
}

template <class R, class Comp = std::less<>>
void stable_sort(R&& r, Comp comp = {}) {
  std::stable_sort(std::begin(r), std::end(r), comp);
}

// The boundary between the two parts is not returned.
template <class R, class Pred>
void stable_partition(R&& r, Pred pred) {
  std::stable_partition(std::begin(r), std::end(r), pred);
}

// The range must already be ordered by comp. For 3 in {1, 3, 3, 5} the result points to the first
// 3.
template <class R, class T, class Comp = std::less<>>
auto lower_bound(R&& r, const T& value, Comp comp = {}) {
  return std::lower_bound(std::begin(r), std::end(r), value, comp);
}

// A range that is the beginning of a longer one comes first: {1, 2} is less than {1, 2, 0}.
template <class R1, class R2, class Comp = std::less<>, class P1 = std::identity,
          class P2 = std::identity>
bool lexicographical_compare(R1&& a, R2&& b, Comp comp = {}, P1 p1 = {}, P2 p2 = {}) {
  return std::lexicographical_compare(
      std::begin(a), std::end(a), std::begin(b), std::end(b),
      [&](const auto& x, const auto& y) { return comp(p1(x), p2(y)); });
}

}  // namespace std::ranges

#endif
