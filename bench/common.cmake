# Conversions and number texts of foundation/common beside std::to_chars / std::from_chars.
halvex_benchmark(convert_format ${CMAKE_SOURCE_DIR}/bench/convert_format.cpp DEPS foundation_common)
