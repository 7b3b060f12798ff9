// Keys as the calculator compares them: with the character upper-cased.
#pragma once

#include <cstdint>

#include "textui/input.h"

namespace calc {

constexpr textui::KeyCode WithUpperChar(textui::KeyCode key) {
  const auto ch = static_cast<std::uint8_t>(key & 0xFF);
  return ch >= 'a' && ch <= 'z' ? static_cast<textui::KeyCode>(key - ('a' - 'A')) : key;
}

}  // namespace calc
