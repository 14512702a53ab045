# Shared build rules: warnings, sanitizers and the one-folder-one-library convention.

set(HALVEX_WARNINGS -Wall -Wextra -Wpedantic)
if(HALVEX_WERROR)
  list(APPEND HALVEX_WARNINGS -Werror)
endif()

if(HALVEX_SANITIZE AND HALVEX_TSAN)
  message(FATAL_ERROR "HALVEX_SANITIZE and HALVEX_TSAN cannot be combined")
endif()
if(HALVEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(HALVEX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(HALVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HALVEX_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Undefined behaviour stops a fuzzer at its first report, as a crash does.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Allowed link targets per library; a library that links anything else is a layering fault.
set(HALVEX_ALLOWED_platform "")
set(HALVEX_ALLOWED_foundation "platform")
set(HALVEX_ALLOWED_protocol "platform;foundation")
set(HALVEX_ALLOWED_uitoolkit "platform;foundation")
set(HALVEX_ALLOWED_appdata "platform;foundation;protocol;uitoolkit")
set(HALVEX_ALLOWED_transfer "platform;foundation;protocol;uitoolkit;appdata")
set(HALVEX_ALLOWED_screens "platform;foundation;protocol;uitoolkit;appdata;transfer")
set(HALVEX_ALLOWED_phonetic "platform")
set(HALVEX_ALLOWED_tools "platform;foundation;protocol;uitoolkit;appdata;transfer;screens;phonetic")
set(HALVEX_ALLOWED_app "platform;foundation;protocol;uitoolkit;appdata;transfer;screens;phonetic")

# halvex_library(<name> LAYER <layer> DIRS <dir>... [DEPS <target>...] [LIBS <external>...])
# Builds one static library from the non-test sources of the given folders and one GoogleTest
# binary <name>_test from their *_test.cpp files. Sources are globbed so that adding a file to
# a folder needs no build-file edit.
function(halvex_library name)
  cmake_parse_arguments(ARG "" "LAYER" "DIRS;DEPS;LIBS;TEST_LIBS" ${ARGN})
  if(NOT DEFINED HALVEX_ALLOWED_${ARG_LAYER})
    message(FATAL_ERROR "${name}: unknown layer '${ARG_LAYER}'")
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    string(REGEX REPLACE "_.*" "" dep_layer "${dep}")
    if(NOT dep_layer STREQUAL ARG_LAYER AND NOT dep_layer IN_LIST HALVEX_ALLOWED_${ARG_LAYER})
      message(FATAL_ERROR "${name} (${ARG_LAYER}) may not link ${dep}: it lies above it")
    endif()
  endforeach()

  set(sources "")
  set(tests "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    foreach(src IN LISTS dir_sources)
      if(src MATCHES "_test\\.cpp$")
        list(APPEND tests ${src})
      else()
        list(APPEND sources ${src})
      endif()
    endforeach()
  endforeach()

  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${ARG_DEPS} ${ARG_LIBS})
  if(sources)
    target_compile_options(${name} PRIVATE ${HALVEX_WARNINGS})
  endif()

  if(HALVEX_TESTS AND tests)
    add_executable(${name}_test ${tests})
    target_compile_options(${name}_test PRIVATE ${HALVEX_WARNINGS})
    target_link_libraries(${name}_test PRIVATE ${name} ${ARG_TEST_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name}_test PRIVATE
      HALVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      HALVEX_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # Tests whose full name holds "Peer" talk to a real server or tool started by the test: label them `peer`.
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60 TEST_FILTER "-*Peer*"
      PROPERTIES ENVIRONMENT "HALVEX_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60 TEST_FILTER "*Peer*"
      PROPERTIES ENVIRONMENT "HALVEX_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp" LABELS peer)
  endif()
endfunction()
