halvex_fuzzer(convert_text ${CMAKE_SOURCE_DIR}/fuzz/convert_text.cpp DEPS foundation_common)
