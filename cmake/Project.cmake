# Warnings for our own code, sanitizers, and the one way each folder declares
# its library: every .cpp in the folder (main.cpp excluded) belongs to it.

set(VISTREL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(VISTREL_WARNINGS_AS_ERRORS)
  list(APPEND VISTREL_WARNINGS -Werror)
endif()

if(VISTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(vistrel_warnings target)
  target_compile_options(${target} PRIVATE ${VISTREL_WARNINGS})
endfunction()

# vistrel_folder_library(NAME [DIRS sub ...] [DEPS lib ...] [PRIVATE_DEPS lib ...])
# PRIVATE_DEPS are linked without handing their include paths to the library's users.
function(vistrel_folder_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS ARG_DIRS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vistrel_warnings(${name})
endfunction()

# vistrel_test(NAME DIR [DEPS lib ...]): one GoogleTest program of every .cpp in tests/DIR.
function(vistrel_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    VISTREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VISTREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  vistrel_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# vistrel_host_program(NAME): a program linked with the host side, which
# exports its symbols to the modules it loads and builds those modules. The
# host side goes in whole, for what only a module uses. The C++ library stays
# shared: the modules and the libraries under them (libadplug) load it too,
# and one process must not hold two copies of it. The browser build has no
# modules.
function(vistrel_host_program name)
  if(EMSCRIPTEN)
    target_link_libraries(${name} PRIVATE pc_host)
    return()
  endif()
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,pc_host>")
  add_dependencies(${name} ${VISTREL_HOST_MODULES})
endfunction()

# vistrel_program(NAME LIB): the program built from main.cpp of this folder, on
# the host side of the stand-in PC.
# Its window icon is assets/desktop/NAME.png, compiled in as program_icon.h;
# without that file the window has none.
function(vistrel_program name lib)
  set(icon ${PROJECT_SOURCE_DIR}/assets/desktop/${name}.png)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/${name}_icon/program_icon.h)
  # An icon added later is seen at the next build.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/desktop)
  if(EXISTS ${icon})
    set(icon_input ${icon})
  else()
    set(icon_input "")
  endif()
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DIN=${icon_input} -DOUT=${header} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedIcon.cmake
    DEPENDS ${icon_input} ${PROJECT_SOURCE_DIR}/cmake/EmbedIcon.cmake
    COMMENT "Embedding the window icon of ${name}")
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp ${header})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_icon)
  target_link_libraries(${name} PRIVATE ${lib})
  vistrel_host_program(${name})
  vistrel_warnings(${name})
endfunction()
