halvex_fuzzer(utf8_text ${CMAKE_SOURCE_DIR}/fuzz/utf8_text.cpp DEPS foundation_common)
