halvex_fuzzer(tablefile ${CMAKE_SOURCE_DIR}/fuzz/tablefile.cpp DEPS foundation_tablefile)
