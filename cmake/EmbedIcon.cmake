# cmake -DIN=FILE.png -DOUT=program_icon.h -P EmbedIcon.cmake: the window's icon
# as bytes a program is compiled with; without IN the icon is empty.
set(bytes "")
set(count 0)
if(IN)
  file(READ ${IN} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR count "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
endif()
file(WRITE ${OUT}.tmp
  "// Generated from the program's icon by cmake/EmbedIcon.cmake.\n"
  "#pragma once\n\n#include <array>\n#include <cstdint>\n\n"
  "inline constexpr std::array<std::uint8_t, ${count}> kProgramIconPng{${bytes}};\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
