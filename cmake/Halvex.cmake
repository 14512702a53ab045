# Shared build rules: warnings, sanitizers and the one-folder-one-library convention.

set(HALVEX_WARNINGS -Wall -Wextra -Wpedantic)
if(HALVEX_WERROR)
  list(APPEND HALVEX_WARNINGS -Werror)
endif()
# A unity build (the test scripts', for their compile time) includes several sources into one
# file, and GCC then takes a class with a member from a source's anonymous namespace for one
# declared in a header.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND HALVEX_WARNINGS -Wno-subobject-linkage)
endif()

if(HALVEX_SANITIZE AND HALVEX_TSAN)
  message(FATAL_ERROR "HALVEX_SANITIZE and HALVEX_TSAN cannot be combined")
endif()
if(HALVEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # CTest starts a test binary for every test, and a sanitizer build's position-independent
  # executable holds over a million addresses that the loader relocates at each start: about half
  # a second of every test's CPU. Linked at a fixed address, an executable starts without them.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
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

# lld links the tree's large test binaries in a fraction of the default linker's time; it is
# installed with the build tools (scripts/deps/build.txt), and a machine without it links as before.
find_program(HALVEX_LLD ld.lld)
if(HALVEX_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Test sources are the heaviest of the tree (gtest's macros expand to much code) and gain nothing
# from optimisation; the code under test keeps the configuration's flags. gtest and gmock are
# parsed once for the whole tree, from one precompiled header that every test binary reuses: a
# sanitizer build's header is over 100 MB, and one per test binary filled a CI machine's disk.
set(HALVEX_TEST_COMPILE_OPTIONS -O0)

# The binary that builds the shared header compiles as every test binary does, so the header
# stays valid for all of them (-Winvalid-pch with -Werror catches it if not).
function(_halvex_test_pch_host out)
  set(host halvex_test_pch)
  if(NOT TARGET ${host})
    set(source ${CMAKE_BINARY_DIR}/generated/halvex_test_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(${host} ${source})
    target_compile_options(${host} PRIVATE ${HALVEX_WARNINGS} ${HALVEX_TEST_COMPILE_OPTIONS})
    target_compile_definitions(${host} PRIVATE
      HALVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      HALVEX_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_link_libraries(${host} PRIVATE GTest::gmock)
    target_precompile_headers(${host} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

# halvex_allow(<library> [<library or subsystem>...] [HEADERS <header>...]): what a folder
# library may use (cmake/Layering.cmake holds every declaration). HEADERS names single headers
# of libraries it may include without being allowed the whole library.
function(halvex_allow library)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY HALVEX_DECLARED ${library})
  set_property(GLOBAL PROPERTY HALVEX_ALLOW_${library} ${ARG_UNPARSED_ARGUMENTS})
  set_property(GLOBAL PROPERTY HALVEX_ALLOW_HEADERS_${library} ${ARG_HEADERS})
endfunction()

# The declared libraries an allowance entry stands for: the library itself, or every library of
# a subsystem.
function(_halvex_expand entry out)
  get_property(declared GLOBAL PROPERTY HALVEX_DECLARED)
  set(result "")
  foreach(library IN LISTS declared)
    if(library STREQUAL entry OR library MATCHES "^${entry}_")
      list(APPEND result ${library})
    endif()
  endforeach()
  if(NOT result)
    message(FATAL_ERROR "cmake/Layering.cmake: '${entry}' names no declared library or subsystem")
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every library that the given libraries may use, directly or through each other.
function(_halvex_closure out)
  set(result "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue current)
    get_property(known GLOBAL PROPERTY HALVEX_DECLARED)
    if(NOT current IN_LIST known)
      message(FATAL_ERROR "${current}: no allowance declared in cmake/Layering.cmake")
    endif()
    get_property(entries GLOBAL PROPERTY HALVEX_ALLOW_${current})
    foreach(entry IN LISTS entries)
      _halvex_expand(${entry} libraries)
      foreach(library IN LISTS libraries)
        if(NOT library IN_LIST result)
          list(APPEND result ${library})
          list(APPEND queue ${library})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# halvex_library(<name> DIRS <dir>... [DEPS <target>...] [LIBS <external>...] [TEST_LIBS <target>...])
# Builds one static library from the non-test sources of the given folders and one GoogleTest
# binary <name>_test from their *_test.cpp files. Sources are globbed so that adding a file to
# a folder needs no build-file edit. DEPS must lie within the allowance of cmake/Layering.cmake;
# TEST_LIBS are for the test binary only and are not checked.
function(halvex_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;LIBS;TEST_LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${name}: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  _halvex_closure(allowed ${name})
  foreach(dep IN LISTS ARG_DEPS)
    _halvex_expand(${dep} libraries)
    foreach(library IN LISTS libraries)
      if(NOT library STREQUAL name AND NOT library IN_LIST allowed)
        message(FATAL_ERROR "${name} may not link ${dep}: ${library} is not in its allowance (cmake/Layering.cmake)")
      endif()
    endforeach()
  endforeach()

  set(folders "")
  foreach(dir IN LISTS ARG_DIRS)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    list(APPEND folders ${folder})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY HALVEX_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY HALVEX_FOLDERS_${name} ${folders})
  set_property(GLOBAL PROPERTY HALVEX_TEST_LIBS_${name} ${ARG_TEST_LIBS})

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
    target_compile_options(${name}_test PRIVATE ${HALVEX_WARNINGS} ${HALVEX_TEST_COMPILE_OPTIONS})
    _halvex_test_pch_host(pch_host)
    target_precompile_headers(${name}_test REUSE_FROM ${pch_host})
    target_link_libraries(${name}_test PRIVATE ${name} ${ARG_TEST_LIBS} testsupport GTest::gmock GTest::gtest_main)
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

# halvex_include_checks(): after every library is defined, one build step per library that reads
# the #include lines of its folders (cmake/CheckIncludes.cmake): a file may include headers of its
# own library and of the libraries its allowance reaches; a test file also those of its test
# binary's TEST_LIBS and of testsupport. The steps run with every build (target `layering`, part
# of `all`) and again whenever a file of the library changes.
function(halvex_include_checks)
  get_property(libraries GLOBAL PROPERTY HALVEX_LIBRARIES)
  set(folders "")
  set(owners "")
  foreach(library IN LISTS libraries)
    get_property(library_folders GLOBAL PROPERTY HALVEX_FOLDERS_${library})
    foreach(folder IN LISTS library_folders)
      list(APPEND folders ${folder})
      list(APPEND owners ${library})
    endforeach()
  endforeach()
  file(GLOB tops LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*)
  set(top_folders "")
  foreach(top IN LISTS tops)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${top} AND NOT top MATCHES "^(\\.|build$)")
      list(APPEND top_folders ${top})
    endif()
  endforeach()

  set(stamps "")
  foreach(library IN LISTS libraries)
    _halvex_closure(allowed ${library})
    get_property(test_libs GLOBAL PROPERTY HALVEX_TEST_LIBS_${library})
    list(FILTER test_libs INCLUDE REGEX "^[a-z_]+$")  # the program's libraries, not packages
    _halvex_closure(test_allowed ${test_libs} testsupport)
    list(APPEND test_allowed ${test_libs} testsupport)
    get_property(headers GLOBAL PROPERTY HALVEX_ALLOW_HEADERS_${library})
    get_property(library_folders GLOBAL PROPERTY HALVEX_FOLDERS_${library})
    set(inputs "")
    foreach(folder IN LISTS library_folders)
      file(GLOB folder_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
      list(APPEND inputs ${folder_files})
    endforeach()
    set(config ${CMAKE_BINARY_DIR}/layering/${library}.cmake)
    file(CONFIGURE OUTPUT ${config} CONTENT [==[
set(LIBRARY "@library@")
set(SOURCE_DIR "@CMAKE_SOURCE_DIR@")
set(LIBRARY_FOLDERS "@library_folders@")
set(ALLOWED "@library@;@allowed@")
set(TEST_ALLOWED "@test_allowed@")
set(ALLOWED_HEADERS "@headers@")
set(FOLDERS "@folders@")
set(OWNERS "@owners@")
set(TOP_FOLDERS "@top_folders@")
set(CHECK_TESTS "@HALVEX_TESTS@")
]==] @ONLY)
    set(stamp ${CMAKE_BINARY_DIR}/layering/${library}.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DCONFIG=${config} -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
      DEPENDS ${inputs} ${config} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
      COMMENT "Checking the #include lines of ${library}"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(layering ALL DEPENDS ${stamps})
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Layering.cmake)
